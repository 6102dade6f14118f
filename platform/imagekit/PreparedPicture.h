#pragma once
// A picture made ready for one or more transfers to a device context. Opaque pictures go straight
// from their pixels; blending and colour-key transfers need a copy in a memory DC (premultiplied
// for blending).

#include "platform/imagekit/ImagePixels.h"

enum class BlitKind
{
    Opaque,    // the pixels as they are
    Alpha,     // blended by their alpha
    ColourKey, // one colour left out
};

class PreparedPicture
{
public:
    // The picture must outlive this object.
    PreparedPicture(const ImagePixels& img, BlitKind kind, COLORREF crKey = 0);
    ~PreparedPicture();
    PreparedPicture(const PreparedPicture&) = delete;
    PreparedPicture& operator=(const PreparedPicture&) = delete;

    // Stretches the picture over rc; false for an empty rc or when GDI refused.
    bool Blit(HDC hDC, const RECT& rc) const;

private:
    bool MakeMemoryCopy();

    const ImagePixels& m_img;
    BlitKind m_kind;
    COLORREF m_crKey;
    bool m_bReady = true;
    HBITMAP m_hbm = nullptr;
    HDC m_hdcMem = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

BITMAPINFO TopDownBitmapInfo(int nWidth, int nHeight);
