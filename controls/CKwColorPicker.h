// A split colour button: the main part shows the owner's bitmap over a bar of the current colour,
// the 12-px arrow part at the right opens the colour palette. A chosen colour is reported to the
// parent as WM_COMMAND with the picker's id and notification code 0.
#pragma once
#include <windows.h>

#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CKwToolTips;

// The eyedropper's AND and XOR planes for a cursor of that size, rows WORD-aligned as
// CreateCursor reads them; false when the size lies outside 16-99.
bool BuildEyedropperPlanes(int width, int height, BYTE* andPlane, BYTE* xorPlane, size_t planeSize);
// The bytes of one plane row for a cursor of that width.
int CursorRowBytes(int width);

class CKwColorPicker : public CButton {
  DECLARE_DYNAMIC(CKwColorPicker)

 public:
  CKwColorPicker();
  ~CKwColorPicker() override;

  // Shows the colour and tells the owner, as a colour the user chose.
  void SetColor(COLORREF colour);
  // Shows the colour only: for an owner that shows what is already in use.
  void ShowColor(COLORREF colour);
  COLORREF GetColor() const { return m_crColor; }
  void SetToolTipText(LPCWSTR text);
  // "#RRGGBB" of the colour.
  static CString FormatColorText(COLORREF colour);

  HWND GetPaletteWindow() const { return m_hPalette; }
  BOOL IsPaletteOpen() const { return m_bPaletteOpen; }
  int GetDrawState() const { return m_nDrawState; }
  HCURSOR GetEyedropper() const { return m_hEyedropper; }
  CKwToolTips* GetToolTip() const { return m_pToolTip; }

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  // A window whose text shows the colour, or null.
  HWND m_hBuddy = nullptr;
  // Normal, hover, pressed and disabled bitmaps of the main and the arrow part; owned.
  HBITMAP m_hMainBitmaps[4] = {};
  HBITMAP m_hArrowBitmaps[4] = {};

  static constexpr int kArrowWidth = 12;

 protected:
  void PreSubclassWindow() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL OpenPalette();
  void ClosePalette();
  void DrawPicker(CDC* pDC);
  void OpenMoreColors();

  COLORREF m_crColor;
  HWND m_hPalette = nullptr;
  BOOL m_bPaletteOpen = FALSE;
  HCURSOR m_hEyedropper = nullptr;
  CRect m_rcItem, m_rcMain, m_rcArrow;
  int m_nDrawState = 0;  // 0 normal, 1 hover, 2 main part pressed, 3 arrow part pressed
  COLORREF m_crBackground = 0xFFFFFF;
  BOOL m_bHover = FALSE;
  BOOL m_bPaletteToggle = FALSE;
  CKwToolTips* m_pToolTip = nullptr;
};

}  // namespace NS_KwWinCtrl
