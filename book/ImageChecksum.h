// The checksum of a Windows program's headers (IMAGE_OPTIONAL_HEADER::CheckSum), as the PE/COFF
// format documents it: the file's 16-bit words added with end-around carry, plus the file's
// length; the checksum field itself counts as zero. Fed with the file's bytes in order, in pieces
// of any size, while the file is written.
#pragma once
#include <windows.h>

#include <cstdint>

class ImageChecksum {
 public:
  void Add(const BYTE* pData, size_t nSize);
  DWORD Finish() const;

 private:
  void AddStaged(BYTE b);

  uint64_t m_sum = 0;  // of 32-bit words: each counts as its two 16-bit words modulo 0xFFFF
  ULONGLONG m_nLength = 0;
  BYTE m_staged[4] = {};  // the bytes of a 32-bit word not yet complete
  size_t m_nStaged = 0;
};
