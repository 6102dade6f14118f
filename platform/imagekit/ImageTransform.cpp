/*
 * Cuts a rectangle out of a picture or scales it to a new size, filling a freshly allocated
 * picture pixel by pixel. Both public functions build the result in a local picture and move it
 * into dst as the last step, so a false return leaves dst as it was and dst may be the same object
 * as src. Scaling picks a filler by mode: one copies the nearest source pixel, the other mixes
 * four neighbours. The alpha flag is then worked out anew, since the new pixels may hold other
 * alpha values than the source.
 */
#include "platform/imagekit/ImageTransform.h"

#include <algorithm>
#include <cmath>

bool CropPixels(const ImagePixels& src, const RECT& rc, ImagePixels& dst)
{
    long left = std::max<long>(rc.left, 0), top = std::max<long>(rc.top, 0);
    long right = std::min<long>(rc.right, src.nWidth), bottom = std::min<long>(rc.bottom, src.nHeight);
    if (left >= right || top >= bottom)
        return false;
    ImagePixels part;
    if (!AllocatePixels(part, right - left, bottom - top))
        return false;
    for (long y = top; y < bottom; ++y)
        std::copy_n(&PixelAt(src, left, y), right - left, &PixelAt(part, 0, y - top));
    part.arrPalette = src.arrPalette;
    part.nTransIndex = src.nTransIndex;
    UpdateAlphaFlag(part);
    dst = std::move(part);
    return true;
}

namespace {

// The source column or row whose centre is nearest to the centre of destination index i.
int NearestIndex(int i, int nDst, int nSrc)
{
    // Stays below nSrc for every i below nDst. Shrinking 9 to 3 gives 9/6 = 1, 27/6 = 4 and 45/6 =
    // 7, the middle of each group of three.
    return static_cast<int>((2LL * i + 1) * nSrc / (2LL * nDst));
}

void FillNearest(const ImagePixels& src, ImagePixels& dst)
{
    for (int y = 0; y < dst.nHeight; ++y) {
        int sy = NearestIndex(y, dst.nHeight, src.nHeight);
        for (int x = 0; x < dst.nWidth; ++x)
            PixelAt(dst, x, y) = PixelAt(src, NearestIndex(x, dst.nWidth, src.nWidth), sy);
    }
    // The pixels are exact copies, so the source's palette still describes them; the bilinear
    // filler mixes new colours and copies no palette.
    dst.arrPalette = src.arrPalette;
    dst.nTransIndex = src.nTransIndex;
}

struct Tap
{
    int i0, i1;
    double w1; // weight of i1; i0 gets 1 - w1
};

Tap BilinearTap(int i, int nDst, int nSrc)
{
    double pos = (i + 0.5) * nSrc / nDst - 0.5;
    // Edge positions fall outside the source centres. Stretching 2 to 4 gives -0.25, 0.25, 0.75
    // and 1.25: the first is pulled to 0, the last to 1, where both taps name the same pixel.
    pos = std::clamp(pos, 0.0, nSrc - 1.0);
    int i0 = static_cast<int>(std::floor(pos));
    int i1 = std::min(i0 + 1, nSrc - 1);
    return Tap{i0, i1, pos - i0};
}

// Colours are blended weighted by their alpha, so fully transparent pixels lend no colour to
// their visible neighbours.
RGBQUAD Blend(const RGBQUAD* px[4], const double w[4])
{
    double a = 0, r = 0, g = 0, b = 0;
    for (int k = 0; k < 4; ++k) {
        double wa = w[k] * px[k]->rgbReserved;
        a += wa;
        r += wa * px[k]->rgbRed;
        g += wa * px[k]->rgbGreen;
        b += wa * px[k]->rgbBlue;
    }
    // With no alpha at all there is no colour to recover, and the division below would be by zero.
    if (a <= 0)
        return RGBQUAD{0, 0, 0, 0};
    auto channel = [a](double v) { return static_cast<BYTE>(std::clamp(std::lround(v / a), 0L, 255L)); };
    return RGBQUAD{channel(b), channel(g), channel(r), static_cast<BYTE>(std::clamp(std::lround(a), 0L, 255L))};
}

void FillBilinear(const ImagePixels& src, ImagePixels& dst)
{
    std::vector<Tap> cols(dst.nWidth);
    for (int x = 0; x < dst.nWidth; ++x)
        cols[x] = BilinearTap(x, dst.nWidth, src.nWidth);
    for (int y = 0; y < dst.nHeight; ++y) {
        Tap row = BilinearTap(y, dst.nHeight, src.nHeight);
        for (int x = 0; x < dst.nWidth; ++x) {
            const Tap& col = cols[x];
            const RGBQUAD* px[4] = {&PixelAt(src, col.i0, row.i0), &PixelAt(src, col.i1, row.i0),
                                    &PixelAt(src, col.i0, row.i1), &PixelAt(src, col.i1, row.i1)};
            double w[4] = {(1 - col.w1) * (1 - row.w1), col.w1 * (1 - row.w1), (1 - col.w1) * row.w1,
                           col.w1 * row.w1};
            PixelAt(dst, x, y) = Blend(px, w);
        }
    }
}

} // namespace

bool ResamplePixels(const ImagePixels& src, int nWidth, int nHeight, int nMode, ImagePixels& dst)
{
    if (src.arrPixels.empty() || (nMode != ResampleBilinear && nMode != ResampleNearest))
        return false;
    ImagePixels result;
    if (!AllocatePixels(result, nWidth, nHeight))
        return false;
    if (nMode == ResampleNearest)
        FillNearest(src, result);
    else
        FillBilinear(src, result);
    UpdateAlphaFlag(result);
    dst = std::move(result);
    return true;
}
