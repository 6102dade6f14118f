#include "platform/framework/OwnedWindows.h"

#include <vector>

#include "platform/framework/CWnd.h"

namespace {

bool IsOwnedBy(HWND hWnd, HWND owner) {
  for (HWND up = ::GetWindow(hWnd, GW_OWNER); up; up = ::GetWindow(up, GW_OWNER))
    if (up == owner) return true;
  return false;
}

bool IsTopmost(HWND hWnd) { return (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// A window of another thread is moved by a message its thread must answer, and that thread may
// be waiting for this one: only this thread's windows are moved.
bool IsOnThisThread(HWND hWnd) { return ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId(); }

// A window of this program's framework that runs no modal loop stands beside its owner (a
// modeless window), however recently it was active: it is not what the owner waits on.
bool StandsBeside(HWND hWnd) {
  CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
  return wnd && !wnd->ContinueModal();
}

bool IsBoxOver(HWND popup, HWND hWnd) {
  return popup && popup != hWnd && ::IsWindowVisible(popup) && ::IsWindowEnabled(popup) && !StandsBeside(popup);
}

// The shown top-level windows that `owner` owns directly or through others, the highest first.
std::vector<HWND> ShownOwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (::IsWindowVisible(w) && IsOwnedBy(w, owner)) owned.push_back(w);
  return owned;
}

// The lists, menus, palettes and tips this thread shows: its shown windows that stay on top of
// all others, the highest first.
std::vector<HWND> ShownTopmostWindows() {
  std::vector<HWND> shown;
  for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (::IsWindowVisible(w) && IsTopmost(w) && IsOnThisThread(w)) shown.push_back(w);
  return shown;
}

void PlaceAfter(HWND hWnd, HWND after) {
  ::SetWindowPos(hWnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void SetOwner(HWND hWnd, HWND owner) {
  ::SetWindowLongPtrW(hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

// The windows of other threads that `hWnd` owns directly, shown or not. Lent to `owner` while `hWnd`
// moves: Wine would move them with it by a message their thread must answer, and that thread may
// be waiting for this one.
std::vector<HWND> LendOtherThreadsWindows(HWND hWnd, HWND owner) {
  std::vector<HWND> lent;
  for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (::GetWindow(w, GW_OWNER) == hWnd && !IsOnThisThread(w)) lent.push_back(w);
  for (HWND w : lent) SetOwner(w, owner);
  return lent;
}

// Given back to `hWnd`, each is put on top by its own thread once it answers: a move posted to a
// window of another thread waits for nothing.
void GiveBackOtherThreadsWindows(const std::vector<HWND>& lent, HWND hWnd) {
  for (HWND w : lent) {
    SetOwner(w, hWnd);
    ::SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
  }
}

// Raises the window on the display even where the stacking already has it on top: made topmost it
// moves for certain, and made an ordinary window again it stays on top of those. Meanwhile it owns
// nothing and is owned by nothing: a move would put the windows it owns above it first (so it
// would not become the topmost of all) and make them topmost with it, and would keep it right
// above its owner, topmost still.
void RaiseOnDisplay(HWND hWnd) {
  const HWND owner = ::GetWindow(hWnd, GW_OWNER);
  std::vector<HWND> lent;
  for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (::GetWindow(w, GW_OWNER) == hWnd && IsOnThisThread(w)) lent.push_back(w);
  for (HWND w : lent) SetOwner(w, owner);
  const std::vector<HWND> others = LendOtherThreadsWindows(hWnd, owner);
  SetOwner(hWnd, nullptr);
  PlaceAfter(hWnd, HWND_TOPMOST);
  PlaceAfter(hWnd, HWND_NOTOPMOST);
  SetOwner(hWnd, owner);
  for (HWND w : lent) SetOwner(w, hWnd);
  GiveBackOtherThreadsWindows(others, hWnd);
}

// Puts a window that stays on top of all others back on top on the display: made an ordinary
// window and then topmost again, it becomes the topmost of all, which the display follows.
void LiftOnDisplay(HWND topmost) {
  PlaceAfter(topmost, HWND_NOTOPMOST);
  PlaceAfter(topmost, HWND_TOPMOST);
}

// The keys given to a window: its top-level window has just been raised on the display, and its
// stacking follows once the display's exposures of it are read (see the header). The windows
// it owns are raised on the display now, after it and before those exposures are read: theirs
// come after its own and put them back above it.
LRESULT CALLBACK RaiseOwnedWindowsOnFocus(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (sent->message == WM_SETFOCUS) AfxRaiseOwnedWindows(::GetAncestor(sent->hwnd, GA_ROOT));
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

HWND AfxBoxWaitedOn(HWND hWnd) {
  if (!::IsWindow(hWnd) || ::IsWindowEnabled(hWnd)) return nullptr;
  const HWND popup = ::GetLastActivePopup(hWnd);
  if (IsBoxOver(popup, hWnd)) return popup;
  // The last active popup is a window beside it: the box is the highest shown one it owns.
  for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (::GetWindow(w, GW_OWNER) == hWnd && IsBoxOver(w, hWnd)) return w;
  return nullptr;
}

HWND AfxBoxWaitedOnBeside(HWND owner) {
  if (const HWND box = AfxBoxWaitedOn(owner)) return box;
  for (HWND owned : ShownOwnedWindows(owner))
    if (const HWND box = AfxBoxWaitedOn(owned)) return box;
  return nullptr;
}

void AfxBringToFront(HWND hWnd) {
  const HWND box = AfxBoxWaitedOn(hWnd);
  if (!box) {
    const std::vector<HWND> others = LendOtherThreadsWindows(hWnd, ::GetWindow(hWnd, GW_OWNER));
    ::BringWindowToTop(hWnd);
    GiveBackOtherThreadsWindows(others, hWnd);
    return;
  }
  // The window comes up with what stands over it; the box then takes the keys.
  if (IsOnThisThread(hWnd)) RaiseOnDisplay(hWnd);
  AfxRaiseOwnedWindows(hWnd);
  ::SetForegroundWindow(box);
}

void AfxRaiseOwnedWindows(HWND owner) {
  const std::vector<HWND> owned = ShownOwnedWindows(owner);
  bool bRaised = false;
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    if (IsTopmost(*it) || !IsOnThisThread(*it)) continue;
    RaiseOnDisplay(*it);
    bRaised = true;
  }
  if (!bRaised) return;
  // What the user opened over everything stays there.
  const std::vector<HWND> opened = ShownTopmostWindows();
  for (auto it = opened.rbegin(); it != opened.rend(); ++it) LiftOnDisplay(*it);
}

void AfxKeepOwnedWindowsAboveOnFocus() {
  thread_local HHOOK t_hook = nullptr;
  if (!t_hook) t_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &RaiseOwnedWindowsOnFocus, nullptr, ::GetCurrentThreadId());
}
