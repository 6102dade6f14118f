// The book type dialog "新建文档": five picture buttons, one per book type, exactly one pressed.
// OK (or a double click on a type) takes the pressed type into nBookType.
#pragma once
#include "author/CKwSelTypeBtn.h"
#include "controls/CKwDialog.h"

class CPagoraTypeDlg : public NS_KwWinCtrl::CKwDialog {
 public:
  static constexpr int kTypeCount = 5;
  static constexpr COLORREF kPanelColour = 0xE3BA83;

  explicit CPagoraTypeDlg(CWnd* pParent = nullptr);

  HICON hIcon;
  int nBookType = 0;
  CKwSelTypeBtn btnTypes[kTypeCount];

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DrawBackground(CDC* pDC) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg void OnTypeNormal();
  afx_msg void OnTypeAlbum();
  afx_msg void OnTypeComic();
  afx_msg void OnTypeFlashCollection();
  afx_msg void OnTypeMusicBox();
  DECLARE_MESSAGE_MAP()

 private:
  void SelectType(int k);
};

// The white panel the type buttons stand on, inside a client rectangle.
CRect TypePanelRect(const CRect& rcClient);
