// BMP files and the bitmaps inside icons. The uncompressed pixel formats (palettes, 16-bit masks)
// are converted by GDI itself; this file checks the headers against the bytes that are there, hands
// GDI nothing it could read past, and reads the alpha of 32-bit pixels. Run-length bits are read
// here: a few bytes of them may declare millions of pixels, and GDI's conversion of those took
// seconds where filling them takes a moment.

#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageCodecs.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// A device-independent bitmap's description, normalised to a BITMAPINFOHEADER followed by its
// colour table or its three bit-field masks, as GDI wants it.
struct DibInfo
{
    BITMAPINFOHEADER hdr = {};
    RGBQUAD arrColours[256] = {};
    long long nHeight = 0; // rows, without the sign that tells the row order
    bool bTopDown = false;
    DWORD nAlphaMask = 0;  // 32-bit pixels: the bits that hold alpha, 0 for none
};

size_t DibStride(long long nWidth, int nBitCount)
{
    return static_cast<size_t>((nWidth * nBitCount + 31) / 32 * 4);
}

bool IsRunLength(const DibInfo& dib)
{
    return dib.hdr.biCompression == BI_RLE8 || dib.hdr.biCompression == BI_RLE4;
}

bool IsSupportedLayout(const BITMAPINFOHEADER& h)
{
    switch (h.biCompression) {
    case BI_RGB:
        return h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 || h.biBitCount == 16 ||
               h.biBitCount == 24 || h.biBitCount == 32;
    case BI_RLE8: return h.biBitCount == 8;
    case BI_RLE4: return h.biBitCount == 4;
    case BI_BITFIELDS: return h.biBitCount == 16 || h.biBitCount == 32;
    default: return false;
    }
}

bool ReadCoreHeader(ByteReader& r, DibInfo& dib)
{
    WORD w, h, planes, bits;
    if (!r.ReadU16LE(w) || !r.ReadU16LE(h) || !r.ReadU16LE(planes) || !r.ReadU16LE(bits))
        return false;
    dib.hdr.biWidth = w;
    dib.hdr.biHeight = h;
    dib.hdr.biPlanes = planes;
    dib.hdr.biBitCount = bits;
    dib.hdr.biCompression = BI_RGB;
    return true;
}

bool ReadInfoHeader(ByteReader& r, DWORD nHeaderSize, DibInfo& dib)
{
    DWORD width, height, compression, sizeImage, xppm, yppm, clrUsed, clrImportant;
    WORD planes, bits;
    if (!r.ReadU32LE(width) || !r.ReadU32LE(height) || !r.ReadU16LE(planes) || !r.ReadU16LE(bits) ||
        !r.ReadU32LE(compression) || !r.ReadU32LE(sizeImage) || !r.ReadU32LE(xppm) ||
        !r.ReadU32LE(yppm) || !r.ReadU32LE(clrUsed) || !r.ReadU32LE(clrImportant))
        return false;
    dib.hdr.biWidth = static_cast<LONG>(width);
    dib.hdr.biHeight = static_cast<LONG>(height);
    dib.hdr.biPlanes = planes;
    dib.hdr.biBitCount = bits;
    dib.hdr.biCompression = compression;
    dib.hdr.biSizeImage = sizeImage;
    dib.hdr.biClrUsed = clrUsed;
    // Later header versions carry the bit-field masks inside; a plain one is followed by them.
    size_t nMaskOffset = r.Offset();
    if (!r.Skip(nHeaderSize - 40))
        return false;
    if (compression == BI_BITFIELDS) {
        ByteReader masks = r;
        if (nHeaderSize >= 52)
            masks.Seek(nMaskOffset);
        DWORD m[3];
        if (!masks.ReadU32LE(m[0]) || !masks.ReadU32LE(m[1]) || !masks.ReadU32LE(m[2]))
            return false;
        memcpy(dib.arrColours, m, sizeof m);
        // Headers of 56 bytes and more carry a fourth mask, for alpha.
        if (nHeaderSize >= 56 && !masks.ReadU32LE(dib.nAlphaMask))
            return false;
        if (nHeaderSize < 52)
            r.Skip(12);
    } else if (compression == BI_RGB && bits == 32) {
        dib.nAlphaMask = 0xFF000000u;
    }
    return true;
}

bool ReadColourTable(ByteReader& r, bool bCore, DibInfo& dib)
{
    if (dib.hdr.biBitCount > 8) {
        dib.hdr.biClrUsed = 0;
        return true;
    }
    DWORD nMax = 1u << dib.hdr.biBitCount;
    DWORD nCount = dib.hdr.biClrUsed == 0 ? nMax : dib.hdr.biClrUsed;
    if (nCount > nMax)
        return false;
    for (DWORD i = 0; i < nCount; ++i) {
        const BYTE* p = r.Take(bCore ? 3 : 4);
        if (!p)
            return false;
        dib.arrColours[i] = RGBQUAD{p[0], p[1], p[2], 0};
    }
    dib.hdr.biClrUsed = nCount;
    return true;
}

// Reads a DIB header and its colour table (or masks) at the reader's position.
bool ReadDibHeader(ByteReader& r, DibInfo& dib)
{
    DWORD nHeaderSize;
    if (!r.ReadU32LE(nHeaderSize))
        return false;
    bool bCore = nHeaderSize == 12;
    if (bCore) {
        if (!ReadCoreHeader(r, dib))
            return false;
    } else if (nHeaderSize < 40 || nHeaderSize > 1024 || !ReadInfoHeader(r, nHeaderSize, dib)) {
        return false;
    }
    dib.hdr.biSize = sizeof(BITMAPINFOHEADER);
    dib.bTopDown = dib.hdr.biHeight < 0;
    dib.nHeight = dib.bTopDown ? -static_cast<long long>(dib.hdr.biHeight) : dib.hdr.biHeight;
    if (dib.hdr.biPlanes != 1 || !IsSupportedLayout(dib.hdr) ||
        !IsSaneImageSize(dib.hdr.biWidth, dib.nHeight))
        return false;
    if (dib.bTopDown && IsRunLength(dib))
        return false;
    return ReadColourTable(r, bCore, dib);
}

// The rows as GDI may read them: all of them must be there.
bool PrepareBits(DibInfo& dib, const BYTE* pBits, size_t nAvail, std::vector<BYTE>& bits)
{
    size_t nNeeded = DibStride(dib.hdr.biWidth, dib.hdr.biBitCount) * dib.nHeight;
    if (nNeeded > nAvail)
        return false;
    bits.assign(pBits, pBits + nNeeded);
    dib.hdr.biSizeImage = 0;
    return true;
}

// Run-length bits, the bottom row first, as Windows reads them: pixels no code reaches stay black,
// pixels past a row's end are dropped, and the bits ending without their end-of-bitmap code (or in
// the middle of a code) end the picture there.
bool DecodeRunLength(const DibInfo& dib, const BYTE* pBits, size_t nAvail, ImagePixels& out)
{
    if (dib.hdr.biSizeImage > nAvail)
        return false; // cut short
    if (!AllocatePixels(out, dib.hdr.biWidth, dib.nHeight)) // opaque black
        return false;
    const bool b4 = dib.hdr.biCompression == BI_RLE4;
    const BYTE* p = pBits;
    const BYTE* const pEnd = pBits + (dib.hdr.biSizeImage != 0 ? dib.hdr.biSizeImage : nAvail);
    long long x = 0, y = 0; // y counts rows from the bottom
    // An RLE4 byte holds two indices, the high nibble first.
    auto nibble = [](BYTE b, int i) { return static_cast<BYTE>(i % 2 == 0 ? b >> 4 : b & 0x0F); };
    auto put = [&](BYTE index) {
        if (x < out.nWidth && y < out.nHeight) {
            RGBQUAD c = dib.arrColours[index];
            c.rgbReserved = 255;
            PixelAt(out, static_cast<int>(x), static_cast<int>(out.nHeight - 1 - y)) = c;
        }
        ++x;
    };
    while (pEnd - p >= 2 && y < out.nHeight) {
        const BYTE n = p[0], v = p[1];
        p += 2;
        if (n != 0) { // a run of one index, or of two alternating ones
            for (int i = 0; i < n; ++i)
                put(b4 ? nibble(v, i) : v);
        } else if (v == 0) { // end of line
            x = 0;
            ++y;
        } else if (v == 1) { // end of bitmap
            break;
        } else if (v == 2) { // move right and up
            if (pEnd - p < 2)
                break;
            x += p[0];
            y += p[1];
            p += 2;
        } else { // v pixels as they are, padded to whole words
            const size_t nBytes = b4 ? (v + 1u) / 2 : v;
            if (static_cast<size_t>(pEnd - p) < nBytes)
                break;
            for (int i = 0; i < v; ++i)
                put(b4 ? nibble(p[i / 2], i) : p[i]);
            p += nBytes + nBytes % 2;
        }
    }
    return true;
}

// Lets GDI convert the bits into a 32-bit top-down section and copies them out, opaque.
bool ConvertWithGdi(const DibInfo& dib, const std::vector<BYTE>& bits, ImagePixels& out)
{
    if (!AllocatePixels(out, dib.hdr.biWidth, dib.nHeight))
        return false;
    struct {
        BITMAPINFOHEADER hdr;
        RGBQUAD arrColours[256];
    } src;
    src.hdr = dib.hdr;
    memcpy(src.arrColours, dib.arrColours, sizeof src.arrColours);

    BITMAPINFO dst = {};
    dst.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    dst.bmiHeader.biWidth = out.nWidth;
    dst.bmiHeader.biHeight = -out.nHeight;
    dst.bmiHeader.biPlanes = 1;
    dst.bmiHeader.biBitCount = 32;
    dst.bmiHeader.biCompression = BI_RGB;
    void* pDstBits = nullptr;
    HBITMAP hbm = CreateDIBSection(nullptr, &dst, DIB_RGB_COLORS, &pDstBits, nullptr, 0);
    HDC hdc = CreateCompatibleDC(nullptr);
    bool ok = hbm && hdc && pDstBits &&
              SetDIBits(hdc, hbm, 0, static_cast<UINT>(dib.nHeight), bits.data(),
                        reinterpret_cast<const BITMAPINFO*>(&src), DIB_RGB_COLORS) != 0;
    if (ok) {
        GdiFlush();
        memcpy(out.arrPixels.data(), pDstBits, out.arrPixels.size() * sizeof(RGBQUAD));
        for (RGBQUAD& px : out.arrPixels)
            px.rgbReserved = 255;
    }
    if (hdc)
        DeleteDC(hdc);
    if (hbm)
        DeleteObject(hbm);
    if (!ok)
        out = ImagePixels();
    return ok;
}

bool DecodeDib(DibInfo& dib, const BYTE* pBits, size_t nAvail, ImagePixels& out)
{
    if (IsRunLength(dib)) {
        if (!DecodeRunLength(dib, pBits, nAvail, out))
            return false;
    } else {
        std::vector<BYTE> bits;
        try {
            if (!PrepareBits(dib, pBits, nAvail, bits))
                return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (!ConvertWithGdi(dib, bits, out))
            return false;
    }
    if (dib.hdr.biBitCount <= 8) {
        out.arrPalette.assign(dib.arrColours, dib.arrColours + dib.hdr.biClrUsed);
        for (RGBQUAD& c : out.arrPalette)
            c.rgbReserved = 255;
    }
    return true;
}

// The row of a bottom-up bitmap that holds picture row y (rows counted from the top).
const BYTE* BottomUpRow(const BYTE* pBits, size_t nStride, int nHeight, int y)
{
    return pBits + nStride * static_cast<size_t>(nHeight - 1 - y);
}

// A 32-bit icon carries its own alpha; older ones mark transparent pixels in the AND mask.
bool ApplyIconTransparency(const DibInfo& dib, const BYTE* pXor, const BYTE* pAnd, size_t nAndAvail,
                           ImagePixels& img)
{
    if (dib.hdr.biBitCount == 32 && dib.hdr.biCompression == BI_RGB) {
        size_t nStride = DibStride(img.nWidth, 32);
        bool bAnyAlpha = false;
        for (int y = 0; y < img.nHeight; ++y) {
            const BYTE* row = BottomUpRow(pXor, nStride, img.nHeight, y);
            for (int x = 0; x < img.nWidth; ++x) {
                PixelAt(img, x, y).rgbReserved = row[x * 4 + 3];
                bAnyAlpha |= row[x * 4 + 3] != 0;
            }
        }
        if (bAnyAlpha) {
            UpdateAlphaFlag(img);
            return true;
        }
        for (RGBQUAD& px : img.arrPixels)
            px.rgbReserved = 255;
    }
    size_t nAndStride = DibStride(img.nWidth, 1);
    if (nAndStride * img.nHeight > nAndAvail)
        return false;
    for (int y = 0; y < img.nHeight; ++y) {
        const BYTE* row = BottomUpRow(pAnd, nAndStride, img.nHeight, y);
        for (int x = 0; x < img.nWidth; ++x) {
            if (row[x / 8] & (0x80 >> (x % 8)))
                PixelAt(img, x, y).rgbReserved = 0;
        }
    }
    UpdateAlphaFlag(img);
    return true;
}

// One icon image stored as a DIB: its height counts the colour bitmap and the AND mask together.
bool DecodeIconDib(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    ByteReader r(pData, nSize);
    DibInfo dib;
    if (!ReadDibHeader(r, dib) || dib.bTopDown || dib.hdr.biCompression != BI_RGB ||
        dib.nHeight % 2 != 0)
        return false;
    dib.nHeight /= 2;
    dib.hdr.biHeight = static_cast<LONG>(dib.nHeight);
    const BYTE* pXor = r.Current();
    size_t nXorSize = DibStride(dib.hdr.biWidth, dib.hdr.biBitCount) * dib.nHeight;
    if (!DecodeDib(dib, pXor, r.Remaining(), out))
        return false;
    r.Skip(nXorSize);
    if (!ApplyIconTransparency(dib, pXor, r.Current(), r.Remaining(), out)) {
        out = ImagePixels();
        return false;
    }
    return true;
}

// The alpha of 32-bit pixels as the file gives it: the bits under the alpha mask, scaled to 0 to
// 255. A file whose alpha bits are all 0 never used them, and stays opaque.
void ApplyBmpAlpha(const DibInfo& dib, const BYTE* pBits, ImagePixels& img)
{
    const DWORD nMask = dib.nAlphaMask;
    if (dib.hdr.biBitCount != 32 || nMask == 0)
        return;
    int nShift = 0;
    while (!((nMask >> nShift) & 1))
        ++nShift;
    const DWORD nMax = nMask >> nShift;
    const size_t nStride = DibStride(img.nWidth, 32);
    std::vector<BYTE> alpha(img.arrPixels.size());
    bool bAnyAlpha = false;
    for (int y = 0; y < img.nHeight; ++y) {
        const BYTE* row = dib.bTopDown ? pBits + nStride * static_cast<size_t>(y)
                                       : BottomUpRow(pBits, nStride, img.nHeight, y);
        for (int x = 0; x < img.nWidth; ++x) {
            DWORD nPixel;
            memcpy(&nPixel, row + 4 * static_cast<size_t>(x), sizeof nPixel);
            const DWORD nValue = (nPixel & nMask) >> nShift;
            bAnyAlpha = bAnyAlpha || nValue != 0;
            alpha[static_cast<size_t>(y) * img.nWidth + x] =
                static_cast<BYTE>(static_cast<unsigned long long>(nValue) * 255 / nMax);
        }
    }
    if (!bAnyAlpha)
        return;
    for (int y = 0; y < img.nHeight; ++y)
        for (int x = 0; x < img.nWidth; ++x)
            PixelAt(img, x, y).rgbReserved = alpha[static_cast<size_t>(y) * img.nWidth + x];
    UpdateAlphaFlag(img);
}

} // namespace

bool DecodeBmp(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    out = ImagePixels();
    ByteReader r(pData, nSize);
    WORD magic, reserved1, reserved2;
    DWORD fileSize, offBits;
    if (!r.ReadU16LE(magic) || magic != 0x4D42 || !r.ReadU32LE(fileSize) ||
        !r.ReadU16LE(reserved1) || !r.ReadU16LE(reserved2) || !r.ReadU32LE(offBits))
        return false;
    DibInfo dib;
    if (!ReadDibHeader(r, dib) || offBits < r.Offset() || offBits >= nSize)
        return false;
    if (!DecodeDib(dib, pData + offBits, nSize - offBits, out))
        return false;
    try {
        ApplyBmpAlpha(dib, pData + offBits, out);
    } catch (const std::bad_alloc&) {
        out = ImagePixels();
        return false;
    }
    return true;
}

bool DecodeIco(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    out = ImagePixels();
    ByteReader r(pData, nSize);
    WORD reserved, type;
    size_t nOffset = 0, nBytes = 0;
    if (!r.ReadU16LE(reserved) || reserved != 0 || !r.ReadU16LE(type) || type != 1 ||
        !PickIconImage(MaskedBytes{pData, nSize, 0}, nOffset, nBytes) || nOffset >= nSize)
        return false;
    const BYTE* pImage = pData + nOffset;
    if (DetectImageFormat(pImage, nBytes) == ImageFormatPng)
        return DecodePng(pImage, nBytes, out);
    return DecodeIconDib(pImage, nBytes, out);
}
