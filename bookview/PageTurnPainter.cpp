/*
 * Draws page pictures, their frames, the page-number footers and the turning page's outline with
 * GDI. For a picture, DrawPictureFrames yields the inner rectangle, PictureTooSmall rejects sizes
 * that cannot be placed, and PlacePicture computes the target. In the reader build PlacePageImage
 * bundles those last two steps for both DecodePageImage and DrawPageImage, so decoding ahead and
 * drawing ask for the same size. Pens, brushes and fonts made here are deselected before they are
 * deleted.
 */
#include "bookview/PageTurnPainter.h"

const wchar_t kPicturePlaceholder[] = L"双击添加图片";
const wchar_t kPictureUnreadable[] = L"图片已损坏，无法显示";

// The starting point does not depend on the length of the text, so a longer note reaches further
// right. In an area from (0, 0) to (300, 200) it starts at (100, 95).
void DrawPictureNote(HDC hdc, const RECT& inner, const wchar_t* pszText) {
  ::TextOutW(hdc, inner.left + (inner.right - inner.left) / 2 - 50,
             inner.top + (inner.bottom - inner.top) / 2 - 5, pszText,
             static_cast<int>(wcslen(pszText)));
}

namespace {

// Selects a solid 1-pixel pen and a brush for the frames and puts the old ones back.
class FrameTools {
 public:
  // Members are initialised in the order they are declared, so the pen and brush exist before they
  // are selected. Moving oldPen_ or oldBrush_ ahead of them in the class would select handles not
  // yet set.
  explicit FrameTools(HDC hdc)
      : hdc_(hdc),
        pen_(::CreatePen(PS_SOLID, 1, PictureFramePen)),
        brush_(::CreateSolidBrush(PictureFrameFill)),
        oldPen_(::SelectObject(hdc, pen_)),
        oldBrush_(::SelectObject(hdc, brush_)) {}
  // The old objects go back first, because a pen or brush should not be deleted while a device
  // context still has it selected.
  ~FrameTools() {
    ::SelectObject(hdc_, oldPen_);
    ::SelectObject(hdc_, oldBrush_);
    ::DeleteObject(pen_);
    ::DeleteObject(brush_);
  }
  // A copy would restore the context and delete the same pen and brush a second time.
  FrameTools(const FrameTools&) = delete;
  FrameTools& operator=(const FrameTools&) = delete;

 private:
  HDC hdc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_;
  HGDIOBJ oldBrush_;
};

void Frame(HDC hdc, int l, int t, int r, int b) { ::RoundRect(hdc, l, t, r, b, 12, 12); }

}  // namespace

// Passing this test also keeps zero widths and heights out of PlacePicture, which divides by them;
// the callers here test before they place.
bool PictureTooSmall(int iw, int ih, const RECT& rc) {
  return iw <= 1 || ih <= 1 || rc.right - rc.left <= 1 || rc.bottom - rc.top <= 1;
}

RECT PlacePicture(int iw, int ih, const RECT& rc) {
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const float fiw = static_cast<float>(iw), fih = static_cast<float>(ih);
  const float frw = static_cast<float>(r - l), frh = static_cast<float>(b - t);
  RECT out = rc;
  if (frw < fiw || fih > frh) {
    // A picture narrower in proportion than the rectangle takes the full height, any other the
    // full width. In a 300 x 200 rectangle at the origin, 400 x 800 becomes 100 wide, from x 100
    // to 200, while 600 x 200 becomes 100 high, from y 50 to 150.
    if (fiw / fih < frw / frh) {
      const int w = static_cast<int>(fiw * frh / fih);
      // The width is halved in whole numbers on each side, so an odd result loses a pixel: 101 is
      // placed as 50 + 50.
      out.left = (l + r) / 2 - w / 2;
      out.right = (l + r) / 2 + w / 2;
    } else {
      const int h = static_cast<int>(fih * frw / fiw);
      out.top = (t + b) / 2 - h / 2;
      out.bottom = (t + b) / 2 + h / 2;
    }
    return out;
  }
  const float cx = static_cast<float>((l + r) / 2), cy = static_cast<float>((t + b) / 2);
  // The halves stay fractional until the edges are computed, which keeps odd sizes exact: around x
  // 150 a picture 101 wide runs from 99 to 200.
  const float halfW = fiw * 0.5f, halfH = fih * 0.5f;
  out.left = static_cast<int>(cx - halfW);
  out.right = static_cast<int>(cx + halfW);
  out.top = static_cast<int>(cy - halfH);
  out.bottom = static_cast<int>(cy + halfH);
  return out;
}

RECT PictureFrameInner(int nBookType, const RECT& rc) {
  if (nBookType != BookType::Album) return rc;
  return {rc.left + 10, rc.top + 10, rc.right - 10, rc.bottom - 10};
}

RECT DrawPictureFrames(HDC hdc, int nBookType, const RECT& rc) {
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  if (nBookType == BookType::Album) {
    FrameTools tools(hdc);
    // The frames are equal in size, each 3 pixels right of and above the one before. They are
    // filled, so the order matters: each covers part of the previous one and the last lies on top.
    Frame(hdc, l, t + 9, r - 9, b);
    Frame(hdc, l + 3, t + 6, r - 6, b - 3);
    Frame(hdc, l + 6, t + 3, r - 3, b - 6);
  } else if (nBookType == BookType::Comic) {
    FrameTools tools(hdc);
    // Two frames with the same 3-pixel step. The picture area is not shrunk for this type, so a
    // picture filling it covers the frames.
    Frame(hdc, l, t + 6, r - 6, b);
    Frame(hdc, l + 3, t + 3, r - 3, b - 3);
  }
  return PictureFrameInner(nBookType, rc);
}

#ifdef PAGORA_READER_BUILD
namespace {

// Where the reader draws a page picture inside its frames, by its stored size; false when it
// draws none (no data, or too small).
bool PlacePageImage(const CKwXImage& image, const RECT& inner, RECT& placed) {
  if (image.IsNull()) return false;
  const int iw = image.GetWidth(), ih = image.GetHeight();
  if (PictureTooSmall(iw, ih, inner)) return false;
  placed = PlacePicture(iw, ih, inner);
  return true;
}

}  // namespace

void DecodePageImage(int nBookType, const CKwXImage& image, const RECT& rc) {
  RECT placed;
  // Only the size counts, and it must equal the one DrawPageImage asks for. DrawPictureFrames
  // returns PictureFrameInner's rectangle, so both start from the same one.
  if (PlacePageImage(image, PictureFrameInner(nBookType, rc), placed))
    image.PictureAt(placed.right - placed.left, placed.bottom - placed.top);
}

void DrawPageImage(HDC hdc, int nBookType, const CKwXImage& image, const RECT& rc) {
  const RECT inner = DrawPictureFrames(hdc, nBookType, rc);
  RECT placed;
  if (!PlacePageImage(image, inner, placed)) return;
  // A photo comes at the placed size, averaged from a decoding at about that size.
  const int nWidth = placed.right - placed.left, nHeight = placed.bottom - placed.top;
  // The shared pointer keeps the decoded picture alive until the drawing is done, whoever else
  // lets go of it.
  const std::shared_ptr<const CImage> pPicture = image.PictureAt(nWidth, nHeight);
  if (!pPicture) {
    DrawPictureNote(hdc, inner, kPictureUnreadable);
    return;
  }
  // The saved state covers the clip region, the stretch mode and the brush origin, all of which
  // may change below; RestoreDC undoes them together.
  const int nSaved = ::SaveDC(hdc);
  ::IntersectClipRect(hdc, inner.left, inner.top, inner.right, inner.bottom);
  if (pPicture->HasAlphaChannel() || pPicture->GetTransparentColor() != CLR_INVALID) {
    // Transparent parts show the page beneath: the picture is blended as the image draws it.
    pPicture->Draw(hdc, placed);
  } else {
    const HDC hPicture = pPicture->GetDC();
    // A picture already at the placed size is copied pixel for pixel. Otherwise HALFTONE averages
    // the pixels, and that mode requires the brush origin to be set again after it is selected.
    if (pPicture->GetWidth() == nWidth && pPicture->GetHeight() == nHeight) {
      ::BitBlt(hdc, placed.left, placed.top, nWidth, nHeight, hPicture, 0, 0, SRCCOPY);
    } else {
      ::SetStretchBltMode(hdc, HALFTONE);
      ::SetBrushOrgEx(hdc, 0, 0, nullptr);
      ::StretchBlt(hdc, placed.left, placed.top, nWidth, nHeight, hPicture, 0, 0,
                   pPicture->GetWidth(), pPicture->GetHeight(), SRCCOPY);
    }
    // CImage's GetDC must be paired with ReleaseDC, on both of the paths above.
    pPicture->ReleaseDC();
  }
  ::RestoreDC(hdc, nSaved);
}
#else
void DrawPageImage(HDC hdc, int nBookType, const CRasterImage& image, const RECT& rc) {
  if (!image.IsValid()) return;
  const RECT inner = DrawPictureFrames(hdc, nBookType, rc);
  const int iw = image.GetWidth(), ih = image.GetHeight();
  if (PictureTooSmall(iw, ih, inner)) {
    DrawPictureNote(hdc, inner, kPicturePlaceholder);
    return;
  }
  RECT placed = PlacePicture(iw, ih, inner);
  RECT clip;
  if (!::IntersectRect(&clip, &placed, &inner)) return;
  if (!image.Draw(hdc, placed, &clip)) DrawPictureNote(hdc, inner, kPictureUnreadable);
}
#endif

void DrawFooterTexts(HDC hdc, std::vector<FontItem>& arrFonts, const RECT& rcLeftText,
                     const RECT& rcRightText, int nMarginBottom, int nPage) {
  const int nFont = FindOrAddSizedFont(arrFonts, 14, FW_NORMAL);
  HFONT hFont = ::CreateFontIndirectW(&arrFonts[nFont].lf);
  HGDIOBJ hOldFont = ::SelectObject(hdc, hFont);
  HGDIOBJ hOldBrush = ::SelectObject(hdc, ::GetStockObject(HOLLOW_BRUSH));
  const int nOldMode = ::SetBkMode(hdc, TRANSPARENT);
  CString strText;
  strText.Format(L"- %d -", nPage + 1);
  for (const RECT& text : {rcLeftText, rcRightText}) {
    // The box hangs below the text area: with a bottom of 500 and a margin of 40 it spans 500 to
    // 538.
    RECT rc = {text.left, text.bottom, text.right, text.bottom + nMarginBottom - 2};
    ::DrawTextW(hdc, strText, strText.GetLength(), &rc, DT_CENTER);
  }
  ::SetBkMode(hdc, nOldMode);
  ::SelectObject(hdc, hOldBrush);
  ::SelectObject(hdc, hOldFont);
  ::DeleteObject(hFont);
}

void DrawPageOutline(HDC hdc, int nFlag, int l, int t, int r, int b) {
  HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ hOldPen = ::SelectObject(hdc, hPen);
  // Flag 0 leaves the left side undrawn, any other value the right side.
  if (nFlag == 0) {
    ::MoveToEx(hdc, l, t, nullptr);
    ::LineTo(hdc, r, t);
    ::LineTo(hdc, r, b);
    ::LineTo(hdc, l, b);
  } else {
    ::MoveToEx(hdc, r, t, nullptr);
    ::LineTo(hdc, l, t);
    ::LineTo(hdc, l, b);
    ::LineTo(hdc, r, b);
  }
  ::SelectObject(hdc, hOldPen);
  ::DeleteObject(hPen);
}
