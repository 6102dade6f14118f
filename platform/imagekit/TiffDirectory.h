// The first directory of a TIFF, read from the file's bytes without a decoder: its size, and how
// its pixels are laid out in strips or tiles, judged before a decoder of the system sees them.
#pragma once
#include "platform/imagekit/MaskedBytes.h"

class TiffDirectory
{
 public:
    explicit TiffDirectory(const MaskedBytes& bytes);

    // Reads the entries, in the file's byte order: false when the directory does not read or
    // lacks the ImageWidth or ImageLength tag (a SHORT or a LONG; given twice, the larger). A
    // layout tag given twice, of a type other than SHORT or LONG, or with values outside the file,
    // leaves the layout unsound.
    bool Read(long long& nWidth, long long& nHeight);

    // Whether a decoder finds what a picture of nWidth x nHeight (within the limits) needs: its
    // samples of sensible depths, strips or tiles of sensible sizes, as many offsets and byte
    // counts as there are strips or tiles, and each strip or tile inside the file.
    bool IsLayoutSound(long long nWidth, long long nHeight) const;

 private:
    // A field whose values are SHORTs or LONGs: where they lie (in the entry when they fit its
    // four bytes, else at the offset it holds), inside the file.
    struct Field
    {
        bool bGiven = false;
        DWORD nCount = 0;
        size_t nAt = 0;
        size_t nValueSize = 0;
    };

    bool U16(size_t nAt, DWORD& n) const;
    bool U32(size_t nAt, DWORD& n) const;
    Field* FieldOf(DWORD nTag);
    bool Take(size_t nEntry, DWORD nType, DWORD nCount, Field& field) const;
    bool Value(const Field& field, DWORD k, DWORD& n) const;
    bool Single(const Field& field, DWORD nDefault, DWORD& n) const;
    bool SensibleDepths() const;
    bool ChunksOfImage(bool bTiled, long long nWidth, long long nHeight, long long& nChunks) const;

    MaskedBytes m_b;
    bool m_bLittle;
    bool m_bSound = true;
    Field m_bitsPerSample, m_stripOffsets, m_samplesPerPixel, m_rowsPerStrip, m_stripByteCounts,
        m_planar, m_tileWidth, m_tileLength, m_tileOffsets, m_tileByteCounts;
};
