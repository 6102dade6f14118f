/*
 * Gives out unique picture ids through an atomic counter, and picks the decode size that costs
 * least while still covering the drawn area.
 */
#include "platform/imagekit/DecodedPictureCache.h"

#include <atomic>

uint64_t NewDecodedPictureId()
{
    static std::atomic<uint64_t> nNext{1};
    return nNext++;
}

void DecodeSizeFor(int nWidth, int nHeight, int nDrawWidth, int nDrawHeight, bool bJpegScaling,
                   int& nDecodeWidth, int& nDecodeHeight, int& nJpegDenominator)
{
    nJpegDenominator = 1;
    nDecodeWidth = nWidth;
    nDecodeHeight = nHeight;
    if (nDrawWidth < 1)
        nDrawWidth = 1;
    if (nDrawHeight < 1)
        nDrawHeight = 1;
    if (nDrawWidth >= nWidth && nDrawHeight >= nHeight)
        return;
    if (!bJpegScaling) {
        nDecodeWidth = nDrawWidth < nWidth ? nDrawWidth : nWidth;
        nDecodeHeight = nDrawHeight < nHeight ? nDrawHeight : nHeight;
        return;
    }
    // Tries the strongest reduction first: 1000x800 drawn at 240x200 fails at 1/8 (125x100) and
    // takes 1/4 (250x200). If none covers both sides, the full size set above stands.
    for (int d = 8; d > 1; d /= 2) {
        const int w = (nWidth + d - 1) / d, h = (nHeight + d - 1) / d;
        if (w >= nDrawWidth && h >= nDrawHeight) {
            nJpegDenominator = d;
            nDecodeWidth = w;
            nDecodeHeight = h;
            return;
        }
    }
}
