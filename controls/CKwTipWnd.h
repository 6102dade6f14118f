// A small top-most popup showing one line of text at a screen point, at once or after a delay.
// A combo box shows its cut-off field text in it, and its drop-down list a cut-off row. Mouse
// presses on the tip go to its owner, so the tip never stands in the way of a click.
#pragma once
#include <windows.h>

#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CKwTipWnd : public CWnd {
 public:
  // The one-shot timer of a delayed tip.
  static constexpr UINT_PTR kDelayTimerId = 1508;
  // Room around the text: the tip is this much wider and higher than its text.
  static constexpr int kExtraWidth = 6;
  static constexpr int kExtraHeight = 4;

  // Registers the tip class when this is the first tip object.
  CKwTipWnd();
  // Unregisters the tip class when this was the last tip object.
  ~CKwTipWnd() override;

  // The hidden layered popup, owned by `owner`. FALSE when the window cannot be made; otherwise
  // the result of setting the opacity (TRUE where layered windows do not exist).
  BOOL CreateTip(CWnd* owner, BYTE opacity);
  // With a delay, the point and text wait for the delay timer (a later call replaces them and
  // restarts it); without one the tip shows the text at the point at once.
  void ShowTip(POINT screenPoint, const CString& text, UINT delay);

  // Returns the given face; NULL detaches.
  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face);
  CKwSysCtrlFace* GetFace() const { return m_pFace; }
  // The name of the tip windows' class ("" while no tip object exists).
  static CString GetTipClassName();

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnSetFace(WPARAM wParam, LPARAM lParam);

 private:
  HFONT TextFont() const;
  void DrawTip(CDC* dc, const CRect& client);

  CKwSysCtrlFace* m_pFace = nullptr;
  CWnd* m_pOwner = nullptr;
  COLORREF m_crBack;
  COLORREF m_crText;
  COLORREF m_crFrame;
  UINT_PTR m_nDelayTimer = 0;
  POINT m_ptPending = {0, 0};
  CString m_strPending;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
