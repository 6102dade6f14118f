// Paints one section page of a book: the area around the page in the dialog colour, the page or
// spread with its section background, frame, spine and edge shading, crop marks, page-edge stacks,
// the reading lines of text books and the catalog title. It draws straight onto the DC it is given
// (the canvas hands it a memory DC and copies the result in one transfer), so the page-turn
// renderer and tests can paint into memory bitmaps of their own.
#pragma once
#include <windows.h>

#include "bookview/BookViewHost.h"
#include "platform/framework/FrameworkWindows.h"

// What the painter reads besides the document: the page shown in the section, the canvas size,
// the line pitch and the colour around the page.
struct BookPaintView {
  ProgramDocument* pDoc;  // the catalog title's font is found or added in its table
  int nSection;
  int nPage;           // shown page index (page stacks, image rectangles of reading lines)
  int nWidth;
  int nHeight;
  int nLinePitch;
  COLORREF crBack;     // the face's dialog colour
};

void RenderBookPage(CDC* pDC, const BookPaintView& view);

// Background of a spread section (the halves meet at the middle of the rectangle) and its
// reading lines.
void PaintSectionBackground(const ProgramSection& section, const BookPaintView& view, CDC* pDC,
                            const RECT& rc);
// Whether the point lies in an image rectangle of the content page the view shows.
bool InContentImageRect(const BookPaintView& view, int x, int y);
// The 20-column band by the spine of a cover (bRightPage, lightened) or back cover (luma scaled).
void ShadePageEdge(CDC* pDC, const RECT& rc, bool bRightPage);
void ShadeSpine(CDC* pDC, const RECT& rc);
void DrawPageStackLeft(CDC* pDC, const BookPaintView& view, const RECT& rc);
void DrawPageStackRight(CDC* pDC, const BookPaintView& view, const RECT& rc);
// L-shaped 10-pixel marks outside the four corners, in the DC's current pen.
void DrawCropMarks(CDC* pDC, const RECT& rc);
// Number of page-edge lines a stack shows for that many pages: 3 below 4, one more per doubling,
// at most 8.
int PageStackLines(int nPages);
