#include "book/BookDataSource.h"

#include "book/Scrambler.h"

BOOL BookDataSource::Open(LPCWSTR path) {
  if (!m_file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
  try {
    m_nLength = m_file.GetLength();
    m_nPosition = 0;
    m_bScrambled = FALSE;
    m_xorMask = 0;
    if (m_nLength >= kScrambleTrailerSize) {
      BYTE tail[kScrambleTrailerSize];
      m_file.Seek(static_cast<LONGLONG>(m_nLength - kScrambleTrailerSize), CFile::begin);
      if (m_file.Read(tail, kScrambleTrailerSize) == kScrambleTrailerSize &&
          IsScrambleTrailer(tail)) {
        m_bScrambled = TRUE;
        m_nLength -= kScrambleTrailerSize;
        m_xorMask = ScrambleBodyByte(m_nLength);
      }
      m_file.SeekToBegin();
    }
  } catch (CException* e) {
    e->Delete();
    m_file.Abort();
    return FALSE;
  }
  return TRUE;
}

BOOL BookDataSource::Read(void* buffer, size_t count) {
  if (count > Remaining()) return FALSE;
  BYTE* out = static_cast<BYTE*>(buffer);
  try {
    // CFile reads at most a UINT at a time.
    for (size_t done = 0; done < count;) {
      const UINT piece = static_cast<UINT>(count - done < 0x40000000 ? count - done : 0x40000000);
      if (m_file.Read(out + done, piece) != piece) return FALSE;
      done += piece;
    }
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  if (m_xorMask) XorBytes(out, count, m_xorMask);
  m_nPosition += count;
  return TRUE;
}

BOOL BookDataSource::Skip(ULONGLONG count) {
  if (count > Remaining()) return FALSE;
  try {
    m_file.Seek(static_cast<LONGLONG>(m_nPosition + count), CFile::begin);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  m_nPosition += count;
  return TRUE;
}
