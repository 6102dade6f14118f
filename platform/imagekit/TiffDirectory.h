// The first directory of a TIFF, read from the file's bytes without a decoder: the size it
// declares, judged before any decoder sees the bytes.
#pragma once
#include "platform/imagekit/MaskedBytes.h"

class TiffDirectory
{
 public:
    explicit TiffDirectory(const MaskedBytes& bytes);

    // Reads the entries, in the file's byte order: false when the directory does not read or
    // lacks the ImageWidth or ImageLength tag (a SHORT or a LONG; given twice, the larger).
    bool Read(long long& nWidth, long long& nHeight) const;

 private:
    bool U16(size_t nAt, DWORD& n) const;
    bool U32(size_t nAt, DWORD& n) const;

    MaskedBytes m_b;
    bool m_bLittle;
};
