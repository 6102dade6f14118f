#pragma once
// Drawing decoded pictures on a device context.

#include "platform/imagekit/ImagePixels.h"

// Stretches the picture over rcDest; pixels that are not opaque are blended with what the DC
// shows. With pClip only the part inside that rectangle is painted.
bool DrawPixels(HDC hDC, const ImagePixels& img, const RECT& rcDest, const RECT* pClip);

// Stretches the picture over rcDest, leaving the DC's pixels where the picture has crTransparent.
bool DrawPixelsTransparent(HDC hDC, const ImagePixels& img, const RECT& rcDest, COLORREF crTransparent);

// Repeats the picture at its own size from the top-left corner of rc, cut at rc's edges.
bool TilePixels(HDC hDC, const ImagePixels& img, const RECT& rc);

// A copy of a GDI bitmap's pixels, opaque.
bool PixelsFromBitmap(HBITMAP hBitmap, ImagePixels& out);
