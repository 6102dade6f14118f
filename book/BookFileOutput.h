// The writing end of a book file: bytes go out in order through one buffer, XORed on the way
// with the scrambling's body byte when the file is stored scrambled, so a book is written, and
// scrambled, in a single pass. Media blocks come from memory or straight from a working copy.
#pragma once
#include "platform/framework/Framework.h"

#include <vector>

class BookFileOutput {
 public:
  // Writes into the open file from its current position; `mask` 0 writes the bytes as they are.
  BookFileOutput(CFile& file, BYTE mask);
  BookFileOutput(const BookFileOutput&) = delete;
  BookFileOutput& operator=(const BookFileOutput&) = delete;

  // Where the next byte goes, counted from the start of the file.
  ULONGLONG Position() const { return m_nFlushed + m_nFilled; }

  // These throw the file's exceptions. Bytes stored XORed with `storedMask` (a block of another
  // scrambled book) are restored on the way.
  void Write(const void* pData, size_t nSize, BYTE storedMask = 0);
  // Appends the first `nSize` bytes of the file at the path; a file that does not open, fails to
  // read or ends early throws a file exception naming it.
  void CopyFrom(const CString& strPath, ULONGLONG nSize);
  // Everything written so far reaches the file.
  void Flush();

 private:
  CFile& m_file;
  BYTE m_mask;
  std::vector<BYTE> m_buffer;
  size_t m_nFilled = 0;       // bytes waiting in the buffer
  ULONGLONG m_nFlushed = 0;   // file position of the buffer's first byte
};
