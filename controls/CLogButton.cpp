/*
 * Paints a push button as a flat fill with a bevelled edge, and a variant with a media glyph on
 * top. DrawItem settles the fill colour first, because DrawGradientFrame derives the edge shades
 * from it through ShadeColor. CPlayButton lets that run and then fills the polygons
 * PlayGlyphPolygons gives for its glyph number. Neither class draws the inherited bitmaps or a
 * caption.
 */
#include "controls/CLogButton.h"

#include <algorithm>

namespace NS_KwWinCtrl {

namespace {

constexpr float kTop = 1.35f, kBottom = 0.24f, kLeft = 1.17f, kRight = 0.52f, kPressed = 0.85f;

// Clamps, then cuts off the fraction: 283.5 becomes 255 and 50.4 becomes 50.
int ClampChannel(double value) { return static_cast<int>(std::min(255.0, std::max(0.0, value))); }

// LineTo leaves out its end point, so a line from left to right ends at pixel right - 1.
void Line(CDC* pDC, int x1, int y1, int x2, int y2) {
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

}  // namespace

// Converts to luminance and two colour differences, scales the luminance and converts back. For
// the grey 210, 210, 210 the differences are 0 and the luminance is 210: factor 0.24 gives 50 and
// factor 1.35 gives 283.5, clamped to 255. Pressed, 1.35 drops to 1.1475 and the result is 240.
COLORREF ShadeColor(COLORREF fill, float factor, BOOL pressed) {
  const double r = GetRValue(fill), g = GetGValue(fill), b = GetBValue(fill);
  const double y = 0.299 * r + 0.587 * g + 0.114 * b;
  const double cb = -0.1687 * r - 0.3313 * g + 0.5 * b;
  const double cr = 0.5 * r - 0.4187 * g - 0.0813 * b;
  const float scale = factor * (pressed ? kPressed : 1.0f);
  const double shaded = y * static_cast<double>(scale);
  return RGB(ClampChannel(shaded + 1.402 * cr), ClampChannel(shaded - 0.34414 * cb - 0.71414 * cr),
             ClampChannel(shaded + 1.772 * cb));
}

BEGIN_MESSAGE_MAP(CLogButton, CKwTransButton)
END_MESSAGE_MAP()

void CLogButton::PreSubclassWindow() {
  // A plain push button: neither toggle nor default.
  ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() | BS_OWNERDRAW));
  // Calls CButton directly, so overrides in the classes between do not run.
  CButton::PreSubclassWindow();
}

void CLogButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  const UINT state = lpDrawItemStruct->itemState;
#ifdef PAGORA_READER_BUILD
  // The reader's buttons all wear one colour: an owner's colour never shows.
  m_crFill = (state & ODS_DISABLED) ? kDisabledFill : kEnabledFill;
#else
  // The grey stays after enabling until the owner gives a colour again.
  if (state & ODS_DISABLED) m_crFill = kDisabledFill;
#endif
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  const CRect item = lpDrawItemStruct->rcItem;
  HBRUSH brush = ::CreateSolidBrush(m_crFill);
  const COLORREF oldBack = dc->SetBkColor(m_crFill);
  if (m_bSystemFrame) {
    RECT frame = item;
    ::DrawFrameControl(dc->m_hDC, &frame, DFC_BUTTON,
                       DFCS_BUTTONPUSH | ((state & ODS_SELECTED) ? DFCS_PUSHED : 0));
    CRect inner = item;
    // Two pixels on each side stay free for the system frame drawn just before.
    inner.DeflateRect(2, 2);
    ::FillRect(dc->m_hDC, &inner, brush);
  } else {
    ::FillRect(dc->m_hDC, &item, brush);
    DrawGradientFrame((state & ODS_SELECTED) != 0, dc, item.left, item.top, item.right, item.bottom);
  }
  dc->SetBkColor(oldBack);
  ::DeleteObject(brush);
}

void CLogButton::DrawGradientFrame(BOOL pressed, CDC* pDC, int left, int top, int right, int bottom) {
  // Factors above 1 lighten the top and left edges, those below 1 darken the bottom and right.
  // Pressing takes the left edge from 1.17 to about 0.99, close to the fill itself.
  const COLORREF top1 = ShadeColor(m_crFill, kTop, pressed), bottom1 = ShadeColor(m_crFill, kBottom, pressed),
                 left1 = ShadeColor(m_crFill, kLeft, pressed), right1 = ShadeColor(m_crFill, kRight, pressed);
  CPen topPen(PS_SOLID, 1, top1), bottomPen(PS_SOLID, 1, bottom1), leftPen(PS_SOLID, 1, left1),
      rightPen(PS_SOLID, 1, right1);
  CPen* old = pDC->SelectObject(&topPen);
  if (!pressed) {
    Line(pDC, left, top, right, top);
    // The inner line is one pixel shorter at both ends, which slants the corners. With left 0 and
    // right 20 the two rows cover 0 to 19 and 1 to 18.
    Line(pDC, left + 1, top + 1, right - 1, top + 1);
    pDC->SelectObject(&bottomPen);
    Line(pDC, left, bottom - 1, right, bottom - 1);
    Line(pDC, left + 1, bottom - 2, right - 1, bottom - 2);
    pDC->SelectObject(&leftPen);
    Line(pDC, left, top, left, bottom);
    Line(pDC, left + 1, top + 1, left + 1, bottom - 1);
    pDC->SelectObject(&rightPen);
    Line(pDC, right - 1, top, right - 1, bottom);
    Line(pDC, right - 2, top + 1, right - 2, bottom - 1);
  } else {
    // Pressed, the top and left edges take three lines and the bottom and right one, so the face
    // seems to sink.
    Line(pDC, left, top, right, top);
    Line(pDC, left + 1, top + 1, right - 1, top + 1);
    Line(pDC, left + 2, top + 2, right - 2, top + 2);
    pDC->SelectObject(&bottomPen);
    Line(pDC, left, bottom - 1, right, bottom - 1);
    pDC->SelectObject(&leftPen);
    Line(pDC, left, top, left, bottom);
    Line(pDC, left + 1, top - 1, left + 1, bottom - 1);
    Line(pDC, left + 2, top + 2, left + 2, bottom - 2);
    pDC->SelectObject(&rightPen);
    Line(pDC, right - 1, top, right - 1, bottom);
  }
  // The pens are destroyed on return, and GDI does not delete a pen still selected in a device
  // context.
  pDC->SelectObject(old);
}

BEGIN_MESSAGE_MAP(CPlayButton, CLogButton)
END_MESSAGE_MAP()

int PlayGlyphPolygons(int kind, int cx, int cy, GlyphPolygon* p) {
  // Fills one entry of p, which needs room for two; a list may hold at most the four points of a
  // GlyphPolygon.
  auto set = [&](int index, std::initializer_list<POINT> points) {
    p[index].count = static_cast<int>(points.size());
    std::copy(points.begin(), points.end(), p[index].points);
  };
  switch (kind) {
    // With the centre at (10, 10) the corners are (6, 6), (6, 14) and (14, 10).
    case 0: set(0, {{cx - 4, cy - 4}, {cx - 4, cy + 4}, {cx + 4, cy}}); return 1;
    // Region fills leave out the right and bottom edges, so each bar covers three columns, with
    // two free between them.
    case 1:
      set(0, {{cx - 4, cy - 4}, {cx - 4, cy + 4}, {cx - 1, cy + 4}, {cx - 1, cy - 4}});
      set(1, {{cx + 1, cy - 4}, {cx + 1, cy + 4}, {cx + 4, cy + 4}, {cx + 4, cy - 4}});
      return 2;
    case 2: set(0, {{cx - 4, cy - 4}, {cx - 4, cy + 4}, {cx + 4, cy + 4}, {cx + 4, cy - 4}}); return 1;
    case 3:
      set(0, {{cx + 3, cy - 5}, {cx + 3, cy + 6}, {cx + 5, cy + 6}, {cx + 5, cy - 5}});
      set(1, {{cx - 5, cy}, {cx, cy - 5}, {cx, cy + 5}});
      return 2;
    case 4:
      set(0, {{cx - 5, cy - 5}, {cx - 5, cy + 6}, {cx - 3, cy + 6}, {cx - 3, cy - 5}});
      set(1, {{cx + 5, cy}, {cx, cy - 5}, {cx, cy + 5}});
      return 2;
    case 5:
      set(0, {{cx - 5, cy}, {cx, cy - 5}, {cx, cy + 5}});
      set(1, {{cx, cy}, {cx + 5, cy - 5}, {cx + 5, cy + 5}});
      return 2;
    case 6:
      set(0, {{cx, cy}, {cx - 5, cy - 5}, {cx - 5, cy + 5}});
      set(1, {{cx + 5, cy}, {cx, cy - 5}, {cx, cy + 5}});
      return 2;
    // The bar is one row high and crosses the tip of the triangle; as separate regions, both stay
    // filled where they overlap.
    case 7:
      set(0, {{cx, cy - 3}, {cx - 6, cy + 3}, {cx + 6, cy + 3}});
      set(1, {{cx - 5, cy - 3}, {cx + 5, cy - 3}, {cx + 5, cy - 2}, {cx - 5, cy - 2}});
      return 2;
    case 8:
      set(0, {{cx, cy + 3}, {cx - 6, cy - 3}, {cx + 6, cy - 3}});
      set(1, {{cx - 5, cy + 2}, {cx + 5, cy + 2}, {cx + 5, cy + 3}, {cx - 5, cy + 3}});
      return 2;
    default: return 0;
  }
}

void CPlayButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CLogButton::DrawItem(lpDrawItemStruct);
  const RECT& item = lpDrawItemStruct->rcItem;
  GlyphPolygon polygons[2];
  // An unknown glyph number gives 0, and the loop then reads none of the unset polygons.
  const int count = PlayGlyphPolygons(m_nGlyph, (item.left + item.right) / 2, (item.top + item.bottom) / 2, polygons);
  HBRUSH brush = ::CreateSolidBrush((lpDrawItemStruct->itemState & ODS_DISABLED) ? kDisabledGlyph : RGB(255, 255, 255));
  for (int i = 0; i < count; ++i) {
    HRGN region = ::CreatePolygonRgn(polygons[i].points, polygons[i].count, WINDING);
    ::FillRgn(lpDrawItemStruct->hDC, region, brush);
    ::DeleteObject(region);
  }
  ::DeleteObject(brush);
}

}  // namespace NS_KwWinCtrl
