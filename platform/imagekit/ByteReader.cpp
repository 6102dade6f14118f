/*
 * Moves a position through bytes that the caller owns and must keep alive, never past their end.
 * The fixed-width reads go through Take, which checks the length first, so a failed one changes
 * neither the position nor the caller's variable. ReadDecimal advances digit by digit instead and
 * can fail partway.
 */
#include "platform/imagekit/ByteReader.h"

// Null data count as empty, whatever nSize says.
ByteReader::ByteReader(const BYTE* pData, size_t nSize) : m_pData(pData), m_nSize(pData ? nSize : 0)
{
}

bool ByteReader::Seek(size_t nOffset)
{
    if (nOffset > m_nSize)
        return false;
    m_nPos = nOffset;
    return true;
}

bool ByteReader::Skip(size_t nCount)
{
    // Compared with what remains because m_nPos + nCount could wrap round for a huge count.
    if (nCount > Remaining())
        return false;
    m_nPos += nCount;
    return true;
}

const BYTE* ByteReader::Take(size_t nCount)
{
    if (nCount > Remaining())
        return nullptr;
    const BYTE* p = Current();
    m_nPos += nCount;
    return p;
}

bool ByteReader::ReadU8(BYTE& n)
{
    const BYTE* p = Take(1);
    if (!p)
        return false;
    n = p[0];
    return true;
}

bool ByteReader::ReadU16LE(WORD& n)
{
    const BYTE* p = Take(2);
    if (!p)
        return false;
    n = static_cast<WORD>(p[0] | p[1] << 8);
    return true;
}

bool ByteReader::ReadU32LE(DWORD& n)
{
    const BYTE* p = Take(4);
    if (!p)
        return false;
    // p[3] is widened first: as an int, 0x80 or more shifted by 24 would reach the sign bit.
    n = p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24;
    return true;
}

bool ByteReader::ReadU16BE(WORD& n)
{
    const BYTE* p = Take(2);
    if (!p)
        return false;
    n = static_cast<WORD>(p[0] << 8 | p[1]);
    return true;
}

bool ByteReader::ReadU32BE(DWORD& n)
{
    const BYTE* p = Take(4);
    if (!p)
        return false;
    n = static_cast<DWORD>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    return true;
}

bool ByteReader::ReadDecimal(unsigned nMax, unsigned& nValue)
{
    nValue = 0;
    int nDigits = 0;
    while (Remaining() > 0 && *Current() >= '0' && *Current() <= '9') {
        nValue = nValue * 10 + (*Current() - '0');
        // With nMax 255, "256" fails at the 6, with "25" consumed and nValue left at 256.
        if (nValue > nMax)
            return false;
        ++m_nPos;
        ++nDigits;
    }
    return nDigits > 0;
}
