#include "book/BookFileOutput.h"

#include "book/Scrambler.h"

#include <algorithm>

namespace {

// Small enough to stay in the cache and cost little fresh memory (whose first touch is dear),
// large enough that a write costs little more than moving its bytes.
constexpr size_t kBufferSize = 256 * 1024;

void ReadExactly(CFile& in, BYTE* pData, UINT nSize) {
  if (in.Read(pData, nSize) != nSize)
    AfxThrowFileException(CFileException::endOfFile, ERROR_HANDLE_EOF, in.GetFilePath());
}

}  // namespace

BookFileOutput::BookFileOutput(CFile& file, BYTE mask)
    : m_file(file), m_mask(mask), m_buffer(kBufferSize), m_nFlushed(file.GetPosition()) {}

void BookFileOutput::Write(const void* pData, size_t nSize, BYTE storedMask) {
  const BYTE* p = static_cast<const BYTE*>(pData);
  while (nSize > 0) {
    if (m_nFilled == m_buffer.size()) Flush();
    const size_t n = std::min(nSize, m_buffer.size() - m_nFilled);
    XorCopy(m_buffer.data() + m_nFilled, p, n, m_mask ^ storedMask);
    m_nFilled += n;
    p += n;
    nSize -= n;
  }
}

void BookFileOutput::CopyFrom(const CString& strPath, ULONGLONG nSize) {
  CFile in;
  CFileException error;
  if (!in.Open(strPath, CFile::modeRead | CFile::shareDenyNone, &error))
    CFileException::ThrowOsError(error.m_lOsError, strPath);
  while (nSize > 0) {
    if (m_nFilled == m_buffer.size()) Flush();  // a failing output throws on
    const UINT n = static_cast<UINT>(std::min<ULONGLONG>(nSize, m_buffer.size() - m_nFilled));
    BYTE* pPiece = m_buffer.data() + m_nFilled;
    ReadExactly(in, pPiece, n);
    XorBytes(pPiece, n, m_mask);
    m_nFilled += n;
    nSize -= n;
  }
}

void BookFileOutput::Flush() {
  if (m_nFilled == 0) return;
  m_file.Write(m_buffer.data(), static_cast<UINT>(m_nFilled));
  m_nFlushed += m_nFilled;
  m_nFilled = 0;
}
