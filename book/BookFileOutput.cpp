#include "book/BookFileOutput.h"

#include "book/Scrambler.h"

#include <algorithm>

namespace {

// Small enough to stay in the cache and cost little fresh memory (whose first touch is dear),
// large enough that a write costs little more than moving its bytes.
constexpr size_t kBufferSize = 256 * 1024;

bool ReadExactly(CFile& in, BYTE* pData, UINT nSize) {
  try {
    return in.Read(pData, nSize) == nSize;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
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

BOOL BookFileOutput::CopyFrom(const CString& strPath, ULONGLONG nSize) {
  CFile in;
  if (!in.Open(strPath, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
  const ULONGLONG nStart = Position();
  while (nSize > 0) {
    if (m_nFilled == m_buffer.size()) Flush();  // a failing output throws on
    const UINT n = static_cast<UINT>(std::min<ULONGLONG>(nSize, m_buffer.size() - m_nFilled));
    BYTE* pPiece = m_buffer.data() + m_nFilled;
    if (!ReadExactly(in, pPiece, n)) {
      GoBackTo(nStart);
      return FALSE;
    }
    XorBytes(pPiece, n, m_mask);
    m_nFilled += n;
    nSize -= n;
  }
  return TRUE;
}

void BookFileOutput::Flush() {
  if (m_nFilled == 0) return;
  m_file.Write(m_buffer.data(), static_cast<UINT>(m_nFilled));
  m_nFlushed += m_nFilled;
  m_nFilled = 0;
}

// Drops what was written from nPosition on; the bytes that already reached the file are
// overwritten by what follows, or cut off by the writer at the end.
void BookFileOutput::GoBackTo(ULONGLONG nPosition) {
  if (nPosition >= m_nFlushed) {
    m_nFilled = static_cast<size_t>(nPosition - m_nFlushed);
    return;
  }
  m_nFilled = 0;
  m_file.Seek(static_cast<LONGLONG>(nPosition), CFile::begin);
  m_nFlushed = nPosition;
}
