// Drawing helpers shared by every painter of the control library and by the programs' windows.
// They keep no state; colours are COLORREF.
#pragma once
#include <windows.h>

class CDC;
class CFont;

namespace NS_KwWinCtrl {

// Colour maths.
// Per channel (100 - percent)% of a plus percent% of b, at most 255: 0 gives a, 100 gives b.
COLORREF BlendColor(COLORREF a, COLORREF b, int percent);
// One step of 51 per channel: darker (a channel of 50 or less becomes 0) or lighter (above 204
// becomes 255).
COLORREF DarkenColorStep(COLORREF colour);
COLORREF LightenColorStep(COLORREF colour);
// Every channel raised by `amount`, at most 255.
COLORREF RaiseChannels(COLORREF colour, int amount);

// Bitmaps.
// All of the bitmap stretched into the rectangle, or over the whole device when it is NULL; the
// stretch mode of the target is left as it is.
void DrawBitmapStretched(const RECT* rect, HBITMAP bitmap, HDC dc);
// All of the bitmap stretched into (left, top, right, bottom) with COLORONCOLOR.
void StretchBitmapToRect(CDC* dc, HBITMAP bitmap, int left, int top, int right, int bottom);
// The bitmap's size; false for no bitmap.
bool BitmapSize(HBITMAP bitmap, int* width, int* height);
// The bitmap's size; 0 x 0 for no bitmap.
SIZE BitmapSize(HBITMAP bitmap);
// The bitmap stretched into (x, y, r, b) by its corners: the four quarters (half the size plus
// a pixel) at the corners, its middle column stretched across between them and, for an area
// taller than the bitmap, the row above the middle stretched down over it.
void DrawNinePieceBitmap(CDC* dc, HBITMAP bitmap, int x, int y, int r, int b);
// The bitmap at (x, y) with every pixel of its top-left pixel's colour left transparent.
void DrawTransparentBitmap(CDC* dc, HBITMAP bitmap, int x, int y);
// A 32-bit BI_RGB pixel buffer of the source rectangle's size, stretched into the destination.
void StretchBlitPixels(const void* pixels, CDC* dc, const RECT& source, const RECT& target,
                       BOOL topDown);

// A line from (x1, y1) to (x2, y2), the last pixel left out, in the current pen.
void DrawLine(CDC* dc, int x1, int y1, int x2, int y2);

// Frames.
// With colours[0] the left and top lines, with colours[1] the right and bottom lines (inside
// the rectangle's right and bottom edge).
void Draw3dRectLines(const RECT* rect, CDC* dc, const COLORREF* colours);
// An octagonal frame: light on the left and top, dark on the right and bottom, the corners cut
// by (cutX, cutY).
void DrawTwoColorFrame(CDC* dc, COLORREF light, COLORREF dark, int left, int top, int right,
                       int bottom, int cutX, int cutY);
// A one-colour frame and a 3-D frame, one inset by a pixel inside the other (the one-colour
// frame inside when `inner` is set).
void DrawDoubleFrame(CDC* dc, COLORREF frame, COLORREF topLeft, COLORREF bottomRight,
                     BOOL inner, const RECT& rect);
// A bar with a 30-pixel rounded cap in each end colour and a horizontal gradient between them in
// 2^bandExponent bands, outlined in the pen colour.
void DrawRoundedGradientBar(int bandExponent, CDC* dc, COLORREF pen, COLORREF left,
                            COLORREF right, const RECT& rect, int ellipseWidth,
                            int ellipseHeight);

// A gradient of 1-pixel lines: the first line in `first`, every further one 5 lighter per channel
// (RaiseChannels). Rows from the bottom row up, or with `columns` columns from the right column
// leftwards.
void FillLighteningLines(CDC* dc, const RECT& rect, COLORREF first, BOOL columns);

// Arrow glyphs; kind 0 up, 1 down, 2 left, 3 right.
// A 3-D triangle of about 11 x 11 pixels anchored at (x, y), in the current face's colours.
void DrawTriangleArrow(CDC* dc, int kind, int x, int y);
// One arrow character of the "Marlett" font centred at (x, y).
void DrawMarlettArrow(int kind, CDC* dc, COLORREF colour, int x, int y);

// A font of the caller's own made from another's description, so it outlives the given one.
CFont* NewFontCopy(HFONT font);

}  // namespace NS_KwWinCtrl
