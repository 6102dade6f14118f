// PGX, the one-component test format of JPEG 2000: a text header line ("PG ML +8 64 48") and raw
// samples, a small reader of our own.

#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageCodecs.h"

namespace {

bool IsBlank(BYTE c)
{
    return c == ' ' || c == '\t';
}

void SkipBlanks(ByteReader& r)
{
    while (r.Remaining() > 0 && IsBlank(*r.Current()))
        r.Skip(1);
}

bool ReadPgxNumber(ByteReader& r, unsigned nMax, unsigned& nValue)
{
    SkipBlanks(r);
    return r.ReadDecimal(nMax, nValue);
}

struct PgxHeader
{
    bool bBigEndian;
    bool bSigned;
    unsigned nDepth;
    unsigned nWidth;
    unsigned nHeight;
};

// "PG", the byte order ("ML" most significant first, "LM" least), an optional sign among blanks,
// the bit depth, the width and the height; the samples start after the line's end.
bool ReadHeader(ByteReader& r, PgxHeader& h)
{
    const BYTE* magic = r.Take(2);
    if (!magic || magic[0] != 'P' || magic[1] != 'G')
        return false;
    SkipBlanks(r);
    const BYTE* order = r.Take(2);
    if (!order || !((order[0] == 'M' && order[1] == 'L') || (order[0] == 'L' && order[1] == 'M')))
        return false;
    h.bBigEndian = order[0] == 'M';
    h.bSigned = false;
    while (r.Remaining() > 0 && (IsBlank(*r.Current()) || *r.Current() == '+' || *r.Current() == '-')) {
        h.bSigned |= *r.Current() == '-';
        r.Skip(1);
    }
    if (!ReadPgxNumber(r, 32, h.nDepth) || h.nDepth == 0 || !ReadPgxNumber(r, kMaxImageSide, h.nWidth) ||
        !ReadPgxNumber(r, kMaxImageSide, h.nHeight))
        return false;
    BYTE c;
    while (r.ReadU8(c) && c != '\n') {
        if (!IsBlank(c) && c != '\r')
            return false;
    }
    return IsSaneImageSize(h.nWidth, h.nHeight);
}

unsigned SampleBytes(const PgxHeader& h)
{
    return h.nDepth <= 8 ? 1 : h.nDepth <= 16 ? 2 : 4;
}

unsigned long long ReadSample(const BYTE* p, unsigned nBytes, bool bBigEndian)
{
    unsigned long long v = 0;
    for (unsigned i = 0; i < nBytes; ++i)
        v = v << 8 | p[bBigEndian ? i : nBytes - 1 - i];
    return v;
}

// Signed samples are shifted to start at 0; the depth is then scaled to 8 bits.
BYTE ToGrey(unsigned long long v, const PgxHeader& h)
{
    unsigned long long nMask = (1ULL << h.nDepth) - 1;
    v &= nMask;
    if (h.bSigned)
        v = (v + (1ULL << (h.nDepth - 1))) & nMask;
    if (h.nDepth > 8)
        return static_cast<BYTE>(v >> (h.nDepth - 8));
    return static_cast<BYTE>(v * 255 / nMask);
}

} // namespace

bool DecodePgx(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    out = ImagePixels();
    ByteReader r(pData, nSize);
    PgxHeader h;
    if (!ReadHeader(r, h))
        return false;
    unsigned nBytes = SampleBytes(h);
    const BYTE* pSamples = r.Take(static_cast<size_t>(h.nWidth) * h.nHeight * nBytes);
    if (!pSamples || !AllocatePixels(out, h.nWidth, h.nHeight))
        return false;
    for (size_t i = 0; i < out.arrPixels.size(); ++i) {
        BYTE v = ToGrey(ReadSample(pSamples + i * nBytes, nBytes, h.bBigEndian), h);
        out.arrPixels[i] = RGBQUAD{v, v, v, 255};
    }
    return true;
}
