/*
 * Paints the view's section onto a DC in layers: the back colour over the whole canvas, then one
 * page for Cover and Bottom or a two-page spread for Preface, Catlog and Content. The shading and
 * the reading lines read pixels back with GetPixel and write them changed, so they must follow the
 * background they tint. They go through ShownPart, which keeps their loops inside the DC's
 * clipping box. Nothing is kept between calls; apart from the DC, only the document's font table
 * can change, through the catalog title.
 */
#include "bookview/BookPainter.h"

#include <algorithm>

namespace {

constexpr COLORREF kFrameColour = 0xD1B396;
constexpr double kReadingLineFactor = 0.85;
// Indexed by distance in columns from the spine side. ShadePageEdge reads a factor in two ways: on
// a cover as an added amount, (1.27 - 1) * 255 = 68.85, on a back cover as a luma multiplier.
constexpr double kEdgeFactors[20] = {1.27, 1.22, 1.20, 1.18, 1.15, 1.10, 1.05, 1.00, 0.96, 0.92,
                                     0.90, 0.93, 0.97, 0.98, 1.02, 1.04, 1.02, 1.01, 0.99, 1.00};
// Symmetrical about the seam: the two 0.70 entries, indexes 7 and 8, fall on the columns just left
// and right of it.
constexpr double kSpineFactors[16] = {0.98, 0.94, 0.89, 0.85, 0.81, 0.77, 0.73, 0.70,
                                      0.70, 0.73, 0.77, 0.81, 0.85, 0.89, 0.94, 0.98};
// DrawStackLines indexes this table without a check, so the cap of 8 in PageStackLines must not
// exceed its size.
constexpr int kStackGreys[8] = {182, 219, 221, 222, 211, 235, 227, 232};
constexpr int kCropMark = 10;

// Limits before converting, since RGB keeps just the low byte of a channel: 268.85 would wrap to
// 12 instead of staying at 255. Fractions are cut off, not rounded.
int ClampChannel(double value) {
  if (value <= 0.0) return 0;
  if (value >= 255.0) return 255;
  return static_cast<int>(value);
}

COLORREF LightenBy(COLORREF cr, double delta) {
  return RGB(ClampChannel(GetRValue(cr) + delta), ClampChannel(GetGValue(cr) + delta),
             ClampChannel(GetBValue(cr) + delta));
}

COLORREF Darken(COLORREF cr, double factor) {
  return RGB(ClampChannel(GetRValue(cr) * factor), ClampChannel(GetGValue(cr) * factor),
             ClampChannel(GetBValue(cr) * factor));
}

// The pixel's luma scaled through the JFIF YCbCr equations.
COLORREF ScaleLuma(COLORREF cr, double factor) {
  const double r = GetRValue(cr), g = GetGValue(cr), b = GetBValue(cr);
  // The factor touches the luma alone; cb and crr come from the unscaled pixel. Each channel thus
  // moves by about (factor - 1) * luma: a grey of 200 at 0.70 becomes about 140, and a coloured
  // pixel keeps its tint until a channel reaches 0 or 255.
  const double y = (0.299 * r + 0.587 * g + 0.114 * b) * factor;
  const double cb = -0.1687 * r - 0.3313 * g + 0.5 * b + 128;
  const double crr = 0.5 * r - 0.4187 * g - 0.0813 * b + 128;
  return RGB(ClampChannel(y + 1.402 * (crr - 128)),
             ClampChannel(y - 0.34414 * (cb - 128) - 0.71414 * (crr - 128)),
             ClampChannel(y + 1.772 * (cb - 128)));
}

// The part of the rectangle inside the DC's clipping box: the pixel-by-pixel shading leaves the
// rest alone, so a paint of a few letters' places costs what they cover.
RECT ShownPart(HDC hDC, const RECT& rc) {
  RECT rcClip;
  if (::GetClipBox(hDC, &rcClip) == ERROR) return rc;
  RECT rcPart = {0, 0, 0, 0};
  ::IntersectRect(&rcPart, &rc, &rcClip);
  // Without an overlap this is an empty rectangle, and the callers' loops run zero times.
  return rcPart;
}

void ScaleColumnLuma(HDC hDC, int x, int top, int bottom, double factor) {
  const RECT part = ShownPart(hDC, RECT{x, top, x + 1, bottom});
  for (int y = part.top; y < part.bottom; ++y)
    ::SetPixel(hDC, x, y, ScaleLuma(::GetPixel(hDC, x, y), factor));
}

void DrawFrame(CDC* pDC, const RECT& rc) { pDC->Draw3dRect(&rc, kFrameColour, kFrameColour); }

#ifdef PAGORA_READER_BUILD
void DrawImageInto(const CKwXImage& image, bool bStretch, CDC* pDC, const RECT& rc) {
  if (image.IsNull()) return;
  if (bStretch)
    image.Draw(*pDC, rc);
  else
    CKwXImage::DrawTiled(image, *pDC, rc);
}
#else
void DrawImageInto(const CRasterImage& image, bool bStretch, CDC* pDC, const RECT& rc) {
  if (bStretch)
    image.Draw(*pDC, rc);
  else
    image.Tile(*pDC, rc);
}
#endif

// A cover or back cover: framed page, colour or image, shaded by the spine.
void PaintSinglePage(CDC* pDC, const ProgramSection& section, RECT rc, bool bRightPage) {
  // The frame takes the outermost pixel, so the fill starts one pixel further in. Shading comes
  // last because it works on painted pixels.
  DrawFrame(pDC, rc);
  ::InflateRect(&rc, -1, -1);
  // A colour wins over an image here, while a spread lays the colour over the image as an inner
  // panel. With neither, the back colour shows.
  if (section.bUseColor)
    pDC->FillSolidRect(&rc, section.crColor);
  else if (section.bHasImage)
    DrawImageInto(section.imgBack, section.bStretch != 0, pDC, rc);
  ShadePageEdge(pDC, rc, bRightPage);
}

void DrawCatalogTitle(CDC* pDC, ProgramDocument& doc) {
  const int nFont = FindOrAddSizedFont(doc, 18, FW_BOLD);
  // This handle is made for one call from the table's LOGFONT, so it is selected out and deleted
  // at the end.
  HFONT hFont = ::CreateFontIndirectW(&doc.arrFonts[nFont].lf);
  HGDIOBJ hOldFont = ::SelectObject(*pDC, hFont);
  HGDIOBJ hOldBrush = ::SelectObject(*pDC, ::GetStockObject(HOLLOW_BRUSH));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  RECT rc = doc.rcLeftText;
  ::DrawTextW(*pDC, L"目录", 2, &rc, DT_CENTER);
  pDC->SetBkMode(nOldMode);
  ::SelectObject(*pDC, hOldBrush);
  ::SelectObject(*pDC, hOldFont);
  ::DeleteObject(hFont);
}

void DrawStackLines(CDC* pDC, int nLines, int xFirst, int nStep, int top, int bottom) {
  for (int k = 0; k < nLines; ++k) {
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(kStackGreys[k], kStackGreys[k], kStackGreys[k]));
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(xFirst + nStep * k, top);
    pDC->LineTo(xFirst + nStep * k, bottom);
    // The pen must leave the DC before its destructor deletes it at the end of the pass.
    pDC->SelectObject(pOld);
  }
}

// A spread section: preface, catalog or content.
void PaintSpread(CDC* pDC, const BookPaintView& view) {
  ProgramDocument& doc = *view.pDoc;
  const ProgramSection& section = doc.sections[view.nSection];
  const RECT rc = {doc.rcLeftPage.left, doc.rcLeftPage.top, doc.rcRightPage.right,
                   doc.rcLeftPage.bottom};
  PaintSectionBackground(section, view, pDC, rc);
  DrawFrame(pDC, rc);
  const bool bSingleContent = view.nSection == SectionId::Content && doc.bSinglePage;
  // Only the content section can go without a spine; a preface or catalog in a single-page book
  // keeps it, though its crop marks below frame one text area.
  if (!bSingleContent) ShadeSpine(pDC, rc);

  CPen pen;
  pen.CreatePen(PS_SOLID, 1, kFrameColour);
  CPen* pOldPen = pDC->SelectObject(&pen);
  if (doc.bSinglePage) {
    const RECT rcText = {rc.left + doc.nMarginLeft, rc.top + doc.nMarginTop,
                         rc.right - doc.nMarginRight, rc.bottom - doc.nMarginBottom};
    DrawCropMarks(pDC, rcText);
  } else {
    DrawCropMarks(pDC, doc.rcLeftText);
    DrawCropMarks(pDC, doc.rcRightText);
  }
  pDC->SelectObject(pOldPen);

  if (view.nSection == SectionId::Catlog) DrawCatalogTitle(pDC, doc);
  DrawPageStackLeft(pDC, view, rc);
  DrawPageStackRight(pDC, view, rc);
}

void DrawReadingLines(const BookPaintView& view, CDC* pDC, int left, int right, int top,
                      int bottom) {
  const ProgramDocument& doc = *view.pDoc;
  // A pitch of 0 or less would never move y down to the bottom, and the loop would not end.
  if (view.nLinePitch <= 0) return;
  // The first line lies one pitch below the top margin. With top 0, both margins 40, pitch 30 and
  // bottom 400, lines fall at 70, 100 and so on to 340, the last value under 355.
  for (int y = top + doc.nMarginTop + view.nLinePitch; y < bottom - doc.nMarginBottom - 5;
       y += view.nLinePitch) {
    const RECT part = ShownPart(*pDC, RECT{left + doc.nMarginLeft, y, right - doc.nMarginRight, y + 1});
    for (int x = part.left; x < part.right; ++x) {
      if (InContentImageRect(view, x + 1, y + 1)) continue;
      ::SetPixel(*pDC, x, y, Darken(::GetPixel(*pDC, x, y), kReadingLineFactor));
    }
  }
}

}  // namespace

// The cover takes the right-hand page rectangle and the back cover the left-hand one, so each has
// its spine edge towards the middle. An unknown section leaves the canvas in the back colour.
void RenderBookPage(CDC* pDC, const BookPaintView& view) {
  const RECT rcClient = {0, 0, view.nWidth, view.nHeight};
  pDC->FillSolidRect(&rcClient, view.crBack);
  const ProgramDocument& doc = *view.pDoc;
  switch (view.nSection) {
    case SectionId::Cover:
      PaintSinglePage(pDC, doc.sections[SectionId::Cover], doc.rcRightPage, true);
      break;
    case SectionId::Bottom:
      PaintSinglePage(pDC, doc.sections[SectionId::Bottom], doc.rcLeftPage, false);
      break;
    case SectionId::Preface:
    case SectionId::Catlog:
    case SectionId::Content:
      PaintSpread(pDC, view);
      break;
    default:
      break;
  }
}

void PaintSectionBackground(const ProgramSection& section, const BookPaintView& view, CDC* pDC,
                            const RECT& rc) {
  const ProgramDocument& doc = *view.pDoc;
  // The halves meet at the spine, the middle of the spread wherever the spread starts.
  const int xMid = (rc.left + rc.right) / 2;
  // Right edges of a RECT are exclusive, so sharing xMid leaves neither gap nor overlap: 10 to 811
  // splits at 410 into 400 and 401 columns.
  const RECT halves[2] = {{rc.left, rc.top, xMid, rc.bottom}, {xMid, rc.top, rc.right, rc.bottom}};
  if (section.bHasImage) {
    for (const RECT& half : halves) {
      DrawImageInto(section.imgBack, section.bStretch != 0, pDC, half);
      if (section.bUseColor) {
        RECT inner = half;
        ::InflateRect(&inner, -doc.nMarginLeft, -doc.nMarginTop);
        pDC->FillSolidRect(&inner, section.crColor);
      }
    }
  } else {
    // Without an image the colour fills the spread whether or not bUseColor is set.
    pDC->FillSolidRect(&rc, section.crColor);
  }
  if (!section.bShowLines || doc.nBookType != BookType::Normal) return;
  for (const RECT& half : halves) DrawReadingLines(view, pDC, half.left, half.right, rc.top, rc.bottom);
}

// A page index outside the content counts as no image. PtInRect takes in the left and top edges
// but not the right and bottom ones.
bool InContentImageRect(const BookPaintView& view, int x, int y) {
  const std::vector<ProgramPage>& pages = view.pDoc->sections[SectionId::Content].arrPages;
  if (view.nPage < 0 || view.nPage >= static_cast<int>(pages.size())) return false;
  const POINT pt = {x, y};
  for (const RECT& rc : pages[view.nPage].arrImageRect)
    if (::PtInRect(&rc, pt)) return true;
  return false;
}

void ShadePageEdge(CDC* pDC, const RECT& rc, bool bRightPage) {
  for (int k = 0; k < 20; ++k) {
    if (bRightPage) {
      const int x = rc.left + k;
      // An added amount lightens even black, which becomes 68 at k = 0, whereas scaling the luma
      // leaves black as it is. Factors under 1 darken here too: 0.90 gives -25.5.
      const double delta = (kEdgeFactors[k] - 1.0) * 255.0;
      const RECT part = ShownPart(*pDC, RECT{x, rc.top, x + 1, rc.bottom});
      for (int y = part.top; y < part.bottom; ++y)
        ::SetPixel(*pDC, x, y, LightenBy(::GetPixel(*pDC, x, y), delta));
    } else {
      ScaleColumnLuma(*pDC, rc.right - k, rc.top, rc.bottom, kEdgeFactors[k]);
    }
  }
}

void ShadeSpine(CDC* pDC, const RECT& rc) {
  // The same middle as in PaintSectionBackground, so for the same rectangle the shadow, xMid - 8
  // to xMid + 7, falls on the seam.
  const int xMid = (rc.left + rc.right) / 2;
  for (int k = 0; k < 16; ++k) ScaleColumnLuma(*pDC, xMid - 8 + k, rc.top, rc.bottom, kSpineFactors[k]);
}

// 20 pages pass the limits 4, 8 and 16 but not 32, giving 6 lines; 64 pages reach the cap. Zero or
// less gives 3.
int PageStackLines(int nPages) {
  int nLines = 3;
  for (int nLimit = 4; nLines < 8 && nPages >= nLimit; nLimit *= 2) ++nLines;
  return nLines;
}

void DrawPageStackLeft(CDC* pDC, const BookPaintView& view, const RECT& rc) {
  int nLines = 0;
  if (view.nSection == SectionId::Preface) nLines = 1;
  else if (view.nSection == SectionId::Catlog) nLines = 2;
  else if (view.nSection == SectionId::Content) nLines = PageStackLines(view.nPage);
  DrawStackLines(pDC, nLines, rc.left + 1, 1, rc.top + 1, rc.bottom - 1);
}

void DrawPageStackRight(CDC* pDC, const BookPaintView& view, const RECT& rc) {
  const int nContent = static_cast<int>(view.pDoc->sections[SectionId::Content].arrPages.size());
  // Counts the shown page and those after it: index 5 of 20 pages leaves 15, which gives 5 lines,
  // while the left stack counts the 5 before it and gets 4.
  const int nAfter = view.nSection == SectionId::Content ? nContent - view.nPage : nContent;
  DrawStackLines(pDC, PageStackLines(nAfter), rc.right - 2, -1, rc.top + 1, rc.bottom - 1);
}

void DrawCropMarks(CDC* pDC, const RECT& rc) {
  // Each mark lists outer end, corner, outer end, so one Polyline call draws both arms.
  const POINT marks[4][3] = {
      {{rc.left - kCropMark, rc.top}, {rc.left, rc.top}, {rc.left, rc.top - kCropMark}},
      {{rc.left - kCropMark, rc.bottom}, {rc.left, rc.bottom}, {rc.left, rc.bottom + kCropMark}},
      {{rc.right + kCropMark, rc.top}, {rc.right, rc.top}, {rc.right, rc.top - kCropMark}},
      {{rc.right + kCropMark, rc.bottom}, {rc.right, rc.bottom}, {rc.right, rc.bottom + kCropMark}}};
  for (const auto& mark : marks) pDC->Polyline(mark, 3);
}
