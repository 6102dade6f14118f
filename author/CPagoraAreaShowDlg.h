// The page-turn window: lies over the page canvas, hidden while no page turns. It is made and
// placed by the scroll panel together with the canvas, from the canvas's template. A turn renders
// the page being left and the page turned to into four half-page images, then plays the animation
// straight on this window: the leaving half folds towards the spine, the arriving half unfolds
// from it, with the page-flip sound.
#pragma once
#include "book/BookDocument.h"
#include "platform/framework/FrameworkWindows.h"
#include "platform/imagekit/CRasterImage.h"

class CPagoraAreaDlg;

class CPagoraAreaShowDlg : public CDialog {
 public:
  CPagoraAreaShowDlg();
  ~CPagoraAreaShowDlg() override;

  // The old page into the old images and the new page into the new images. A position that names
  // no page renders as an empty page of its section.
  void RenderPageImages(int nOldSection, int nOldPage, int nNewSection, int nNewPage);
  // One page cut at the middle of this window's client area into two half images.
  void RenderPage(const BookPage& page, int nSection, int nPage, CRasterImage& left,
                  CRasterImage& right);
  // The 2 x 7 frames of a turn, as fast as they draw; the flip sound starts on its own thread.
  void AnimatePageTurn(BOOL bForward);

  CRasterImage imgOldLeft;
  CRasterImage imgOldRight;
  CRasterImage imgNewLeft;
  CRasterImage imgNewRight;
  // The canvas this window turns for: its painter draws the background of every rendered page.
  CPagoraAreaDlg* pCanvas = nullptr;
  // What each turn's sound thread runs (tests hand in a stand-in they can watch).
  AFX_THREADPROC pfnFlipSound;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  // One frame of a phase, drawn on the memory DC.
  void DrawTurnFrame(HDC hdc, BOOL bForward, int nPhase, int f, const RECT& rc, int nTop,
                     int nBottom);
};

// Plays the "IDW" wave resource of the program from memory and ends: the sound thread's body.
UINT __cdecl PlayFlipSound(LPVOID pParam);
