// Bytes read where they lie, stored XORed with a mask (0 for plain bytes): the headers of a
// picture kept in a scrambled book are read without restoring a copy. Every read says whether the
// bytes are there.
#pragma once
#include <windows.h>

#include <cstddef>

struct MaskedBytes
{
    const BYTE* pData = nullptr;
    size_t nSize = 0;
    BYTE mask = 0;

    bool Has(size_t nAt, size_t nCount) const { return nAt <= nSize && nCount <= nSize - nAt; }
    // The byte at an offset below nSize.
    BYTE operator[](size_t nAt) const { return static_cast<BYTE>(pData[nAt] ^ mask); }

    bool U8(size_t nAt, DWORD& n) const
    {
        if (!Has(nAt, 1))
            return false;
        n = (*this)[nAt];
        return true;
    }
    bool U16LE(size_t nAt, DWORD& n) const
    {
        if (!Has(nAt, 2))
            return false;
        n = (*this)[nAt] | (*this)[nAt + 1] << 8;
        return true;
    }
    bool U16BE(size_t nAt, DWORD& n) const
    {
        if (!Has(nAt, 2))
            return false;
        n = (*this)[nAt] << 8 | (*this)[nAt + 1];
        return true;
    }
    bool U32LE(size_t nAt, DWORD& n) const
    {
        DWORD nLow, nHigh;
        if (!U16LE(nAt, nLow) || !U16LE(nAt + 2, nHigh))
            return false;
        n = nHigh << 16 | nLow;
        return true;
    }
    bool U32BE(size_t nAt, DWORD& n) const
    {
        DWORD nHigh, nLow;
        if (!U16BE(nAt, nHigh) || !U16BE(nAt + 2, nLow))
            return false;
        n = nHigh << 16 | nLow;
        return true;
    }
};
