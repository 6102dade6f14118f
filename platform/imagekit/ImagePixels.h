#pragma once
// The decoded picture every codec produces and every image operation works on.

#include <windows.h>
#include <cstddef>
#include <functional>
#include <vector>

struct ImagePixels
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<RGBQUAD> arrPixels;   // rows top to bottom, straight (not premultiplied) alpha
    std::vector<RGBQUAD> arrPalette;  // colour table of a palette-based source, in its order
    int nTransIndex = -1;             // palette entry that the source showed transparent, -1 none
    bool bAlpha = false;              // some pixel is not fully opaque
};

// Declared sizes beyond these are refused before anything is allocated: a picture of a page needs
// far less, and a 32-bit process could not hold much more (the limit is 128 MB of pixels).
constexpr long long kMaxImageSide = 32767;
constexpr long long kMaxImagePixels = 1LL << 25;

bool IsSaneImageSize(long long nWidth, long long nHeight);

// Gives the picture the size, every pixel opaque black, its palette and transparency cleared;
// false (the picture left empty) for a size beyond the limits or when memory runs out.
bool AllocatePixels(ImagePixels& img, long long nWidth, long long nHeight);

RGBQUAD& PixelAt(ImagePixels& img, int x, int y);
const RGBQUAD& PixelAt(const ImagePixels& img, int x, int y);

// Sets bAlpha from the pixels (after a decoder filled them).
void UpdateAlphaFlag(ImagePixels& img);

// The picture made smaller by averaging: each pixel of the result is the mean of the part of the
// source it covers, each source pixel weighing exactly the share of it covered, at any ratio (in
// integers: every build gives the same pixels). Channels are averaged as they are stored, which
// suits opaque pictures and premultiplied ones, never straight alpha (ShrinkStraightPixels).
// false (dst untouched) for a size that is not within the source's, a source of more than 65535
// pixels a side, or when memory runs out.
bool ShrinkPixels(const ImagePixels& src, int nWidth, int nHeight, ImagePixels& dst);
// The same for a picture of straight alpha, as the decoders give it: its pixels are averaged
// premultiplied, so a transparent pixel lends no colour, and come back straight.
bool ShrinkStraightPixels(const ImagePixels& src, int nWidth, int nHeight, ImagePixels& dst);

// A straight-alpha pixel with its colours multiplied by its alpha, rounded to the nearest.
inline RGBQUAD PremultipliedPixel(const RGBQUAD& px)
{
    const unsigned a = px.rgbReserved;
    return RGBQUAD{static_cast<BYTE>((px.rgbBlue * a + 127) / 255), static_cast<BYTE>((px.rgbGreen * a + 127) / 255),
                   static_cast<BYTE>((px.rgbRed * a + 127) / 255), px.rgbReserved};
}
// ShrinkPixels over a source of nSrcWidth x nSrcHeight held elsewhere, which is never copied
// whole: rowAt(y) gives row y, asked for top to bottom, each row once, and needs to stay valid
// only until the next is asked for. dst.bAlpha is left false, for the caller to say.
bool ShrinkRows(int nSrcWidth, int nSrcHeight, const std::function<const RGBQUAD*(int)>& rowAt,
                int nWidth, int nHeight, ImagePixels& dst);
