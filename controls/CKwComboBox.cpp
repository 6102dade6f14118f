/*
 * Runs a combo box from four cooperating windows: a field with an arrow button, a popup list, an
 * edit for typing and a tip for text too wide to show. It is either created directly or laid over
 * a dialog's native combo, whose items and text it copies. CreateParts makes the part windows and
 * must run before the list can open. The field text lives in m_strField, the chosen row in
 * m_nCurSel and the highlighted row in the list's m_nSel; the two rows can differ while the list
 * is open. The parent hears of changes through WM_COMMAND.
 */
#include "controls/CKwComboBox.h"

#include <algorithm>

#include "controls/CRunTimeListBox.h"
#include "controls/KwDrawing.h"
#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"
#include "controls/StringDictionary.h"

namespace NS_KwWinCtrl {

namespace {

// The pale inner line of the field, the same in every face.
constexpr COLORREF kFieldInnerLine = RGB(165, 195, 231);

// Face bitmap slots of the arrow button: normal, pressed, hover, disabled.
constexpr UINT kArrowSlots[4] = {159, 160, 161, 162};
// Indexes kArrowSlots, m_hArrowBitmaps and the images in DrawButton. Bitmaps are loaded by
// position, so a new or moved entry has to change in both this enum and kArrowSlots.
enum ArrowImage { kArrowNormal, kArrowPressed, kArrowHover, kArrowDisabled };

}  // namespace

// Rounds the space down to whole rows and adds 2 pixels for the border. A space of 100 with
// 18-pixel rows gives 5 rows, so 92. The row height must not be 0, as it is the divisor.
int ComboDropHeight(int space, int rowHeight) { return space / rowHeight * rowHeight + 2; }

// Places the list under the field, or over it when its bottom would pass the screen's. For a
// window top of 500, a field of 20, a list of 92 and a screen of 600, the bottom would be 612, so
// the list goes to 408-500 and above is set. A bottom exactly at the screen height still counts as
// fitting.
RECT ComboListRect(const RECT& window, int fieldHeight, int listHeight, int screenHeight,
                   BOOL& above) {
  RECT rc = {window.left, window.top + fieldHeight, window.right,
             window.top + fieldHeight + listHeight};
  above = rc.bottom > screenHeight;
  if (above) {
    rc.bottom = window.top;
    rc.top = window.top - listHeight;
  }
  return rc;
}

// Moves one row and stops at the ends instead of wrapping. With 5 rows, -1 goes to 0 in either
// direction, 4 stays 4 going down, and a stale 9 is first pulled back to 4. With no rows the outer
// min wins over the max and the result is -1, which callers use as "no selection".
int HighlightStep(int highlighted, int count, BOOL down) {
  const int from = std::min(std::max(highlighted, -1), count - 1);
  return std::min(std::max(down ? from + 1 : from - 1, 0), count - 1);
}

// Follows the WM_GETTEXT contract: size counts the terminator, the result does not. "Hello" into a
// buffer of 4 copies "Hel", ends it with a null and returns 3. A null buffer or size 0 is turned
// away first, because size - 1 would wrap round to a huge unsigned value.
int CopyTextToBuffer(const CString& text, WPARAM size, LPWSTR buffer) {
  if (!buffer || size == 0) return 0;
  const int copied = static_cast<int>(std::min<WPARAM>(size - 1, text.GetLength()));
  std::copy_n(static_cast<LPCWSTR>(text), copied, buffer);
  buffer[copied] = L'\0';
  return copied;
}

// Messages missing from this map go on to the default window procedure. Over a subclassed native
// combo that is the native control, which is why CB_GETCOUNT, CB_GETLBTEXT and
// CB_GETDROPPEDCONTROLRECT still answer with its own data, while the text and selection messages
// listed here answer from this object.
IMPLEMENT_DYNAMIC(CKwComboBox, CWnd)

BEGIN_MESSAGE_MAP(CKwComboBox, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_TIMER()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_CONTROL(EN_CHANGE, CKwComboBox::kEditId, &CKwComboBox::OnEditChange)
  ON_MESSAGE(CB_SETCURSEL, &CKwComboBox::OnSetCurSel)
  ON_MESSAGE(CB_GETCURSEL, &CKwComboBox::OnGetCurSel)
  ON_MESSAGE(CB_SELECTSTRING, &CKwComboBox::OnSelectString)
  ON_MESSAGE(WM_SETTEXT, &CKwComboBox::OnSetText)
  ON_MESSAGE(WM_GETTEXT, &CKwComboBox::OnGetText)
  ON_MESSAGE(WM_GETTEXTLENGTH, &CKwComboBox::OnGetTextLength)
  ON_MESSAGE(WM_KWCOMBO_SELENDOK, &CKwComboBox::OnSelEndOk)
  ON_MESSAGE(WM_KWCOMBO_SELENDCANCEL, &CKwComboBox::OnSelEndCancel)
  ON_MESSAGE(WM_KWCOMBO_AUTOCOMPLETE, &CKwComboBox::OnAutoComplete)
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CKwComboBox::OnSetFaceMessage)
  ON_MESSAGE(WM_KWSKIN_GETVALUE, &CKwComboBox::OnGetValue)
  ON_MESSAGE(WM_KWSKIN_SETVALUE, &CKwComboBox::OnSetValue)
END_MESSAGE_MAP()

// Construction and parts

CKwComboBox::CKwComboBox()
    : m_pDropDown(new CKwDropDownWnd),
      m_pEdit(new CInComboEdit),
      m_pTipWnd(new CKwTipWnd),
      m_nFieldHeight(std::min(::GetSystemMetrics(SM_CYSIZE) + 2, 20)),
      m_nButtonWidth(std::min(::GetSystemMetrics(SM_CXSIZE), 20)) {
  // Colours and arrow bitmaps of the default face are kept as the look for a combo without a face
  // of its own; once m_pFace is set, the painting code reads from that instead.
  CKwSysCtrlFace* face = GetDefaultFace();
  m_crBack = face->crColor[IDS_COLOR_COMBOBOX];
  m_crText = face->crColor[IDS_COLOR_NORMALTEXT];
  m_crTopLeft = face->crColor[IDS_COLOR_COMBOBOX_TOPLEFT];
  m_crBottomRight = face->crColor[IDS_COLOR_GRAYBORDER];
  m_brBack.CreateSolidBrush(m_crBack);
  for (int i = 0; i < 4; ++i) m_hArrowBitmaps[i] = GetFaceBitmap(face, kArrowSlots[i]);
}

CKwComboBox::~CKwComboBox() {
  // A combo deleted before its window goes takes its parts' windows down first.
  if (m_hWnd) DestroyWindow();
  delete m_pDropDown;
  delete m_pEdit;
  delete m_pTipWnd;
  delete m_pFont;
  m_brBack.DeleteObject();
  DetachWindowFromFace(m_pFace, this);
}

// MFC calls this after the window's last message, so the object may go here. m_bAutoDelete is set
// by SkinDlgItem alone; any other combo stays with whoever made it.
void CKwComboBox::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

// The rectangle covers the field and the open list together, as for a native combo. OnCreate takes
// the list's height from it and then shrinks the window to the field.
BOOL CKwComboBox::CreateBox(const RECT& rect, CWnd* parent) {
  CRect rc(rect);
  if (rc.Height() < kMinBoxHeight) rc.bottom = rc.top + kMinBoxHeight;
  return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, parent, 1);
}

int CKwComboBox::OnCreate(LPCREATESTRUCTW) {
  if (Default() == -1) return -1;
  // Keeps the fill in OnPaint off the edit, which is a child lying on the field; without it a
  // repaint would wipe the edit's text until it drew itself again.
  ModifyStyle(0, WS_CLIPCHILDREN);
  CRect window;
  GetWindowRect(&window);
  CreateParts(GetStyle(), window);
  // The window still has its full height here, so what lies below the field is the list's share. A
  // box of 120 with a field of 20 and 18-pixel rows leaves 100, which becomes 92. This has to come
  // before the SetWindowPos below: that shrinks the window, and the resulting OnSize places the
  // list using m_nDropHeight.
  m_nDropHeight = ComboDropHeight(window.Height() - m_nFieldHeight, ItemHeightOfList());
  CRect client;
  GetClientRect(&client);
  SetWindowPos(nullptr, 0, 0, client.Width(), m_nFieldHeight, SWP_NOMOVE | SWP_NOZORDER);
  if (m_pFace) AttachWindowToFace(m_pFace, m_pTipWnd);
  return 0;
}

int CKwComboBox::ItemHeightOfList() const { return m_pDropDown ? m_pDropDown->m_nRowHeight : 18; }

// May be called repeatedly: a part that already has a window is left in place, while style state,
// colours and drop height are brought up to date. The rectangle is that of the combo with its list
// open. It fails when the combo itself has no window yet.
BOOL CKwComboBox::CreateParts(DWORD style, RECT rect) {
  if (!m_hWnd) return FALSE;
  // CBS_DROPDOWNLIST is 3, so both low bits must be set; CBS_SIMPLE and CBS_DROPDOWN each have
  // just one of them. State 1 marks a combo built as a drop list, 0 one whose text is shown by the
  // edit.
  m_nDropListState = (style & 3) == CBS_DROPDOWNLIST ? 1 : 0;
  if (!m_pDropDown) m_pDropDown = new CKwDropDownWnd;
  if (!m_pEdit) m_pEdit = new CInComboEdit;
  if (!m_pTipWnd) m_pTipWnd = new CKwTipWnd;
  m_pDropDown->m_nDialogValue = m_nDialogValue;

  CRect window;
  GetWindowRect(&window);
  const CRect given(rect);
  // OnCreate passes the combo's own rectangle, which says nothing about the list, so the height is
  // left for it to work out. A native combo passes its dropped rectangle: 122 high against a
  // window of 22 leaves 100, so 92 with 18-pixel rows.
  if (window != given) {
    m_nDropHeight = ComboDropHeight(given.Height() - window.Height(), ItemHeightOfList());
  }

  if (!m_pDropDown->GetSafeHwnd()) {
    CRect list;
    GetDropDownRect(&list);
    m_pDropDown->m_pOwnerCombo = this;
    if (m_pDropDown->CreateEx(0, CKwDropDownWnd::kClassName, L"DropDown",
                              WS_POPUP | WS_CLIPSIBLINGS, list, this, 0)) {
      m_pDropDown->SetOwner(this);
      m_pDropDown->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
      // GetDropDownRect answers in the combo's client coordinates, but a WS_POPUP window is placed
      // in screen coordinates, so the rectangle is converted before the list is moved there.
      ClientToScreen(&list);
      m_pDropDown->MoveWindow(&list);
      m_pDropDown->ShowWindow(SW_HIDE);
    }
  }

  if (!m_pEdit->GetSafeHwnd()) {
    CRect field;
    GetFieldRect(&field);
    field.right -= m_nButtonWidth;
    field.DeflateRect(2, 2);
    if (m_pEdit->Create(WS_CHILD | ES_AUTOHSCROLL, field, this, kEditId)) {
      m_pEdit->ShowWindow(IsEditable() ? SW_SHOW : SW_HIDE);
    }
    // One auto-complete popup serves the combos together and is reached through GetRunTimeListBox,
    // so the pointer is not kept here. A combo claims it with SetOwner when its text changes.
    if (!CRunTimeListBox::GetRunTimeListBox() && IsEditable()) new CRunTimeListBox;
  }

  if (!m_pTipWnd->GetSafeHwnd()) m_pTipWnd->CreateTip(this, 255);

  CKwSysCtrlFace* face = FaceOrCurrent(m_pFace);
  m_crTopLeft = face->crColor[IDS_COLOR_COMBOBOX_TOPLEFT];
  m_crBottomRight = face->crColor[IDS_COLOR_COMBOBOX_BOTTOMRIGHT];
  const COLORREF border = GetDefaultFace()->crColor[IDS_COLOR_BORDER];
  m_pDropDown->m_crBorderTopLeft = border;
  m_pDropDown->m_crBorderBottomRight = border;
  // Comes after the default colours above, because a face set on this combo replaces the list's
  // border colours that were just written.
  OnFaceChanged(TRUE);

  if (IsEditable()) {
    m_pEdit->SetFocus();
  } else {
    m_pEdit->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

// Asks the native control for its items and adds them to this combo's own list. It still works
// after subclassing, since the messages used here are not in the message map and reach the native
// procedure. Items are appended to whatever the list already holds.
void CKwComboBox::AddNativeItems(HWND item) {
  const int count = static_cast<int>(::SendMessageW(item, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const LRESULT length = ::SendMessageW(item, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    // CB_GETLBTEXTLEN answers CB_ERR, which is -1, for an item it cannot give; that item is left
    // out.
    if (length < 0) continue;
    CString text;
    LPWSTR buffer = text.GetBuffer(static_cast<int>(length) + 1);
    // ReleaseBuffer measures the text up to its terminator, so the buffer must hold a valid empty
    // string in case the next message writes nothing.
    buffer[0] = L'\0';
    ::SendMessageW(item, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    text.ReleaseBuffer();
    AddString(text);
  }
}

// Binds this object to a native combo in a dialog. TRUE means that this call did the binding.
// FALSE covers a missing item and a failed subclass, but also a control already bound to a
// CKwComboBox, which has then been refreshed in place.
BOOL CKwComboBox::AttachDlgItem(UINT id, CWnd* dialog) {
  const HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id));
  if (!item) return FALSE;
  CRect window, dropped;
  ::GetWindowRect(item, &window);
  ::SendMessageW(item, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  // Text and selection have to be read before SubclassDlgItem. Afterwards WM_GETTEXT and
  // CB_GETCURSEL arrive at this object's own handlers, which know nothing yet of the native
  // control's state.
  const int length = ::GetWindowTextLengthW(item);
  LPWSTR buffer = m_strField.GetBuffer(length + 1);
  ::GetWindowTextW(item, buffer, length + 1);
  m_strField.ReleaseBuffer();
  m_nCurSel = static_cast<int>(::SendMessageW(item, CB_GETCURSEL, 0, 0));
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(item, GWL_STYLE));

  CWnd* existing = CWnd::FromHandlePermanent(item);
  if (!existing) {
    if (style & CBS_SORT) m_pDropDown->m_bSort = TRUE;
    if (!SubclassDlgItem(id, dialog)) return FALSE;
    // The parts come at once: a dialog without a skin pass (a child dialog such as a toolbar)
    // would otherwise keep a combo that neither shows its text nor opens its list.
    CreateParts(style, dropped);
    return TRUE;
  }
  // Bound earlier (possibly this very object): that combo is brought up to date.
  auto* combo = dynamic_cast<CKwComboBox*>(existing);
  if (!combo) return FALSE;
  combo->CreateParts(style, dropped);
  if (style & CBS_SORT) combo->m_pDropDown->m_bSort = TRUE;
  combo->AddNativeItems(item);
  combo->m_strField = m_strField;
  combo->m_nCurSel = static_cast<int>(::SendMessageW(item, CB_GETCURSEL, 0, 0));
  combo->m_pDropDown->m_pTipWnd = combo->m_pTipWnd;
  return FALSE;
}

// Binds the combo and gives it items, the default face and a tip. After TRUE the combo deletes
// itself when its window goes, so it must have been made with new and the caller must not delete
// it. After FALSE m_bAutoDelete has not been set by this call.
BOOL CKwComboBox::SkinDlgItem(CWnd* dialog, UINT id, CKwComboBox* combo) {
  if (!combo->AttachDlgItem(id, dialog)) return FALSE;
  CRect dropped;
  combo->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  if (combo->m_pFont && combo->m_pFont->GetSafeHandle()) {
    combo->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(combo->m_pFont->GetSafeHandle()), TRUE);
  }
  if (!combo->CreateParts(combo->GetStyle(), dropped)) return FALSE;
  combo->AddNativeItems(combo->m_hWnd);
  combo->m_pFace = GetDefaultFace();
  AttachWindowToFace(combo->m_pFace, combo);
  AttachWindowToFace(combo->m_pFace, combo->m_pTipWnd);
  combo->m_pDropDown->m_pTipWnd = combo->m_pTipWnd;
  combo->m_bAutoDelete = TRUE;
  return TRUE;
}

// Takes down the windows of the parts, but not their objects, which last until the destructor.
// Code that runs in between finds null handles, hence the many GetSafeHwnd and HasList checks.
void CKwComboBox::OnDestroy() {
  Default();
  if (m_pDropDown && m_pDropDown->GetSafeHwnd()) m_pDropDown->DestroyWindow();
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
  if (m_pTipWnd && m_pTipWnd->GetSafeHwnd()) m_pTipWnd->DestroyWindow();
}

// Items and selection

int CKwComboBox::AddString(const CString& text) {
  if (!m_pDropDown) return -1;
  // The list holds translated texts. A search by text therefore has to translate its argument too,
  // as SelectMatchingText does.
  return m_pDropDown->AddString(TranslateText(text));
}

int CKwComboBox::DeleteString(int index) {
  return m_pDropDown ? m_pDropDown->DeleteString(index) : -1;
}

int CKwComboBox::GetCount() const {
  return m_pDropDown ? static_cast<int>(m_pDropDown->m_arrItems.GetSize()) : 0;
}

void CKwComboBox::GetLBText(int index, CString& out) const {
  out.Empty();
  if (index >= 0 && index < GetCount()) out = m_pDropDown->m_arrItems[index];
}

void CKwComboBox::ResetContent() {
  if (m_pDropDown) m_pDropDown->ResetContent();
  if (!m_strField.IsEmpty()) m_strField.Empty();
  m_nCurSel = -1;
  if (m_hWnd) Invalidate();
}

// Sends rather than posts, so the parent's handler has finished before the next line of the caller
// runs. The handler may call back into the combo, which makes the order of Notify calls and state
// changes matter.
void CKwComboBox::Notify(UINT code) {
  CWnd* parent = GetParent();
  if (!parent) return;
  parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code),
                      reinterpret_cast<LPARAM>(m_hWnd));
}

// Works through CB_SETCURSEL so that OnSetCurSel is the single place that changes the selection.
// The parent is told when the text or the row really differs afterwards: choosing row 2 while row
// 2 is selected with the same text sends no CBN_SELCHANGE.
int CKwComboBox::SetCurSel(int index, BOOL notify) {
  if (!m_pDropDown) {
    if (m_hWnd) Invalidate();
    return -1;
  }
  if (!m_hWnd) return -1;
  const CString oldText = m_strField;
  const int oldSel = m_nCurSel;
  const int result = static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index), 0));
  if (notify && (oldText != m_strField || oldSel != m_nCurSel)) Notify(CBN_SELCHANGE);
  Invalidate();
  return result;
}

void CKwComboBox::InvalidateField() {
  CRect field;
  GetFieldRect(&field);
  InvalidateRect(&field);
}

LRESULT CKwComboBox::OnSetCurSel(WPARAM wParam, LPARAM) {
  const int index = static_cast<int>(wParam);
  m_pDropDown->SetSel(index);
  if (index == -1) {
    m_strField.Empty();
    // An editable combo shows its field in the edit: that is emptied too.
    if (m_pEdit->GetSafeHwnd()) m_pEdit->SetWindowText(L"");
    InvalidateField();
    m_nCurSel = -1;
    return -1;
  }
  if (index >= 0 && index < GetCount()) m_strField = m_pDropDown->m_arrItems[index];
  InvalidateField();
  m_nCurSel = index;
  const CString shown = TranslateText(m_strField);
  // Handled by OnSetText, which stores the text in m_strField and repaints but leaves the edit
  // alone; the edit is therefore filled separately on the next line.
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(shown)));
  if (m_pEdit->GetSafeHwnd()) m_pEdit->SetWindowText(shown);
  return m_nCurSel;
}

// Reports the highlighted row of the list, not m_nCurSel. While the list is open the arrow keys
// and the wheel move this value, although the field still shows the earlier choice.
LRESULT CKwComboBox::OnGetCurSel(WPARAM, LPARAM) { return m_pDropDown ? m_pDropDown->m_nSel : -1; }

LRESULT CKwComboBox::OnSelectString(WPARAM, LPARAM lParam) {
  if (!HasList()) return -1;
  const LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
  if (!text) return -1;
  // Tries the text as given first; the fallback below translates it and also puts it into the
  // edit.
  const int found = m_pDropDown->FindStringExact(-1, text);
  if (found >= 0) {
    OnSetCurSel(static_cast<WPARAM>(found), 0);
    return found;
  }
  SelectMatchingText(text);
  return -1;
}

// Text

void CKwComboBox::GetText(CString& out) const {
  // A drop list's hidden edit is not kept up to date by SetText: its field holds the text.
  out = ReportedText();
}

// Selects from 0 to the end, so the next character typed replaces the whole text, and scrolls the
// caret into view.
void CKwComboBox::SelectWholeEditText() {
  m_pEdit->SendMessage(EM_SETSEL, 0, -1);
  m_pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
}

// The text need not be one of the items. A match moves the list's highlight, but m_nCurSel stays
// as it was and the parent gets no CBN_SELCHANGE.
void CKwComboBox::SetText(CString text) {
  if (!m_hWnd) return;
  if (IsEditable() && m_pEdit->GetSafeHwnd()) {
    SelectMatchingText(text);
    SelectWholeEditText();
  } else {
    m_strField = text;
    SendMessage(WM_PAINT);
  }
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)));
}

// Setting the edit's text raises EN_CHANGE, and OnEditChange would open the auto-complete popup as
// if the user had typed. The busy flag makes it return before that point. The parent of an
// editable combo still gets CBN_EDITCHANGE.
void CKwComboBox::SetEditTextQuietly(const CString& text) {
  CRunTimeListBox* popup = CRunTimeListBox::GetRunTimeListBox();
  if (!popup) {
    m_pEdit->SetWindowText(text);
    return;
  }
  // The popup may already be busy on its own behalf (a clicked entry): it stays so.
  const BOOL wasBusy = popup->m_bBusy;
  popup->m_bBusy = TRUE;
  m_pEdit->SetWindowText(text);
  popup->m_bBusy = wasBusy;
}

void CKwComboBox::SelectMatchingText(CString text) {
  const CString translated = TranslateText(text);
  if (m_pEdit->GetSafeHwnd()) SetEditTextQuietly(translated);
  const int found = m_pDropDown->FindStringExact(-1, translated);
  if (found >= 0) m_pDropDown->SetSel(found);
}

CString CKwComboBox::ReportedText() const {
  if (IsEditable() && m_pEdit->GetSafeHwnd()) {
    CString text;
    m_pEdit->GetWindowText(text);
    return text;
  }
  return m_strField;
}

// Answers without calling the default procedure, so the text lives in m_strField alone; OnGetText
// and OnGetTextLength are the matching readers. A null pointer counts as an empty text.
LRESULT CKwComboBox::OnSetText(WPARAM, LPARAM lParam) {
  const LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
  m_strField = text ? text : L"";
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 1;
}

LRESULT CKwComboBox::OnGetText(WPARAM wParam, LPARAM lParam) {
  return CopyTextToBuffer(ReportedText(), wParam, reinterpret_cast<LPWSTR>(lParam));
}

LRESULT CKwComboBox::OnGetTextLength(WPARAM, LPARAM) { return ReportedText().GetLength(); }

// Appearance and layout

void CKwComboBox::SetDropList(BOOL on) {
  if (!m_pEdit) return;
  if (on) {
    // Sets both low bits, giving state 3, and the other branch clears them to 0. Neither is the 1
    // that CreateParts gives a combo built as a drop list, and WM_CHAR type-ahead asks for exactly
    // 1.
    m_nDropListState |= 3;
  } else {
    m_nDropListState &= ~3;
  }
  if (m_pEdit->GetSafeHwnd()) {
    m_pEdit->EnableWindow(!on);
    m_pEdit->ShowWindow(on ? SW_HIDE : SW_SHOW);
  }
}

int CKwComboBox::SetItemHeight(int height) {
  // A height below one pixel would leave no rows (and nothing to divide by).
  if (height < 1) return -1;
  m_nFieldHeight = m_nButtonWidth = m_pDropDown->m_nRowHeight = height;
  if (HasList()) {
    m_pDropDown->Invalidate();
    // Keeps as many whole rows of the new height as the old list height holds. A list of 92 with
    // rows of 20 becomes 4 rows and the border, 82; with rows of 18 it stays 92.
    m_nDropHeight = height * (m_nDropHeight / height) + 2;
    CRect client;
    GetClientRect(&client);
    m_pDropDown->SetWindowPos(nullptr, 0, 0, client.Width(), m_nDropHeight,
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pDropDown->RecalcVisibleRows();
    m_pDropDown->UpdateScrollBar();
  }
  return m_nFieldHeight;
}

void CKwComboBox::SetFont(HFONT font) {
  CFont* copy = NewFontCopy(font);
  delete m_pFont;
  m_pFont = copy;
  m_pDropDown->SetFont(font);
  if (m_pEdit->GetSafeHwnd()) m_pEdit->SetEditFont(font, FALSE);
}

// Fits the edit inside the field's two border lines and left of the button. A field of 100 by 20
// with a button of 17 gives an edit from 2 to 81 across and from 2 to 18 down, the same place
// CreateParts gives it.
void CKwComboBox::PlaceEdit() {
  if (!m_pEdit->GetSafeHwnd()) return;
  CRect field;
  GetFieldRect(&field);
  field.DeflateRect(2, 2);
  field.right -= m_nButtonWidth;
  m_pEdit->SetWindowPos(nullptr, field.left, field.top, field.Width(), field.Height(),
                        SWP_NOZORDER | SWP_NOREDRAW);
  m_pEdit->ShowWindow(IsEditable() ? SW_SHOW : SW_HIDE);
}

void CKwComboBox::OnSize(UINT, int, int) {
  Default();
  if (HasList()) {
    CRect list;
    GetDropDownRect(&list);
    ClientToScreen(&list);
    // The list follows the box, shown or not. Placed without SWP_NOACTIVATE, a popup becomes the
    // active window even while hidden, and the keys typed next go to it.
    m_pDropDown->SetWindowPos(&wndTop, list.left, list.top, list.Width(), list.Height(), SWP_NOACTIVATE);
    m_pDropDown->PositionScrollBar();
  }
  PlaceEdit();
}

CKwSysCtrlFace* CKwComboBox::SetFace(CKwSysCtrlFace* face, BOOL redraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  if (m_hWnd && redraw) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  OnFaceChanged(redraw);
  return previous;
}

// Passes the face on to the parts. Without a face the scroll bar alone is told, and the list and
// the edit keep the colours they last had.
void CKwComboBox::OnFaceChanged(BOOL redraw) {
  m_pDropDown->m_pScrollBar->SetFace(m_pFace, redraw);
  if (m_pFace) {
    ApplyFaceToDropDown();
    ApplyFaceToEdit();
  }
}

void CKwComboBox::ApplyFaceToDropDown() {
  if (!HasList() || !m_pFace) return;
  const COLORREF* colours = m_pFace->crColor;
  m_pDropDown->m_crBack = colours[IDS_COLOR_COMBOBOX];
  CBrush brush(colours[IDS_COLOR_COMBOBOX]);
  m_pDropDown->m_pScrollBar->SetColorBrush(&brush);
  brush.DeleteObject();
  m_pDropDown->m_crSelect = colours[IDS_COLOR_COMBOBOX_SELECT];
  m_pDropDown->m_crText = colours[IDS_COLOR_NORMALTEXT];
  m_pDropDown->m_crSelectText = colours[IDS_COLOR_HIGHLIGHTTEXT];
  m_pDropDown->m_crBorderTopLeft = colours[IDS_COLOR_BORDER];
  m_pDropDown->m_crBorderBottomRight = colours[IDS_COLOR_BORDER];
  m_pDropDown->Invalidate();
}

void CKwComboBox::ApplyFaceToEdit() {
  if (!m_pFace || !HasVisibleEdit()) return;
  m_pEdit->SetBackColor(m_pFace->crColor[IDS_COLOR_COMBOBOX]);
  m_pEdit->m_crText = m_pFace->crColor[IDS_COLOR_NORMALTEXT];
  m_pEdit->Invalidate();
}

LRESULT CKwComboBox::OnSetFaceMessage(WPARAM wParam, LPARAM lParam) {
  return reinterpret_cast<LRESULT>(
      SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam), static_cast<BOOL>(wParam)));
}

LRESULT CKwComboBox::OnGetValue(WPARAM, LPARAM) { return m_nDialogValue; }

LRESULT CKwComboBox::OnSetValue(WPARAM wParam, LPARAM) {
  m_nDialogValue = static_cast<int>(wParam);
  if (m_pDropDown) m_pDropDown->m_nDialogValue = static_cast<int>(wParam);
  return static_cast<LRESULT>(wParam);
}

// Geometry and painting

void CKwComboBox::GetDropDownRect(RECT* out) const {
  GetClientRect(out);
  out->top += m_nFieldHeight;
  out->bottom = out->top + m_nDropHeight;
}

// The button sits at the right end of the field, one pixel inside it. With a client width of 100,
// a button width of 17 and a field height of 20 it spans 84 to 99 across and 2 to 19 down.
void CKwComboBox::GetButtonRect(RECT* out) const {
  GetClientRect(out);
  out->left = out->right - m_nButtonWidth;
  const LONG top = out->top;
  out->top = top + 1;
  out->bottom = top + m_nFieldHeight;
  ::InflateRect(out, -1, -1);
}

void CKwComboBox::GetFieldRect(RECT* out) const {
  GetClientRect(out);
  out->bottom = out->top + m_nFieldHeight;
}

// Gives -1 outside the window, 0 in the field's row, button included, and 1 below it. m_nHoverPart
// holds this value, so anything but -1 draws the button as hovered.
int CKwComboBox::HitTest(int x, int y) const {
  CRect client, field;
  GetClientRect(&client);
  if (!client.PtInRect(CPoint(x, y))) return -1;
  GetFieldRect(&field);
  return field.PtInRect(CPoint(x, y)) ? 0 : 1;
}

// IsWindowVisible also looks at the parents, so this is false for an edit whose dialog has not
// been shown yet, even if the edit itself has WS_VISIBLE.
BOOL CKwComboBox::HasVisibleEdit() const {
  return m_pEdit && m_pEdit->GetSafeHwnd() && m_pEdit->IsWindowVisible();
}

// A face's font goes before the one given to SetFont, which in turn goes before the default
// face's. OnMouseMove measures with this same font, so its test for cut-off text agrees with what
// DrawFieldText draws.
HFONT CKwComboBox::FieldFont() const {
  if (m_pFace) return m_pFace->hFont[0];
  if (m_pFont && m_pFont->GetSafeHandle()) return static_cast<HFONT>(m_pFont->GetSafeHandle());
  return GetDefaultFace()->hFont[0];
}

void CKwComboBox::OnPaint() {
  CPaintDC dc(this);
  CKwSysCtrlFace* face = FaceOrCurrent(m_pFace);
  CRect field;
  GetFieldRect(&field);
  if (IsWindowEnabled()) {
    dc.FillSolidRect(&field, m_pFace ? m_pFace->crColor[IDS_COLOR_COMBOBOX] : m_crBack);
  } else {
    dc.FillSolidRect(&field, face->crColor[IDS_COLOR_COMBOBOX_GRAY]);
  }
  CRect inner = field;
  inner.DeflateRect(1, 1);
  dc.Draw3dRect(&inner, kFieldInnerLine, kFieldInnerLine);
  if (m_pFace) {
    dc.Draw3dRect(&field, m_pFace->crColor[IDS_COLOR_COMBOBOX_TOPLEFT],
                  m_pFace->crColor[IDS_COLOR_COMBOBOX_BOTTOMRIGHT]);
  } else {
    dc.Draw3dRect(&field, m_crTopLeft, m_crBottomRight);
  }
  DrawButton(&dc, m_bDropped);
  DrawFieldText(&dc);
}

// An open list keeps the button pressed whatever the caller passes. Disabled goes before pressed
// and pressed before hover. With no normal bitmap the button is drawn from face colours instead,
// where keyboard focus also counts as a highlight.
void CKwComboBox::DrawButton(CDC* dc, BOOL pressed) {
  CRect button;
  GetButtonRect(&button);
  const BOOL enabled = IsWindowEnabled();
  const BOOL down = pressed || m_bDropped;
  HBITMAP images[4];
  for (int i = 0; i < 4; ++i) {
    images[i] = m_pFace ? GetFaceBitmap(m_pFace, kArrowSlots[i]) : m_hArrowBitmaps[i];
  }
  if (images[kArrowNormal]) {
    const int which = !enabled ? kArrowDisabled
                      : down   ? kArrowPressed
                      : m_nHoverPart == -1 ? kArrowNormal
                                           : kArrowHover;
    DrawBitmapStretched(&button, images[which], dc->GetSafeHdc());
    return;
  }
  CKwSysCtrlFace* face = FaceOrCurrent(m_pFace);
  const HWND focus = ::GetFocus();
  const BOOL focused = focus && (focus == m_hWnd || focus == m_pEdit->GetSafeHwnd() ||
                                 focus == m_pDropDown->GetSafeHwnd());
  int fill = IDS_COLOR_BACK_FOCUS;
  if (!enabled) {
    fill = IDS_COLOR_BACK_GRAY;
  } else if (!down && m_nHoverPart == -1 && !focused) {
    fill = IDS_COLOR_BTN;
  }
  dc->FillSolidRect(&button, face->crColor[fill]);
  if (down) {
    const COLORREF frame = face->crColor[IDS_COLOR_BTN_BOTTOMRIGHT];
    dc->Draw3dRect(&button, frame, frame);
  } else {
    dc->Draw3dRect(&button, face->crColor[IDS_COLOR_BTN_TOPLEFT],
                   face->crColor[IDS_COLOR_BTN_BOTTOMRIGHT]);
  }
  DrawMarlettArrow(1, dc, face->crColor[enabled ? IDS_COLOR_ARROW : IDS_COLOR_GRAYTEXT],
                   button.right - button.Width() / 2, button.top + button.Height() / 2);
}

void CKwComboBox::DrawFieldText(CDC* dc) {
  // In state 0 the edit shows the text, and drawing it here as well would put it down twice.
  if (m_nDropListState == 0) return;
  CKwSysCtrlFace* face = FaceOrCurrent(m_pFace);
  CRect rc;
  GetFieldRect(&rc);
  rc.right -= m_nButtonWidth;
  rc.left += 2;
  dc->SetBkMode(TRANSPARENT);
  COLORREF text = m_pFace ? m_pFace->crColor[IDS_COLOR_NORMALTEXT] : m_crText;
  if (::GetFocus() == m_hWnd) text = face->crColor[IDS_COLOR_HIGHLIGHTTEXT];
  // Comes after the focus test so that a disabled combo is grey even while it has the focus.
  if (!IsWindowEnabled()) text = face->crColor[IDS_COLOR_GRAYTEXT];
  dc->SetTextColor(text);
  HGDIOBJ oldFont = dc->SelectObject(FieldFont());
  dc->DrawText(m_strField, &rc, m_nTextFormat);
  dc->SelectObject(oldFont);
}

HBRUSH CKwComboBox::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
  CKwSysCtrlFace* face = FaceOrCurrent(m_pFace);
  const BOOL enabled = IsWindowEnabled();
  const HWND focus = ::GetFocus();
  switch (nCtlColor) {
    case CTLCOLOR_EDIT: {
      // A subclassed native combo can carry an edit of its own, which asks its parent for colours
      // here. It is hidden so that it does not cover m_pEdit.
      if (pWnd && pWnd->GetSafeHwnd() != m_pEdit->GetSafeHwnd()) pWnd->ShowWindow(SW_HIDE);
      COLORREF back = m_pFace ? m_pFace->crColor[IDS_COLOR_COMBOBOX] : m_crBack;
      if (!enabled) {
        back = face->crColor[IDS_COLOR_COMBOBOX_GRAY];
      } else if (focus == m_hWnd && (GetStyle() & 3) == CBS_DROPDOWNLIST && !m_bDropped) {
        back = face->crColor[IDS_COLOR_COMBOBOX_SELECT];
      }
      const BOOL ours = focus && (focus == m_pEdit->GetSafeHwnd() || focus == m_hWnd);
      COLORREF text;
      if (!enabled) {
        text = face->crColor[IDS_COLOR_GRAYTEXT];
      } else if (m_pFace) {
        text = m_pFace->crColor[ours ? IDS_COLOR_EDIT_HIGHLIGHTTEXT : IDS_COLOR_NORMALTEXT];
      } else {
        text = ours ? GetDefaultFace()->crColor[IDS_COLOR_HIGHLIGHTTEXT] : m_crText;
      }
      pDC->SetBkColor(back);
      pDC->SetTextColor(text);
      if (m_brBack.GetSafeHandle()) {
        // The old brush has to go first, because a CBrush must be empty before CreateSolidBrush
        // fills it. The combo keeps ownership of the brush it returns, and it stays valid until
        // the next colour request replaces it.
        m_brBack.DeleteObject();
        m_brBack.CreateSolidBrush(back);
      }
      return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
    }
    case CTLCOLOR_LISTBOX:
      return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
    case CTLCOLOR_STATIC:
      pDC->SetBkColor(face->crColor[IDS_COLOR_COMBOBOX_GRAY]);
      pDC->SetTextColor(face->crColor[IDS_COLOR_GRAYTEXT]);
      m_brBack.DeleteObject();
      m_brBack.CreateSolidBrush(face->crColor[IDS_COLOR_COMBOBOX_GRAY]);
      break;
    default:
      break;
  }
  pDC->SetBkColor(face->crColor[IDS_COLOR_COMBOBOX_GRAY]);
  pDC->SetTextColor(face->crColor[enabled ? IDS_COLOR_NORMALTEXT : IDS_COLOR_GRAYTEXT]);
  return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

// Pointer

void CKwComboBox::HideTip() {
  if (m_pTipWnd && m_pTipWnd->GetSafeHwnd()) m_pTipWnd->ShowWindow(SW_HIDE);
}

void CKwComboBox::FocusEditOrSelf() {
  if (HasVisibleEdit()) {
    m_pEdit->SetFocus();
  } else {
    SetFocus();
  }
}

// Opens or closes the list. PreTranslateMessage also calls this for Alt+Up and Alt+Down with the
// centre of the field, so it must not count on a real mouse press.
void CKwComboBox::OnLButtonDown(UINT, CPoint point) {
  HideTip();
  m_nHoverPart = HitTest(point.x, point.y);
  if (m_bDropped) {
    if (HasList()) m_pDropDown->ShowWindow(SW_HIDE);
    m_nHoverPart = -1;
    m_bDropped = FALSE;
    SetCapture();
    FocusEditOrSelf();
    return;
  }
  Notify(CBN_SETFOCUS);
  if (m_nHoverPart == -1) {
    ::ReleaseCapture();
    return;
  }
  if (m_nHoverPart != 0 || !HasList()) return;
  // The focus has to settle before the list is shown. OnSetFocus hands it on to a visible edit,
  // and the combo's OnKillFocus then hides the list and clears m_bDropped; done later, that would
  // close the list just opened.
  SetFocus();
  ::ReleaseCapture();
  {
    CClientDC dc(this);
    DrawButton(&dc, TRUE);
  }
  // Goes out before the items are counted, so a parent can fill the list in its CBN_DROPDOWN
  // handler and still get the right height.
  Notify(CBN_DROPDOWN);
  CRect window;
  GetWindowRect(&window);
  int screenHeight = 0;
  {
    CClientDC dc(this);
    screenHeight = dc.GetDeviceCaps(VERTRES);
  }
  // Three items of 18 pixels need 56 with the border, so the list is shown that high and not at
  // the full m_nDropHeight. An empty list shrinks to the 2 pixels of the border.
  const int listHeight =
      std::min(GetCount() * m_pDropDown->m_nRowHeight + 2, m_nDropHeight);
  BOOL above = FALSE;
  const CRect list = ComboListRect(window, m_nFieldHeight, listHeight, screenHeight, above);
  ::SetWindowLongPtrW(m_pDropDown->GetSafeHwnd(), GWLP_USERDATA, above ? 1 : 0);
  // Text that was typed or set has no row yet. An item equal to it apart from case is selected, so
  // "red" opens the list on "Red"; the parent is not told, since the user has chosen nothing.
  if (m_nCurSel == -1 && !m_strField.IsEmpty()) {
    const CString wanted = LowerCaseText(m_strField);
    for (int i = 0; i < GetCount(); ++i) {
      if (LowerCaseText(m_pDropDown->m_arrItems[i]) == wanted) {
        SetCurSel(i, FALSE);
        break;
      }
    }
  }
  // Shown without being activated: the dialog stays the active window and the keys keep going to
  // the combo or its edit, where PreTranslateMessage handles them.
  m_pDropDown->SetWindowPos(&wndTopMost, list.left, list.top, window.Width(), list.Height(),
                            SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  m_bDropped = TRUE;
  m_pDropDown->EnsureVisible();
  m_pDropDown->PositionScrollBar();
  CRect client, bar;
  GetClientRect(&client);
  m_pDropDown->m_pScrollBar->GetWindowRect(&bar);
  // Puts the 15-pixel bar one pixel in from the right edge, clear of the border: from 84 to 99 in
  // a list 100 wide.
  m_pDropDown->m_pScrollBar->MoveWindow(client.right - 16, 0, 15, bar.Height(), TRUE);
  // With the capture, the list also receives clicks made outside it.
  m_pDropDown->SetCapture();
  if ((GetStyle() & 3) == CBS_DROPDOWNLIST) Invalidate();
}

void CKwComboBox::OnLButtonUp(UINT, CPoint) {
  ::ReleaseCapture();
  if (m_nHoverPart == 0) {
    CClientDC dc(this);
    DrawButton(&dc, FALSE);
    m_nHoverPart = -1;
  }
  Invalidate();
  Default();
}

void CKwComboBox::OnMouseMove(UINT, CPoint point) {
  if (m_bDropped) return;
  const int old = m_nHoverPart;
  CRect client;
  GetClientRect(&client);
  if (client.PtInRect(point)) {
    m_nHoverPart = HitTest(point.x, point.y);
    // Repeated moves restart this one timer instead of adding more. OnTimer uses it to notice that
    // the pointer has left, since no mouse move arrives here from outside the window.
    m_nHoverTimer = SetTimer(kHoverTimerId, kHoverPeriodMs);
    SIZE extent = {0, 0};
    {
      CClientDC dc(this);
      HGDIOBJ oldFont = dc.SelectObject(FieldFont());
      ::GetTextExtentPoint32W(dc.GetSafeHdc(), m_strField, m_strField.GetLength(), &extent);
      dc.SelectObject(oldFont);
    }
    const int room = client.Width() - m_nButtonWidth;
    // The tip appears when the text is wider than the space beside the button and the pointer is
    // over that space. With a client width of 100 and a button of 17 the room is 83, so a text of
    // 90 gets a tip and one of 80 does not.
    if (extent.cx > room && point.x < room && m_pTipWnd->GetSafeHwnd() &&
        !m_pTipWnd->IsWindowVisible()) {
      CPoint origin(0, 0);
      ClientToScreen(&origin);
      m_pTipWnd->ShowTip(origin, m_strField, 0);
    }
  } else {
    m_nHoverPart = -1;
  }
  if (old != m_nHoverPart) {
    CRect button;
    GetButtonRect(&button);
    InvalidateRect(&button);
  }
}

void CKwComboBox::OnTimer(UINT_PTR nIDEvent) {
  if (m_nHoverTimer && nIDEvent == m_nHoverTimer) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(cursor)) {
      HideTip();
      m_nHoverPart = -1;
      // The timer has done its work once the pointer is outside; the next mouse move over the
      // combo starts it again.
      KillTimer(m_nHoverTimer);
      m_nHoverTimer = 0;
      CRect button;
      GetButtonRect(&button);
      InvalidateRect(&button);
    }
  }
  Default();
}

// Focus

void CKwComboBox::OnSetFocus(CWnd*) {
  if (HasVisibleEdit()) {
    m_pEdit->SetFocus();
    m_pEdit->Invalidate();
  }
  if (m_bDropped && HasVisibleEdit() && HasList()) m_pDropDown->SetFocus();
  Invalidate();
}

void CKwComboBox::OnKillFocus(CWnd* pNewWnd) {
  if (HasList()) m_pDropDown->ShowWindow(SW_HIDE);
  m_bDropped = FALSE;
  Invalidate();
  if (m_pEdit->GetSafeHwnd()) m_pEdit->Invalidate();
  const HWND next = pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr;
  // The tip stays when the focus goes to the list or to the tip itself, as both belong to this
  // combo.
  if (!next || (next != m_pDropDown->GetSafeHwnd() && next != m_pTipWnd->GetSafeHwnd())) HideTip();
}

// Closing the list

void CKwComboBox::ResizeToField(UINT extraFlags) {
  CRect client;
  GetClientRect(&client);
  SetWindowPos(nullptr, 0, 0, client.Width(), m_nFieldHeight,
               SWP_NOMOVE | SWP_NOZORDER | extraFlags);
}

LRESULT CKwComboBox::OnSelEndOk(WPARAM wParam, LPARAM lParam) {
  return EndDropDownOK(wParam, lParam);
}

LRESULT CKwComboBox::OnSelEndCancel(WPARAM wParam, LPARAM lParam) {
  return EndDropDownCancel(wParam, lParam);
}

// Closes the list with row wParam as the choice. It acts only while m_bDropped is set, so a
// repeated message just repaints. A row of -1 keeps the field's text and clears the selection.
LRESULT CKwComboBox::EndDropDownOK(WPARAM wParam, LPARAM) {
  if (m_bDropped) {
    const int index = static_cast<int>(wParam);
    if (HasList()) m_pDropDown->ShowWindow(SW_HIDE);
    // These two go out before the choice is stored, so in their handlers GetText can still give
    // the earlier text. CBN_SELCHANGE comes last, when m_strField, m_nCurSel and the edit agree.
    Notify(CBN_SELENDOK);
    Notify(CBN_CLOSEUP);
    ResizeToField(SWP_NOREDRAW);
    m_bDropped = FALSE;
    if (index >= 0 && index < GetCount()) m_strField = m_pDropDown->m_arrItems[index];
    m_nCurSel = index;
    if (m_pEdit->GetSafeHwnd()) {
      // Filled quietly, or the popup could open with suggestions for the item just chosen.
      SetEditTextQuietly(m_strField);
      SelectWholeEditText();
    }
    InvalidateField();
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // A click on the list may have made it the active window; hidden, it would keep the keys
    // from the dialog until the dialog is clicked.
    FocusEditOrSelf();
    Notify(CBN_SELCHANGE);
  }
  Invalidate();
  if (CWnd* parent = GetParent()) parent->Invalidate();
  return 1;
}

LRESULT CKwComboBox::EndDropDownCancel(WPARAM, LPARAM) {
  if (m_bDropped) {
    m_nHoverPart = -1;
    const int highlighted = m_pDropDown->m_nSel;
    // Compared before SetSel puts the highlight back on m_nCurSel, after which the row the user
    // had reached would be lost. It decides which of the two notifications below is sent.
    const BOOL changed = highlighted >= 0 && highlighted < GetCount() &&
                         m_pDropDown->m_arrItems[highlighted] != m_strField;
    if (HasList()) m_pDropDown->ShowWindow(SW_HIDE);
    m_pDropDown->SetSel(m_nCurSel);
    Notify(changed ? CBN_SELENDOK : CBN_SELENDCANCEL);
    Notify(CBN_CLOSEUP);
    ResizeToField(SWP_NOREDRAW);
    m_bDropped = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  }
  FocusEditOrSelf();
  Invalidate();
  if (CWnd* parent = GetParent()) parent->Invalidate();
  return 1;
}

// Keyboard and wheel

void CKwComboBox::MoveListHighlight(int index) {
  m_pDropDown->SetSel(index);
  m_pDropDown->ScrollIntoView(index);
  m_pDropDown->Invalidate();
  m_pDropDown->ShowItemTip(index);
}

// Stops at both ends. With 4 entries, -1 goes down to 0, 3 stays 3, and 0 stays 0 going up.
void CKwComboBox::MovePopupHighlight(BOOL down) {
  CRunTimeListBox* popup = CRunTimeListBox::GetRunTimeListBox();
  if (!popup) return;
  if (down) {
    if (popup->m_nHighlight < 0) {
      popup->m_nHighlight = 0;
    } else if (popup->m_nHighlight < popup->GetEntryCount() - 1) {
      popup->ScrollIntoView(++popup->m_nHighlight);
    }
  } else if (popup->m_nHighlight > 0) {
    popup->ScrollIntoView(--popup->m_nHighlight);
  }
  popup->Invalidate();
}

// Clearing the owner means that the next change of text has to claim the shared popup again, as
// OnEditChange does with SetOwner.
void CKwComboBox::HidePopupOfThisCombo() {
  if (CRunTimeListBox* popup = CRunTimeListBox::GetRunTimeListBox()) {
    popup->Show(FALSE);
    popup->ClearOwner();
  }
}

namespace {

BOOL PopupVisible() {
  CRunTimeListBox* popup = CRunTimeListBox::GetRunTimeListBox();
  return popup && popup->GetSafeHwnd() && popup->IsWindowVisible();
}

}  // namespace

// A key goes to the popup if it is visible, else to the open list, else to the closed combo. TRUE
// ends the message here, so neither the edit nor the dialog sees it; Enter and Escape with nothing
// open go on to the base class and the dialog.
BOOL CKwComboBox::OnKeyDownMessage(MSG* pMsg) {
  // Remembers the text from before the key takes effect. The WM_KEYUP branch of
  // PreTranslateMessage compares against it to see whether typing changed the field.
  m_strPrevious = m_strField;
  const BOOL listVisible = HasList() && m_pDropDown->IsWindowVisible();
  switch (pMsg->wParam) {
    case VK_UP:
    case VK_DOWN: {
      const BOOL down = pMsg->wParam == VK_DOWN;
      if (PopupVisible()) {
        MovePopupHighlight(down);
      } else if (listVisible) {
        MoveListHighlight(HighlightStep(m_pDropDown->m_nSel, GetCount(), down));
      } else if (down || GetCount() > 0) {
        // An empty combo keeps its empty selection when moved up.
        SetCurSel(HighlightStep(m_nCurSel, GetCount(), down), TRUE);
      }
      return TRUE;
    }
    case VK_RETURN:
      if (PopupVisible()) {
        CRunTimeListBox* popup = CRunTimeListBox::GetRunTimeListBox();
        int entry = popup->m_nHighlight;
        // With no entry highlighted, Enter takes the first one.
        if (entry < 0 || entry >= popup->GetEntryCount()) entry = 0;
        // The nData of an entry is the item's row in this combo, not its place in the popup. The
        // popup is hidden afterwards, because filling the edit raises EN_CHANGE and can bring it
        // up again.
        SetCurSel(popup->GetEntry(entry).nData, TRUE);
        HidePopupOfThisCombo();
        return TRUE;
      }
      if (listVisible) {
        const int index = m_pDropDown->m_nSel;
        SetCurSel(index, TRUE);
        ::ReleaseCapture();
        m_pDropDown->ShowWindow(SW_HIDE);
        HideTip();
        // m_bDropped is still set at this point, which lets EndDropDownOK send the closing
        // notifications and reset the state; hiding the list alone does neither.
        SendMessage(WM_KWCOMBO_SELENDOK, static_cast<WPARAM>(index), 0);
        return TRUE;
      }
      break;
    case VK_ESCAPE:
      if (m_bDropped) {
        if (HasList()) m_pDropDown->ShowWindow(SW_HIDE);
        HideTip();
        m_nHoverPart = -1;
        m_bDropped = FALSE;
        SetCapture();
        FocusEditOrSelf();
        Invalidate();
        return TRUE;
      }
      break;
    default:
      break;
  }
  const BOOL result = CWnd::PreTranslateMessage(pMsg);
  Invalidate();
  return result;
}

// Sees messages before they are dispatched, and so also the keys on their way to the edit.
// Messages for any other window are left to the base class.
BOOL CKwComboBox::PreTranslateMessage(MSG* pMsg) {
  const HWND edit = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
  if (pMsg->hwnd != m_hWnd && (!edit || pMsg->hwnd != edit)) {
    return CWnd::PreTranslateMessage(pMsg);
  }
  switch (pMsg->message) {
    case WM_KEYDOWN:
      return OnKeyDownMessage(pMsg);
    case WM_KEYUP:
      // Typing that changed the text leaves no item selected; the keys that choose an item
      // (arrows, and Enter in the open list or popup) change it by selecting.
      if ((GetStyle() & 3) != CBS_DROPDOWNLIST && pMsg->wParam != VK_UP &&
          pMsg->wParam != VK_DOWN && pMsg->wParam != VK_RETURN && !m_strPrevious.IsEmpty()) {
        // With row 2, "Red", selected, typing an s makes the text "Reds" and the selection -1.
        // Opening the list then searches for an item with that text.
        if (m_strField != m_strPrevious) m_nCurSel = -1;
        m_strPrevious.Empty();
      }
      return FALSE;
    case WM_CHAR:
      if (m_nDropListState == 1) {
        TypeAheadSelect(m_matcher.TypeAheadAppend(static_cast<WCHAR>(pMsg->wParam)));
      }
      return FALSE;
    case WM_SYSKEYDOWN:
      if (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_UP) {
        CRect field;
        GetFieldRect(&field);
        OnLButtonDown(0, CPoint((field.left + field.right) / 2, (field.top + field.bottom) / 2));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      // The edit covers most of the field and receives the moves over it. They are passed on so
      // that the hover look and the tip work there too.
      if (pMsg->hwnd == edit) PostMessage(WM_MOUSEMOVE, pMsg->wParam, pMsg->lParam);
      return FALSE;
    default:
      break;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// Highlights the next item that matches the typed characters, wrapping once past the end. With 5
// rows and row 2 highlighted, one character searches 3, 4 and then 0 to 4, so repeating a letter
// steps through its matches. Longer text starts at row 2 itself, which keeps the highlight while
// it still matches. The field and m_nCurSel are left alone.
void CKwComboBox::TypeAheadSelect(CString text) {
  if (text.IsEmpty()) return;
  const int count = GetCount();
  const int current = m_pDropDown->m_nSel;
  if (current > 0) m_pDropDown->SetSel(-1);
  int start = current >= 0 && current < count ? current : 0;
  if (text.GetLength() == 1) ++start;
  for (int pass = 0; pass < 2; ++pass) {
    if (start >= count) start = 0;
    for (int i = start; i < count; ++i) {
      if (CKwMatchPronounce::MatchPronounce(m_pDropDown->m_arrItems[i], text)) {
        m_pDropDown->SetSel(i);
        m_pDropDown->EnsureVisible();
        return;
      }
    }
    start = 0;
  }
}

BOOL CKwComboBox::OnMouseWheel(UINT, short zDelta, CPoint) {
  // Movements of 10 or less either way are ignored; a full wheel notch is 120. However large the
  // movement, one message moves one row.
  const BOOL down = zDelta < -10;
  const BOOL up = zDelta > 10;
  if (PopupVisible()) {
    if (down || up) MovePopupHighlight(down);
    CRunTimeListBox::GetRunTimeListBox()->Invalidate();
    return TRUE;
  }
  if (HasList() && m_pDropDown->IsWindowVisible()) {
    if (down || up) MoveListHighlight(HighlightStep(m_pDropDown->m_nSel, GetCount(), down));
    return TRUE;
  }
  int next = HasList() ? static_cast<int>(SendMessage(CB_GETCURSEL)) : -1;
  if (down || up) next = HighlightStep(next, GetCount(), down);
  HidePopupOfThisCombo();
  // An empty combo keeps its empty selection and tells nobody.
  if (GetCount() > 0) SetCurSel(next, TRUE);
  return TRUE;
}

// Auto-complete

void CKwComboBox::OnEditChange() {
  m_pEdit->GetWindowText(m_strField);
  if (IsEditable()) Notify(CBN_EDITCHANGE);
  CRunTimeListBox* popup = CRunTimeListBox::GetRunTimeListBox();
  if (::GetFocus() != m_pEdit->GetSafeHwnd() || !m_bAutoComplete || !popup || popup->m_bBusy) {
    return;
  }
  if (HasList() && m_pDropDown->IsWindowVisible()) {
    ::ReleaseCapture();
    // Closes the list through the usual cancel path before the popup appears, so that the two do
    // not lie over each other and the arrow keys have one target.
    SendMessage(WM_KWCOMBO_SELENDCANCEL, 0, 0);
  }
  popup->SetOwner(m_hWnd);
  popup->Show(!m_strField.IsEmpty());
}

// lParam points to DWORDs of which the first selects the action and, for 0, the second is read as
// well. Code 3 accepts the highlighted entry; 4, or 0 followed by 0, hides the popup. The memory
// is read during the call, so the message has to be sent, not posted.
LRESULT CKwComboBox::OnAutoComplete(WPARAM, LPARAM lParam) {
  const auto* words = reinterpret_cast<const DWORD*>(lParam);
  if (!words) return 0;
  CRunTimeListBox* popup = CRunTimeListBox::GetRunTimeListBox();
  switch (words[0]) {
    case 0:
      if (words[1] == 0 && popup) HidePopupOfThisCombo();
      break;
    case 3:
      if (popup && popup->m_nHighlight >= 0 && popup->m_nHighlight < popup->GetEntryCount()) {
        const int index = popup->GetEntry(popup->m_nHighlight).nData;
        SetCurSel(index, TRUE);
        if (m_pEdit->GetSafeHwnd()) {
          CString text;
          GetLBText(index, text);
          SelectMatchingText(text);
          SelectWholeEditText();
        }
        Invalidate();
        // Hidden last: SetCurSel changes the edit's text without the busy flag, and that can show
        // the popup again.
        HidePopupOfThisCombo();
      }
      break;
    case 4:
      if (popup) HidePopupOfThisCombo();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace NS_KwWinCtrl
