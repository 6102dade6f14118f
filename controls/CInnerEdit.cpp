/*
 * Lets the native edit take each key first and then pulls its text back between m_nMin and m_nMax,
 * so a typed number out of range stands only until the same message ends. A full stop skips this
 * path and is posted to the parent instead.
 */
#include "controls/CInnerEdit.h"

#include <cstdlib>

namespace NS_KwWinCtrl {

IMPLEMENT_DYNCREATE(CInnerEdit, CEdit)

BEGIN_MESSAGE_MAP(CInnerEdit, CEdit)
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_SETFOCUS()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void CInnerEdit::PostNcDestroy() {
  // The end of the window deletes the object, so it must come from new.
  delete this;
}

BYTE CInnerEdit::GetValue() {
  CString text;
  GetWindowText(text);
  m_nValue = static_cast<BYTE>(_wtoi(text));
  return m_nValue;
}

void CInnerEdit::SetValue(BYTE value) {
  m_nValue = value;
  CString text;
  text.Format(L"%d", static_cast<int>(value));
  SetWindowText(text);
  Invalidate(TRUE);
}

void CInnerEdit::Validate() {
  CString text;
  GetWindowText(text);
  // Wider than a byte, so that 300 is compared as 300 and becomes 255 under the default maximum,
  // not 44.
  WORD number = static_cast<WORD>(_wtoi(text));
  if (number > m_nMax)
    SetValue(m_nMax);
  else if (number < m_nMin)
    SetValue(m_nMin);
}

void CInnerEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  Default();
  Validate();
}

void CInnerEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  Default();
  Validate();
}

void CInnerEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == L'.') {
    // Not a digit of this field: the control moves on to the next one.
    const MSG* msg = GetCurrentMessage();
    ::PostMessageW(::GetParent(m_hWnd), WM_CHAR, msg->wParam, msg->lParam);
    return;
  }
  Default();
  Validate();
}

void CInnerEdit::OnSetFocus(CWnd* pOldWnd) {
  Default();
  SendMessage(EM_SETSEL, 0, -1);
  SendMessage(EM_SCROLLCARET, 0, 0);
}

}  // namespace NS_KwWinCtrl
