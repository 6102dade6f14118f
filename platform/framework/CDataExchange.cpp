/*
 * Moves values between dialog controls and variables, in the direction given by
 * m_bSaveAndValidate. Each DDX_ function prepares its control through the exchange object, which
 * remembers the control and whether it is an edit. Input that cannot be accepted ends in Fail,
 * which uses that memory to put the focus back and then throws, so the remaining exchanges of the
 * pass do not run.
 */
#include "platform/framework/CDataExchange.h"

#include <climits>
#include <cwchar>
#include <cwctype>

#include "platform/framework/CWnd.h"

namespace {

// Reads a whole number of the given range; surrounding blanks are allowed, nothing else.
bool ParseWhole(const CString& text, long long low, long long high, long long& out) {
  const wchar_t* p = text;
  while (iswspace(*p)) ++p;
  if (!*p) return false;
  wchar_t* end = nullptr;
  // A number too large for long long comes back as its limit, which lies outside the ranges used
  // here and is refused below.
  long long value = wcstoll(p, &end, 10);
  if (end == p) return false;
  while (iswspace(*end)) ++end;
  if (*end || value < low || value > high) return false;
  // Reached only on success, so refused text leaves the caller's value as it was.
  out = value;
  return true;
}

void ExchangeWhole(CDataExchange* pDX, int nIDC, long long& value, long long low, long long high,
                   bool isSigned) {
  HWND hWnd = pDX->PrepareEditCtrl(nIDC);
  CWnd* control = CWnd::FromHandle(hWnd);
  if (pDX->m_bSaveAndValidate) {
    CString text;
    control->GetWindowText(text);
    if (!ParseWhole(text, low, high, value)) {
      ::MessageBeep(MB_ICONEXCLAMATION);
      pDX->Fail();
    }
  } else {
    CString text;
    // The unsigned caller passes values from 0 up to UINT_MAX, which %llu prints unchanged.
    text.Format(isSigned ? L"%lld" : L"%llu", value);
    control->SetWindowText(text);
  }
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
  if (!hWndCtrl) Fail();
  m_idLastControl = static_cast<UINT>(nIDC);
  m_bEditLastControl = FALSE;
  return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hWndCtrl = PrepareCtrl(nIDC);
  // Must follow PrepareCtrl, which clears the flag.
  m_bEditLastControl = TRUE;
  return hWndCtrl;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_idLastControl) {
    HWND hWndLast = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), static_cast<int>(m_idLastControl));
    if (hWndLast) {
      ::SetFocus(hWndLast);
      // Selects the whole text, so typing replaces the refused entry.
      if (m_bEditLastControl) ::SendMessageW(hWndLast, EM_SETSEL, 0, -1);
    }
  }
  // Leaves in both directions, so code after a call to Fail does not run.
  throw Refused();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // A control that already has its window is left alone, so repeated exchanges subclass it only
  // once.
  if (rControl.m_hWnd) return;
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(hWndCtrl)) pDX->Fail();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  CWnd* control = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC));
  if (pDX->m_bSaveAndValidate) {
    control->GetWindowText(value);
    return;
  }
  // Setting an unchanged text would only flicker and move the caret.
  CString current;
  control->GetWindowText(current);
  if (current != value) control->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  long long whole = value;
  // A refusal throws out of this call, so value is not assigned and keeps its old content.
  ExchangeWhole(pDX, nIDC, whole, INT_MIN, INT_MAX, true);
  value = static_cast<int>(whole);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  long long whole = value;
  ExchangeWhole(pDX, nIDC, whole, 0, UINT_MAX, false);
  value = static_cast<UINT>(whole);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0));
  } else {
    // Out-of-range states are reset in the caller's variable too, not just in the control.
    if (value < 0 || value > 2) value = 0;
    ::SendMessageW(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  // Stays -1 when no button of the group is checked.
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group runs from nIDC to the next window with WS_GROUP; only radio buttons count.
  int index = 0;
  // The test comes after the step because the first button normally carries WS_GROUP itself.
  do {
    if (::SendMessageW(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0) != BST_UNCHECKED) value = index;
      } else {
        ::SendMessageW(hWndCtrl, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      // Counts only radio buttons: in a group of radio, label, radio, the second radio has index
      // 1.
      ++index;
    }
    hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
  } while (hWndCtrl && !(::GetWindowLongW(hWndCtrl, GWL_STYLE) & WS_GROUP));
}
