/*
 * Binds window handles to C++ objects and routes the messages of such windows through them.
 * CreateEx arms a per-thread hook that subclasses the new window before WM_NCCREATE, so that
 * AfxWndProc can find the object in the permanent handle table. A message then passes through
 * AfxCallWndProc, WindowProc and OnWndMsg to a message map entry, and goes to the window's former
 * procedure, or the system's, when nothing takes it. Notifications from controls are offered to
 * the child before the parent acts, replayed from the current message in the thread state.
 * WM_NCDESTROY ends the binding, after which PostNcDestroy may delete the object.
 */
#include "platform/framework/CWnd.h"

#include <cstdarg>

#include "platform/framework/AfxCallGuarded.h"
#include "platform/framework/AfxMessagePump.h"
#include "platform/framework/AfxModule.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CModalFocus.h"
#include "platform/framework/COleControlHost.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWndThreadState.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/OwnedWindows.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These wrap the special handles that SetWindowPos accepts as an insert-after position; there is
// no real window behind them.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// Apart from help, these are messages a window gets on behalf of its controls or menus. Their
// handlers offer the message to the child or menu concerned and call Default() when it declines.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_CTLCOLOR()
  ON_WM_COMPAREITEM()
  ON_WM_DELETEITEM()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_PARENTNOTIFY()
  ON_WM_HELPINFO()
  ON_MESSAGE(WM_CHARTOITEM, &CWnd::OnListBoxKey)
  ON_MESSAGE(WM_VKEYTOITEM, &CWnd::OnListBoxKey)
END_MESSAGE_MAP()

namespace {

typedef CHandleMap<HWND, CWnd, CWndTemporary> CWndHandleMap;

// The answer to a message whose handler threw: creation fails, a paint request is settled so it
// does not come back at once, anything else reads as "nothing done".
LRESULT ResultAfterException(HWND hWnd, UINT nMsg) {
  switch (nMsg) {
    // The two creation messages report failure differently: 0 from WM_NCCREATE stops the creation,
    // while 0 from WM_CREATE would let it go on, hence the -1 there.
    case WM_NCCREATE:
      return FALSE;
    case WM_CREATE:
      return -1;
    case WM_PAINT:
      ::ValidateRect(hWnd, nullptr);
      return 0;
    default:
      return 0;
  }
}

// Input-method windows that the system may create alongside ours are not what a waiting object
// is meant for.
bool IsImeWindow(HWND hWnd) {
  // Eight characters are enough although class names can be longer: a longer name is cut to seven
  // characters and a terminator, and so can never equal "IME".
  wchar_t name[8] = {};
  ::GetClassNameW(hWnd, name, 8);
  return lstrcmpiW(name, L"IME") == 0;
}

// Runs on the creating thread inside CreateWindowExW, before the window gets WM_NCCREATE.
// Subclassing here is what lets the object see its own creation messages.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  CWndThreadState& state = CWndThreadState::Current();
  HWND hWnd = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_CREATEWND && state.pWndInit && !IsImeWindow(hWnd)) {
    CWnd* pWnd = state.pWndInit;
    // Cleared before subclassing, so that a window created from PreSubclassWindow is not taken for
    // the same object. The empty slot also tells AfxUnhookWindowCreate that the window arrived.
    state.pWndInit = nullptr;
    // An exception must not travel through the system's hook call, so it is stopped here.
    AfxCallGuarded([&] { pWnd->SubclassWindow(hWnd); });
  }
  return ::CallNextHookEx(state.hCbtHook, code, wParam, lParam);
}

// Answers the object's messages during one call of the framework's window procedure: the
// message becomes the current one for Default(), and the nesting depth tells idle points whether
// any handler frame is still running.
class CurrentMessageScope {
 public:
  // Messages nest when a handler sends another one, so the outer message is copied before it is
  // overwritten.
  CurrentMessageScope(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
      : state_(CWndThreadState::Current()), saved_(state_.lastSentMsg) {
    state_.lastSentMsg.hwnd = hWnd;
    state_.lastSentMsg.message = nMsg;
    state_.lastSentMsg.wParam = wParam;
    state_.lastSentMsg.lParam = lParam;
    ++state_.nWndProcDepth;
  }
  // Gives the outer handler its own message back. Without this, a Default() called after a nested
  // SendMessage would pass on the inner message.
  ~CurrentMessageScope() {
    state_.lastSentMsg = saved_;
    --state_.nWndProcDepth;
  }

 private:
  // Must stay declared before saved_, which is initialised through this reference.
  CWndThreadState& state_;
  MSG saved_;
};

// GetParent alone would not do: for a popup it returns the owner, and for an overlapped window
// nothing, so the style decides which relation is asked for.
HWND ParentOrOwner(HWND hWnd) {
  return (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd)
                                                        : ::GetWindow(hWnd, GW_OWNER);
}

// A child's own handling of a notification its parent received (reflection).
BOOL NotifyChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Only a permanent object can have handlers of its own, so a plain system control without one
  // declines and the parent goes on.
  CWnd* pChild = CWnd::FromHandlePermanent(hWndChild);
  return pChild ? pChild->OnChildNotify(message, wParam, lParam, pResult) : FALSE;
}

// The permanent menu, in the tree below hMenu, that holds an item with this id (a command id,
// or the handle of a submenu).
CMenu* FindMenuHoldingItem(HMENU hMenu, UINT_PTR nID) {
  // An invalid menu gives -1, which simply skips the loop.
  int count = ::GetMenuItemCount(hMenu);
  for (int i = 0; i < count; ++i) {
    HMENU sub = ::GetSubMenu(hMenu, i);
    bool holds = sub ? reinterpret_cast<UINT_PTR>(sub) == nID
                     : static_cast<UINT_PTR>(::GetMenuItemID(hMenu, i)) == nID;
    // A match in a menu without a permanent object does not end the search; the loop goes on to
    // submenus and later items, and the caller gets null only when no owner turns up.
    if (holds) {
      if (CMenu* owner = CMenu::FromHandlePermanent(hMenu)) return owner;
    }
    if (sub) {
      if (CMenu* found = FindMenuHoldingItem(sub, nID)) return found;
    }
  }
  return nullptr;
}

// The main window pointers of the application and of the calling thread must not outlive the
// window, nor the object.
void ForgetMainWindow(const CWnd* pWnd) {
  // Thread and application are checked separately because each holds its own pointer, and on the
  // main thread both may name this window.
  CWinThread* thread = AfxGetThread();
  if (thread && thread->m_pMainWnd == pWnd) thread->m_pMainWnd = nullptr;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == pWnd) app->m_pMainWnd = nullptr;
}

// A press of a mouse button on a disabled window: the platform gives the window nothing of it but
// WM_SETCURSOR, with the hit test HTERROR and the press.
bool IsPressOnDisabled(HWND hWnd, WPARAM wParam, LPARAM lParam) {
  switch (HIWORD(lParam)) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      // The hit test is a signed 16-bit value: HTERROR is -2 and arrives as 0xFFFE, which without
      // the cast to short would read as 65534 and never match. The handle test leaves out presses
      // on a child that are merely passed up to this window.
      return reinterpret_cast<HWND>(wParam) == hWnd && static_cast<short>(LOWORD(lParam)) == HTERROR;
    default:
      return false;
  }
}

}  // namespace

WNDPROC AfxGetAfxWndProc() { return &AfxWndProc; }

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  // A window can still have this procedure without an object, for example after Detach, and then
  // behaves like a plain system window.
  if (!pWnd) return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // The inner block ends the current-message scope before the cleanup below, so PostNcDestroy
  // already runs with the outer message and nesting depth restored.
  LRESULT result = 0;
  {
    CurrentMessageScope current(hWnd, nMsg, wParam, lParam);
    result = AfxCallGuarded([&] { return pWnd->WindowProc(nMsg, wParam, lParam); },
                            [&] { return ResultAfterException(hWnd, nMsg); });
  }
  // The handler may have deleted the object, so the table is asked first: pWnd is only compared
  // here, and is used only if it is still listed for this window.
  if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd) {
    // The window's last message: hand the window back to its own procedure and let go of it.
    if (pWnd->m_pfnSuper &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == &AfxWndProc)
      ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pWnd->m_pfnSuper));
    // From here on the object must look windowless. With m_hWnd cleared by Detach, its destructor
    // will not try to destroy the window a second time.
    pWnd->m_pfnSuper = nullptr;
    pWnd->Detach();
    ForgetMainWindow(pWnd);
    // Clearing the pointer after the release keeps the destructor, which may run inside
    // PostNcDestroy, from releasing the host again.
    if (pWnd->m_pCtrlSite) {
      pWnd->m_pCtrlSite->OnWindowDestroyed();
      pWnd->m_pCtrlSite->ReleaseHost();
      pWnd->m_pCtrlSite = nullptr;
    }
    // Has to be the last use of pWnd, since an override may delete the object.
    AfxCallGuarded([&] { pWnd->PostNcDestroy(); });
  }
  return result;
}

// Marks pWnd as the taker of the next window this thread creates. Each call must be paired with
// AfxUnhookWindowCreate right after the creation.
void AfxHookWindowCreate(CWnd* pWnd) {
  CWndThreadState& state = CWndThreadState::Current();
  state.pWndInit = pWnd;
  // A handler that creates a child while its own window is being created finds the hook already
  // set and reuses it. The inner call then removes it, which is harmless as the outer window has
  // been claimed by that time.
  if (!state.hCbtHook) {
    const HOOKPROC hook = &CbtFilterHook;
    state.hCbtHook = ::SetWindowsHookExW(WH_CBT, hook, nullptr, ::GetCurrentThreadId());
  }
}

// Returns TRUE when the hook handed a window to the waiting object, even if the creation failed
// later, and FALSE when the object is still waiting.
BOOL AfxUnhookWindowCreate() {
  CWndThreadState& state = CWndThreadState::Current();
  if (state.hCbtHook) {
    ::UnhookWindowsHookEx(state.hCbtHook);
    state.hCbtHook = nullptr;
  }
  if (state.pWndInit) {
    state.pWndInit = nullptr;
    return FALSE;
  }
  return TRUE;
}

// Handle table

CWnd::~CWnd() {
  // Only the object in the permanent table owns the window; a temporary wrapper for the same
  // handle goes away without touching it. The derived parts are already destroyed here, so the
  // PostNcDestroy reached through this call is the empty one of CWnd, not an override that deletes
  // the object.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
  // Still set only when WM_NCDESTROY did not pass through AfxCallWndProc for this object, which
  // otherwise clears it.
  if (m_pCtrlSite) {
    m_pCtrlSite->OnWindowDestroyed();
    m_pCtrlSite->ReleaseHost();
  }
  // Also an object that never had a window, such as a main dialog on InitInstance's stack whose
  // window could not be made.
  ForgetMainWindow(this);
}

CWnd* CWnd::FromHandle(HWND hWnd) { return CWndHandleMap::FromHandle(hWnd); }
CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return CWndHandleMap::LookupPermanent(hWnd); }
void CWnd::DeleteTempMap() { CWndHandleMap::DeleteTemporaries(); }

// Binds without subclassing: messages reach the object only if the window's procedure is already
// AfxWndProc. An object holds one window at a time, and m_hWnd is set only after the table has
// accepted the pair.
BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew || m_hWnd) return FALSE;
  if (!CWndHandleMap::SetPermanent(hWndNew, this)) return FALSE;
  m_hWnd = hWndNew;
  return TRUE;
}

// Ends the binding but neither destroys the window nor restores its procedure; UnsubclassWindow
// does the latter. Returns null when there was no window.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) CWndHandleMap::RemovePermanent(h, this);
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) { return TakeWindow(hWnd, false, nullptr); }

// Here the caller's procedure, and not the one found in the window, becomes the default handling.
// A null pfnBase is meaningful: DefWindowProc then goes to the system's default procedure.
BOOL CWnd::SubclassWindowWithBase(HWND hWnd, WNDPROC pfnBase) { return TakeWindow(hWnd, true, pfnBase); }

BOOL CWnd::TakeWindow(HWND hWnd, bool bReplaceBase, WNDPROC pfnBase) {
  // Attaching comes first because AfxWndProc finds the object through the table; routed earlier,
  // messages would bypass it.
  if (!Attach(hWnd)) return FALSE;
  // The window is routed even when PreSubclassWindow throws, so that its WM_NCDESTROY still
  // releases the object.
  try {
    // Called while the window still has its old procedure, so messages sent from an override do
    // not yet reach this object's handlers.
    PreSubclassWindow();
  } catch (...) {
    RouteToFramework(bReplaceBase, pfnBase);
    throw;
  }
  RouteToFramework(bReplaceBase, pfnBase);
  return TRUE;
}

void CWnd::RouteToFramework(bool bReplaceBase, WNDPROC pfnBase) {
  // If the window already has this procedure, storing it as m_pfnSuper would make DefWindowProc
  // call back into the framework without end.
  const WNDPROC procedure = &AfxWndProc;
  const WNDPROC old = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
  if (bReplaceBase)
    m_pfnSuper = pfnBase;
  else if (old != procedure)  // a class whose own procedure is the framework's has none to chain to
    m_pfnSuper = old;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  // The control must already exist; a missing id gives FALSE and leaves the object unbound.
  HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), static_cast<int>(nID));
  return hWndControl ? SubclassWindow(hWndControl) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd) return nullptr;
  // The procedure is restored before Detach, which clears m_hWnd. With no m_pfnSuper the window
  // keeps AfxWndProc, which treats a window without an object as a plain one.
  if (m_pfnSuper) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

// Creation and destruction

namespace {

// A child's id travels as the menu handle. The system reads it back as an int (GetDlgItem,
// GetDlgCtrlID), so a "negative" id such as 0xFFFF0001 must be sign-extended: zero-extended, a
// 64-bit build would never find the child by that id again.
HMENU ChildIdAsMenu(UINT nID) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(static_cast<int>(nID)));
}

}  // namespace

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  // The rectangle holds edges while the system wants sizes: left 10 and right 110 give a width of
  // 100. WS_CHILD is forced, so that nID is read as a child id and not as a menu.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                  ChildIdAsMenu(nID), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  // Unlike Create, this leaves the style as given. Without WS_CHILD the system takes the id
  // argument for a menu handle, so nID must then be 0.
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                  ChildIdAsMenu(nID), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
  // A second window would overwrite the binding to the first. This refusal does not call
  // PostNcDestroy, because the object is still in use by its window.
  if (m_hWnd) return FALSE;
  CREATESTRUCTW cs;
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  // An override may change any field, which is why the call below reads everything back from cs.
  // On refusal PostNcDestroy runs, so that an object that deletes itself there does not leak.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Armed only now, after PreCreateWindow, so that a window created inside that override is not
  // mistaken for this one.
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style),
                                cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                                cs.lpCreateParams);
  // When no window ever reached the object, nothing else will tell it that it has none.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  // Answers from the local handle, since a failed creation may have deleted the object through
  // PostNcDestroy. When the window was claimed and WM_CREATE then failed, WM_NCDESTROY has already
  // made that call, so it runs once either way.
  return hWnd != nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs) {
  // A caller may pass no class name and gets a general-purpose class with an arrow cursor that
  // repaints fully on resizing.
  if (!cs.lpszClass)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                       ::LoadCursorW(nullptr, IDC_ARROW));
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  HWND hWnd = m_hWnd;
  // Looked up before the destruction, which removes the entry. It may differ from this object when
  // DestroyWindow is called through a temporary wrapper.
  CWnd* owner = FromHandlePermanent(hWnd);
  // A hosted control is destroyed by its site, not directly through its window handle.
  BOOL destroyed = m_pCtrlSite ? m_pCtrlSite->DestroyControl() : ::DestroyWindow(hWnd);
  // The owner may be gone now (PostNcDestroy), but then it is no longer in the table either. An
  // owner still listed never saw WM_NCDESTROY (its procedure was replaced) and lets go here.
  if (owner && FromHandlePermanent(hWnd) == owner) owner->Detach();
  // A wrapper that does not own the window is never deleted by its destruction.
  if (owner != this) m_hWnd = nullptr;
  return destroyed;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

// Message plumbing

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A press on a window that waits on a box brings up that box with the keys, as the system
  // answers such a press (the default handling only beeps).
  if (message == WM_SETCURSOR && IsPressOnDisabled(m_hWnd, wParam, lParam) && AfxBoxWaitedOn(m_hWnd))
    AfxBringToFront(m_hWnd);
  LRESULT result = 0;
  // FALSE from OnWndMsg means that no handler took the message; a result of 0 from a handler that
  // did take it is final.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// The end of the chain. A subclassed control such as an edit box keeps its built-in behaviour
// because its former procedure is called here.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Repeats the message with the parameters it arrived with, whatever the handler did to its own
// arguments. Meaningful only while a handler runs, as the message comes from the thread state.
LRESULT CWnd::Default() {
  const MSG& msg = CWndThreadState::Current().lastSentMsg;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// The returned pointer leads to the thread's shared record, which the next message overwrites;
// copy it to keep it. Position and time are filled in only here, as the window procedure does not
// receive them.
const MSG* CWnd::GetCurrentMessage() {
  MSG& msg = CWndThreadState::Current().lastSentMsg;
  DWORD pos = ::GetMessagePos();
  // Coordinates are signed: on a monitor left of the primary one, 0xFFF6 means -10 and not 65526.
  msg.pt.x = static_cast<short>(LOWORD(pos));
  msg.pt.y = static_cast<short>(HIWORD(pos));
  msg.time = static_cast<DWORD>(::GetMessageTime());
  return &msg;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  if (message == WM_COMMAND) {
    // Commands are routed by id and notification code through OnCommand instead of by message
    // number, and a handled one answers 1.
    if (!OnCommand(wParam, lParam)) return FALSE;
    result = 1;
  } else if (message == WM_NOTIFY) {
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    // Without a sender there is no child to reflect to and no id to route by, so the message is
    // left to the default handling.
    if (!header || !header->hwndFrom || !OnNotify(wParam, lParam, &result)) return FALSE;
  } else {
    // WM_CTLCOLORMSGBOX ... WM_CTLCOLORSTATIC share one entry.
    UINT entryMessage =
        (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ? WM_CTLCOLOR : message;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(entryMessage, 0, 0);
    // No entry in the map: the caller goes on to DefWindowProc.
    if (!entry) return FALSE;
    // The handler gets the original message number here, not the shared entry's, so the kind of
    // control can still be told from it.
    AfxMessageArgs args = {message, wParam, lParam, 0, 0, nullptr, 0};
    // A handler may also decline after having been called, which has the same effect as having no
    // entry.
    if (!entry->pfn(this, args)) return FALSE;
    result = args.result;
  }
  if (pResult) *pResult = result;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  // The high word is 0 for a menu item and 1 for an accelerator; replacing both with CN_COMMAND
  // lets one handler serve the two.
  if (!hWndCtrl) {
    // Menus and accelerators.
    nCode = CN_COMMAND;
  } else {
    // While UpdateData runs, the control notifications it causes are not acted upon.
    if (CWndThreadState::Current().hLockoutNotifyWindow == m_hWnd) return TRUE;
    // The control's own object comes first; when it handles the notification, the parent's
    // handlers do not see it.
    if (NotifyChild(hWndCtrl, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    // Controls without an id cannot be told apart by routing, so their notification goes to the
    // default handling.
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
  HWND hWndCtrl = header->hwndFrom;
  // The id is read from the sending window itself rather than from the idFrom field of the header.
  UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndCtrl));
  // The lockout counts as handled, with the result still 0, so neither the child nor the default
  // handling sees the notification.
  if (CWndThreadState::Current().hLockoutNotifyWindow == m_hWnd) return TRUE;
  if (NotifyChild(hWndCtrl, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
  AFX_NOTIFY notify = {pResult, header};
  // Code and message share one int: NM_CLICK is -2, keeps its low word 0xFFFE, and with WM_NOTIFY
  // (0x004E) above it becomes 0x004EFFFE. The high word keeps it apart from WM_COMMAND codes.
  return OnCmdMsg(nID, static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs on the child with its parent's message. Adding WM_REFLECT_BASE keeps such messages apart
// from the same ones sent to the child by its own children.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
      return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
      int nCode = HIWORD(wParam);
      // The id is 0 because the object handles its own notification, whatever id the parent gave
      // it.
      if (!OnCmdMsg(0, static_cast<int>(MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND)), nullptr,
                    nullptr))
        return FALSE;
      // OnCommand passes a null pResult, so it has to be tested.
      if (pResult) *pResult = 1;
      return TRUE;
    }
    case WM_NOTIFY: {
      NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
      AFX_NOTIFY notify = {pResult, header};
      return OnCmdMsg(0, static_cast<int>(MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY)),
                      &notify, nullptr);
    }
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // The seven colour messages share one reflected number, so the kind travels in the
        // structure: WM_CTLCOLORSTATIC less WM_CTLCOLORMSGBOX is 6. The structure lives on this
        // stack frame, and a handler must not keep its address.
        AFX_CTLCOLOR ctl = {m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        return OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), pResult);
      }
      return FALSE;
  }
}

// Called on the parent inside a handler: the message being handled is replayed to the child. FALSE
// means that the child has no object or declined, and the caller should go on with Default().
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  const MSG& msg = CWndThreadState::Current().lastSentMsg;
  return NotifyChild(hWndChild, msg.message, msg.wParam, msg.lParam, pResult);
}

// The counterpart of ReflectLastMsg for a caller that already has the child object; called on the
// child, it still uses the parent's current message.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  const MSG& msg = CWndThreadState::Current().lastSentMsg;
  return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  // From the target outwards, so the innermost window decides first and TRUE ends the walk.
  // hWndStop is itself asked before the loop ends. A thread message has no window and gives FALSE
  // at once.
  for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
      if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
    }
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

BOOL CWnd::PreTranslateInput(LPMSG lpMsg) {
  bool keyboard = lpMsg->message >= WM_KEYFIRST && lpMsg->message <= WM_KEYLAST;
  bool mouse = lpMsg->message >= WM_MOUSEFIRST && lpMsg->message <= WM_MOUSELAST;
  // Timers, paints and the like skip the dialog handling, which is meant for input only.
  if (!keyboard && !mouse) return FALSE;
  return IsDialogMessage(lpMsg);
}

CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

// Default handlers that reflect

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT result = 0;
  // The reflected result is the brush itself, so it is passed on even when the child answered
  // null.
  if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &result)) return reinterpret_cast<HBRUSH>(result);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct->CtlType == ODT_MENU) {
    // For menus the hwndItem field carries a menu handle, so it must not be used as a window.
    CMenu* pMenu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem));
    if (pMenu) {
      pMenu->DrawItem(lpDrawItemStruct);
      return;
    }
  } else if (ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
    return;
  }
  Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (lpMeasureItemStruct->CtlType == ODT_MENU) {
    // The popup being tracked for this window, else the window's own menus.
    const CWndThreadState& state = CWndThreadState::Current();
    // The tracked popup comes first because it may belong to neither of the window's own menus; it
    // counts only when tracked for this window.
    HMENU roots[] = {state.hTrackingWindow == m_hWnd ? state.hTrackingMenu : nullptr,
                     ::GetMenu(m_hWnd), ::GetSystemMenu(m_hWnd, FALSE)};
    for (HMENU root : roots) {
      CMenu* pMenu = root ? FindMenuHoldingItem(root, lpMeasureItemStruct->itemID) : nullptr;
      if (pMenu) {
        pMenu->MeasureItem(lpMeasureItemStruct);
        return;
      }
    }
  } else if (CWnd* pChild = GetDescendantWindow(static_cast<int>(lpMeasureItemStruct->CtlID), TRUE)) {
    // The descendant found may be a grandchild, and receives the message as if this window were
    // its direct parent.
    if (pChild->SendChildNotifyLastMsg()) return;
  }
  Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
  LRESULT result = 0;
  // The result is the sort order the control asked for, so it must come from the child whenever
  // the child answers.
  if (ReflectLastMsg(lpCompareItemStruct->hwndItem, &result)) return static_cast<int>(result);
  return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct) {
  if (ReflectLastMsg(lpDeleteItemStruct->hwndItem)) return;
  Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  // A null pScrollBar means the window's own scroll bar, which has no child to reflect to.
  if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd)) return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd)) return;
  Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
  // Only for these two events does lParam hold the child's handle; for mouse presses it holds
  // coordinates, which must not be taken for a window.
  if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) &&
      ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
    return;
  Default();
}

BOOL CWnd::OnHelpInfo(HELPINFO*) {
  // F1 in a top-level window (child windows pass WM_HELP up to theirs) becomes the help command
  // of the main window, and from there of the application; with a modifier key held it is left
  // to the system.
  CWnd* pMainWnd = AfxGetMainWnd();
  // GetKeyState sets the high bit while a key is down, which makes the value negative.
  bool plainKey = ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0;
  if (!(GetStyle() & WS_CHILD) && pMainWnd && pMainWnd->m_hWnd && plainKey) {
    pMainWnd->SendMessage(WM_COMMAND, ID_HELP);
    return TRUE;
  }
  return static_cast<BOOL>(Default());
}

LRESULT CWnd::OnListBoxKey(WPARAM, LPARAM lParam) {
  LRESULT result = 0;
  // The answer tells the list box what to do with the key, so the child's result is returned
  // unchanged.
  if (ReflectLastMsg(reinterpret_cast<HWND>(lParam), &result)) return result;
  return Default();
}

// Data exchange

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  CWndThreadState& state = CWndThreadState::Current();
  // Saved and put back on every way out, so an UpdateData nested inside another window's exchange
  // does not end the outer lockout.
  HWND hWndOldLockout = state.hLockoutNotifyWindow;
  state.hLockoutNotifyWindow = m_hWnd;
  BOOL ok = TRUE;
  try {
    DoDataExchange(&dx);
  } catch (const CDataExchange::Refused&) {
    ok = FALSE;
  } catch (...) {
    state.hLockoutNotifyWindow = hWndOldLockout;
    throw;
  }
  state.hLockoutNotifyWindow = hWndOldLockout;
  return ok;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// Modal loops

int CWnd::RunModalLoop(DWORD dwFlags) {
  // Set before the first message is pumped, as a handler may call EndModalLoop at any time from
  // then on.
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  HWND hWnd = m_hWnd;
  // Showing waits until the queue is empty, so that the window appears after its pending set-up
  // messages are done. A window that is already visible is left as it is.
  bool showPending = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  HWND hWndParent = ::GetParent(hWnd);
  bool idle = true;
  MSG msg;
  for (;;) {
    // The queue ran empty: show the window the first time, tell the owner, drop temporaries.
    while (idle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // Done once only: if a handler hides the window later, the loop does not bring it back.
      if (showPending) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showPending = false;
      }
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent)
        ::SendMessageW(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hWnd));
      if (!ContinueModal()) goto done;
      // Temporary wrappers may be dropped only when no handler frame can still hold one.
      if (CWndThreadState::Current().nWndProcDepth == 0) AfxDeleteTempMaps();
      // One round per idle period. The loop then blocks in the pump, and only a message that
      // AfxIsIdleMessage accepts starts another round.
      idle = false;
    }
    do {
      if (!AfxPumpMessage()) {
        // WM_QUIT ends every loop: pass it on to the loop outside this one.
        ::PostQuitMessage(static_cast<int>(CWndThreadState::Current().msgCur.wParam));
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        return -1;
      }
      // Tested after each message, so that the loop stops as soon as a handler ends it and leaves
      // the remaining messages to the outer loop.
      if (!ContinueModal()) goto done;
      const MSG& handled = CWndThreadState::Current().msgCur;
      // A window that draws on a timer faster than it can draw keeps the queue from ever running
      // empty (timers are due again as soon as they are handled): the window shows at its first
      // timer message then, as it does at a system key.
      if (showPending && (handled.message == WM_TIMER || handled.message == 0x0118 /* caret blink */ ||
                          handled.message == WM_SYSKEYDOWN)) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showPending = false;
      }
      if (AfxIsIdleMessage(&handled)) idle = true;
    } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
// Reached with goto because the exits lie inside nested loops.
done:
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  // Once the loop has been told to stop, a second call only replaces the result and posts nothing
  // more.
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    // Wakes the loop when it waits in GetMessage.
    PostMessage(WM_NULL);
  }
}

int CWnd::MessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType) {
  CWinApp* app = AfxGetApp();
  // Without an application object the caption stays null, and the system supplies its own title.
  if (!lpszCaption && app) lpszCaption = app->m_pszAppName;
  CModalFocus focus;
  return ::MessageBoxW(m_hWnd, lpszText, lpszCaption, nType);
}

// Window state and family

BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE));
  // Removal comes first, so a bit given in both masks ends up set.
  DWORD newStyle = (style & ~dwRemove) | dwAdd;
  // FALSE means that nothing had to change, not that something failed; no repositioning takes
  // place then.
  if (style == newStyle) return FALSE;
  ::SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>(newStyle));
  // Some styles show only once the frame is recalculated; a caller asks for that with
  // SWP_FRAMECHANGED here. Size, position, order and activation stay untouched.
  if (nFlags)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  // Works like ModifyStyle, but on the extended style bits, which are stored separately.
  DWORD style = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE));
  DWORD newStyle = (style & ~dwRemove) | dwAdd;
  if (style == newStyle) return FALSE;
  ::SetWindowLongW(hWnd, GWL_EXSTYLE, static_cast<LONG>(newStyle));
  if (nFlags)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

void CWnd::GetWindowText(CString& rString) const {
  // The reported length may exceed the real one, so ReleaseBuffer afterwards sets the string to
  // what was copied. The extra character is for the terminator.
  int length = ::GetWindowTextLengthW(m_hWnd);
  ::GetWindowTextW(m_hWnd, rString.GetBuffer(length + 1), length + 1);
  rString.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so that a missing control leaves no old text behind with the returned 0.
  rString.Empty();
  HWND hWndItem = ::GetDlgItem(m_hWnd, nID);
  if (!hWndItem) return 0;
  FromHandle(hWndItem)->GetWindowText(rString);
  return rString.GetLength();
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
  // The ids must be consecutive and ascending, with both ends included. The first checked button
  // wins, and 0 means none.
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id)) return id;
  return 0;
}

CWnd* CWnd::GetTopLevelParent() const {
  HWND top = m_hWnd;
  // Climbs through parents and owners alike, so a control in an owned dialog leads to the window
  // that owns the dialog, or further up.
  for (HWND up; (up = ParentOrOwner(top)) != nullptr;) top = up;
  return FromHandle(top);
}

CWnd* CWnd::GetParentOwner() const {
  HWND top = m_hWnd;
  // Stops at the first window that is not a child and does not go on to its owner, unlike
  // GetTopLevelParent.
  for (HWND up; (::GetWindowLongW(top, GWL_STYLE) & WS_CHILD) && (up = ::GetParent(top)) != nullptr;)
    top = up;
  return FromHandle(top);
}

namespace {
CWnd* DescendantWithId(HWND hWnd, int nID, BOOL bOnlyPerm) {
  // Direct children are tried before any deeper level, so the nearest one wins when an id is
  // repeated further down.
  if (HWND hWndChild = ::GetDlgItem(hWnd, nID)) {
    CWnd* found = bOnlyPerm ? CWnd::FromHandlePermanent(hWndChild) : CWnd::FromHandle(hWndChild);
    if (found) return found;
  }
  // Also reached when the direct child has the id but no permanent object and only such objects
  // are wanted.
  for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    if (CWnd* found = DescendantWithId(hWndChild, nID, bOnlyPerm)) return found;
  return nullptr;
}

void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                       BOOL bOnlyPerm) {
  for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (!bOnlyPerm) {
      ::SendMessageW(hWndChild, message, wParam, lParam);
    } else if (CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild)) {
      // Calls the object directly instead of sending, so a procedure installed over the
      // framework's does not see the message.
      AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
    }
    if (bDeep) SendToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
  }
}
}  // namespace

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
  return DescendantWithId(m_hWnd, nID, bOnlyPerm);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) {
  SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu->GetSafeHmenu()); }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
  return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

int CWnd::GetScrollLimit(int nBar) const {
  SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE};
  if (!::GetScrollInfo(m_hWnd, nBar, &info)) return 0;
  // The last position at which a full page still fits: a maximum of 100 with a page of 10 gives
  // 91. A page of 0 or 1 leaves the maximum as it is.
  return info.nMax - (info.nPage > 1 ? static_cast<int>(info.nPage) - 1 : 0);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  DWORD style = GetStyle();
  HWND hWndCenter = pAlternateOwner ? pAlternateOwner->m_hWnd
                                    : ((style & WS_CHILD) ? ::GetParent(m_hWnd)
                                                          : ::GetWindow(m_hWnd, GW_OWNER));
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  CRect rcArea, rcCenter;
  // A child is placed in its parent's client coordinates, any other window in screen coordinates,
  // so all rectangles are brought into one system before the arithmetic.
  if (style & WS_CHILD) {
    HWND hWndParent = ::GetParent(m_hWnd);
    ::GetClientRect(hWndParent, &rcArea);
    if (hWndCenter) {
      ::GetWindowRect(hWndCenter, &rcCenter);
      ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
    } else {
      rcCenter = rcArea;
    }
    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&rcWindow), 2);
  } else {
    // A hidden or minimised owner has no useful place on the screen, so the window is centred on
    // the work area of its own monitor instead.
    if (hWndCenter && (!::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter))) hWndCenter = nullptr;
    MONITORINFO monitor = {sizeof monitor};
    ::GetMonitorInfoW(::MonitorFromWindow(hWndCenter ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST),
                      &monitor);
    rcArea = monitor.rcWork;
    if (hWndCenter)
      ::GetWindowRect(hWndCenter, &rcCenter);
    else
      rcCenter = rcArea;
  }
  // The middle of the target less half the window: edges 100 and 500 with a width of 200 give 300
  // - 100 = 200.
  int x = (rcCenter.left + rcCenter.right) / 2 - rcWindow.Width() / 2;
  int y = (rcCenter.top + rcCenter.bottom) / 2 - rcWindow.Height() / 2;
  // The right and bottom edges are corrected before left and top, so a window larger than the area
  // keeps its upper left corner, with the caption, in view.
  if (x + rcWindow.Width() > rcArea.right) x = rcArea.right - rcWindow.Width();
  if (x < rcArea.left) x = rcArea.left;
  if (y + rcWindow.Height() > rcArea.bottom) y = rcArea.bottom - rcWindow.Height();
  if (y < rcArea.top) y = rcArea.top;
  ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ActiveX hosting

BOOL CWnd::CreateControl(REFCLSID clsid, LPCWSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CFile*, BOOL, BSTR bstrLicKey) {
  // A control needs an existing parent window, and the object must not have a window yet.
  if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd) return FALSE;
  return COleControlHost::CreateControl(this, clsid, pszWindowName, dwStyle, rect, pParentWnd->m_hWnd,
                                        nID, bstrLicKey);
}

BOOL CWnd::CreateControl(LPCWSTR pszClass, LPCWSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
  CLSID clsid;
  if (!pszClass) return FALSE;
  // A leading brace marks a class id in text form; anything else is looked up as a ProgID in the
  // registry.
  HRESULT hr = pszClass[0] == L'{' ? ::CLSIDFromString(pszClass, &clsid)
                                   : ::CLSIDFromProgID(pszClass, &clsid);
  if (FAILED(hr)) return FALSE;
  return CreateControl(clsid, pszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage,
                       bstrLicKey);
}

void CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                        const BYTE* pbParamInfo, ...) {
  va_list args;
  va_start(args, pbParamInfo);
  // Without a hosted control the call does nothing and pvRet keeps its old value, so callers
  // should initialise it.
  if (m_pCtrlSite) m_pCtrlSite->InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
  va_end(args);
}

void CWnd::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
  va_list args;
  va_start(args, vtProp);
  // The value follows as a variable argument and must match vtProp, since its type cannot be
  // checked here.
  if (m_pCtrlSite) m_pCtrlSite->SetPropertyV(dwDispID, vtProp, args);
  va_end(args);
}

void CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
  // As with InvokeHelper, pvProp is left unchanged when no control is hosted.
  if (m_pCtrlSite) m_pCtrlSite->GetProperty(dwDispID, vtProp, pvProp);
}

// Null for an ordinary window, which has no control behind it.
IUnknown* CWnd::GetControlUnknown() { return m_pCtrlSite ? m_pCtrlSite->GetControlUnknown() : nullptr; }
