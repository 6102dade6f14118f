/*
 * Finds the width and height a TIFF declares by walking its first directory: the constructor
 * settles the byte order from the first byte, Read steps through the entries, and U16 and U32 read
 * each number in that order.
 */
#include "platform/imagekit/TiffDirectory.h"

#include <algorithm>

namespace {

enum TiffTag
{
    kWidth = 256,
    kLength = 257,
};

constexpr DWORD kShort = 3;
constexpr DWORD kLong = 4;

} // namespace

TiffDirectory::TiffDirectory(const MaskedBytes& bytes)
    : m_b(bytes), m_bLittle(bytes.Has(0, 1) && bytes[0] == 'I')
{
}

bool TiffDirectory::Read(long long& nWidth, long long& nHeight) const
{
    DWORD nDirectory, nEntries;
    if (!U32(4, nDirectory) || !U16(nDirectory, nEntries))
        return false;
    bool bWidth = false, bHeight = false;
    for (DWORD k = 0; k < nEntries; ++k) {
        // The entries follow the two-byte count, 12 bytes each: with the directory at 8, entry 1
        // starts at 8 + 2 + 12 = 22.
        const size_t nEntry = static_cast<size_t>(nDirectory) + 2 + 12 * static_cast<size_t>(k);
        DWORD nTag, nType, nCount, nValue;
        if (!U16(nEntry, nTag) || !U16(nEntry + 2, nType) || !U32(nEntry + 4, nCount))
            return false;
        if (nTag == kWidth || nTag == kLength) {
            // A SHORT fills only the first two bytes of the value field. Any other type but LONG
            // fails the whole read, by which time one side may already be written.
            if (nType == kShort ? !U16(nEntry + 8, nValue) : nType == kLong ? !U32(nEntry + 8, nValue) : true)
                return false;
            // A tag given twice: a decoder may take either.
            long long& nSide = nTag == kWidth ? nWidth : nHeight;
            bool& bSide = nTag == kWidth ? bWidth : bHeight;
            nSide = bSide ? std::max<long long>(nSide, nValue) : nValue;
            bSide = true;
        }
    }
    return bWidth && bHeight;
}

bool TiffDirectory::U16(size_t nAt, DWORD& n) const
{
    return m_bLittle ? m_b.U16LE(nAt, n) : m_b.U16BE(nAt, n);
}

bool TiffDirectory::U32(size_t nAt, DWORD& n) const
{
    return m_bLittle ? m_b.U32LE(nAt, n) : m_b.U32BE(nAt, n);
}
