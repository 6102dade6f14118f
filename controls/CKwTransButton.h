// A button drawn from four state bitmaps with its caption centred over them: the tool-bar,
// navigation and cell buttons of the programs. The owner fills the bitmaps after construction;
// the button owns them, unless they are the shared ones of LoadButtonBitmaps.
#pragma once
#include <windows.h>

#include "controls/CMyButton.h"

namespace NS_KwWinCtrl {

class CKwTransButton : public CMyButton {
  DECLARE_DYNAMIC(CKwTransButton)

 public:
  CKwTransButton() = default;
  ~CKwTransButton() override;

  // Draws nothing under the bitmaps.
  virtual BOOL EraseBackground(CDC* pDC);
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  // Normal, hover, pressed and disabled looks; null where the owner has none.
  HBITMAP m_hBitmapU = nullptr;
  HBITMAP m_hBitmapF = nullptr;
  HBITMAP m_hBitmapD = nullptr;
  HBITMAP m_hBitmapX = nullptr;
  // The bitmaps are the process's shared ones of their name, which outlive the button.
  BOOL m_bSharedBitmaps = FALSE;

  static constexpr COLORREF kTextColour = 0x8C4110;
  static constexpr COLORREF kHoverTextColour = 0x622E0B;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()
};

// The bitmap and text look of a transparent button's state: which of its bitmaps it shows, the
// caption colour and the caption's offset.
struct TransButtonLook {
  HBITMAP bitmap;
  COLORREF text;
  int offset;
};
TransButtonLook ChooseTransButtonLook(const CKwTransButton& button, BOOL disabled, BOOL pressed,
                                      BOOL hovering);

// The four state bitmaps of that base name into the button: loaded once for the process and
// shared by every button that shows them (rows of page-number buttons and tabs show the same).
void LoadButtonBitmaps(const CString& strName, CKwTransButton& button);

}  // namespace NS_KwWinCtrl
