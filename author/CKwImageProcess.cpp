/*
 * Draws a page element that holds one picture and replaces that picture from a file. A double
 * click leads through LoadImage and ReadPictureFile to SetPicture, which stores the picture, marks
 * the document modified and asks the owner to repaint. Paint then fits the picture into the
 * element or writes a note instead. The document's book type decides the frames, the inset and
 * whether a picture is cropped and banded when stored.
 */
#include "author/CKwImageProcess.h"

#include "author/CPagoraApp.h"
#include "author/PickerRules.h"
#include "book/ScaledUnits.h"
#include "book/UntakenFiles.h"
#include "bookview/PageTurnPainter.h"

namespace {

constexpr COLORREF kFramePen = RGB(179, 200, 219);
constexpr COLORREF kFrameFill = RGB(242, 246, 250);
constexpr int kAlbumInset = 10;
// Height over width, the 4:3 shape to which StoryCropRect cuts.
constexpr float kStoryAspect = 0.75f;
constexpr int kStoryBandBase = 254;

// The open dialog's filter list in its double-NUL form; the bitmap pattern keeps its comma.
constexpr wchar_t kImageFilter[] =
    L"Supported files\0*.jpg;*.jpeg;*.gif;*.bmp;*.dib;*.png;*.tif;*.tiff;*.jpe\0"
    L"JPG files(*.jpg;*.jpeg)\0*.jpg;*.jpeg\0"
    L"GIF files(*.gif)\0*.gif\0"
    L"BMP files(*.bmp,*.dib)\0*.bmp,*.dib\0"
    L"MNG files(*.mng;*.jng)\0*.mng;*.jng\0"
    L"PNG files(*.png)\0*.png\0"
    L"TIF files(*.tif;*.tiff)\0*.tif;*.tiff\0"
    L"JPE files(*.jpe)\0*.jpe\0";

// Draws overlapping filled sheets from back to front, each 3 pixels further right and up than the
// one before: three for an album, two otherwise. The album's picture inset of 10 lies inside the
// front sheet.
void DrawFrames(CDC* pDC, const RECT& rc, int nBookType) {
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  CPen pen(PS_SOLID, 1, kFramePen);
  CBrush brush(kFrameFill);
  CPen* pOldPen = pDC->SelectObject(&pen);
  CBrush* pOldBrush = pDC->SelectObject(&brush);
  const CPoint corner(12, 12);
  if (nBookType == BookType::Album) {
    pDC->RoundRect(CRect(l, t + 9, r - 9, b), corner);
    pDC->RoundRect(CRect(l + 3, t + 6, r - 6, b - 3), corner);
    pDC->RoundRect(CRect(l + 6, t + 3, r - 3, b - 6), corner);
  } else {
    pDC->RoundRect(CRect(l, t + 6, r - 6, b), corner);
    pDC->RoundRect(CRect(l + 3, t + 3, r - 3, b - 3), corner);
  }
  pDC->SelectObject(pOldBrush);
  pDC->SelectObject(pOldPen);
}

}  // namespace

CRect ImagePictureArea(const RECT& rcElement, int nBookType) {
  CRect rc(rcElement);
  if (nBookType == BookType::Album) rc.DeflateRect(kAlbumInset, kAlbumInset);
  return rc;
}

// Centres a picture in the area and shrinks it if needed, but does not enlarge it. In an area of
// 400 × 300 at the origin, 800 × 400 becomes 400 × 200 at (0, 50, 400, 250), while 100 × 50 keeps
// its size at (150, 125, 250, 175). H and h must not be zero when shrinking; Paint checks the
// sizes first.
CRect FitImageRect(const RECT& rcArea, int w, int h) {
  const int W = rcArea.right - rcArea.left, H = rcArea.bottom - rcArea.top;
  const int cx = (rcArea.left + rcArea.right) / 2, cy = (rcArea.top + rcArea.bottom) / 2;
  if (w > W || h > H) {
    int dw = W, dh = H;
    if (static_cast<float>(W) / H > static_cast<float>(w) / h)
      dw = TruncateScaled(static_cast<float>(w) * H / h);
    else
      dh = TruncateScaled(static_cast<float>(h) * W / w);
    return CRect(cx - dw / 2, cy - dh / 2, cx + dw / 2, cy + dh / 2);
  }
  const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
  return CRect(TruncateScaled(fx - w / 2.0f), TruncateScaled(fy - h / 2.0f),
               TruncateScaled(fx + w / 2.0f), TruncateScaled(fy + h / 2.0f));
}

// Cuts equal parts off the longer direction. 800 × 800 is too tall and gives (0, 100, 800, 700);
// 1200 × 600 is too wide and gives (200, 0, 1000, 600). The width must not be zero.
CRect StoryCropRect(int w, int h) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const float ratio = fh / fw;
  if (ratio > kStoryAspect) {
    const int f = TruncateScaled((fh - kStoryAspect * fw) * 0.5f);
    return CRect(0, f, w, TruncateScaled(kStoryAspect * fw + static_cast<float>(f)));
  }
  if (ratio < kStoryAspect) {
    const int f = TruncateScaled((fw - fh / kStoryAspect) * 0.5f);
    return CRect(f, 0, TruncateScaled(fh / kStoryAspect + static_cast<float>(f)), h);
  }
  return CRect(0, 0, w, h);
}

// At scale 1 a height of 300 gives (300 - 254) / 2 = 23 rows. An element lower than the scaled
// base gives a negative count, for which the loop in SetPicture does nothing.
int StoryBandRows(int nElementHeight, float fScale) {
  return TruncateScaled((static_cast<float>(nElementHeight) - kStoryBandBase * fScale) * 0.5f);
}

CPoint ImagePlaceholderPoint(const RECT& rcArea, int nElementHeight) {
  return CPoint(rcArea.left + (rcArea.right - rcArea.left) / 2 - 50,
                rcArea.top + nElementHeight / 2 - 5);
}

void CKwImageProcess::Paint(CDC* pDC) const {
  const int nBookType = GetPagoraApp().doc.nBookType;
  if (nBookType == BookType::Album || nBookType == BookType::Comic)
    DrawFrames(pDC, rect, nBookType);
  const CRect rcArea = ImagePictureArea(rect, nBookType);
  const wchar_t* pszNote = kPicturePlaceholder;
  // A picture one pixel wide or high counts as none and gets the placeholder, as does an element
  // too small to draw in.
  if (image.IsValid() && image.GetWidth() > 1 && image.GetHeight() > 1 && rcArea.Width() > 1 &&
      rcArea.Height() > 1) {
    if (image.Draw(pDC->m_hDC, FitImageRect(rcArea, image.GetWidth(), image.GetHeight()))) return;
    pszNote = kPictureUnreadable;
  }
  // Transparent text lets the frame's fill show behind the note.
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const CPoint pt = ImagePlaceholderPoint(rcArea, rect.bottom - rect.top);
  pDC->TextOut(pt.x, pt.y, CString(pszNote));
  pDC->SetBkMode(nOldMode);
}

bool ReadPictureFile(CRasterImage& image, const CString& strPath, PictureRefusal* pWhy) {
  if (pWhy) *pWhy = PictureRefusal();
  // A pipe or a device is never read for a picture: what it gives has no length to be checked
  // by, and a read of it may wait without end (UnreadFile then tells why).
  if (UnreadFile(strPath).reason == UntakenReason::LengthUnknown) return false;
  // Decoding goes into a local image, so the caller's picture is untouched when reading fails.
  CRasterImage read;
  PictureRefusal byContent, byName;
  // The content is tried first; the type suggested by the file name is used only if that fails.
  const bool bRead = read.Load(strPath, ImageFormatUnknown, &byContent) ||
                     read.Load(strPath, ImageTypeOfFile(strPath), &byName);
  // The size the content's own format declares names the refusal; the name's format is a guess
  // that may read another format's header as a size.
  if (pWhy) *pWhy = bRead ? PictureRefusal() : byContent.IsTooLarge() ? byContent : byName;
  if (!bRead || read.GetWidth() < 1 || read.GetHeight() < 1) return false;
  image = read;
  return true;
}

void CKwImageProcess::SetPicture(const CRasterImage& picture) {
  CPagoraApp& app = GetPagoraApp();
  app.doc.bModified = 1;
  if (app.doc.nBookType == BookType::Comic) {
    CRasterImage work = picture;
    // Cropping comes before resampling, so the stretch to the element's size starts from a 4:3
    // picture. The stored result is already at element size.
    work.Crop(StoryCropRect(work.GetWidth(), work.GetHeight()));
    const int nWidth = rect.right - rect.left, nHeight = rect.bottom - rect.top;
    work.Resample(nWidth, nHeight, ResampleNearest);
    const int nBand = StoryBandRows(nHeight, app.fScale);
    // The black bands overwrite picture rows. With a height of 300 and 23 rows they cover rows 0
    // to 22 and 277 to 299.
    for (int y = 0; y < nBand; ++y)
      for (int x = 0; x < work.GetWidth(); ++x) {
        work.SetPixelColor(x, y, RGB(0, 0, 0));
        work.SetPixelColor(x, work.GetHeight() - 1 - y, RGB(0, 0, 0));
      }
    image = work;
  } else {
    image = picture;
  }
  // The element may have no owner, or an owner without a window yet; then there is nothing to
  // repaint.
  if (owner && owner->m_hWnd) owner->InvalidateRect(&rect, TRUE);
}

bool CKwImageProcess::LoadImage(const CString& strPath, PictureRefusal* pWhy) {
  CRasterImage picture;
  // On failure neither the element nor the document's modified flag changes.
  if (!ReadPictureFile(picture, strPath, pWhy)) return false;
  SetPicture(picture);
  return true;
}

void CKwImageProcess::OnDblClick() {
  CFileDialog dialog(TRUE, L"bmp", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, nullptr, owner);
  // The filter is set directly because it is already in the double-NUL form, while the
  // constructor's parameter expects bars as separators. The literal's own terminator supplies the
  // second closing NUL.
  dialog.m_ofn.lpstrFilter = kImageFilter;
  dialog.m_ofn.nFilterIndex = 1;
  dialog.m_ofn.lpstrTitle = L"打开图像文件";
  if (dialog.DoModal() != IDOK) return;
  PictureRefusal why;
  if (!LoadImage(dialog.GetPathName(), &why)) TellUntakenFiles({UnloadedPicture(dialog.GetPathName(), why)});
}
