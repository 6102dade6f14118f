#include "platform/imagekit/TiffDirectory.h"

#include <algorithm>

namespace {

enum TiffTag
{
    kWidth = 256,
    kLength = 257,
    kBitsPerSample = 258,
    kStripOffsets = 273,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kStripByteCounts = 279,
    kPlanarConfiguration = 284,
    kTileWidth = 322,
    kTileLength = 323,
    kTileOffsets = 324,
    kTileByteCounts = 325,
};

constexpr DWORD kShort = 3;
constexpr DWORD kLong = 4;

long long ChunksAcross(long long nSide, long long nChunk)
{
    return (nSide + nChunk - 1) / nChunk;
}

// A tile's side: a multiple of 16, no larger than the image's side rounded up to one, or than 256
// (what writers give a small image's tiles).
bool IsSensibleTileSide(long long nTile, long long nSide)
{
    return nTile > 0 && nTile % 16 == 0 && nTile <= (std::max<long long>(nSide, 256) + 15) / 16 * 16;
}

} // namespace

TiffDirectory::TiffDirectory(const MaskedBytes& bytes)
    : m_b(bytes), m_bLittle(bytes.Has(0, 1) && bytes[0] == 'I')
{
}

bool TiffDirectory::Read(long long& nWidth, long long& nHeight)
{
    DWORD nDirectory, nEntries;
    if (!U32(4, nDirectory) || !U16(nDirectory, nEntries))
        return false;
    bool bWidth = false, bHeight = false;
    for (DWORD k = 0; k < nEntries; ++k) {
        const size_t nEntry = static_cast<size_t>(nDirectory) + 2 + 12 * static_cast<size_t>(k);
        DWORD nTag, nType, nCount, nValue;
        if (!U16(nEntry, nTag) || !U16(nEntry + 2, nType) || !U32(nEntry + 4, nCount))
            return false;
        if (nTag == kWidth || nTag == kLength) {
            if (nType == kShort ? !U16(nEntry + 8, nValue) : nType == kLong ? !U32(nEntry + 8, nValue) : true)
                return false;
            // A tag given twice: a decoder may take either.
            long long& nSide = nTag == kWidth ? nWidth : nHeight;
            bool& bSide = nTag == kWidth ? bWidth : bHeight;
            nSide = bSide ? std::max<long long>(nSide, nValue) : nValue;
            bSide = true;
        }
        Field* pField = FieldOf(nTag);
        if (pField && !Take(nEntry, nType, nCount, *pField))
            m_bSound = false;
    }
    return bWidth && bHeight;
}

bool TiffDirectory::IsLayoutSound(long long nWidth, long long nHeight) const
{
    DWORD nSamples, nPlanar;
    // Grey, grey and alpha, RGB, RGB and alpha or CMYK, CMYK and alpha; chunky or planar.
    if (!m_bSound || !Single(m_samplesPerPixel, 1, nSamples) || nSamples < 1 || nSamples > 5 ||
        !Single(m_planar, 1, nPlanar) || (nPlanar != 1 && nPlanar != 2) || !SensibleDepths())
        return false;
    const bool bTiled =
        m_tileWidth.bGiven || m_tileLength.bGiven || m_tileOffsets.bGiven || m_tileByteCounts.bGiven;
    const Field& offsets = bTiled ? m_tileOffsets : m_stripOffsets;
    const Field& counts = bTiled ? m_tileByteCounts : m_stripByteCounts;
    // A decoder may take the other kind's offsets for these.
    const bool bOtherKind = bTiled ? m_stripOffsets.bGiven || m_stripByteCounts.bGiven
                                   : m_tileOffsets.bGiven || m_tileByteCounts.bGiven;
    long long nChunks = 0;
    if (bOtherKind || !ChunksOfImage(bTiled, nWidth, nHeight, nChunks))
        return false;
    if (nPlanar == 2)
        nChunks *= nSamples;
    if (offsets.nCount != nChunks || counts.nCount != nChunks)
        return false;
    for (DWORD k = 0; k < offsets.nCount; ++k) {
        DWORD nOffset, nBytes;
        if (!Value(offsets, k, nOffset) || !Value(counts, k, nBytes) ||
            static_cast<unsigned long long>(nOffset) + nBytes > m_b.nSize)
            return false;
    }
    return true;
}

bool TiffDirectory::U16(size_t nAt, DWORD& n) const
{
    return m_bLittle ? m_b.U16LE(nAt, n) : m_b.U16BE(nAt, n);
}

bool TiffDirectory::U32(size_t nAt, DWORD& n) const
{
    return m_bLittle ? m_b.U32LE(nAt, n) : m_b.U32BE(nAt, n);
}

TiffDirectory::Field* TiffDirectory::FieldOf(DWORD nTag)
{
    switch (nTag) {
    case kBitsPerSample: return &m_bitsPerSample;
    case kStripOffsets: return &m_stripOffsets;
    case kSamplesPerPixel: return &m_samplesPerPixel;
    case kRowsPerStrip: return &m_rowsPerStrip;
    case kStripByteCounts: return &m_stripByteCounts;
    case kPlanarConfiguration: return &m_planar;
    case kTileWidth: return &m_tileWidth;
    case kTileLength: return &m_tileLength;
    case kTileOffsets: return &m_tileOffsets;
    case kTileByteCounts: return &m_tileByteCounts;
    default: return nullptr;
    }
}

bool TiffDirectory::Take(size_t nEntry, DWORD nType, DWORD nCount, Field& field) const
{
    const size_t nValueSize = nType == kShort ? 2 : nType == kLong ? 4 : 0;
    const unsigned long long nBytes = static_cast<unsigned long long>(nCount) * nValueSize;
    DWORD nOffset = static_cast<DWORD>(nEntry + 8);
    if (field.bGiven || nValueSize == 0 || nCount == 0 || nBytes > m_b.nSize ||
        (nBytes > 4 && !U32(nEntry + 8, nOffset)) || !m_b.Has(nOffset, static_cast<size_t>(nBytes)))
        return false;
    field = Field{true, nCount, nOffset, nValueSize};
    return true;
}

bool TiffDirectory::Value(const Field& field, DWORD k, DWORD& n) const
{
    const size_t nAt = field.nAt + field.nValueSize * k;
    return field.nValueSize == 2 ? U16(nAt, n) : U32(nAt, n);
}

// A field of one value, or its default when the directory has none.
bool TiffDirectory::Single(const Field& field, DWORD nDefault, DWORD& n) const
{
    n = nDefault;
    return !field.bGiven || (field.nCount == 1 && Value(field, 0, n));
}

bool TiffDirectory::SensibleDepths() const
{
    for (DWORD k = 0; k < m_bitsPerSample.nCount; ++k) {
        DWORD nBits;
        if (!Value(m_bitsPerSample, k, nBits) ||
            (nBits != 1 && nBits != 2 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 32))
            return false;
    }
    return true;
}

// The strips or tiles a plane of the image needs; a strip holds at least one row.
bool TiffDirectory::ChunksOfImage(bool bTiled, long long nWidth, long long nHeight, long long& nChunks) const
{
    if (!bTiled) {
        DWORD nRows;
        if (!Single(m_rowsPerStrip, 0xFFFFFFFF, nRows) || nRows == 0)
            return false;
        nChunks = ChunksAcross(nHeight, std::min<long long>(nRows, nHeight));
        return true;
    }
    DWORD nTileWidth, nTileLength;
    if (!m_tileWidth.bGiven || !m_tileLength.bGiven || !Single(m_tileWidth, 0, nTileWidth) ||
        !Single(m_tileLength, 0, nTileLength) || !IsSensibleTileSide(nTileWidth, nWidth) ||
        !IsSensibleTileSide(nTileLength, nHeight))
        return false;
    nChunks = ChunksAcross(nWidth, nTileWidth) * ChunksAcross(nHeight, nTileLength);
    return true;
}
