// Push buttons, check boxes, radio buttons and group boxes ("BUTTON" windows).
#pragma once
#include "platform/framework/CWnd.h"

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  // Goes through the full, virtual Create, so a derived control's own Create takes part.
  virtual BOOL Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The five-argument Create hides the base overloads by name, so the cast is what makes the
    // longer one reachable.
    return static_cast<CWnd*>(this)->Create(L"BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
  }

  // Combines the check state with the BST_ flags for pushed and focus: a checked button that has
  // the focus gives 1 | 8 = 9.
  UINT GetState() const { return static_cast<UINT>(::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0)); }
  void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight, 0); }
  int GetCheck() const { return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)); }
  // 0 is unchecked, 1 checked and 2 indeterminate, the last for three-state buttons.
  void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
  // The low 16 bits hold the button's own styles and the WS_ flags lie above them: 0x50000003
  // gives 3, BS_AUTOCHECKBOX.
  UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle()) & 0xFFFF; }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
  // Returns the icon that was set before, or null, so the caller can dispose of it if it owns it.
  HICON SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
  }
  HICON GetIcon() const {
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0));
  }
  HBITMAP SetBitmap(HBITMAP hBitmap) {
    return reinterpret_cast<HBITMAP>(
        SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
  }
  HBITMAP GetBitmap() const {
    return reinterpret_cast<HBITMAP>(::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
  }
  // Sets a cursor image as the button's picture; the mouse pointer is not affected.
  HCURSOR SetCursor(HCURSOR hCursor) {
    return reinterpret_cast<HCURSOR>(
        SendMessage(BM_SETIMAGE, IMAGE_CURSOR, reinterpret_cast<LPARAM>(hCursor)));
  }

  // Owner-drawn buttons (BS_OWNERDRAW) draw themselves here; the parent reflects WM_DRAWITEM.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
