/*
 * Paints bitmaps, lines, frames, gradients and arrows with GDI on a device context that the caller
 * owns. The colour helpers work channel by channel and feed the painters: a gradient raises its
 * colour line by line, and the triangle arrow derives its light and dark edges from one body
 * colour. Bitmap painters ask BitmapSize first and draw nothing when it fails. Pens, brushes and
 * bitmaps are selected out again before they are deleted, as GDI requires. Stretch mode, text
 * colour, background mode and current position can stay changed on the caller's device context.
 */
#include "controls/KwDrawing.h"

#include <commctrl.h>
#include <cstdint>
#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/CDC.h"

namespace NS_KwWinCtrl {

namespace {

// A COLORREF holds red in the lowest byte, then green, then blue, so shifts 0, 8 and 16 pick them
// and the loops below can use 8 * i.
int Channel(COLORREF colour, int shift) {
  return static_cast<int>((colour >> shift) & 0xFF);
}

COLORREF FromChannels(int r, int g, int b) {
  return RGB(r, g, b);
}

}  // namespace

// Writes the outputs only on success, so a caller must test the result or preset them. The height
// is returned without its sign.
bool BitmapSize(HBITMAP bitmap, int* width, int* height) {
  BITMAP info = {};
  if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return false;
  *width = info.bmWidth;
  *height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  return true;
}

SIZE BitmapSize(HBITMAP bitmap) {
  SIZE size = {0, 0};
  int width = 0, height = 0;
  // The struct is replaced only on success; otherwise it keeps its zeros.
  if (BitmapSize(bitmap, &width, &height)) size = {width, height};
  return size;
}

void DrawLine(CDC* dc, int x1, int y1, int x2, int y2) {
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
}

namespace {

// One move or line of a stroke. LineTo leaves out its end pixel, so the end point of a step is not
// painted by that step.
struct PathStep {
  bool move;
  int dx;
  int dy;
};

// The strokes of one triangle arrow, relative to its anchor, in drawing order.
struct TriangleShape {
  PathStep under[4];      // outline, underlay colour
  PathStep underEdge[2];  // shadow edge, underlay colour
  PathStep body[4];       // two fill strokes, body colour
  POINT bodyPixel;
  PathStep light[2];
  PathStep dark[2];
};

// Indexed by kind: up, down, left, right. The shapes lie mostly to the left of the anchor and
// below it: kind 0 spans x - 10 to x and y + 2 to y + 7. Each path starts with a move, because the
// current position is still where the previous stroke ended. The outline ends at its starting
// point, which closes it.
const TriangleShape kTriangles[4] = {
    {{{true, 0, 7}, {false, -10, 7}, {false, -5, 2}, {false, 0, 7}},
     {{true, 0, 6}, {false, -5, 1}},
     {{true, -7, 5}, {false, -3, 5}, {true, -6, 4}, {false, -4, 4}},
     {-2, 6},
     {{true, -8, 6}, {false, -2, 6}},
     {{true, -5, 3}, {false, -2, 6}}},
    {{{true, 0, 3}, {false, -10, 3}, {false, -5, 8}, {false, 0, 3}},
     {{true, -4, 8}, {false, 1, 3}},
     {{true, -7, 5}, {false, -3, 5}, {true, -6, 6}, {false, -4, 6}},
     {-2, 4},
     {{true, -8, 4}, {false, -2, 4}},
     {{true, -5, 7}, {false, -2, 4}}},
    {{{true, -3, 0}, {false, -3, 10}, {false, -8, 5}, {false, -3, 0}},
     {{true, -8, 6}, {false, -3, 11}},
     {{true, -5, 3}, {false, -5, 7}, {true, -6, 4}, {false, -6, 6}},
     {-4, 8},
     {{true, -4, 2}, {false, -4, 8}},
     {{true, -5, 7}, {false, -8, 4}}},
    {{{true, -7, 0}, {false, -7, 10}, {false, -2, 5}, {false, -7, 0}},
     {{true, -6, 10}, {false, -1, 5}},
     {{true, -5, 3}, {false, -5, 7}, {true, -4, 4}, {false, -4, 6}},
     {-6, 8},
     {{true, -6, 2}, {false, -6, 8}},
     {{true, -5, 7}, {false, -2, 4}}},
};

// Leaves the pen selected; the caller must select another object before deleting it. The array
// reference lets the step count come from the table's type.
template <size_t N>
void StrokePath(HDC dc, HPEN pen, const PathStep (&steps)[N], int x, int y) {
  SelectObject(dc, pen);
  for (const PathStep& step : steps) {
    if (step.move)
      MoveToEx(dc, x + step.dx, y + step.dy, nullptr);
    else
      LineTo(dc, x + step.dx, y + step.dy);
  }
}

}  // namespace

// Each share is rounded by itself, so the sum can pass the limit: 50 percent of 255 and 255 gives
// 128 + 128 = 256, which is cut to 255. Only the upper end is limited, so percent has to lie
// within 0 to 100.
COLORREF BlendColor(COLORREF a, COLORREF b, int percent) {
  int mixed[3];
  for (int i = 0; i < 3; ++i) {
    int value = MulDiv(100 - percent, Channel(a, 8 * i), 100) + MulDiv(percent, Channel(b, 8 * i), 100);
    mixed[i] = value > 255 ? 255 : value;
  }
  return FromChannels(mixed[0], mixed[1], mixed[2]);
}

COLORREF DarkenColorStep(COLORREF colour) {
  int c[3];
  for (int i = 0; i < 3; ++i) {
    int value = Channel(colour, 8 * i);
    c[i] = value <= 50 ? 0 : value - 51;
  }
  return FromChannels(c[0], c[1], c[2]);
}

COLORREF LightenColorStep(COLORREF colour) {
  int c[3];
  for (int i = 0; i < 3; ++i) {
    int value = Channel(colour, 8 * i);
    c[i] = value > 204 ? 255 : value + 51;
  }
  return FromChannels(c[0], c[1], c[2]);
}

// Channels saturate one by one, so a colour shifts towards white as its brightest channel stops
// first. Only the upper limit is checked; the amount must not take a channel below 0.
COLORREF RaiseChannels(COLORREF colour, int amount) {
  auto raise = [amount](int channel) { return channel + amount > 255 ? 255 : channel + amount; };
  return FromChannels(raise(Channel(colour, 0)), raise(Channel(colour, 8)), raise(Channel(colour, 16)));
}

// Right and bottom are exclusive, hence the start at right - 1 or bottom - 1. A channel that
// starts at 0 reaches 255 after 51 lines and stays there for the rest.
void FillLighteningLines(CDC* dc, const RECT& rect, COLORREF first, BOOL columns) {
  COLORREF colour = first;
  if (columns) {
    for (int x = rect.right - 1; x >= rect.left; --x) {
      dc->FillSolidRect(x, rect.top, 1, rect.bottom - rect.top, colour);
      colour = RaiseChannels(colour, 5);
    }
  } else {
    for (int y = rect.bottom - 1; y >= rect.top; --y) {
      dc->FillSolidRect(rect.left, y, rect.right - rect.left, 1, colour);
      colour = RaiseChannels(colour, 5);
    }
  }
}

void DrawBitmapStretched(const RECT* rect, HBITMAP bitmap, HDC dc) {
  int width = 0, height = 0;
  if (!BitmapSize(bitmap, &width, &height)) return;
  // Without a rectangle the target is the device's full resolution, not the clip box or the
  // window's client area.
  RECT target = rect ? *rect : RECT{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
             source, 0, 0, width, height, SRCCOPY);
  // The bitmap belongs to the caller. It must leave this device context, because a bitmap can be
  // selected into only one at a time.
  SelectObject(source, old);
  DeleteDC(source);
}

void StretchBitmapToRect(CDC* dc, HBITMAP bitmap, int left, int top, int right, int bottom) {
  HDC target = dc->GetSafeHdc();
  // The mode is set before the call because DrawBitmapStretched uses whatever the target has. It
  // is not set back afterwards.
  SetStretchBltMode(target, COLORONCOLOR);
  RECT rc = {left, top, right, bottom};
  DrawBitmapStretched(&rc, bitmap, target);
}

void DrawTransparentBitmap(CDC* dc, HBITMAP bitmap, int x, int y) {
  int cx = 0, cy = 0;
  if (!BitmapSize(bitmap, &cx, &cy)) return;
  HDC target = dc->GetSafeHdc();
  // Masking rewrites the bitmap it is given: work on a copy in the target's format.
  HDC source = CreateCompatibleDC(target);
  HGDIOBJ oldSource = SelectObject(source, bitmap);
  HDC copyDc = CreateCompatibleDC(target);
  // Made compatible with the target rather than with copyDc: a new memory device context holds a
  // monochrome bitmap, and a copy compatible with it would lose its colours.
  HBITMAP copy = CreateCompatibleBitmap(target, cx, cy);
  HGDIOBJ oldCopy = SelectObject(copyDc, copy);
  BitBlt(copyDc, 0, 0, cx, cy, source, 0, 0, SRCCOPY);
  // Read while the bitmap is still selected in the source device context.
  COLORREF transparent = GetPixel(source, 0, 0);
  // The copy has to be out of its device context before ImageList_AddMasked can use it.
  SelectObject(copyDc, oldCopy);
  SelectObject(source, oldSource);
  DeleteDC(copyDc);
  DeleteDC(source);

  // Room for no image at first, growing by one: the list serves a single masked draw and is
  // destroyed again.
  HIMAGELIST images = ImageList_Create(cx, cy, ILC_COLORDDB | ILC_MASK, 0, 1);
  if (images) {
    ImageList_AddMasked(images, copy, transparent);
    ImageList_Draw(images, 0, target, x, y, ILD_TRANSPARENT);
    ImageList_Destroy(images);
  }
  DeleteObject(copy);
}

void StretchBlitPixels(const void* pixels, CDC* dc, const RECT& source, const RECT& target,
                       BOOL topDown) {
  if (!pixels) return;
  int width = source.right - source.left, height = source.bottom - source.top;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height tells GDI that the first row in memory is the top one; a positive height
  // means bottom-up. At 32 bits per pixel the rows need no padding, so a row takes width * 4
  // bytes.
  info.bmiHeader.biHeight = topDown ? -height : height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(dc->GetSafeHdc(), target.left, target.top, target.right - target.left,
                target.bottom - target.top, source.left, source.top, width, height, pixels, &info,
                DIB_RGB_COLORS, SRCCOPY);
}

// Reads two colours from the array; a null array draws nothing.
void Draw3dRectLines(const RECT* rect, CDC* dc, const COLORREF* colours) {
  if (!colours) return;
  HDC target = dc->GetSafeHdc();
  HPEN first = CreatePen(PS_SOLID, 1, colours[0]);
  HPEN second = CreatePen(PS_SOLID, 1, colours[1]);
  HGDIOBJ old = SelectObject(target, first);
  MoveToEx(target, rect->left, rect->bottom, nullptr);
  LineTo(target, rect->left, rect->top);
  LineTo(target, rect->right, rect->top);
  SelectObject(target, second);
  // Starts one pixel below the top line, so the top right corner keeps the first colour. The last
  // LineTo stops short of the left line in the same way.
  MoveToEx(target, rect->right - 1, rect->top + 1, nullptr);
  LineTo(target, rect->right - 1, rect->bottom);
  LineTo(target, rect->left, rect->bottom);
  SelectObject(target, old);
  DeleteObject(first);
  DeleteObject(second);
}

// Both lines run on the right and bottom coordinates themselves. For 0, 0, 20, 10 with cuts of 2
// the light line goes (0,8), (0,2), (2,0), (18,0), (20,2) and the dark one returns through (20,8),
// (18,10), (2,10) to (0,8). Each starts where the other ends, so the end pixel one leaves out is
// painted by the other.
void DrawTwoColorFrame(CDC* dc, COLORREF light, COLORREF dark, int left, int top, int right,
                       int bottom, int cutX, int cutY) {
  if (!dc) return;
  HDC target = dc->GetSafeHdc();
  HPEN lightPen = CreatePen(PS_SOLID, 1, light);
  HPEN darkPen = CreatePen(PS_SOLID, 1, dark);
  HGDIOBJ old = SelectObject(target, lightPen);
  const POINT lit[] = {{left, bottom - cutY}, {left, top + cutY}, {left + cutX, top},
                       {right - cutX, top}, {right, top + cutY}};
  MoveToEx(target, left, bottom - cutY, nullptr);
  PolylineTo(target, lit, 5);
  SelectObject(target, darkPen);
  const POINT shaded[] = {{right, top + cutY}, {right, bottom - cutY}, {right - cutX, bottom},
                          {left + cutX, bottom}, {left, bottom - cutY}};
  MoveToEx(target, right, top + cutY, nullptr);
  PolylineTo(target, shaded, 5);
  SelectObject(target, old);
  DeleteObject(lightPen);
  DeleteObject(darkPen);
}

void DrawDoubleFrame(CDC* dc, COLORREF frame, COLORREF topLeft, COLORREF bottomRight,
                     BOOL inner, const RECT& rect) {
  if (!dc) return;
  RECT inset = rect;
  InflateRect(&inset, -1, -1);
  const RECT& plain = inner ? inset : rect;
  const RECT& raised = inner ? rect : inset;
  dc->Draw3dRect(&plain, frame, frame);
  dc->Draw3dRect(&raised, topLeft, bottomRight);
}

// The order matters: caps first, then the gradient over their inner parts, then the top and bottom
// outline, which the gradient has covered. With an ellipseWidth of 10 the gradient starts at left
// + 10 and hides the inner rounded edge of the 30-pixel cap.
void DrawRoundedGradientBar(int bandExponent, CDC* dc, COLORREF pen, COLORREF left,
                            COLORREF right, const RECT& rect, int ellipseWidth,
                            int ellipseHeight) {
  if (!dc) return;
  HDC target = dc->GetSafeHdc();
  HPEN outline = CreatePen(PS_SOLID, 1, pen);
  HGDIOBJ oldPen = SelectObject(target, outline);
  HBRUSH leftBrush = CreateSolidBrush(left);
  HBRUSH rightBrush = CreateSolidBrush(right);
  HGDIOBJ oldBrush = SelectObject(target, leftBrush);
  RoundRect(target, rect.left, rect.top, rect.left + 30, rect.bottom, ellipseWidth, ellipseHeight);
  SelectObject(target, rightBrush);
  RoundRect(target, rect.right - 30, rect.top, rect.right, rect.bottom, ellipseWidth, ellipseHeight);
  SelectObject(target, oldBrush);
  DeleteObject(leftBrush);
  DeleteObject(rightBrush);

  const int x0 = rect.left + ellipseWidth, x1 = rect.right - ellipseWidth;
  // 64 bits, because the products with up to 2^30 bands do not fit into an int.
  const int64_t span = x1 - x0;
  // Only the low five bits count, and 31 paints no gradient at all.
  const int n = bandExponent & 31;
  if (n != 31) {
    const int64_t bands = int64_t(1) << n;
    // Band 0 has exactly the left colour and the last band stays one step short of the right one:
    // with n = 2, channels 0 and 200 give 0, 50, 100, 150.
    auto bandColour = [&](int64_t i) {
      int c[3];
      for (int k = 0; k < 3; ++k)
        c[k] = static_cast<int>(((bands - i) * Channel(left, 8 * k) + i * Channel(right, 8 * k)) >> n);
      return FromChannels(c[0], c[1], c[2]);
    };
    const int height = rect.bottom - rect.top;
    if (bands <= span) {
      for (int64_t i = 0; i < bands; ++i) {
        // Neighbouring bands share the rounded edge, so there is neither gap nor overlap: span 10
        // in 4 bands has its edges at 0, 2, 5, 7 and 10.
        int from = static_cast<int>(x0 + ((i * span) >> n));
        int to = static_cast<int>(x0 + (((i + 1) * span) >> n));
        if (to > from) dc->FillSolidRect(from, rect.top, to - from, height, bandColour(i));
      }
    } else {
      // More bands than columns: most are empty, so paint each column with the one band that
      // covers it (the first whose end lies past the column) instead of walking every band.
      for (int64_t d = 0; d < span; ++d) {
        // This is (d + 1) * 2^n / span rounded up, minus 1. With span 3 and n = 2 the columns 0,
        // 1, 2 take bands 1, 2, 3, while band 0 is empty. A span of 0 or less never enters the
        // loop, so the divisor is positive.
        int64_t i = (((d + 1) << n) + span - 1) / span - 1;
        dc->FillSolidRect(static_cast<int>(x0 + d), rect.top, 1, height, bandColour(i));
      }
    }
  }
  // The outline pen is still selected here. The ends go one pixel further because LineTo omits its
  // last pixel.
  MoveToEx(target, x0, rect.top, nullptr);
  LineTo(target, x1 + 1, rect.top);
  MoveToEx(target, x1, rect.bottom - 1, nullptr);
  LineTo(target, x0 - 1, rect.bottom - 1);
  SelectObject(target, oldPen);
  DeleteObject(outline);
}

// Uses the current face even when the calling control has a face of its own attached. Later
// strokes paint over earlier ones, so the edges must come after the body.
void DrawTriangleArrow(CDC* dc, int kind, int x, int y) {
  if (kind < 0 || kind > 3) return;
  CKwSysCtrlFace* face = GetDefaultFace();
  const COLORREF body = face->crColor[IDS_COLOR_BACK];
  const COLORREF under = face->crColor[IDS_COLOR_UNDERLAY];
  const TriangleShape& shape = kTriangles[kind];
  HDC target = dc->GetSafeHdc();
  HPEN underPen = CreatePen(PS_SOLID, 1, under);
  HPEN edgePen = CreatePen(PS_SOLID, 1, under);
  HPEN bodyPen = CreatePen(PS_SOLID, 1, body);
  HPEN lightPen = CreatePen(PS_SOLID, 1, LightenColorStep(body));
  HPEN darkPen = CreatePen(PS_SOLID, 1, DarkenColorStep(body));
  // Keeps the caller's pen; StrokePath replaces the selection without saving it.
  HGDIOBJ old = SelectObject(target, underPen);
  StrokePath(target, underPen, shape.under, x, y);
  StrokePath(target, edgePen, shape.underEdge, x, y);
  StrokePath(target, bodyPen, shape.body, x, y);
  SetPixel(target, x + shape.bodyPixel.x, y + shape.bodyPixel.y, body);
  StrokePath(target, lightPen, shape.light, x, y);
  StrokePath(target, darkPen, shape.dark, x, y);
  SelectObject(target, old);
  for (HPEN pen : {underPen, edgePen, bodyPen, lightPen, darkPen}) DeleteObject(pen);
}

void DrawMarlettArrow(int kind, CDC* dc, COLORREF colour, int x, int y) {
  static const wchar_t kGlyphs[] = L"5634";   // up, down, left, right
  if (kind < 0 || kind > 3) return;
  HDC target = dc->GetSafeHdc();
  LOGFONTW lf = {};
  lf.lfHeight = 11;
  lf.lfWeight = 400;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, L"Marlett", LF_FACESIZE);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = font ? SelectObject(target, font) : nullptr;
  SetBkMode(target, TRANSPARENT);
  SetTextColor(target, colour);
  // The offsets move the 11-pixel character cell so that its middle falls near (x, y); the up
  // arrow sits a pixel lower. This counts on the default top left text alignment.
  TextOutW(target, x - 6, kind == 0 ? y - 5 : y - 6, &kGlyphs[kind], 1);
  if (font) {
    SelectObject(target, old);
    DeleteObject(font);
  }
}

// The quarters are copied unscaled, then the gap between them is filled, and only then is the
// middle stretched down. That last step reads a full-width row back from the target, so the row
// must be complete by then.
void DrawNinePieceBitmap(CDC* dc, HBITMAP bitmap, int x, int y, int r, int b) {
  int W = 0, H = 0;
  if (!BitmapSize(bitmap, &W, &H)) return;
  HDC target = dc->GetSafeHdc();
  HDC source = CreateCompatibleDC(target);
  HGDIOBJ old = SelectObject(source, bitmap);
  SetStretchBltMode(target, COLORONCOLOR);
  const int w = r - x, h = b - y;
  const int cw = W / 2 + 1, ch = H / 2 + 1;
  StretchBlt(target, x, y, cw, ch, source, 0, 0, cw, ch, SRCCOPY);
  StretchBlt(target, r - cw, y, cw, ch, source, cw, 0, cw, ch, SRCCOPY);
  StretchBlt(target, x, b - ch, cw, ch, source, 0, H / 2, cw, ch, SRCCOPY);
  StretchBlt(target, r - cw, b - ch, cw, ch, source, cw, H / 2, cw, ch, SRCCOPY);
  // Only for an area wider than the bitmap: a single source column is repeated, over 30 columns
  // for W = 21 and w = 50.
  if (w > W) {
    StretchBlt(target, x + cw, y, w - W + 1, ch, source, cw, 0, 1, ch, SRCCOPY);
    StretchBlt(target, x + cw, b - ch + 1, w - W + 1, ch, source, cw, ch, 1, ch, SRCCOPY);
  }
  // The middle repeats the row just painted above it, taken where this area lies on the target
  // (a body drawn below a band must not stretch a row of the band).
  if (h > H) StretchBlt(target, x, y + ch, w, h - H + 2, target, x, y + H / 2 - 1, w, 1, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

// The caller owns the returned object and has to delete it.
CFont* NewFontCopy(HFONT font) {
  LOGFONTW lf = {};
  ::GetObjectW(font, sizeof(lf), &lf);
  CFont* copy = new CFont;
  copy->CreateFontIndirect(&lf);
  return copy;
}

}  // namespace NS_KwWinCtrl
