// What the page-turn renderer draws on a page besides the page painter's background and the text
// boxes: the content pages' number footers, the page pictures in their frames, and the outline of
// the half page that turns. The placement rules are functions of plain sizes so tests can call
// them without a picture.
#pragma once
#include <windows.h>

#include <vector>

#include "book/BookDocument.h"
#include "bookview/BookViewHost.h"

// Pen and fill of the album and picture-story picture frames.
constexpr COLORREF PictureFramePen = RGB(179, 200, 219);
constexpr COLORREF PictureFrameFill = RGB(242, 246, 250);
// Written where a picture of a page has not been chosen yet.
extern const wchar_t kPicturePlaceholder[];
// Written where a picture is kept whose bytes turn out not to decode when it is shown.
extern const wchar_t kPictureUnreadable[];
// A note in the picture area: from 50 left of its centre, 5 above it.
void DrawPictureNote(HDC hdc, const RECT& inner, const wchar_t* pszText);

// Where a picture of iw x ih pixels is drawn in the rectangle: scaled down to fit (its full height
// or full width) when it is larger than the rectangle, otherwise at its own size, centred.
RECT PlacePicture(int iw, int ih, const RECT& rc);
// Whether the sizes leave nothing to draw but the placeholder (any of them 1 or less).
bool PictureTooSmall(int iw, int ih, const RECT& rc);
// The rectangle a framed picture is placed in: albums draw three frames and shrink it by 10 on
// every side, picture stories two frames and keep it; other books draw no frame.
RECT DrawPictureFrames(HDC hdc, int nBookType, const RECT& rc);
// The same rectangle, without drawing.
RECT PictureFrameInner(int nBookType, const RECT& rc);

// One page picture as the page-turn images show it. The editor draws nothing for an image without
// picture data and the placeholder for one too small; the reader draws the frames in any case and
// nothing inside them for an image without data or too small.
void DrawPageImage(HDC hdc, int nBookType, const ProgramPicture& image, const RECT& rc);
#ifdef PAGORA_READER_BUILD
// Decodes the picture at the size DrawPageImage draws it in the rectangle, into the decoded
// pictures' cache where the drawing finds it; nothing for a picture it would not draw. Any thread.
void DecodePageImage(int nBookType, const ProgramPicture& image, const RECT& rc);
#endif

// "- n -" (n = page index + 1) under both text rectangles of a content page, in the default font
// of size 14 (added to the book's font table when missing).
void DrawFooterTexts(HDC hdc, std::vector<FontItem>& arrFonts, const RECT& rcLeftText,
                     const RECT& rcRightText, int nMarginBottom, int nPage);
template <class Pictures>
void DrawFooters(HDC hdc, BasicBookDocument<Pictures>& doc, int nPage) {
  DrawFooterTexts(hdc, doc.arrFonts, doc.rcLeftText, doc.rcRightText, doc.nMarginBottom, nPage);
}

// Three sides of the turning half page's rectangle, open at the spine: flag 0 from the left edge
// over the top, down the right and back along the bottom; flag 1 mirrored.
void DrawPageOutline(HDC hdc, int nFlag, int l, int t, int r, int b);
