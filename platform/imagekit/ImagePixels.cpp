#include "platform/imagekit/ImagePixels.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>

bool IsSaneImageSize(long long nWidth, long long nHeight)
{
    return nWidth > 0 && nHeight > 0 && nWidth <= kMaxImageSide && nHeight <= kMaxImageSide &&
           nWidth * nHeight <= kMaxImagePixels;
}

bool AllocatePixels(ImagePixels& img, long long nWidth, long long nHeight)
{
    img = ImagePixels();
    if (!IsSaneImageSize(nWidth, nHeight))
        return false;
    try {
        img.arrPixels.assign(static_cast<size_t>(nWidth * nHeight), RGBQUAD{0, 0, 0, 255});
    } catch (const std::bad_alloc&) {
        return false;
    }
    img.nWidth = static_cast<int>(nWidth);
    img.nHeight = static_cast<int>(nHeight);
    return true;
}

RGBQUAD& PixelAt(ImagePixels& img, int x, int y)
{
    return img.arrPixels[static_cast<size_t>(y) * img.nWidth + x];
}

const RGBQUAD& PixelAt(const ImagePixels& img, int x, int y)
{
    return img.arrPixels[static_cast<size_t>(y) * img.nWidth + x];
}

void UpdateAlphaFlag(ImagePixels& img)
{
    img.bAlpha = false;
    for (const RGBQUAD& px : img.arrPixels) {
        if (px.rgbReserved != 255) {
            img.bAlpha = true;
            return;
        }
    }
}

namespace {

// The largest side ShrinkRows averages: more than any decoder gives, and what keeps the sums
// below within their integers (a column's sum within 32 bits, a pixel's within 40) and the area
// within 32 bits, where MeanOfSums holds.
constexpr int kMaxShrinkSide = 65535;

// The source pixels one pixel of the result covers along an axis, and their weights.
struct Span
{
    int nFirst = 0;
    std::vector<uint32_t> weights;
};

// Along an axis of nSrc pixels shrunk to nDst, pixel o of the result covers [o * nSrc, (o + 1) *
// nSrc) in units of 1 / nDst source pixel. Its weight for a source pixel is the number of units
// the two share: whole numbers, nSrc for every pixel of the result, so its mean is exact however
// many source pixels it covers.
std::vector<Span> SpansOf(int nSrc, int nDst)
{
    std::vector<Span> spans(static_cast<size_t>(nDst));
    for (int o = 0; o < nDst; ++o) {
        const long long nBegin = static_cast<long long>(o) * nSrc, nEnd = nBegin + nSrc;
        Span& span = spans[static_cast<size_t>(o)];
        span.nFirst = static_cast<int>(nBegin / nDst);
        for (long long i = span.nFirst; i * nDst < nEnd; ++i)
            span.weights.push_back(static_cast<uint32_t>(std::min(nEnd, (i + 1) * nDst) -
                                                         std::max(nBegin, i * nDst)));
    }
    return spans;
}

// Adds a source row, weighted, to the sums of its columns (four channels a pixel).
void AddRow(const RGBQUAD* pRow, uint32_t nWeight, std::vector<uint32_t>& columns)
{
    static_assert(sizeof(RGBQUAD) == 4, "a pixel is its four channels");
    const BYTE* pChannel = reinterpret_cast<const BYTE*>(pRow);
    uint32_t* pSum = columns.data();
    for (size_t c = 0, n = columns.size(); c < n; ++c)
        pSum[c] += nWeight * pChannel[c];
}

// A sum of weighted channels as the mean it stands for, nearest: (nSum + nArea / 2) / nArea taken
// as a product with the reciprocal of nArea in 55 fractional bits, which spares a division of 64
// bits for each channel of the result. The product stays within 64 bits (nSum is at most
// 255 * nArea) and, for an area within 32 bits, errs by less than 2^-15: the result is the
// rounded mean or, for a mean within that of a half, the next value up.
class MeanOfSums
{
public:
    explicit MeanOfSums(uint64_t nArea)
        : m_nHalf(nArea / 2), m_nReciprocal(((uint64_t{1} << kBits) + nArea - 1) / nArea)
    {
    }
    BYTE operator()(uint64_t nSum) const
    {
        return static_cast<BYTE>(((nSum + m_nHalf) * m_nReciprocal) >> kBits);
    }

private:
    static constexpr int kBits = 55;
    uint64_t m_nHalf;
    uint64_t m_nReciprocal;
};

// The column sums of one row of the result averaged across into its pixels.
void AverageAcross(const std::vector<uint32_t>& columns, const std::vector<Span>& spans,
                   const MeanOfSums& mean, RGBQUAD* pOut)
{
    for (const Span& span : spans) {
        uint64_t b = 0, g = 0, r = 0, a = 0;
        const uint32_t* pSum = columns.data() + static_cast<size_t>(span.nFirst) * 4;
        for (const uint32_t w : span.weights) {
            b += uint64_t{w} * pSum[0];
            g += uint64_t{w} * pSum[1];
            r += uint64_t{w} * pSum[2];
            a += uint64_t{w} * pSum[3];
            pSum += 4;
        }
        *pOut++ = RGBQUAD{mean(b), mean(g), mean(r), mean(a)};
    }
}

} // namespace

// Each row of the result sums its source rows down its columns first: a source row's channels
// are added in one pass over memory, and the source row on the border of two rows of the result
// is asked for once, its pointer still valid for the second.
bool ShrinkRows(int nSrcWidth, int nSrcHeight, const std::function<const RGBQUAD*(int)>& rowAt,
                int nWidth, int nHeight, ImagePixels& dst)
{
    if (nWidth < 1 || nHeight < 1 || nWidth > nSrcWidth || nHeight > nSrcHeight ||
        nSrcWidth > kMaxShrinkSide || nSrcHeight > kMaxShrinkSide)
        return false;
    try {
        ImagePixels result;
        if (!AllocatePixels(result, nWidth, nHeight))
            return false;
        const std::vector<Span> columnSpans = SpansOf(nSrcWidth, nWidth);
        const std::vector<Span> rowSpans = SpansOf(nSrcHeight, nHeight);
        const MeanOfSums mean(static_cast<uint64_t>(nSrcWidth) * static_cast<uint64_t>(nSrcHeight));
        std::vector<uint32_t> columns(static_cast<size_t>(nSrcWidth) * 4);
        int nAsked = -1;
        const RGBQUAD* pAsked = nullptr;
        RGBQUAD* pOut = result.arrPixels.data();
        for (const Span& span : rowSpans) {
            std::fill(columns.begin(), columns.end(), 0u);
            for (size_t k = 0; k < span.weights.size(); ++k) {
                const int y = span.nFirst + static_cast<int>(k);
                if (y != nAsked) {
                    pAsked = rowAt(y);
                    nAsked = y;
                }
                AddRow(pAsked, span.weights[k], columns);
            }
            AverageAcross(columns, columnSpans, mean, pOut);
            pOut += nWidth;
        }
        dst = std::move(result);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ShrinkPixels(const ImagePixels& src, int nWidth, int nHeight, ImagePixels& dst)
{
    const bool bAlpha = src.bAlpha;  // dst may be src
    if (!ShrinkRows(src.nWidth, src.nHeight, [&src](int y) { return &PixelAt(src, 0, y); },
                    nWidth, nHeight, dst))
        return false;
    dst.bAlpha = bAlpha;
    return true;
}

bool ShrinkStraightPixels(const ImagePixels& src, int nWidth, int nHeight, ImagePixels& dst)
{
    if (!src.bAlpha)
        return ShrinkPixels(src, nWidth, nHeight, dst);
    try {
        std::vector<RGBQUAD> row(static_cast<size_t>(src.nWidth));
        const auto premultiplied = [&](int y) -> const RGBQUAD* {
            const RGBQUAD* pIn = &PixelAt(src, 0, y);
            for (RGBQUAD& px : row)
                px = PremultipliedPixel(*pIn++);
            return row.data();
        };
        ImagePixels result;
        if (!ShrinkRows(src.nWidth, src.nHeight, premultiplied, nWidth, nHeight, result))
            return false;
        for (RGBQUAD& px : result.arrPixels) {
            const unsigned a = px.rgbReserved;
            for (BYTE* c : {&px.rgbBlue, &px.rgbGreen, &px.rgbRed})
                *c = a ? static_cast<BYTE>(std::min(255u, (*c * 255u + a / 2) / a)) : 0;
        }
        result.bAlpha = true;
        dst = std::move(result);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
