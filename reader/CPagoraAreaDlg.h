// The reader's page area: the child of the scroll panel on which one page of the book is shown.
// It edits nothing and makes no text-box windows: every page is rendered once into a left and a
// right half image, and painting only stretches those two onto the window. Every page change goes
// through ShowPage. Its two timers run the automatic flip of picture books and the reading line
// of text books.
#pragma once
#include <vector>

#include "book/ReaderBook.h"
#include "bookview/CKwAudioEditDlg.h"
#include "bookview/SKwPageChild.h"
#include "controls/CKwChildDialog.h"

class CPagoraAreaDlg : public NS_KwWinCtrl::CKwChildDialog {
 public:
  CPagoraAreaDlg();
  ~CPagoraAreaDlg() override;

  BOOL OnInitDialog() override;

  // Shows page p of section s with the page turn, then the page's links or Flash windows; a page
  // the section does not have changes nothing. Turning to the shown page keeps the halves.
  int ShowPage(int nSection, int nPage);
  // Shows the cover's page 0 without a turn: the cover tab pressed, the page buttons on the
  // cover, the cover rendered into the halves (a book without a cover page keeps the halves).
  // Not repainted here: the caller invalidates the area.
  void ShowCover();
  // The page painter's background of a section page, straight onto the DC (the page-turn window
  // renders pages with it).
  void PaintBook(CDC* pTarget, int nSection);
  // Both half images stretched side by side onto the window through one memory bitmap.
  void PaintHalves(CDC* pDC);
  // One step of the reading line: a blue line under the character's box, which lies at the
  // origin's offset, unless the character is one that is never underlined.
  void DrawReadingLine(POINT ptOrigin, const CharItem& c);
  // After a book was read: a music-box panel already made reads its songs; for a music box
  // without one, the panel is made once the window's pending paints are done (see MusicBox).
  void PrepareMusicBox();
  // The music-box panel, made (and its songs read) on first use. Its animation's pictures and
  // OpenGL set-up cost more than the rest of the window, so it is never made before the window
  // shows, and only for a book that shows it.
  CKwAudioEditDlg& MusicBox();

  int m_nSection = 0;
  int m_nPage = 0;
  CKwXImage m_imgLeft;
  CKwXImage m_imgRight;
  int m_nFlipTicks = 0;
  int m_nLineChar = 0;
  int m_nLineTicks = 0;
  std::vector<SKwPageChild> m_arrLinks;
  int m_nLinkCount = 0;
  std::vector<SKwPageChild> m_arrFlash;
  int m_nFlashCount = 0;
  CKwAudioEditDlg m_dlgMusicBox;  // shown over a music-box book's content pages; see MusicBox

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnLinkShowPage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void StepReadingLine();
  // The halves take the new page's images of the turn just played.
  void TakeTurnedHalves();
  void DestroyPageChildren();
  void BuildPageChildren(int nSection, int nPage);
};
