#pragma once
// Bounds-checked reading of a file held in memory: every read says whether the bytes were there.

#include <windows.h>
#include <cstddef>

class ByteReader
{
public:
    ByteReader(const BYTE* pData, size_t nSize);

    size_t Offset() const { return m_nPos; }
    size_t Remaining() const { return m_nSize - m_nPos; }
    const BYTE* Current() const { return m_pData + m_nPos; }

    bool Seek(size_t nOffset);
    bool Skip(size_t nCount);
    // The next nCount bytes, nullptr (and nothing consumed) when fewer remain.
    const BYTE* Take(size_t nCount);

    bool ReadU8(BYTE& n);
    bool ReadU16LE(WORD& n);
    bool ReadU32LE(DWORD& n);
    bool ReadU16BE(WORD& n);
    bool ReadU32BE(DWORD& n);
    // A run of decimal digits of value at most nMax (the text headers of PNM and PGX).
    bool ReadDecimal(unsigned nMax, unsigned& nValue);

private:
    const BYTE* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};
