/*
 * Walks the direct children of a dialog, sorts each into a kind and puts a skinned control object
 * on those it can handle. SkinPass carries the state of one walk: Run visits the children, Visit
 * collects what SkinKindOf needs, and Take passes the child to the method for its kind. Each of
 * those methods returns TRUE only when the object has its window and settings, and Settle then
 * gives up ownership of it. With PAGORA_READER_BUILD defined, five kinds are still recognised but
 * left as they are.
 */
#include "controls/SkinDialogControls.h"

#include <memory>

#include "controls/CKwButton.h"
#include "controls/CKwEdit.h"
#include "controls/CKwScrollBar.h"
#include "controls/CKwSliderCtrl.h"
#include "controls/CKwStatic.h"
#include "controls/KwMessages.h"
#ifndef PAGORA_READER_BUILD
#include "controls/CKwComboBox.h"
#include "controls/CKwIPAddressCtrl.h"
#include "controls/CKwListBox.h"
#include "controls/CKwProgressCtrl.h"
#include "controls/CKwSpinButtonCtrl.h"
#endif

namespace NS_KwWinCtrl {

namespace {

// Compared with case. A child of one of these classes is classed as Skinned, and Take leaves it
// alone.
constexpr LPCWSTR kSkinnedClassNames[] = {
    L"KwButton",       L"KwStatic",    L"KwEdit",     L"KwSliderCtrl",
    L"KwProgressCtrl", L"KwScrollBar", L"KW_GridWndCtrl", L"KW_TimeEdit",
    L"KW_NumEdit",     L"KW_AngleCtrl32", L"KW_ListBox", L"KW_ComboBox"};

struct NamedKind {
  LPCWSTR name;
  SkinKind kind;
};

// Matched without regard to case, in this order.
constexpr NamedKind kKindsByClassName[] = {
    {L"Edit", SkinKind::Edit},           {L"msctls_trackbar32", SkinKind::Slider},
    {L"msctls_progress32", SkinKind::Progress}, {L"ScrollBar", SkinKind::ScrollBar},
    {L"ListBox", SkinKind::ListBox},     {L"COMBOBOX", SkinKind::ComboBox},
    {L"SysIPAddress32", SkinKind::IPAddress}, {L"msctls_updown32", SkinKind::Spin}};

constexpr DWORD kButtonCodes = DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_RADIOBUTTON;
// Only WS_EX_NOPARENTNOTIFY among the low extended-style bits, as the dialog manager makes them.
constexpr DWORD kLowExStyle = 0xFFFFF;

// BS_OWNERDRAW is 0x0B, several bits at once, so it needs the comparison: a plain non-zero test
// would also accept BS_AUTOCHECKBOX (3).
BOOL IsOwnerDrawBitmapButton(DWORD style) {
  return (style & BS_OWNERDRAW) == BS_OWNERDRAW && (style & BS_BITMAP);
}

SkinKind StaticKindOf(LPCWSTR className, DWORD style, DWORD exStyle) {
  // The value 7 means BS_GROUPBOX on a button but SS_BLACKFRAME on a static, so the class name has
  // to decide.
  if ((style & 7) == BS_GROUPBOX && wcscmp(className, L"Button") == 0) return SkinKind::GroupBox;
  return IsSkinnableStatic(style, exStyle) ? SkinKind::Static : SkinKind::Standard;
}

// The state of one pass: the pending object of each kind is made when the first window of its
// kind is met and offered to the next one of that kind while no window took it.
class SkinPass {
 public:
  // Asks the dialog for its value once, so the whole pass hands out the same one. The dialog must
  // already have its window.
  SkinPass(CWnd* dialog, CKwSysCtrlFace* face)
      : m_dialog(dialog),
        m_face(face),
        m_value(static_cast<DWORD>(dialog->SendMessage(WM_KWSKIN_GETVALUE, 0, 0))) {}
  // The wrapper never owned its windows: it lets go before it goes.
  ~SkinPass() { m_child.m_hWnd = nullptr; }
  SkinPass(const SkinPass&) = delete;
  SkinPass& operator=(const SkinPass&) = delete;

  void Run();

 private:
  void Visit(HWND child);
  void Take(SkinKind kind, HWND child);
  template <class T>
  static T* Pending(std::unique_ptr<T>& slot) {
    if (!slot) slot.reset(new T);
    return slot.get();
  }
  // A taken object belongs to its window from now on.
  template <class T>
  static void Settle(std::unique_ptr<T>& slot, BOOL taken) {
    // release() gives the pointer up without deleting the object. One that was refused stays in
    // its slot and is deleted with the pass if no later child takes it.
    if (taken) slot.release();
  }
  // The message travels through the control's own window, so this has to come after SkinDlgItem
  // has succeeded.
  void StoreValue(CWnd* control) const { control->SendMessage(WM_KWSKIN_SETVALUE, m_value, 0); }

  BOOL TakeButton(UINT id);
  BOOL TakeStatic(BOOL groupBox);
  BOOL TakeEdit(UINT id);
  BOOL TakeSlider(UINT id);
  BOOL TakeScrollBar(UINT id);
#ifndef PAGORA_READER_BUILD
  BOOL TakeProgress(UINT id);
  BOOL TakeListBox(UINT id);
  BOOL TakeComboBox(UINT id);
  BOOL TakeIPAddress(UINT id);
  BOOL TakeSpin(UINT id);
#endif

  CWnd* m_dialog;
  CKwSysCtrlFace* m_face;
  DWORD m_value;
  // Borrows the handle of the child being taken; TakeStatic passes it on.
  CWnd m_child;
  std::unique_ptr<CKwButton> m_button;
  std::unique_ptr<CKwStatic> m_static;
  std::unique_ptr<CKwEdit> m_edit;
  std::unique_ptr<CKwSliderCtrl> m_slider;
  std::unique_ptr<CKwScrollBar> m_scrollBar;
#ifndef PAGORA_READER_BUILD
  std::unique_ptr<CKwProgressCtrl> m_progress;
  std::unique_ptr<CKwListBox> m_listBox;
  std::unique_ptr<CKwComboBox> m_comboBox;
  std::unique_ptr<CKwIPAddressCtrl> m_ipAddress;
  std::unique_ptr<CKwSpinButtonCtrl> m_spin;
#endif
};

void SkinPass::Run() {
  // The next sibling is looked up from the child just visited, so that window must survive Visit;
  // if it were destroyed, GetWindow would return NULL and the walk would stop early.
  for (HWND child = ::GetTopWindow(m_dialog->GetSafeHwnd()); child;
       child = ::GetWindow(child, GW_HWNDNEXT))
    Visit(child);
}

void SkinPass::Visit(HWND child) {
  // The value goes to the child before it is classified. For windows that are already skinned this
  // is the only delivery, since Take does nothing with them; newly skinned buttons, statics, list
  // boxes and combo boxes get it again through StoreValue, once their object is in place.
  const UINT code = static_cast<UINT>(::SendMessageW(child, WM_GETDLGCODE, 0, 0));
  ::SendMessageW(child, WM_KWSKIN_SETVALUE, m_value, 0);
  // GetClassNameW cuts longer names to 31 characters. The names compared against are all shorter,
  // so a cut name cannot match one by mistake.
  wchar_t className[32] = {};
  ::GetClassNameW(child, className, 32);
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(child, GWL_EXSTYLE));
  Take(SkinKindOf(code, className, style, exStyle), child);
}

void SkinPass::Take(SkinKind kind, HWND child) {
  m_child.m_hWnd = child;
  const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
  switch (kind) {
    case SkinKind::Button: Settle(m_button, TakeButton(id)); break;
    case SkinKind::GroupBox:
    case SkinKind::Static: Settle(m_static, TakeStatic(kind == SkinKind::GroupBox)); break;
    case SkinKind::Edit: Settle(m_edit, TakeEdit(id)); break;
    case SkinKind::Slider: Settle(m_slider, TakeSlider(id)); break;
    case SkinKind::ScrollBar: Settle(m_scrollBar, TakeScrollBar(id)); break;
#ifndef PAGORA_READER_BUILD
    case SkinKind::Progress: Settle(m_progress, TakeProgress(id)); break;
    case SkinKind::ListBox: Settle(m_listBox, TakeListBox(id)); break;
    case SkinKind::ComboBox: Settle(m_comboBox, TakeComboBox(id)); break;
    case SkinKind::IPAddress: Settle(m_ipAddress, TakeIPAddress(id)); break;
    case SkinKind::Spin: Settle(m_spin, TakeSpin(id)); break;
#endif
    // Standard and Skinned children end here, as do the kinds whose cases are compiled out.
    default: break;
  }
}

BOOL SkinPass::TakeButton(UINT id) {
  CKwButton* button = Pending(m_button);
  if (!CKwButton::SkinDlgItem(m_dialog, id, button)) return FALSE;
  // An image-only button gets no face but still counts as taken and receives the value.
  if (!button->IsImageOnly()) button->SetFace(m_face, TRUE);
  StoreValue(button);
  return TRUE;
}

BOOL SkinPass::TakeStatic(BOOL groupBox) {
  CKwStatic* label = Pending(m_static);
  // Set for every child, because a pending object may still carry the flag of an earlier child
  // that was refused.
  label->m_bGroupBox = groupBox;
  // Statics are passed by window and not by id: labels of a dialog commonly share IDC_STATIC, so
  // an id would not tell them apart.
  if (!CKwStatic::SkinDlgItem(m_dialog, label, &m_child)) return FALSE;
  if (!CKwStatic::SkinGroupBox(m_dialog, label)) return FALSE;
  label->SetFace(m_face, TRUE);
  StoreValue(label);
  return TRUE;
}

BOOL SkinPass::TakeEdit(UINT id) {
  CKwEdit* edit = Pending(m_edit);
  if (!CKwEdit::SkinDlgItem(edit, id, m_dialog)) return FALSE;
  edit->SetFace(m_face, TRUE);
  edit->UpdateFormatRect();
  return TRUE;
}

BOOL SkinPass::TakeSlider(UINT id) {
  CKwSliderCtrl* slider = Pending(m_slider);
  if (!slider->SkinDlgItem(id, m_dialog)) return FALSE;
  // Set only after the window was taken; until then the object still belongs to m_slider.
  slider->m_bAutoDelete = TRUE;
  slider->m_pNotifyWnd = m_dialog;
  // The class's cursor: every trackbar of the process shows the hand from now on.
  ::SetClassLongPtrW(slider->GetSafeHwnd(), GCLP_HCURSOR,
                     reinterpret_cast<LONG_PTR>(::LoadCursorW(nullptr, IDC_HAND)));
  slider->SetFace(m_face, TRUE);
  return TRUE;
}

BOOL SkinPass::TakeScrollBar(UINT id) {
  CKwScrollBar* bar = Pending(m_scrollBar);
  if (!CKwScrollBar::SkinDlgItem(id, bar, m_dialog)) return FALSE;
  bar->SetFace(m_face, TRUE);
  return TRUE;
}

#ifndef PAGORA_READER_BUILD
BOOL SkinPass::TakeProgress(UINT id) {
  CKwProgressCtrl* progress = Pending(m_progress);
  if (!progress->SkinDlgItem(id, m_dialog)) return FALSE;
  if (!progress->AttachCurrentFace()) return FALSE;
  progress->SetFace(m_face, TRUE);
  return TRUE;
}

BOOL SkinPass::TakeListBox(UINT id) {
  CKwListBox* list = Pending(m_listBox);
  if (!list->SkinDlgItem(id, m_dialog)) return FALSE;
  list->SetFace(m_face, TRUE);
  StoreValue(list);
  return TRUE;
}

// The combo hands the value on to its drop-down list.
BOOL SkinPass::TakeComboBox(UINT id) {
  CKwComboBox* combo = Pending(m_comboBox);
  if (!CKwComboBox::SkinDlgItem(m_dialog, id, combo)) return FALSE;
  combo->SetFace(m_face, TRUE);
  StoreValue(combo);
  return TRUE;
}

BOOL SkinPass::TakeIPAddress(UINT id) {
  CKwIPAddressCtrl* address = Pending(m_ipAddress);
  if (!address->SkinDlgItem(id, m_dialog)) return FALSE;
  address->m_bAutoDelete = TRUE;
  address->CreateFields();
  address->m_pDialog = m_dialog;
  address->SetFace(m_face, TRUE);
  return TRUE;
}

BOOL SkinPass::TakeSpin(UINT id) {
  CKwSpinButtonCtrl* spin = Pending(m_spin);
  if (!spin->SkinDlgItem(id, m_dialog)) return FALSE;
  spin->SetFace(m_face, TRUE);
  return TRUE;
}
#endif

}  // namespace

// Case matters here, unlike in kKindsByClassName: "kw_listbox" would not count as skinned.
BOOL IsSkinnedClassName(LPCWSTR className) {
  for (LPCWSTR name : kSkinnedClassNames)
    if (wcscmp(className, name) == 0) return TRUE;
  return FALSE;
}

// Accepts plain left, centred and right text, etched and white frames, and anything sunken. All
// but the sunken ones also depend on the extended style.
BOOL IsSkinnableStatic(DWORD style, DWORD exStyle) {
  // An exact match: an extended style of 0 fails, while bits above the mask, such as
  // WS_EX_LAYOUTRTL, do not matter.
  const BOOL onlyNoParentNotify = (exStyle & kLowExStyle) == WS_EX_NOPARENTNOTIFY;
  // Any other low style bit disqualifies a text: SS_CENTER with SS_NOTIFY is 0x101, well above
  // SS_RIGHT (2), so such a label passes only through SS_SUNKEN.
  const DWORD textKind = style & 0xFFFF;
  if (textKind <= SS_RIGHT && (onlyNoParentNotify || (exStyle & WS_EX_STATICEDGE))) return TRUE;
  if ((style & SS_ETCHEDFRAME) == SS_ETCHEDFRAME && onlyNoParentNotify) return TRUE;
  if ((style & SS_WHITEFRAME) == SS_WHITEFRAME && onlyNoParentNotify) return TRUE;
  return (style & SS_SUNKEN) != 0;
}

// The order of the tests matters. Skinned classes go first, so one that answers like a button is
// not skinned twice. The dialog code comes before the class table, so a window that reports itself
// as a button or static is treated as one whatever its class is called. A standard edit reports
// neither and is found by name.
SkinKind SkinKindOf(UINT dlgCode, LPCWSTR className, DWORD style, DWORD exStyle) {
  if (IsSkinnedClassName(className)) return SkinKind::Skinned;
  if (dlgCode & kButtonCodes)
    return IsOwnerDrawBitmapButton(style) ? SkinKind::Standard : SkinKind::Button;
  if ((dlgCode & DLGC_STATIC) || wcscmp(className, L"Static") == 0)
    return StaticKindOf(className, style, exStyle);
  for (const NamedKind& named : kKindsByClassName)
    if (_wcsicmp(className, named.name) == 0) return named.kind;
  return SkinKind::Standard;
}

// Handles only the children that exist at the time of the call, so it belongs after the dialog's
// controls are created. Neither the dialog nor the face is owned by the pass.
void SkinDialogControls(CWnd* pDialog, CKwSysCtrlFace* pFace) {
  SkinPass pass(pDialog, pFace);
  pass.Run();
}

}  // namespace NS_KwWinCtrl
