// Portable bitmap, greymap and pixmap files (P1 to P6), a small reader of our own.

#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageCodecs.h"

#include <algorithm>

namespace {

bool IsSpace(BYTE c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Skips white space and comments (from '#' to the end of the line).
void SkipSeparators(ByteReader& r)
{
    BYTE c;
    while (r.Remaining() > 0) {
        c = *r.Current();
        if (c == '#') {
            // Reading stops after the line end or when the data runs out; in the second case the
            // outer loop finds nothing left and ends too.
            while (r.ReadU8(c) && c != '\n' && c != '\r') {
            }
        } else if (IsSpace(c)) {
            r.Skip(1);
        } else {
            return;
        }
    }
}

// A decimal number of at most nMax after separators.
bool ReadNumber(ByteReader& r, unsigned nMax, unsigned& nValue)
{
    // Separators go first, so a comment may stand before any header number and, in the ASCII
    // kinds, between samples.
    SkipSeparators(r);
    return r.ReadDecimal(nMax, nValue);
}

struct PnmHeader
{
    char cKind;      // '1' to '6'
    unsigned nWidth;
    unsigned nHeight;
    unsigned nMaxVal; // 1 for bitmaps
    int nChannels;   // 1 or 3
};

// Bitmaps carry no maximum in their header, so nMaxVal keeps the 1 set here for P1 and P4. A
// maximum of 0 is refused because Scale divides by it.
bool ReadHeader(ByteReader& r, PnmHeader& h)
{
    BYTE p, kind;
    if (!r.ReadU8(p) || p != 'P' || !r.ReadU8(kind) || kind < '1' || kind > '6')
        return false;
    h.cKind = static_cast<char>(kind);
    h.nChannels = h.cKind == '3' || h.cKind == '6' ? 3 : 1;
    h.nMaxVal = 1;
    bool bBitmap = h.cKind == '1' || h.cKind == '4';
    if (!ReadNumber(r, kMaxImageSide, h.nWidth) || !ReadNumber(r, kMaxImageSide, h.nHeight) ||
        (!bBitmap && !ReadNumber(r, 65535, h.nMaxVal)) || h.nMaxVal == 0)
        return false;
    // Binary rasters begin after exactly one white-space character.
    BYTE sep;
    // Just one byte is taken, not a run of separators: in a binary file the next byte is already a
    // sample, even if its value equals a space or '#'. A file ending here passes this test and is
    // left to DataCanHold.
    if (r.ReadU8(sep) && !IsSpace(sep))
        return false;
    return IsSaneImageSize(h.nWidth, h.nHeight);
}

BYTE Scale(unsigned v, unsigned nMaxVal)
{
    // The clamp matters because ReadNumber lets ASCII samples go up to 65535 whatever the header's
    // maximum. With a maximum of 15, sample 7 gives 7 * 255 / 15 = 119 and sample 20 counts as 15,
    // giving 255.
    return static_cast<BYTE>(std::min(v, nMaxVal) * 255 / nMaxVal);
}

bool ReadAsciiSample(ByteReader& r, const PnmHeader& h, unsigned& v)
{
    if (h.cKind != '1')
        return ReadNumber(r, 65535, v);
    // Digits of an ASCII bitmap may stand without separators: "0110" is four samples, which
    // ReadNumber would take as one number.
    SkipSeparators(r);
    BYTE c;
    if (!r.ReadU8(c) || (c != '0' && c != '1'))
        return false;
    v = c == '1' ? 0 : 1; // in a bitmap 1 is black
    return true;
}

bool ReadBinarySample(ByteReader& r, const PnmHeader& h, unsigned& v)
{
    // The sample width follows the maximum: up to 255 one byte, above it two bytes, most
    // significant first. DataCanHold counts by the same rule.
    if (h.nMaxVal < 256) {
        BYTE b;
        if (!r.ReadU8(b))
            return false;
        v = b;
        return true;
    }
    WORD w;
    if (!r.ReadU16BE(w))
        return false;
    v = w;
    return true;
}

bool ReadBitmapRows(ByteReader& r, const PnmHeader& h, ImagePixels& out)
{
    // Each row starts on a new byte: 10 pixels take (10 + 7) / 8 = 2 bytes, and the last 6 bits
    // are padding.
    size_t nStride = (h.nWidth + 7) / 8;
    for (unsigned y = 0; y < h.nHeight; ++y) {
        const BYTE* row = r.Take(nStride);
        if (!row)
            return false;
        for (unsigned x = 0; x < h.nWidth; ++x) {
            // The leftmost pixel sits in the top bit, so x = 10 tests 0x20 in row[1]. A set bit is
            // black.
            BYTE v = (row[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
            PixelAt(out, x, y) = RGBQUAD{v, v, v, 255};
        }
    }
    return true;
}

bool ReadSampleRows(ByteReader& r, const PnmHeader& h, ImagePixels& out)
{
    bool bAscii = h.cKind <= '3';
    for (unsigned y = 0; y < h.nHeight; ++y) {
        for (unsigned x = 0; x < h.nWidth; ++x) {
            unsigned s[3];
            for (int c = 0; c < h.nChannels; ++c) {
                if (!(bAscii ? ReadAsciiSample(r, h, s[c]) : ReadBinarySample(r, h, s[c])))
                    return false;
            }
            BYTE red = Scale(s[0], h.nMaxVal);
            BYTE green = h.nChannels == 3 ? Scale(s[1], h.nMaxVal) : red;
            BYTE blue = h.nChannels == 3 ? Scale(s[2], h.nMaxVal) : red;
            PixelAt(out, x, y) = RGBQUAD{blue, green, red, 255};
        }
    }
    return true;
}

// Every sample takes at least one byte, two in binary files with a maximum above 255; bitmaps
// pack eight pixels to the byte.
bool DataCanHold(const ByteReader& r, const PnmHeader& h)
{
    // Widened before multiplying, so that the product is not cut to 32 bits.
    unsigned long long nSamples = static_cast<unsigned long long>(h.nWidth) * h.nHeight * h.nChannels;
    if (h.cKind == '4')
        return (h.nWidth + 7ULL) / 8 * h.nHeight <= r.Remaining();
    if (h.cKind >= '5' && h.nMaxVal > 255)
        nSamples *= 2;
    return nSamples <= r.Remaining();
}

} // namespace

bool DecodePnm(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    out = ImagePixels();
    ByteReader r(pData, nSize);
    PnmHeader h;
    // The size check comes before the allocation, so a short file that claims large dimensions is
    // refused without memory being taken for its pixels.
    if (!ReadHeader(r, h) || !DataCanHold(r, h) || !AllocatePixels(out, h.nWidth, h.nHeight))
        return false;
    bool ok = h.cKind == '4' ? ReadBitmapRows(r, h, out) : ReadSampleRows(r, h, out);
    // A raster may still break off or hold a bad number midway; the rows decoded so far are
    // dropped, so failure leaves an empty picture.
    if (!ok)
        out = ImagePixels();
    return ok;
}
