/*
 * Turns a page on screen in two steps that must run in order: RenderPageImages draws the page
 * being left and the page turned to into four half images, then AnimatePageTurn composes frames
 * from those halves and copies each to the window. The half images are all that passes from one
 * step to the other, so a turn played without fresh rendering shows the pages of the last one.
 * Page contents come from the shared program document, the background from the canvas's painter.
 */
#include "bookview/CPagoraAreaShowDlg.h"

#include <mmsystem.h>

#include <exception>
#include <memory>
#include <thread>

#include "book/CharPainter.h"
#include "bookview/PageTurnPainter.h"
#include "bookview/ResourceIds.h"
#include "platform/framework/AfxThread.h"

namespace {

// f runs from 0 to 6, and six steps of a twelfth of the width cross one half. Another count n
// needs DrawTurnFrame to divide by 2 * (n - 1) instead of 12.
constexpr int kFramesPerPhase = 7;

// The page at a position, or an empty page when the position names none.
ProgramPage PageOrEmpty(ProgramDocument& doc, int nSection, int nPage) {
  if (nSection < 0 || nSection >= SectionId::Count) return ProgramPage();
  const std::vector<ProgramPage>& pages = doc.sections[nSection].arrPages;
  if (nPage < 0 || nPage >= static_cast<int>(pages.size())) return ProgramPage();
  return pages[nPage];
}

#ifdef PAGORA_READER_BUILD
constexpr LineEndMarks kLineEnds = LineEndMarks::Hidden;

// HasPixels, PictureOf and CutHalves exist once per build under the same names, so the rendering
// and drawing below are shared although the two builds hold their pictures in different types.
bool HasPixels(const CKwXImage& image) { return !image.IsNull(); }
const CKwXImage& PictureOf(const ReaderPictures::PageImage& image) { return *image; }

// Each half takes its part of the rendered page; a half without a bitmap is made the half's size.
void CutHalves(HBITMAP hPage, const RECT& rc, CKwXImage& left, CKwXImage& right) {
  const int m = rc.right / 2;
  if (left.IsNull()) left.Create(m - rc.left, rc.bottom - rc.top, 24);
  if (right.IsNull()) right.Create(rc.right - m, rc.bottom - rc.top, 24);
  const HDC hSource = ::CreateCompatibleDC(nullptr);
  const HGDIOBJ hOld = ::SelectObject(hSource, hPage);
  const auto take = [&](CKwXImage& half, int nFrom, int nTo) {
    if (const HDC hHalf = half.GetDC()) {
      ::BitBlt(hHalf, 0, 0, nTo - nFrom, rc.bottom - rc.top, hSource, nFrom, rc.top, SRCCOPY);
      half.ReleaseDC();
    }
  };
  take(left, rc.left, m);
  take(right, m, rc.right);
  ::SelectObject(hSource, hOld);
  ::DeleteDC(hSource);
}
#else
constexpr LineEndMarks kLineEnds = LineEndMarks::Shown;

bool HasPixels(const CRasterImage& image) { return image.IsValid(); }
const CRasterImage& PictureOf(const CRasterImage& image) { return image; }

void CutHalves(HBITMAP hPage, const RECT& rc, CRasterImage& left, CRasterImage& right) {
  CRasterImage whole;
  whole.CreateFromHBITMAP(hPage);
  const int m = rc.right / 2;
  whole.Crop(CRect(rc.left, rc.top, m, rc.bottom), left);
  whole.Crop(CRect(m, rc.top, rc.right, rc.bottom), right);
}
#endif

void DrawStretched(HDC hdc, const PageHalfImage& image, int l, int t, int r, int b) {
  // A turning half has no width at the spine, in the last frame of phase 0 and the first of phase
  // 1, and is then skipped.
  if (r <= l || !HasPixels(image)) return;
  const RECT rc = {l, t, r, b};
  image.Draw(hdc, rc);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPagoraAreaShowDlg, CDialog)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPagoraAreaShowDlg::CPagoraAreaShowDlg()
    : CDialog(IDD_PAGORA_AREASHOW), pfnFlipSound(PlayFlipSound) {}

CPagoraAreaShowDlg::~CPagoraAreaShowDlg() = default;

BOOL CPagoraAreaShowDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CPagoraAreaShowDlg::RenderPageImages(int nOldSection, int nOldPage, int nNewSection,
                                          int nNewPage) {
  ProgramDocument& doc = ProgramBook();
  // Both are copies that live until this method returns, so the decoding thread can read newPage
  // throughout.
  const ProgramPage oldPage = PageOrEmpty(doc, nOldSection, nOldPage);
  const ProgramPage newPage = PageOrEmpty(doc, nNewSection, nNewPage);
#ifdef PAGORA_READER_BUILD
  // The page turned to is most often one whose photos were never shown: they are decoded on
  // another thread while the page being left, and the new page's background and text, are
  // rendered.
  std::thread ahead;
  try {
    ahead = std::thread([&] {
      // An exception that left the thread's function would terminate the whole program.
      try {
        for (size_t j = 0; j < newPage.arrImage.size() && j < newPage.arrImageRect.size(); ++j)
          DecodePageImage(doc.nBookType, PictureOf(newPage.arrImage[j]), newPage.arrImageRect[j]);
      } catch (...) {
        // Decoding ahead only saves time: what did not decode here decodes as it is rendered.
      }
    });
  } catch (const std::exception&) {
    // No thread or memory to spare: the new page decodes its photos as it is rendered.
  }
  // The thread reads the pages above: it is joined before they go, however the rendering ends.
  const auto join = [](std::thread* pThread) {
    // On the normal path this runs twice, before the new page's photos and again on leaving; the
    // second time the thread is no longer joinable and nothing happens.
    if (pThread->joinable()) pThread->join();
  };
  // Declared after the pages and the thread, so it is destroyed before them. Without it an
  // exception from RenderPage would destroy a joinable std::thread, which terminates the program.
  const std::unique_ptr<std::thread, decltype(join)> joinedOnLeaving(&ahead, join);
  RenderPage(oldPage, nOldSection, nOldPage, imgOldLeft, imgOldRight);
  // The join waits until the background and text are drawn, which gives the thread the most time,
  // yet comes before the first photo is drawn, so none is drawn while the thread is still decoding
  // it.
  RenderPage(newPage, nNewSection, nNewPage, imgNewLeft, imgNewRight, [&] { join(&ahead); });
#else
  RenderPage(oldPage, nOldSection, nOldPage, imgOldLeft, imgOldRight);
  RenderPage(newPage, nNewSection, nNewPage, imgNewLeft, imgNewRight);
#endif
}

void CPagoraAreaShowDlg::RenderPage(const ProgramPage& page, int nSection, int nPage,
                                    PageHalfImage& left, PageHalfImage& right) {
  RenderPage(page, nSection, nPage, left, right, [] {});
}

void CPagoraAreaShowDlg::RenderPage(const ProgramPage& page, int nSection, int nPage,
                                    PageHalfImage& left, PageHalfImage& right,
                                    const std::function<void()>& beforePictures) {
  ProgramDocument& doc = ProgramBook();
  CClientDC windowDC(this);
  CRect rc;
  GetClientRect(&rc);
  CDC memDC;
  memDC.CreateCompatibleDC(&windowDC);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&windowDC, rc.Width(), rc.Height());
  CBitmap* pOld = memDC.SelectObject(&bitmap);
  if (pCanvas) ProgramPaintBook(*pCanvas, &memDC, nSection);
  // The catalog section gets no text boxes or footers here, only the background and the page's
  // pictures.
  if (nSection != SectionId::Catlog) {
    const CharTables tables = {&doc.arrFonts, &doc.arrColors};
    for (size_t j = 0; j < page.arrBoxText.size() && j < page.arrBoxRect.size(); ++j)
      DrawTextBox(page.arrBoxText[j], memDC.m_hDC, page.arrBoxRect[j].left,
                  page.arrBoxRect[j].top, tables, kLineEnds);
    if (nSection == SectionId::Content) DrawFooters(memDC.m_hDC, doc, nPage);
  }
  beforePictures();
  for (size_t j = 0; j < page.arrImage.size() && j < page.arrImageRect.size(); ++j)
    DrawPageImage(memDC.m_hDC, doc.nBookType, PictureOf(page.arrImage[j]), page.arrImageRect[j]);
  // GDI allows a bitmap in only one device context at a time, and the reader's CutHalves selects
  // this one into its own, so it has to be released first.
  memDC.SelectObject(pOld);
  CutHalves(static_cast<HBITMAP>(bitmap.GetSafeHandle()), rc, left, right);
}

void CPagoraAreaShowDlg::DrawTurnFrame(HDC hdc, BOOL bForward, int nPhase, int f, const RECT& rc,
                                       int nTop, int nBottom) {
  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  // M and the backward edge S * f fit only a rectangle whose left is 0, as a client rectangle's
  // is.
  const int M = R / 2;
  const int S = (R - L) / 12;
  // The two resting halves are drawn first and the turning half over them. Forward at a width of
  // 1200, M is 600 and S is 100: the old right half is squeezed from 1200 to 600, baring the new
  // right half, then the new left half widens from 600 to 0 over the old left one. Backward
  // mirrors this.
  if (bForward) {
    DrawStretched(hdc, imgOldLeft, L, T, M, B);
    DrawStretched(hdc, imgNewRight, M, T, R, B);
    if (nPhase == 0) {
      DrawStretched(hdc, imgOldRight, M, T, R - S * f, B);
      DrawPageOutline(hdc, 0, M, nTop, R - S * f, nBottom);
    } else {
      DrawStretched(hdc, imgNewLeft, M - S * f, T, M, B);
      DrawPageOutline(hdc, 0, M, nTop, M - S * f, nBottom);
    }
  } else {
    DrawStretched(hdc, imgNewLeft, L, T, M, B);
    DrawStretched(hdc, imgOldRight, M, T, R, B);
    if (nPhase == 0) {
      DrawStretched(hdc, imgOldLeft, S * f, T, M, B);
      DrawPageOutline(hdc, 1, S * f, nTop, M, nBottom);
    } else {
      DrawStretched(hdc, imgNewRight, M, T, M + S * f, B);
      DrawPageOutline(hdc, 1, M + S * f, nTop, M, nBottom);
    }
  }
}

void CPagoraAreaShowDlg::AnimatePageTurn(BOOL bForward) {
  const ProgramDocument& doc = ProgramBook();
  CRect rc;
  GetClientRect(&rc);
  // The outline spans the text rectangle plus its margins: a text top of 60 with a margin of 20
  // starts it at row 40.
  const int nTop = doc.rcLeftText.top - doc.nMarginTop;
  const int nBottom = doc.rcLeftText.bottom + doc.nMarginBottom;
  CClientDC windowDC(this);
  CDC memDC;
  memDC.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  // Made compatible with the window, not with memDC: a fresh memory context holds a monochrome
  // bitmap, and the frames would lose their colours.
  bitmap.CreateCompatibleBitmap(&windowDC, rc.Width(), rc.Height());
  CBitmap* pOld = memDC.SelectObject(&bitmap);
  AfxBeginThread(pfnFlipSound, nullptr);
  for (int nPhase = 0; nPhase < 2; ++nPhase) {
    for (int f = 0; f < kFramesPerPhase; ++f) {
      DrawTurnFrame(memDC.m_hDC, bForward, nPhase, f, rc, nTop, nBottom);
      // Each frame reaches the window in one copy, so the half-drawn layers are not seen. The loop
      // handles no messages until the last frame is out.
      windowDC.BitBlt(0, 0, rc.Width(), rc.Height(), &memDC, 0, 0, SRCCOPY);
    }
  }
  memDC.SelectObject(pOld);
}

UINT __cdecl PlayFlipSound(LPVOID) {
  const HMODULE hModule = AfxGetResourceHandle();
  const HRSRC hInfo = ::FindResourceW(hModule, L"IDW", L"WAVE");
  if (!hInfo) return 0;
  const HGLOBAL hData = ::LoadResource(hModule, hInfo);
  const void* pWave = hData ? ::LockResource(hData) : nullptr;
  // SND_MEMORY makes the first argument a pointer to the wave itself, hence the cast. SND_SYNC
  // holds the call until the sound ends, which is why it needs a thread of its own.
  if (pWave) ::sndPlaySoundW(static_cast<LPCWSTR>(pWave), SND_MEMORY | SND_SYNC);
  return 0;
}
