#pragma once
// The authoring program's image: a decoded picture with the format it came from, loaded from files
// or memory in the common raster formats, encoded to JPEG or GIF for the book file, cropped,
// resampled and drawn on device contexts. A value type: copies are deep.

#include "platform/imagekit/ImageCodecs.h"
#include "platform/imagekit/ImagePixels.h"
#include "platform/imagekit/ImageTransform.h"

class CRasterImage
{
public:
    CRasterImage() = default;

    bool IsValid() const;
    int GetWidth() const;
    int GetHeight() const;
    // The ImageFormat the picture was decoded from; ImageFormatUnknown while empty.
    int GetType() const;
    void Destroy();

    // Loading and decoding leave the image as it was when they fail. ImageFormatUnknown detects
    // the format from the content (every format but TGA carries a signature).
    bool Load(LPCWSTR pszPath, int nFormat = ImageFormatUnknown);
    bool Decode(const BYTE* pData, size_t nSize, int nFormat = ImageFormatUnknown);

    // Encodes as ImageFormatJpeg or ImageFormatGif into a new buffer that the caller releases
    // with FreeMemory.
    bool Encode(BYTE*& pBuffer, size_t& nSize, int nFormat) const;
    static void FreeMemory(void* pBuffer);

    // Keeps the part inside rc (its right column and bottom row excluded), clipped to the picture.
    bool Crop(const RECT& rc);
    bool Crop(const RECT& rc, CRasterImage& dest) const;
    // nMode is a ResampleMode: ResampleNearest is the fast one.
    bool Resample(int nWidth, int nHeight, int nMode = ResampleBilinear);
    bool Resample(int nWidth, int nHeight, int nMode, CRasterImage& dest) const;

    // Pixel coordinates count from the top-left corner.
    bool SetPixelColor(int x, int y, COLORREF cr);
    COLORREF GetPixelColor(int x, int y) const;
    BYTE GetPixelAlpha(int x, int y) const;

    // A copy of a GDI bitmap (such as a memory DC's canvas), opaque.
    bool CreateFromHBITMAP(HBITMAP hBitmap);

    // Stretches the picture over rcDest, blending pixels that are not opaque; with pClip only the
    // part inside it is painted.
    bool Draw(HDC hDC, const RECT& rcDest, const RECT* pClip = nullptr) const;
    // Stretches the picture over rcDest, leaving out its pixels of colour crTransparent.
    bool DrawTransparent(HDC hDC, const RECT& rcDest, COLORREF crTransparent) const;
    // Repeats the picture at its own size from rc's top-left corner, cut at rc's edges.
    bool Tile(HDC hDC, const RECT& rc) const;

private:
    bool Contains(int x, int y) const;

    ImagePixels m_pixels;
    int m_nType = ImageFormatUnknown;
};
