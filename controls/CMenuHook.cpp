/*
 * A hook on the calling thread catches popup-menu windows as they are created or shown again, and
 * Subclass puts MenuWndProc in front of their own procedure. Each such window has a record in
 * g_arrMenuHooks, while its previous procedure and styles are kept as window properties.
 * MenuWndProc offers every message to HandleMenuMessage and passes on whatever that does not
 * handle. Deleting a record is the way back: its destructor restores the window from the
 * properties and unlinks the record. The menu is announced through g_hCurrentPopupMenu before its
 * window appears, and the next record made takes it.
 */
#include "controls/CMenuHook.h"

#include "controls/CKwNewMenu.h"
#include "controls/CKwSysCtrlFace.h"

namespace NS_KwWinCtrl {

CArray<CMenuHook*, CMenuHook*> g_arrMenuHooks;
HHOOK g_hMenuHook = nullptr;

// The presence of this property marks a window as subclassed: MenuHookProc tests it, and
// MenuWndProc finds there the procedure to forward to.
const wchar_t kOldMenuWndProcProp[] = L"_OldMenuWndProc_";
const wchar_t kOldMenuWndStyleProp[] = L"_OldMenuWndStyle_";
const wchar_t kOldMenuWndExStyleProp[] = L"_OldMenuWndExStyle_";

namespace {

// Sent to a popup-menu window that is about to be shown again (windows that are kept).
constexpr UINT kSizeMenuWindow = 0x1E2;
#ifndef MN_GETHMENU
constexpr UINT MN_GETHMENU = 0x1E1;
#endif
// The system places a popup this much lower, and 4 px smaller each way, under the hook.
constexpr int kPopupDrop = 5;
// A popup asked for at y = 100 with a size of 300 x 200 is thus placed at y = 105 with 296 x 196.
constexpr int kPopupShrink = 4;

bool IsPopupMenuWindow(HWND hWnd) {
  wchar_t name[16] = {};
  // The length test also rejects a failed call, which returns 0.
  return ::GetClassNameW(hWnd, name, 16) == 6 && lstrcmpW(name, L"#32768") == 0;
}

// SetWindowLongPtr with a real failure told apart from a previous value of 0.
bool SetWindowLongChecked(HWND hWnd, int index, LONG_PTR value) {
  ::SetLastError(0);
  // A successful call leaves the last error as it was, so without clearing it first an old error
  // would make a previous value of 0 look like a failure.
  return ::SetWindowLongPtrW(hWnd, index, value) != 0 || ::GetLastError() == 0;
}

int IndexOfRecord(const CMenuHook* record) {
  for (int i = 0; i < g_arrMenuHooks.GetSize(); ++i)
    if (g_arrMenuHooks[i] == record) return i;
  return -1;
}

void Subclass(HWND hWnd) {
  // The record is made before the procedure is switched, so that MenuWndProc finds it from its
  // first message on.
  CMenuHook::FindMenuHook(hWnd, FALSE);
  const LONG_PTR procedure = ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
  // The property has to exist before the switch, because without it MenuWndProc falls back to
  // DefWindowProc. If the switch fails it is removed again, which leaves the window open to
  // another try by the hook.
  if (!::SetPropW(hWnd, kOldMenuWndProcProp, reinterpret_cast<HANDLE>(procedure))) return;
  if (!SetWindowLongChecked(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuWndProc))) {
    ::RemovePropW(hWnd, kOldMenuWndProcProp);
    return;
  }
  const LONG_PTR style = ::GetWindowLongPtrW(hWnd, GWL_STYLE);
  const LONG_PTR exStyle = ::GetWindowLongPtrW(hWnd, GWL_EXSTYLE);
  if (!::SetPropW(hWnd, kOldMenuWndStyleProp, reinterpret_cast<HANDLE>(style)) ||
      !::SetPropW(hWnd, kOldMenuWndExStyleProp, reinterpret_cast<HANDLE>(exStyle)))
    return;
  // A style that could not be changed loses its property, so the destructor does not write it
  // back.
  if (!SetWindowLongChecked(hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_BORDER)))
    ::RemovePropW(hWnd, kOldMenuWndStyleProp);
  else if (!SetWindowLongChecked(hWnd, GWL_EXSTYLE,
                                 exStyle & ~static_cast<LONG_PTR>(WS_EX_DLGMODALFRAME |
                                                                  WS_EX_WINDOWEDGE)))
    ::RemovePropW(hWnd, kOldMenuWndExStyleProp);
}

void EraseMenuBackground(CMenuHook& record, HDC hDC) {
  CKwNewMenu* menu = NewMenuFromHandle(record.GetMenu());
  RECT client;
  ::GetClientRect(record.GetWindow(), &client);
  CDC* dc = CDC::FromHandle(hDC);
  dc->FillSolidRect(&client, menu ? menu->crMenu : ::GetSysColor(COLOR_MENU));
}

// The window composed in a memory bitmap: the skin's frame, then what the menu's own procedure
// prints into the client part.
LRESULT PrintMenuWindow(CMenuHook& record, WNDPROC previous, HDC target, LPARAM flags) {
  HWND hWnd = record.GetWindow();
  RECT window;
  ::GetWindowRect(hWnd, &window);
  const int width = window.right - window.left, height = window.bottom - window.top;
  HDC memory = ::CreateCompatibleDC(target);
  HBITMAP bitmap = ::CreateCompatibleBitmap(target, width, height);
  HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
  record.PaintFrame(memory);
  // In bitmap coordinates the window starts at (0, 0): a 200 x 150 window has its client part from
  // (1, 1) to (199, 149).
  RECT client = {0, 0, width, height};
  CMenuHook::OnNcCalcSize(&client);
  // The clip is set while coordinates still count from the window's corner, and only then does the
  // origin move to the client part. Both must be undone before the copy, or its source would start
  // at the client corner instead of the frame's.
  const int saved = ::SaveDC(memory);
  ::IntersectClipRect(memory, client.left, client.top, client.right, client.bottom);
  ::SetViewportOrgEx(memory, client.left, client.top, nullptr);
  WPARAM dc = reinterpret_cast<WPARAM>(memory);
  // PRF_NONCLIENT is masked out so that the menu's own procedure does not print its frame over the
  // one just painted.
  LRESULT result = ::CallWindowProcW(previous, hWnd, WM_PRINT, dc, flags & ~PRF_NONCLIENT);
  ::CallWindowProcW(previous, hWnd, WM_ERASEBKGND, dc, 0);
  ::CallWindowProcW(previous, hWnd, WM_PRINTCLIENT, dc, flags);
  ::RestoreDC(memory, saved);
  ::BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  return result;
}

// The hook's handling of one message; *handled clear: the menu's own procedure gets it.
LRESULT HandleMenuMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                          WNDPROC previous, bool* handled) {
  *handled = false;
  // Only a lookup: a message that arrives after the record was deleted must not bring a new one
  // into being.
  CMenuHook* record = CMenuHook::FindMenuHook(hWnd, TRUE);
  switch (message) {
    case WM_CREATE:
      CMenuHook::FindMenuHook(hWnd, FALSE);
      break;
    case WM_DESTROY:
    case WM_NCDESTROY:
      // The caller already holds the previous procedure, so this message still reaches it. If
      // WM_DESTROY deleted the record, a later delete here gets null and does nothing.
      delete record;
      break;
    case WM_SHOWWINDOW:
      // A hidden window may be kept and reused. It gets its own look back now, and the hook
      // subclasses it again when it is about to be shown.
      if (!wParam) delete record;
      break;
    case WM_ERASEBKGND:
      if (!record) break;
      EraseMenuBackground(*record, reinterpret_cast<HDC>(wParam));
      *handled = true;
      return 1;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
      if (!record) break;
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (message == WM_WINDOWPOSCHANGING) {
        // Changes made during WM_WINDOWPOSCHANGING are what the system then applies;
        // WM_WINDOWPOSCHANGED reports the result and must not be adjusted a second time.
        pos->y += kPopupDrop;
        pos->cx -= kPopupShrink;
        pos->cy -= kPopupShrink;
      }
      // This call may delete the record, so nothing after it may use the record.
      record->OnWindowPos(*pos);
      break;
    }
    case WM_NCCALCSIZE: {
      LRESULT result = ::CallWindowProcW(previous, hWnd, message, wParam, lParam);
      // Both forms of the message start with the rectangle to shrink.
      CMenuHook::OnNcCalcSize(reinterpret_cast<RECT*>(lParam));
      *handled = true;
      return result;
    }
    case WM_NCPAINT:
      if (!record) break;
      // The whole frame is repainted, whatever update region wParam names. A window DC has its
      // origin at the window's corner, as PaintFrame expects.
      if (HDC dc = ::GetWindowDC(hWnd)) {
        record->PaintFrame(dc);
        ::ReleaseDC(hWnd, dc);
      }
      *handled = true;
      return 0;
    case WM_PRINT:
      if (!record) break;
      *handled = true;
      return PrintMenuWindow(*record, previous, reinterpret_cast<HDC>(wParam), lParam);
    default:
      break;
  }
  return 0;
}

}  // namespace

// The announcement is cleared once taken, so the next window's record cannot pick up the same
// menu. A handle that is no longer a menu is dropped.
CMenuHook::CMenuHook(HWND hWnd)
    : m_hWnd(hWnd), m_hMenu(::IsMenu(g_hCurrentPopupMenu) ? g_hCurrentPopupMenu : nullptr) {
  g_hCurrentPopupMenu = nullptr;
}

CMenuHook::~CMenuHook() {
  // Asked before anything is undone, since the menu is needed again at the end to tell it that its
  // popup is gone.
  HMENU menu = GetMenu();
  const int index = IndexOfRecord(this);
  if (index >= 0) {
    // The procedure goes back first, so messages caused by the style changes below no longer pass
    // through MenuWndProc.
    if (HANDLE procedure = ::RemovePropW(m_hWnd, kOldMenuWndProcProp))
      ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    // The style may have been saved before the window was shown. WS_VISIBLE is added so that
    // writing it back does not clear that bit on a window now on screen.
    if (HANDLE style = ::RemovePropW(m_hWnd, kOldMenuWndStyleProp))
      ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, reinterpret_cast<LONG_PTR>(style) | WS_VISIBLE);
    if (HANDLE exStyle = ::RemovePropW(m_hWnd, kOldMenuWndExStyleProp))
      ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, reinterpret_cast<LONG_PTR>(exStyle));
    g_arrMenuHooks.RemoveAt(index);
  }
  // A menu-bar item shown pressed is painted normal again.
  if (CKwNewMenu* popup = NewMenuFromHandle(menu)) popup->OnExitPopup();
}

CMenuHook* CMenuHook::FindMenuHook(HWND hWnd, BOOL bLookupOnly) {
  for (int i = 0; i < g_arrMenuHooks.GetSize(); ++i)
    if (g_arrMenuHooks[i]->m_hWnd == hWnd) return g_arrMenuHooks[i];
  if (bLookupOnly) return nullptr;
  auto* record = new CMenuHook(hWnd);
  g_arrMenuHooks.Add(record);
  return record;
}

void CMenuHook::OnNcCalcSize(RECT* pRect) { ::InflateRect(pRect, -1, -1); }

HMENU CMenuHook::GetMenu() {
  // A popup window tells its menu only from its first position change on; before, the record
  // keeps the one announced.
  if (::IsWindow(m_hWnd)) {
    // MenuWndProc does not handle this message, so the answer comes from the window's own
    // procedure. It is stored, which lets the record still name its menu once the window is gone.
    HMENU shown = reinterpret_cast<HMENU>(::SendMessageW(m_hWnd, MN_GETHMENU, 0, 0));
    if (::IsMenu(shown)) m_hMenu = shown;
  }
  return m_hMenu;
}

void CMenuHook::OnWindowPos(const WINDOWPOS& pos) {
  // Called for its side effect of refreshing m_hMenu while the window can answer.
  GetMenu();
  if (pos.flags & SWP_NOMOVE) return;
  // (0, 0) stands for "not placed yet". After the first WM_WINDOWPOSCHANGING stores, say, (40,
  // 105), the matching WM_WINDOWPOSCHANGED brings the same point and ends at the comparison below.
  if (m_ptPosition.x == 0 && m_ptPosition.y == 0) {
    m_ptPosition = {pos.x, pos.y};
    return;
  }
  if (m_ptPosition.x == pos.x && m_ptPosition.y == pos.y) return;
  if (pos.flags & SWP_NOSIZE) {
    m_ptPosition = {pos.x, pos.y};
    return;
  }
  // Moved and resized: the window goes back to its own procedure and look.
  delete this;
}

void CMenuHook::PaintFrame(HDC hDC) const {
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  CRect frame(0, 0, window.right - window.left, window.bottom - window.top);
  CRect client = frame;
  OnNcCalcSize(&client);
  const COLORREF* colour = GetDefaultFace()->crColor;
  CDC* dc = CDC::FromHandle(hDC);
  // The client part is excluded only for the fill. Restoring the DC lifts that, so a caller such
  // as PrintMenuWindow can paint there afterwards.
  const int saved = dc->SaveDC();
  dc->ExcludeClipRect(&client);
  dc->FillSolidRect(&frame, colour[IDS_COLOR_MENU]);
  dc->RestoreDC(saved);
  dc->Draw3dRect(&frame, colour[IDS_COLOR_MENU_TOPLEFT], colour[IDS_COLOR_MENU_BOTTOMRIGHT]);
}

BOOL InstallMenuHook() {
  if (g_hMenuHook) return FALSE;
  // The hook sees only messages sent to windows of this thread, so it has to be installed from the
  // thread that shows the menus.
  g_hMenuHook = ::SetWindowsHookExW(WH_CALLWNDPROC, &MenuHookProc, ::GetModuleHandleW(nullptr),
                                    ::GetCurrentThreadId());
  return g_hMenuHook != nullptr;
}

// Records are deleted from the end of the list, and the loop ends because each destructor removes
// its own entry.
BOOL RemoveMenuHook() {
  // Each record leaves the list as it goes.
  while (g_arrMenuHooks.GetSize() > 0) delete g_arrMenuHooks[g_arrMenuHooks.GetSize() - 1];
  g_arrMenuHooks.RemoveAll();
  if (g_hMenuHook) ::UnhookWindowsHookEx(g_hMenuHook);
  g_hMenuHook = nullptr;
  return TRUE;
}

LRESULT CALLBACK MenuHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  // No exception may escape into the system code that calls this procedure.
  try {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The property test prevents subclassing twice, which would save MenuWndProc as its own
    // previous procedure and make it call itself without end.
    if (nCode == HC_ACTION && (call->message == WM_CREATE || call->message == kSizeMenuWindow) &&
        IsPopupMenuWindow(call->hwnd) && !::GetPropW(call->hwnd, kOldMenuWndProcProp) &&
        ::GetWindowLongPtrW(call->hwnd, GWLP_WNDPROC))
      Subclass(call->hwnd);
  } catch (...) {
    // The window keeps its own look.
  }
  return ::CallNextHookEx(g_hMenuHook, nCode, wParam, lParam);
}

LRESULT CALLBACK MenuWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Read first: deleting the record removes the property.
  auto previous = reinterpret_cast<WNDPROC>(::GetPropW(hWnd, kOldMenuWndProcProp));
  if (!previous) return ::DefWindowProcW(hWnd, message, wParam, lParam);
  try {
    // While this stays false the result is ignored and the message goes on to the previous
    // procedure below.
    bool handled = false;
    LRESULT result = HandleMenuMessage(hWnd, message, wParam, lParam, previous, &handled);
    if (handled) return result;
  } catch (...) {
    // The message goes on to the menu's own procedure.
  }
  return ::CallWindowProcW(previous, hWnd, message, wParam, lParam);
}

}  // namespace NS_KwWinCtrl
