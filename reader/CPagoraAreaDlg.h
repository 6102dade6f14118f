// The reader's page area: the child of the scroll panel on which one page of the book is shown.
// It edits nothing and makes no text-box windows: every page is rendered once into a left and a
// right half image, and painting only stretches those two onto the window. Every page change goes
// through ShowPage. Its two timers run the automatic flip of picture books and the reading line
// of text books.
#pragma once
#include "book/ReaderBook.h"
#include "controls/CKwChildDialog.h"

class CPagoraAreaDlg : public NS_KwWinCtrl::CKwChildDialog {
 public:
  CPagoraAreaDlg();

  BOOL OnInitDialog() override;

  // Shows page p of section s; a page the section does not have changes nothing.
  int ShowPage(int nSection, int nPage);
  // One page back or forward through the whole book (the arrow keys and the automatic flip); at
  // either end of the book nothing happens.
  void TurnOnePage(bool bForward);
  // Shows the cover's page 0 without a turn: the cover tab pressed, the page buttons on the
  // cover. Not repainted here: the caller invalidates the area.
  void ShowCover();
  // Both half images stretched side by side onto the window through one memory bitmap.
  void PaintHalves(CDC* pDC);
  // One step of the reading line: a blue line under the character's box, which lies at the
  // origin's offset, unless the character is one that is never underlined.
  void DrawReadingLine(POINT ptOrigin, const CharItem& c);

  int m_nSection = 0;
  int m_nPage = 0;
  CKwXImage m_imgLeft;
  CKwXImage m_imgRight;
  int m_nFlipTicks = 0;
  int m_nLineChar = 0;
  int m_nLineTicks = 0;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  void StepReadingLine();
};
