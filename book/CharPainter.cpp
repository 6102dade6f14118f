#include "book/CharPainter.h"

#include <gdiplus.h>

#include <algorithm>

#include "book/BookText.h"
#include "platform/outlinetext/OutlineText.h"

namespace {

Gdiplus::Color Opaque(COLORREF color) {
  return Gdiplus::Color(255, GetRValue(color), GetGValue(color), GetBValue(color));
}

// Underline and strike-out each replace the style chosen before them: they never combine with
// bold or italic.
INT FontStyleOf(const FontItem& font) {
  INT nStyle = Gdiplus::FontStyleRegular;
  if (font.nWeight > 400 && font.bItalic)
    nStyle = Gdiplus::FontStyleBoldItalic;
  else if (font.nWeight > 400)
    nStyle = Gdiplus::FontStyleBold;
  else if (font.bItalic)
    nStyle = Gdiplus::FontStyleItalic;
  if (font.bUnderline) nStyle = Gdiplus::FontStyleUnderline;
  if (font.bStrikeOut) nStyle = Gdiplus::FontStyleStrikeout;
  return nStyle;
}

// The underline and strike-out of the character's cell as the font places them: a path of the
// glyphs carries neither line, so they are drawn under and through it in the text colour.
void DrawFontLines(HDC hdc, const FontItem& font, const RECT& rcCell, COLORREF color) {
  if (!font.bUnderline && !font.bStrikeOut) return;
  LOGFONTW lf = font.lf;
  lf.lfUnderline = lf.lfStrikeOut = FALSE;
  HFONT hFont = CreateFontIndirectW(&lf);
  HGDIOBJ hOldFont = SelectObject(hdc, hFont);
  OUTLINETEXTMETRICW metrics = {};
  metrics.otmSize = sizeof metrics;
  TEXTMETRICW plain = {};
  const bool bOutline = GetOutlineTextMetricsW(hdc, sizeof metrics, &metrics) != 0;
  GetTextMetricsW(hdc, &plain);
  SelectObject(hdc, hOldFont);
  DeleteObject(hFont);
  const int nBaseline = rcCell.top + plain.tmAscent;
  const int nThickness = std::max<int>(1, bOutline ? static_cast<int>(metrics.otmsUnderscoreSize) : plain.tmHeight / 16);
  HBRUSH hBrush = CreateSolidBrush(color);
  auto line = [&](int y) {
    const RECT rc = {rcCell.left, y, rcCell.right, y + nThickness};
    FillRect(hdc, &rc, hBrush);
  };
  if (font.bUnderline)
    line(nBaseline - (bOutline ? metrics.otmsUnderscorePosition : -std::max<int>(1, plain.tmDescent / 2)));
  if (font.bStrikeOut)
    line(nBaseline - (bOutline ? static_cast<int>(metrics.otmsStrikeoutPosition) : plain.tmAscent / 3));
  DeleteObject(hBrush);
}

// The em of the font the character's cell was measured in. A face's cell may be taller than its
// em (the CJK face standing in for the default face has a cell of 1.17 em): glyphs drawn with an
// em of the cell's height would be wider than their cells, run into their neighbours and hang
// below their line.
int EmHeightOf(const FontItem& font, HDC hdc) {
  HFONT hFont = CreateFontIndirectW(&font.lf);
  HGDIOBJ hOldFont = SelectObject(hdc, hFont);
  TEXTMETRICW metrics = {};
  const bool bMeasured = GetTextMetricsW(hdc, &metrics) != 0;
  SelectObject(hdc, hOldFont);
  DeleteObject(hFont);
  const int nEm = metrics.tmHeight - metrics.tmInternalLeading;
  return bMeasured && nEm > 0 ? nEm : font.nHeight;
}

void MoveLine(HDC hdc, int x1, int y1, int x2, int y2) {
  MoveToEx(hdc, x1, y1, nullptr);
  LineTo(hdc, x2, y2);
}

}  // namespace

int EffectThickness(int nEffect, int nFontHeight) {
  if (nEffect == TextEffect::Normal) return 0;
  if (nFontHeight > 38) return 3;
  if (nFontHeight > 18) return 2;
  if (nFontHeight > 8) return 1;
  return 0;
}

RECT GlyphReach(RECT rcCell) {
  const int nHeight = rcCell.bottom - rcCell.top;
  InflateRect(&rcCell, nHeight, nHeight / 2);
  return rcCell;
}

void DrawCharItem(const CharItem& item, HDC hdc, const CharTables& tables) {
  const FontItem font = FontOfTable(*tables.pFonts, item.nFont);
  const Gdiplus::Color text = Opaque(ColorOfTable(*tables.pColors, item.nColor));
  const Gdiplus::Color outline = Opaque(ColorOfTable(*tables.pColors, item.nOutlineColor));
  const wchar_t szText[2] = {item.ch, 0};
  const int nEm = EmHeightOf(font, hdc);

  {
    // The glyph path, with the graphics released before GDI draws the font's lines.
    Gdiplus::Graphics graphics(hdc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    const Gdiplus::FontFamily family(font.szFaceName);
    const INT nStyle = FontStyleOf(font);
    const int nThickness = EffectThickness(item.nEffect, font.nHeight);
    // The kit lays the text out a sixth of the em after the point: the point stands that far left
    // of the cell, in whole pixels towards the cell, so that no glyph starts left of its cell (the
    // first letter of a line would stand on or outside its box's frame).
    const Gdiplus::Point at(item.rcBox.left - nEm / 6, item.rcBox.top);
    const Gdiplus::StringFormat format;

    OutlineText painter;
    if (item.nEffect == TextEffect::Shadow) {
      painter.TextOutline(text, outline, nThickness);
      painter.EnableShadow(true);
      painter.Shadow(Gdiplus::Color(0x80, 0, 0, 0), nThickness,
                     Gdiplus::Point(nThickness, nThickness));
      float fWidth = 0;
      float fHeight = 0;
      painter.MeasureString(family, nStyle, nEm, szText, at, format, fWidth, fHeight);
      const Gdiplus::Rect band(at.X, at.Y, static_cast<INT>(fWidth), static_cast<INT>(fHeight));
      const Gdiplus::LinearGradientBrush gradient(band, text, Gdiplus::Color(255, 255, 255, 255),
                                                  Gdiplus::LinearGradientModeVertical);
      painter.TextOutline(gradient, outline, nThickness);
    } else if (item.nEffect == TextEffect::Hollow) {
      painter.TextOutline(text, outline, nThickness);
    } else {
      painter.TextOutline(text, text, 0);
    }
    painter.DrawString(graphics, family, nStyle, nEm, szText, at, format);
  }
  DrawFontLines(hdc, font, item.rcBox, ColorOfTable(*tables.pColors, item.nColor));
}

void DrawLineEndMark(const RECT& rc, HDC hdc) {
  HPEN hPen = CreatePen(PS_SOLID, 1, LineEndMarkColor);
  HGDIOBJ hOld = SelectObject(hdc, hPen);
  const int l = rc.left;
  const int b = rc.bottom;
  MoveLine(hdc, l, b - 4, l + 5, b - 4);
  MoveLine(hdc, l + 6, b - 4, l + 6, b - 8);
  MoveLine(hdc, l + 1, b - 3, l + 1, b - 6);
  MoveLine(hdc, l + 2, b - 2, l + 2, b - 7);
  SelectObject(hdc, hOld);
  DeleteObject(hPen);
}

void DrawTextBox(const std::vector<CharItem>& chars, HDC hdc, int x0, int y0,
                 const CharTables& tables, LineEndMarks marks) {
  for (const CharItem& item : chars) {
    if (item.nKind != 0) continue;
    CharItem placed = item;
    OffsetRect(&placed.rcBox, x0, y0);
    const RECT rcReach = GlyphReach(placed.rcBox);
    if (!RectVisible(hdc, &rcReach)) continue;
    if (placed.bSelected) {
      HBRUSH hBrush = CreateSolidBrush(SelectionColor);
      FillRect(hdc, &placed.rcBox, hBrush);
      DeleteObject(hBrush);
    }
    SetBkMode(hdc, TRANSPARENT);
    if (placed.ch == L'\n') {
      if (marks == LineEndMarks::Shown) DrawLineEndMark(placed.rcBox, hdc);
    } else {
      DrawCharItem(placed, hdc, tables);
    }
  }
}
