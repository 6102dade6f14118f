// The navigation bar below the page canvas: arrows one and ten pages back and forward, ten
// page-number buttons for the group of ten pages that holds the shown page, and at its right the
// status text that saving, publishing and loading a book show while they run. Every move asks the
// canvas to show the page; the canvas's ShowPage turns the page and brings the bar in line.
#pragma once
#include "bookview/CKwPageNumBtn.h"
#include "controls/CKwDialog.h"
#include "controls/CKwTransButton.h"

class CKwNavgDlg : public NS_KwWinCtrl::CKwDialog {
 public:
  static constexpr int kPageButtons = 10;

  CKwNavgDlg();

  // Sets the status static and repaints the bar; callable from the book workers' threads too.
  void SetStatusText(CString strText);
  // Fills, shows and checks the page-number buttons for the group of ten holding `nCurrent`;
  // buttons past `nLast` (the back cover's number) are hidden and keep their old fields.
  void SetPageButtons(int nCurrent, int nLast);

  void PreviousPage();
  void NextPage();
  void PreviousTenPages();
  void NextTenPages();

  NS_KwWinCtrl::CKwTransButton btnPrevTen;
  NS_KwWinCtrl::CKwTransButton btnPrev;
  NS_KwWinCtrl::CKwTransButton btnNext;
  NS_KwWinCtrl::CKwTransButton btnNextTen;
  CKwPageNumBtn btnPages[kPageButtons];
  int bInitialized = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnPageButton(UINT nID);
  DECLARE_MESSAGE_MAP()
};

// Where the bar's controls stand in a client area of that size.
struct NavigationLayout {
  int x0;   // left of the 519-pixel bar; negative when the client is narrower
  int y;    // top of every control (38 high)
  RECT bar; // the painted 519 x 42 bar
};
NavigationLayout LayOutNavigation(int cx, int cy);
// Left edges of the controls relative to x0, and their widths.
constexpr int kNavPrevTenX = 2, kNavPrevTenWidth = 25;
constexpr int kNavPrevX = 29, kNavPrevWidth = 42;
constexpr int kNavPagesX = 75, kNavPageStep = 37, kNavPageWidth = 35;
constexpr int kNavNextX = 447, kNavNextWidth = 42;
constexpr int kNavNextTenX = 491, kNavNextTenWidth = 25;
constexpr int kNavStatusX = 526, kNavStatusWidth = 300;

// The canvas's page change, from (section, page) to another: unless both are the same and when the
// target page exists, renders both pages, shows the page-turn window in the canvas's place, plays
// the turn and brings tabs and page buttons in line.
void TurnToPage(int nFromSection, int nToSection, int nFromPage, int nToPage, CKwNavgDlg* pBar);
// Presses the section's tab and sets the page buttons for the shown page.
void UpdateNavigation(int nSection, int nPage, CKwNavgDlg* pBar);
