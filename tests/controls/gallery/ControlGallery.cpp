/*
 * Fills a dialog's controls with sample content and turns the messages they send into records.
 * Content is given in two steps around the base dialog's initialisation: FillGallery runs before
 * it, ShowGalleryValues after it. The second step looks up which object is attached to a window
 * and picks that object's methods or the standard control messages. The dialog's window procedure
 * then passes its messages through RecordOf and draws owner-drawn buttons without an object by the
 * function here.
 */
#include "tests/controls/gallery/ControlGallery.h"

#include <commctrl.h>

#include <string>

#include "controls/CKwIPAddressCtrl.h"
#include "controls/CKwProgressCtrl.h"
#include "controls/CKwSliderCtrl.h"

using namespace NS_KwWinCtrl;

namespace {

// Shared by both combo boxes and the list box; the list view takes the first three.
const wchar_t* const kItems[] = {L"第一项", L"第二项", L"第三项", L"第四项", L"第五项", L"第六项"};

void FillListView(HWND list) {
  LVCOLUMNW column = {LVCF_TEXT | LVCF_WIDTH};
  column.cx = 90;
  // The structure wants a writable pointer, but inserting only reads the text.
  column.pszText = const_cast<LPWSTR>(L"名称");
  ListView_InsertColumn(list, 0, &column);
  for (int i = 0; i < 3; ++i) {
    LVITEMW item = {LVIF_TEXT};
    item.iItem = i;
    item.pszText = const_cast<LPWSTR>(kItems[i]);
    ListView_InsertItem(list, &item);
  }
}

// Sets range, page and position in one call, with the minimum left at 0. A page of 20 allows
// positions up to 100 - (20 - 1) = 81, so the 30 used below is kept.
void SetBar(HWND bar, int page, int pos) {
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  info.nMax = 100;
  info.nPage = static_cast<UINT>(page);
  info.nPos = pos;
  ::SetScrollInfo(bar, SB_CTL, &info, TRUE);
}

}  // namespace

void RegisterGalleryWindowClass() {
  WNDCLASSW existing;
  // A second registration of the same name would fail, so an existing class is left as it is. The
  // class has to exist before the dialog is created, or the template's control of that class
  // cannot be.
  if (::GetClassInfoW(::GetModuleHandleW(nullptr), L"KwButton", &existing)) return;
  WNDCLASSW wc = {};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // A system colour index plus one stands for its brush in a window class.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1);
  wc.lpszClassName = L"KwButton";
  ::RegisterClassW(&wc);
}

void FillGallery(CWnd* dialog) {
  const HWND hwnd = dialog->GetSafeHwnd();
  // The drop-down list has no text field to write to, so it gets a selected index, while the
  // editable box gets a text of its own.
  for (int id : {IDC_CG_DROPDOWN, IDC_CG_DROPLIST})
    for (const wchar_t* item : kItems) ::SendDlgItemMessageW(hwnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  ::SendDlgItemMessageW(hwnd, IDC_CG_DROPLIST, CB_SETCURSEL, 0, 0);
  ::SetDlgItemTextW(hwnd, IDC_CG_DROPDOWN, L"可编辑");
  ::SetDlgItemTextW(hwnd, IDC_CG_EDIT, L"单行文本 Single line");
  std::wstring lines;
  for (int i = 1; i <= 8; ++i) lines += L"第 " + std::to_wstring(i) + L" 行 a line of the multi-line edit\r\n";
  ::SetDlgItemTextW(hwnd, IDC_CG_MULTI, lines.c_str());
  ::SendDlgItemMessageW(hwnd, IDC_CG_ICON, STM_SETICON,
                        reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_INFORMATION)), 0);
  ::CheckRadioButton(hwnd, IDC_CG_RADIO1, IDC_CG_RADIO3, IDC_CG_RADIO1);
  FillListView(::GetDlgItem(hwnd, IDC_CG_LISTVIEW));
}

void ShowGalleryValues(CWnd* dialog) {
  const HWND hwnd = dialog->GetSafeHwnd();
  // The skinned list box keeps items of its own: they are given to whichever runs the box.
  for (const wchar_t* item : kItems)
    ::SendDlgItemMessageW(hwnd, IDC_CG_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  ::SendDlgItemMessageW(hwnd, IDC_CG_LIST, LB_SETCURSEL, 1, 0);
  const HWND slider = ::GetDlgItem(hwnd, IDC_CG_SLIDER);
  // FromHandlePermanent gives only an object really attached to the window and makes no temporary
  // one, so the cast tells a skinned slider from a plain one. Both end up with the range 0 to 100
  // at 40.
  if (auto* skinned = dynamic_cast<CKwSliderCtrl*>(CWnd::FromHandlePermanent(slider))) {
    skinned->SetRange(0, 100);
    skinned->SetPos(40);
  } else {
    ::SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    ::SendMessageW(slider, TBM_SETPOS, TRUE, 40);
  }
  const HWND progress = ::GetDlgItem(hwnd, IDC_CG_PROGRESS);
  // The skinned bar takes its position and its caption separately; the plain one takes 60 in its
  // default range of 0 to 100.
  if (auto* skinned = dynamic_cast<CKwProgressCtrl*>(CWnd::FromHandlePermanent(progress))) {
    skinned->SetPos(6);
    skinned->SetCaption(L"60%");
  } else {
    ::SendMessageW(progress, PBM_SETPOS, 60, 0);
  }
  const HWND address = ::GetDlgItem(hwnd, IDC_CG_IP);
  // The skinned control's fields are child windows with consecutive ids, filled one by one as
  // text; the standard control takes the four values packed into one message parameter.
  if (dynamic_cast<CKwIPAddressCtrl*>(CWnd::FromHandlePermanent(address))) {
    const wchar_t* fields[KW_IP_FIELDS] = {L"192", L"168", L"1", L"20"};
    for (int i = 0; i < KW_IP_FIELDS; ++i)
      ::SetDlgItemTextW(address, static_cast<int>(KW_IP_FIRST_FIELD_ID) + i, fields[i]);
  } else {
    ::SendMessageW(address, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 1, 20));
  }
  SetBar(::GetDlgItem(hwnd, IDC_CG_HSCROLL), 20, 30);
  SetBar(::GetDlgItem(hwnd, IDC_CG_VSCROLL), 10, 60);
  ::SendDlgItemMessageW(hwnd, IDC_CG_SPIN, UDM_SETRANGE32, 0, 99);
  ::SendDlgItemMessageW(hwnd, IDC_CG_SPIN, UDM_SETPOS32, 0, 42);
}

BOOL PlaceGalleryPanel(CWnd* dialog, CKwChildDialog& panel) {
  if (!panel.Create(IDD_GALLERY_PANEL, dialog)) return FALSE;
  // In dialog units, 130 wide and 70 high; they become pixels by the dialog's font, so the panel
  // keeps its place beside the template's controls.
  CRect place(303, 72, 433, 142);
  ::MapDialogRect(dialog->GetSafeHwnd(), &place);
  // With this id the panel can be found by GetDlgItem like a control of the template.
  panel.SetDlgCtrlID(IDC_CG_PANEL);
  panel.SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void DrawStandardOwnerDrawButton(const DRAWITEMSTRUCT& item) {
  // A copy, because DrawFrameControl takes a rectangle it may write to and the item is const.
  RECT rect = item.rcItem;
  const UINT pushed = (item.itemState & ODS_SELECTED) ? DFCS_PUSHED : 0;
  ::DrawFrameControl(item.hDC, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | pushed);
  wchar_t text[64] = {};
  ::GetWindowTextW(item.hwndItem, text, 64);
  ::SetBkMode(item.hDC, TRANSPARENT);
  ::DrawTextW(item.hDC, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Fills the record and returns TRUE for the four messages it knows. On FALSE the record is left
// untouched, so a caller must not read it.
BOOL RecordOf(UINT message, WPARAM wParam, LPARAM lParam, GalleryRecord& record) {
  switch (message) {
    case WM_COMMAND:
      record = {message, LOWORD(wParam), HIWORD(wParam), 0};
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Only this notification is known to carry an NMIPADDRESS; reading iValue from another one
      // would go past its own structure.
      const int fieldValue =
          header->code == IPN_FIELDCHANGED ? reinterpret_cast<const NMIPADDRESS*>(lParam)->iValue : 0;
      // Notification codes are unsigned but defined as negative numbers, so the cast gives
      // NM_CLICK back as -2.
      record = {message, static_cast<UINT>(header->idFrom), static_cast<int>(header->code), fieldValue};
      return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The cast to short keeps the sign of the 16-bit position: 0xFFFF is recorded as -1, not
      // 65535.
      record = {message, static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam))),
                LOWORD(wParam), static_cast<short>(HIWORD(wParam))};
      return TRUE;
    default:
      return FALSE;
  }
}
