// The section tab strip of the main window: one push-like tab per section of the book, at the
// window's top left. Exactly one tab is pressed, the one of the section the canvas shows; clicking
// another tab shows page 0 of its section with the page turn.
#pragma once
#include "controls/CKwChildDialog.h"
#include "controls/CKwTransButton.h"

class CPagoraIndexDlg : public NS_KwWinCtrl::CKwChildDialog {
 public:
  static constexpr int kTabs = 5;

  // Loads the strip's background "TabTitleLeft" as the panel's body bitmap.
  CPagoraIndexDlg();

  // Presses the tab of section 0..4 and releases the others; any other value changes no tab.
  // The five tabs repaint either way.
  void SetSectionTabs(int nSection);
  // The tab of a section (0..4).
  NS_KwWinCtrl::CKwTransButton& Tab(int nSection);

  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg void OnCover();
  afx_msg void OnPreface();
  afx_msg void OnCatalog();
  afx_msg void OnContent();
  afx_msg void OnBackCover();

  NS_KwWinCtrl::CKwTransButton btnCover;
  NS_KwWinCtrl::CKwTransButton btnPreface;
  NS_KwWinCtrl::CKwTransButton btnCatalog;
  NS_KwWinCtrl::CKwTransButton btnContent;
  NS_KwWinCtrl::CKwTransButton btnBackCover;
  HBITMAP hStripBitmap = nullptr;  // also the panel's body bitmap, which owns it

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()

 private:
  // A tab's click: a released tab (now checked by the button) shows its section's page 0; the
  // pressed tab clicked again stays pressed and the page stays.
  void OnTab(int nSection);
};
