// The page-turn window: lies over the page canvas, hidden while no page turns. It is made and
// placed by the scroll panel together with the canvas, from the canvas's template. A turn renders
// the page being left and the page turned to into four half-page images, then plays the animation
// straight on this window: the leaving half folds towards the spine, the arriving half unfolds
// from it, with the page-flip sound.
#pragma once
#include "bookview/BookViewHost.h"
#include "platform/framework/FrameworkWindows.h"

#include <functional>

class CPagoraAreaShowDlg : public CDialog {
 public:
  CPagoraAreaShowDlg();
  ~CPagoraAreaShowDlg() override;

  // The old page into the old images and the new page into the new images. A position that names
  // no page renders as an empty page of its section.
  void RenderPageImages(int nOldSection, int nOldPage, int nNewSection, int nNewPage);
  // One page cut at the middle of this window's client area into two half images.
  // In the reader an image that has no bitmap yet is made the size of its half; an existing one
  // keeps its size.
  void RenderPage(const ProgramPage& page, int nSection, int nPage, PageHalfImage& left,
                  PageHalfImage& right);
  // The 2 x 7 frames of a turn, as fast as they draw; the flip sound starts on its own thread.
  void AnimatePageTurn(BOOL bForward);
  // Frame f (0..6) of phase 0 or 1 of a turn in the client rectangle; the turning half's outline
  // runs from row nTop to row nBottom.
  void DrawTurnFrame(HDC hdc, BOOL bForward, int nPhase, int f, const RECT& rc, int nTop,
                     int nBottom);

  PageHalfImage imgOldLeft;
  PageHalfImage imgOldRight;
  PageHalfImage imgNewLeft;
  PageHalfImage imgNewRight;
  // The canvas this window turns for: its painter draws the background of every rendered page.
  CDialog* pCanvas = nullptr;
  // What each turn's sound thread runs (tests hand in a stand-in they can watch).
  AFX_THREADPROC pfnFlipSound;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  // RenderPage, calling `beforePictures` once the page's background and text are drawn.
  void RenderPage(const ProgramPage& page, int nSection, int nPage, PageHalfImage& left,
                  PageHalfImage& right, const std::function<void()>& beforePictures);
};

// Plays the "IDW" wave resource of the program from memory and ends: the sound thread's body.
UINT __cdecl PlayFlipSound(LPVOID pParam);
