#include "platform/imagekit/ImagePixels.h"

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
