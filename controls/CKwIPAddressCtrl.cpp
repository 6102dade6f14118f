/*
 * Lays four number edits over the client area and links them to the dialog. The consecutive child
 * ids are the shared key: CreateFields assigns them, Field finds an edit by its id, and
 * OnFieldChanged turns an id back into an index. Keys pass through PreTranslateMessage before a
 * field sees them, which is where the focus moves. Text changes come back as EN_CHANGE and leave
 * as WM_NOTIFY to m_pDialog. The dots are drawn from m_rcFields, so CreateFields has to run before
 * they can appear in their places.
 */
#include "controls/CKwIPAddressCtrl.h"

#include "controls/CKwPaintBuffer.h"

namespace NS_KwWinCtrl {

namespace {

// The gap right of each field that holds a dot.
constexpr int kDotGap = 5;

COLORREF CurrentColour(int slot) {
  return GetDefaultFace()->crColor[slot];
}

}  // namespace

// Integer division drops the remainder at the right edge. A client 203 wide gives quarters of 50:
// field 1 spans 50 to 95, its dot 95 to 100, and the last 3 pixels stay unused.
RECT IPFieldRect(const RECT& client, int field) {
  int quarter = (client.right - client.left) / KW_IP_FIELDS;
  int left = client.left + field * quarter;
  return RECT{left, client.top, left + quarter - kDotGap, client.bottom};
}

IMPLEMENT_DYNCREATE(CKwIPAddressCtrl, CKwSysFaceWnd)

BEGIN_MESSAGE_MAP(CKwIPAddressCtrl, CKwSysFaceWnd)
  ON_WM_PAINT()
  ON_WM_NCPAINT()
  ON_WM_CREATE()
  ON_WM_SETCURSOR()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
  ON_CONTROL_RANGE(EN_CHANGE, KW_IP_FIRST_FIELD_ID, KW_IP_FIRST_FIELD_ID + KW_IP_FIELDS - 1,
                   &CKwIPAddressCtrl::OnFieldChanged)
END_MESSAGE_MAP()

CKwIPAddressCtrl::CKwIPAddressCtrl() {
  m_brField.CreateSolidBrush(CurrentColour(IDS_COLOR_EDIT));
}

CKwIPAddressCtrl::~CKwIPAddressCtrl() = default;

void CKwIPAddressCtrl::PostNcDestroy() {
  // This is the last call for the window, so nothing may touch the object afterwards; with
  // m_bAutoDelete set it must have been made with new.
  if (m_bAutoDelete) delete this;
}

BOOL CKwIPAddressCtrl::SkinDlgItem(UINT nID, CWnd* dialog) {
  HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(nID));
  CWnd* owner = CWnd::FromHandlePermanent(item);
  if (!owner) return SubclassDlgItem(nID, dialog);
  if (CKwIPAddressCtrl* control = dynamic_cast<CKwIPAddressCtrl*>(owner)) {
    control->ModifyStyle(WS_BORDER, 0);
    control->ModifyStyleEx(0, WS_EX_STATICEDGE);
    control->CreateFields();
    // Set after CreateFields: while it is still NULL, NotifyFieldChanged drops any change caused
    // by emptying a new field.
    control->m_pDialog = dialog;
  }
  return FALSE;
}

void CKwIPAddressCtrl::CreateFields() {
  CRect client;
  GetClientRect(&client);
  HFONT font = GetDefaultFace()->hFont[0];
  for (int i = 0; i < KW_IP_FIELDS; ++i) {
    // Stored before the test for an existing edit because DrawBackground reads it. An edit that
    // already exists is not moved.
    m_rcFields[i] = IPFieldRect(client, i);
    UINT id = KW_IP_FIRST_FIELD_ID + i;
    if (::GetDlgItem(m_hWnd, static_cast<int>(id))) continue;
    CInnerEdit* field = new CInnerEdit;
    // The field deletes itself with its window, also when the window cannot be made.
    if (!field->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER | ES_CENTER, m_rcFields[i], this, id))
      continue;
    field->SetWindowText(L"");
    field->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    field->SendMessage(EM_LIMITTEXT, 3, 0);
  }
}

// NULL when the child does not exist or is not a CInnerEdit, which is why callers test the result.
CInnerEdit* CKwIPAddressCtrl::Field(int i) const {
  HWND field = ::GetDlgItem(m_hWnd, static_cast<int>(KW_IP_FIRST_FIELD_ID + i));
  return dynamic_cast<CInnerEdit*>(CWnd::FromHandlePermanent(field));
}

int CKwIPAddressCtrl::FocusedField() const {
  HWND focus = ::GetFocus();
  for (int i = 0; i < KW_IP_FIELDS; ++i) {
    CInnerEdit* field = Field(i);
    if (field && field->GetSafeHwnd() == focus) return i;
  }
  return -1;
}

void CKwIPAddressCtrl::NextField() {
  int i = FocusedField();
  if (i < 0) return;
  if (CInnerEdit* next = Field((i + 1) % KW_IP_FIELDS)) next->SetFocus();
}

void CKwIPAddressCtrl::PrevField() {
  int i = FocusedField();
  if (i < 0) return;
  // Adding KW_IP_FIELDS keeps the dividend from going negative: from field 0, (0 + 4 - 1) % 4 is
  // 3, while -1 % 4 would be -1.
  if (CInnerEdit* previous = Field((i + KW_IP_FIELDS - 1) % KW_IP_FIELDS)) previous->SetFocus();
}

void CKwIPAddressCtrl::NotifyFieldChanged(int field, int value) {
  // Covers a dialog whose window is gone; the CWnd object itself must still exist.
  if (!m_pDialog || !::IsWindow(m_pDialog->GetSafeHwnd())) return;
  NMIPADDRESS notify = {};
  notify.hdr.hwndFrom = m_hWnd;
  notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  notify.hdr.code = IPN_FIELDCHANGED;
  notify.iField = field;
  notify.iValue = value;
  // Sent, not posted, because notify lives on this stack frame. A value the dialog writes into
  // iValue is not read back.
  m_pDialog->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&notify));
}

void CKwIPAddressCtrl::OnFieldChanged(UINT nID) {
  int i = static_cast<int>(nID - KW_IP_FIRST_FIELD_ID);
  if (CInnerEdit* field = Field(i)) NotifyFieldChanged(i, field->GetValue());
}

BOOL CKwIPAddressCtrl::PreTranslateMessage(MSG* pMsg) {
  bool shift = ::GetKeyState(VK_SHIFT) < 0;
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
    if (shift) PrevField(); else NextField();
    return TRUE;
  }
  int focused = FocusedField();
  if (pMsg->message == WM_KEYDOWN && focused >= 0) {
    CInnerEdit* field = Field(focused);
    // The caret position is in the focused edit's client coordinates, as EM_CHARFROMPOS expects.
    // The low word of the answer is the character index, so 0 means the caret stands before the
    // first digit and length means after the last; only there do the arrows leave the field.
    CPoint caret = CWnd::GetCaretPos();
    int index = LOWORD(field->SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(caret.x, caret.y)));
    int length = static_cast<int>(field->SendMessage(EM_LINELENGTH, 0, 0));
    WPARAM key = pMsg->wParam;
    if ((key == VK_LEFT || key == VK_UP) && index == 0) {
      PrevField();
      return TRUE;
    }
    if ((key == VK_RIGHT || key == VK_DOWN) && index == length) {
      NextField();
      return TRUE;
    }
    // The third digit still goes to the field it was typed in.
    if (key >= '0' && key <= '9' && index == 2) NextField();
  }
  if (pMsg->message == WM_CHAR && pMsg->wParam == L'.') {
    if (shift) PrevField(); else NextField();
    return TRUE;
  }
  return CKwSysFaceWnd::PreTranslateMessage(pMsg);
}

// Painting

void CKwIPAddressCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CKwPaintBuffer buffer(&dc, client.Width(), client.Height());
  // Has to cover the whole client area, since OnEraseBkgnd erases nothing.
  DrawBackground(buffer.GetDC());
  buffer.CopyToTarget();
}

void CKwIPAddressCtrl::DrawBackground(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  BOOL enabled = IsWindowEnabled();
  pDC->FillSolidRect(&client, CurrentColour(enabled ? IDS_COLOR_EDIT : IDS_COLOR_EDITGRAY));
  HGDIOBJ oldFont = pDC->SelectObject(GetDefaultFace()->hFont[0]);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(CurrentColour(enabled ? IDS_COLOR_NORMALTEXT : IDS_COLOR_GRAYTEXT));
  // One dot fewer than there are fields: the gap after the last one stays empty.
  for (int i = 0; i < KW_IP_FIELDS - 1; ++i) {
    CRect dot(m_rcFields[i].right, m_rcFields[i].top, m_rcFields[i].right + kDotGap, m_rcFields[i].bottom);
    pDC->DrawText(L".", 1, &dot, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  pDC->SelectObject(oldFont);
}

void CKwIPAddressCtrl::OnNcPaint() {
  CWindowDC dc(this);
  CRect window;
  GetWindowRect(&window);
  // A window DC has its origin at the window's corner, so the screen rectangle is moved to (0, 0).
  window.OffsetRect(-window.left, -window.top);
  dc.Draw3dRect(&window, CurrentColour(IDS_COLOR_EDIT_TOPLEFT), CurrentColour(IDS_COLOR_EDIT_BOTTOMRIGHT));
  window.DeflateRect(1, 1);
  dc.Draw3dRect(&window, CurrentColour(IDS_COLOR_EDIT), CurrentColour(IDS_COLOR_EDIT));
}

// Messages

int CKwIPAddressCtrl::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  // The native control handles WM_CREATE first; its -1 must be passed on to cancel the creation.
  if (Default() == -1) return -1;
  CreateFields();
  return 0;
}

BOOL CKwIPAddressCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
  return TRUE;
}

void CKwIPAddressCtrl::OnSetFocus(CWnd* pOldWnd) {
  Default();
  Invalidate(TRUE);
}

void CKwIPAddressCtrl::OnKillFocus(CWnd* pNewWnd) {
  Default();
  Invalidate(TRUE);
}

HBRUSH CKwIPAddressCtrl::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH standard = CKwSysFaceWnd::OnCtlColor(pDC, pWnd, nCtlColor);
  bool isField = false;
  for (int i = 0; i < KW_IP_FIELDS; ++i) isField = isField || (Field(i) && Field(i) == pWnd);
  // The native control's own fields are never shown.
  if (!isField && pWnd) pWnd->ShowWindow(SW_HIDE);
  BOOL enabled = IsWindowEnabled();
  if (nCtlColor == CTLCOLOR_EDIT) {
    // One flag for the whole control: focus in one field gives all four the highlight text colour.
    m_bFocus = FocusedField() >= 0 || ::GetFocus() == m_hWnd;
    pDC->SetBkMode(TRANSPARENT);
    // The system paints with the brush after this returns, so it has to be a member. It is rebuilt
    // at each request to follow a change of face or enabled state.
    m_brField.DeleteObject();
    COLORREF back = CurrentColour(enabled ? IDS_COLOR_EDIT : IDS_COLOR_EDITGRAY);
    pDC->SetBkColor(back);
    pDC->SetTextColor(CurrentColour(!enabled ? IDS_COLOR_GRAYTEXT
                                    : m_bFocus ? IDS_COLOR_HIGHLIGHTTEXT
                                               : IDS_COLOR_NORMALTEXT));
    m_brField.CreateSolidBrush(back);
    return m_brField;
  }
  // Edits that are disabled or read-only ask for their colours with this code.
  if (nCtlColor == CTLCOLOR_STATIC) {
    m_brField.DeleteObject();
    pDC->SetTextColor(CurrentColour(IDS_COLOR_GRAYTEXT));
    pDC->SetBkColor(CurrentColour(IDS_COLOR_EDITGRAY));
    m_brField.CreateSolidBrush(CurrentColour(IDS_COLOR_EDITGRAY));
    return m_brField;
  }
  return standard;
}

}  // namespace NS_KwWinCtrl
