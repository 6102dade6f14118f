// The library's own tip window, drawn in the skin's tip colours. A skinned dialog registers its
// controls with it and relays the messages of its loop; the tip follows the pointer over a
// registered control and shows its text, or for a disabled control the dictionary's
// "IDS_COMM_CONNOT_SET" text.
#pragma once
#include <windows.h>

#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

// One registered control. Only the window and the text take part in showing tips.
struct SKwToolRecord {
  UINT cbSize;
  HWND hWnd;
  UINT_PTR nExtra;
  RECT rect;
  CString strText;
};

class CKwToolTipCtrl : public CWnd {
 public:
  // Timer ids: the show timer runs while a tip is pending or shown, the hide check every 500 ms.
  static constexpr UINT_PTR kShowTimerId = 3;
  static constexpr UINT_PTR kHideCheckTimerId = 25;
  static constexpr UINT kHideCheckPeriod = 500;

  CKwToolTipCtrl();
  // Frees the tool records and leaves its face.
  ~CKwToolTipCtrl() override;

  // The tip window, owned by the dialog; colours and font come from the current face (required)
  // whether or not the window could be made.
  BOOL Create(CWnd* pOwnerDialog);
  // FALSE when the control is already registered (its first text stays).
  BOOL AddTool(CWnd* pControl, LPCWSTR lpszText, LPCRECT lpRect = nullptr, UINT_PTR nExtra = 0);
  // Registers the control or changes its text (a button whose tip follows its state).
  void SetToolText(CWnd* pControl, LPCWSTR lpszText);
  // Every message of the owner's loop: the pointer's moves arm and disarm the tip, keys and
  // mouse presses hide it.
  void RelayEvent(MSG* pMsg);
  // Moves the tip to another face's window list and repaints it; returns the previous face.
  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face);

  // What the tip shows now: the current tool's text, or the dictionary's text for a disabled one.
  CString GetShownText() const;
  BOOL IsArmed() const { return m_bArmed; }
  HWND GetCurrentTool() const { return m_hCurrentTool; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);

 private:
  void OnRelayedMouseMove(POINT point);
  void Arm(const SKwToolRecord& tool, POINT point);
  void Disarm();
  void HideTip();
  void StopShowTimer();
  void StopHideCheckTimer();
  // The size of the shown text wrapped in the default rectangle.
  CRect MeasureShownText();
  HFONT PaintingFont() const;

  CMapPtrToPtr m_mapTools;   // CWnd* to its SKwToolRecord*, owned
  CRect m_rcDefault;         // wrapping width of the text; rectangle of tools added without one
  CString m_strText;
  BOOL m_bArmed = FALSE;
  HWND m_hCurrentTool = nullptr;
  COLORREF m_crBack = 0;
  COLORREF m_crText = 0;
  CFont m_font;
  UINT m_nShowDelay = 3;
  UINT_PTR m_nShowTimer = 0;
  UINT_PTR m_nHideCheckTimer = static_cast<UINT_PTR>(-1);
  CKwSysCtrlFace* m_pFace = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
