// The editing toolbar of the main window, right of the section tabs: page and section commands,
// text import, image and Flash insertion, the clipboard and the character-format tools. Which tools
// show follows the shown section and the book type (LayoutToolBar); the format tools change the
// application's current format and hand the change to the canvas's active text box.
#pragma once
#include "author/ToolBarLayout.h"
#include "book/BookDocument.h"
#include "book/CharItem.h"
#include "book/FontItem.h"
#include "bookview/CKwBkAudioDlg.h"
#include "controls/CKwChildDialog.h"
#include "controls/CKwColorPicker.h"
#include "controls/CKwComboBox.h"
#include "controls/CKwTransButton.h"

class CPagoraAreaDlg;

class CKwToolBarDlg : public NS_KwWinCtrl::CKwChildDialog {
 public:
  static constexpr int kSizeSlots = 15;
  static constexpr int kFirstSize = 10;
  static constexpr int kSizeCount = 14;
  static constexpr COLORREF kEffectText = 0x0000FF00;
  static constexpr COLORREF kEffectOutline = 0x000000FF;

  struct SizeSlot {
    float fSize = 0;
    CString strLabel;
  };

  CKwToolBarDlg();

  // Shows the tools of a section for the book's type and places them from x = 2.
  void LayoutToolBar(int nSection);
  // The tools show a character's format.
  void ShowCharFormat(const CharItem& record);

  CKwBkAudioDlg m_dlgBkAudio;  // created hidden; closing it only hides it again
  NS_KwWinCtrl::CKwComboBox m_cmbFontName;
  NS_KwWinCtrl::CKwComboBox m_cmbFontSize;
  NS_KwWinCtrl::CKwComboBox m_cmbEffect;
  SizeSlot m_sizes[kSizeSlots];
  CWnd* m_pLayoutWnd[kToolBarItemCount] = {};
  int m_nLayoutWidth[kToolBarItemCount] = {};
  NS_KwWinCtrl::CKwTransButton m_btnBkAudio, m_btnBkImage, m_btnAddPage, m_btnDelPage,
      m_btnIndexEdit, m_btnIndexCreate, m_btnPageSettings, m_btnInsertText, m_btnInsertImage,
      m_btnInsertFlash, m_btnCut, m_btnCopy, m_btnPaste, m_btnUndo, m_btnRedo, m_btnFind,
      m_btnReplace;
  NS_KwWinCtrl::CKwColorPicker m_pickTextColor;
  NS_KwWinCtrl::CKwColorPicker m_pickOutlineColor;
  NS_KwWinCtrl::CKwTransButton m_chkBold, m_chkItalic, m_chkUnderline, m_chkStrikeOut, m_chkMiddle;
  CString m_strBkTitle;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnBkAudio();
  afx_msg void OnAddPage();
  afx_msg void OnDelPage();
  afx_msg void OnBkImage();
  afx_msg void OnIndexEdit();
  afx_msg void OnIndexCreate();
  afx_msg void OnInsertImage();
  afx_msg void OnInsertFlash();
  afx_msg void OnFontName();
  afx_msg void OnFontSize();
  afx_msg void OnEffect();
  afx_msg void OnTextColor();
  afx_msg void OnOutlineColor();
  afx_msg void OnBold();
  afx_msg void OnItalic();
  afx_msg void OnUnderline();
  afx_msg void OnMiddle();
  afx_msg void OnStrikeOut();
  afx_msg void OnInsertText();
  afx_msg void OnCut();
  afx_msg void OnCopy();
  afx_msg void OnPaste();
  DECLARE_MESSAGE_MAP()

 private:
  void CreateBkAudioDialog();
  void InitButtons();
  void InitCombos();
  void FillFontNames();
  void InitPickers();
  // The current format's font with the change, found or added, made current and applied.
  void ApplyFontItem(FontItem& font);
  NS_KwWinCtrl::CKwTransButton* ButtonOf(int nItem);
  static CPagoraAreaDlg* Canvas();
};
