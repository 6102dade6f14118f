// Common-control tool tips (TOOLTIPS_CLASS windows).
#pragma once
#include "platform/framework/CWnd.h"

// A thin layer over the control's window: tools, delays and colours live in the control, and this
// class adds no fields. Its messages go to m_hWnd, so they mean something just between a
// successful Create and the window's destruction.
class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  // A top-level popup owned by pParentWnd.
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

  // A tool for the whole client area of pWnd (nIDTool 0), or for a rectangle of it.
  BOOL AddTool(CWnd* pWnd, LPCWSTR lpszText = LPSTR_TEXTCALLBACKW, LPCRECT lpRectTool = nullptr,
               UINT_PTR nIDTool = 0);
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  BOOL GetToolInfo(TTTOOLINFOW& toolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  // Sends the structure as given, without FillInToolInfo, so the caller must set cbSize, hwnd and
  // uId. One filled by GetToolInfo already has them.
  void SetToolInfo(LPTTTOOLINFOW lpToolInfo) { SendMessage(TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(lpToolInfo)); }
  int GetToolCount() const { return static_cast<int>(::SendMessageW(m_hWnd, TTM_GETTOOLCOUNT, 0, 0)); }

  void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate, 0); }
  // Tools from AddTool carry TTF_SUBCLASS and see their mouse messages without this; it serves
  // tools registered without that flag.
  void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
  void Pop() { SendMessage(TTM_POP, 0, 0); }
  void Update() { SendMessage(TTM_UPDATE, 0, 0); }
  // TTDT_AUTOMATIC derives all three delays from one value: 500 gives 500 ms before showing, 5000
  // ms on screen and 100 ms between tools.
  void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(nDelay, 0)); }
  // dwDuration selects which delay to set (a TTDT_ value) and iTime is the milliseconds.
  // MAKELPARAM keeps 16 bits, so 70000 would arrive as 4464.
  void SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
  int GetDelayTime(DWORD dwDuration) const {
    return static_cast<int>(::SendMessageW(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0));
  }
  // Returns the previous width. A width other than -1 also lets long texts break into several
  // lines.
  int SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
  int GetMaxTipWidth() const { return static_cast<int>(::SendMessageW(m_hWnd, TTM_GETMAXTIPWIDTH, 0, 0)); }
  void SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, clr, 0); }
  COLORREF GetTipBkColor() const { return static_cast<COLORREF>(::SendMessageW(m_hWnd, TTM_GETTIPBKCOLOR, 0, 0)); }
  void SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, clr, 0); }
  COLORREF GetTipTextColor() const { return static_cast<COLORREF>(::SendMessageW(m_hWnd, TTM_GETTIPTEXTCOLOR, 0, 0)); }

 protected:
  void FillInToolInfo(TTTOOLINFOW& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};
