/*
 * Paints decoded pictures on a device context and reads GDI bitmaps back into the same pixel form.
 * Each drawing function refuses a null DC or an empty picture, wraps the pixels in a
 * PreparedPicture, and changes the DC only between SaveDC and RestoreDC, so a failed blit leaves
 * no clip or stretch mode behind. The picture's alpha flag chooses between blending and plain
 * copying, except where a transparent colour is given.
 */
#include "platform/imagekit/ImageDrawing.h"

#include "platform/imagekit/PreparedPicture.h"

namespace {

bool IsDrawable(HDC hDC, const ImagePixels& img)
{
    return hDC && !img.arrPixels.empty();
}

// Shrinking with HALFTONE averages the pixels that fall together instead of keeping one of them.
// The caller's DC state is saved first and restored by RestoreDC.
void SelectStretchMode(HDC hDC, const ImagePixels& img, const RECT& rc)
{
    // One smaller side is enough: 100x100 drawn into 200x50 counts as shrinking.
    bool bShrink = rc.right - rc.left < img.nWidth || rc.bottom - rc.top < img.nHeight;
    SetStretchBltMode(hDC, bShrink ? HALFTONE : COLORONCOLOR);
    // GDI asks for the brush origin to be set again after HALFTONE is selected, or brushes may be
    // misaligned.
    SetBrushOrgEx(hDC, 0, 0, nullptr);
}

BlitKind KindFor(const ImagePixels& img)
{
    return img.bAlpha ? BlitKind::Alpha : BlitKind::Opaque;
}

} // namespace

bool DrawPixels(HDC hDC, const ImagePixels& img, const RECT& rcDest, const RECT* pClip)
{
    if (!IsDrawable(hDC, img))
        return false;
    PreparedPicture pic(img, KindFor(img));
    int nSaved = SaveDC(hDC);
    SelectStretchMode(hDC, img, rcDest);
    // Intersecting only narrows the clip region the caller already set.
    if (pClip)
        IntersectClipRect(hDC, pClip->left, pClip->top, pClip->right, pClip->bottom);
    bool ok = pic.Blit(hDC, rcDest);
    RestoreDC(hDC, nSaved);
    return ok;
}

bool DrawPixelsTransparent(HDC hDC, const ImagePixels& img, const RECT& rcDest, COLORREF crTransparent)
{
    if (!IsDrawable(hDC, img))
        return false;
    PreparedPicture pic(img, BlitKind::ColourKey, crTransparent);
    int nSaved = SaveDC(hDC);
    SelectStretchMode(hDC, img, rcDest);
    bool ok = pic.Blit(hDC, rcDest);
    RestoreDC(hDC, nSaved);
    return ok;
}

bool TilePixels(HDC hDC, const ImagePixels& img, const RECT& rc)
{
    if (!IsDrawable(hDC, img) || rc.right <= rc.left || rc.bottom <= rc.top)
        return false;
    PreparedPicture pic(img, KindFor(img));
    int nSaved = SaveDC(hDC);
    IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    bool ok = true;
    // Tiles keep the picture's size, so no stretch mode is chosen. A 100-wide picture over 0 to
    // 250 starts at 0, 100 and 200, and the clip cuts the last at 250. The first failed blit ends
    // both loops.
    for (long y = rc.top; ok && y < rc.bottom; y += img.nHeight) {
        for (long x = rc.left; ok && x < rc.right; x += img.nWidth)
            ok = pic.Blit(hDC, RECT{x, y, x + img.nWidth, y + img.nHeight});
    }
    RestoreDC(hDC, nSaved);
    return ok;
}

bool PixelsFromBitmap(HBITMAP hBitmap, ImagePixels& out)
{
    out = ImagePixels();
    BITMAP bm;
    if (!hBitmap || GetObject(hBitmap, sizeof bm, &bm) != sizeof bm ||
        !AllocatePixels(out, bm.bmWidth, bm.bmHeight))
        return false;
    BITMAPINFO bmi = TopDownBitmapInfo(out.nWidth, out.nHeight);
    HDC hdc = GetDC(nullptr);
    int nLines = GetDIBits(hdc, hBitmap, 0, out.nHeight, out.arrPixels.data(), &bmi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, hdc);
    // A partial copy counts as failure, and out is emptied again.
    if (nLines != out.nHeight) {
        out = ImagePixels();
        return false;
    }
    // A device bitmap leaves the fourth byte undefined.
    for (RGBQUAD& px : out.arrPixels)
        px.rgbReserved = 255;
    return true;
}
