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

// Weights of the averaging are fixed-point fractions of this sum: integer arithmetic gives the
// same pixels in every build.
constexpr int kWeightBits = 12;
constexpr uint32_t kWeightSum = 1u << kWeightBits;

// The source pixels one pixel of the result covers along an axis, and their weights.
struct Span
{
    int nFirst = 0;
    std::vector<uint32_t> weights;
};

// Along an axis of nSrc pixels shrunk to nDst, pixel o of the result covers [o * nSrc, (o + 1) *
// nSrc) in units of 1 / nDst source pixel: its overlap with each source pixel is a whole number
// of units, nSrc in all, scaled to kWeightSum (what rounding leaves goes to the largest weight).
std::vector<Span> SpansOf(int nSrc, int nDst)
{
    std::vector<Span> spans(static_cast<size_t>(nDst));
    for (int o = 0; o < nDst; ++o) {
        const long long nBegin = static_cast<long long>(o) * nSrc, nEnd = nBegin + nSrc;
        Span& span = spans[static_cast<size_t>(o)];
        span.nFirst = static_cast<int>(nBegin / nDst);
        uint32_t nGiven = 0;
        size_t nLargest = 0;
        for (long long i = span.nFirst; i * nDst < nEnd; ++i) {
            const long long nOverlap = std::min(nEnd, (i + 1) * nDst) - std::max(nBegin, i * nDst);
            const auto w = static_cast<uint32_t>(nOverlap * kWeightSum / nSrc);
            if (!span.weights.empty() && w > span.weights[nLargest])
                nLargest = span.weights.size();
            span.weights.push_back(w);
            nGiven += w;
        }
        span.weights[nLargest] += kWeightSum - nGiven;
    }
    return spans;
}

// One source row averaged across: four channels a pixel of the result, each 256 times its value.
void ShrinkRow(const RGBQUAD* pRow, const std::vector<Span>& spans, std::vector<uint32_t>& out)
{
    uint32_t* pOut = out.data();
    for (const Span& span : spans) {
        uint32_t b = 0, g = 0, r = 0, a = 0;
        const RGBQUAD* px = pRow + span.nFirst;
        for (uint32_t w : span.weights) {
            b += w * px->rgbBlue;
            g += w * px->rgbGreen;
            r += w * px->rgbRed;
            a += w * px->rgbReserved;
            ++px;
        }
        constexpr int kDown = kWeightBits - 8;
        constexpr uint32_t kHalf = 1u << (kDown - 1);
        *pOut++ = (b + kHalf) >> kDown;
        *pOut++ = (g + kHalf) >> kDown;
        *pOut++ = (r + kHalf) >> kDown;
        *pOut++ = (a + kHalf) >> kDown;
    }
}

} // namespace

bool ShrinkRows(int nSrcWidth, int nSrcHeight, const std::function<const RGBQUAD*(int)>& rowAt,
                int nWidth, int nHeight, ImagePixels& dst)
{
    if (nWidth < 1 || nHeight < 1 || nWidth > nSrcWidth || nHeight > nSrcHeight)
        return false;
    try {
        ImagePixels result;
        if (!AllocatePixels(result, nWidth, nHeight))
            return false;
        const std::vector<Span> columns = SpansOf(nSrcWidth, nWidth);
        const std::vector<Span> rows = SpansOf(nSrcHeight, nHeight);
        const size_t nChannels = static_cast<size_t>(nWidth) * 4;
        // A source row on the border of two rows of the result is averaged across once.
        std::vector<uint32_t> across(nChannels), sum(nChannels);
        int nAcross = -1;
        RGBQUAD* pOut = result.arrPixels.data();
        for (const Span& row : rows) {
            std::fill(sum.begin(), sum.end(), 0u);
            for (size_t k = 0; k < row.weights.size(); ++k) {
                const int y = row.nFirst + static_cast<int>(k);
                if (y != nAcross) {
                    ShrinkRow(rowAt(y), columns, across);
                    nAcross = y;
                }
                const uint32_t w = row.weights[k];
                for (size_t c = 0; c < nChannels; ++c)
                    sum[c] += w * across[c];
            }
            constexpr int kDown = kWeightBits + 8;
            constexpr uint32_t kHalf = 1u << (kDown - 1);
            for (size_t c = 0; c < nChannels; c += 4, ++pOut)
                *pOut = RGBQUAD{static_cast<BYTE>((sum[c] + kHalf) >> kDown),
                                static_cast<BYTE>((sum[c + 1] + kHalf) >> kDown),
                                static_cast<BYTE>((sum[c + 2] + kHalf) >> kDown),
                                static_cast<BYTE>((sum[c + 3] + kHalf) >> kDown)};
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
