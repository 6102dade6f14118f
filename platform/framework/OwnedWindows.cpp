#include "platform/framework/OwnedWindows.h"

#include <algorithm>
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

// A shown popup of `hWnd` that it may wait on: a box, or a dialog that itself waits on one.
bool IsPopupOver(HWND popup, HWND hWnd) {
  return popup && popup != hWnd && ::IsWindowVisible(popup) && !StandsBeside(popup);
}

// What another program shows in front stays there: it came after ours.
bool IsAnotherProgramInFront() {
  DWORD process = 0;
  const HWND front = ::GetForegroundWindow();
  return front && ::GetWindowThreadProcessId(front, &process) && process != ::GetCurrentProcessId();
}

// Where the last active popup of `hWnd` is a window beside it: the highest shown popup it owns
// directly, or null.
HWND HighestPopupOver(HWND hWnd) {
  for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (::GetWindow(w, GW_OWNER) == hWnd && IsPopupOver(w, hWnd)) return w;
  return nullptr;
}

BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
  return TRUE;
}

// This thread's top-level windows, the highest first. The platform lists them in one request and
// answers what is asked of them in this process, where a walk over every top-level window asks the
// server window by window: this runs at every move of the keys.
std::vector<HWND> ThisThreadsWindows() {
  std::vector<HWND> all;
  ::EnumThreadWindows(::GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&all));
  return all;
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
  for (HWND w : ThisThreadsWindows())
    if (::IsWindowVisible(w) && IsTopmost(w)) shown.push_back(w);
  return shown;
}

// What this thread raises of the windows `owner` owns, directly or through others: its shown
// windows that stay on top of no others, the highest first.
std::vector<HWND> RaisableOwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  for (HWND w : ThisThreadsWindows())
    if (::IsWindowVisible(w) && !IsTopmost(w) && IsOwnedBy(w, owner)) owned.push_back(w);
  return owned;
}

// The windows from the one `hWnd` owns down to `box`, each owning the next.
std::vector<HWND> OwnersDownTo(HWND box, HWND hWnd) {
  std::vector<HWND> chain;
  for (HWND w = box; w && w != hWnd; w = ::GetWindow(w, GW_OWNER)) chain.insert(chain.begin(), w);
  return chain;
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

// The windows raised on the display in their order, the lowest first; then what the user opened
// over everything is put back there.
void RaiseInTurn(const std::vector<HWND>& highestFirst) {
  for (auto it = highestFirst.rbegin(); it != highestFirst.rend(); ++it) RaiseOnDisplay(*it);
  const std::vector<HWND> opened = ShownTopmostWindows();
  for (auto it = opened.rbegin(); it != opened.rend(); ++it) LiftOnDisplay(*it);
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
  HWND popup = ::GetLastActivePopup(hWnd);
  if (!IsPopupOver(popup, hWnd)) popup = HighestPopupOver(hWnd);
  if (!popup) return nullptr;
  // A dialog disabled in turn waits on the box over it.
  return ::IsWindowEnabled(popup) ? popup : AfxBoxWaitedOn(popup);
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
  // The box takes the keys first, so that the program is in front for what follows. The window
  // comes up with what stands over it, and above that what it waits on: the dialogs down to the
  // box, then the box.
  ::SetForegroundWindow(box);
  if (IsOnThisThread(hWnd)) RaiseOnDisplay(hWnd);
  std::vector<HWND> raised;
  for (HWND w : OwnersDownTo(box, hWnd))
    if (IsOnThisThread(w) && !IsTopmost(w)) raised.insert(raised.begin(), w);
  for (HWND w : RaisableOwnedWindows(hWnd))
    if (std::find(raised.begin(), raised.end(), w) == raised.end()) raised.push_back(w);
  RaiseInTurn(raised);
}

void AfxRaiseOwnedWindows(HWND owner) {
  const std::vector<HWND> owned = RaisableOwnedWindows(owner);
  if (!owned.empty() && !IsAnotherProgramInFront()) RaiseInTurn(owned);
}

void AfxKeepOwnedWindowsAboveOnFocus() {
  thread_local HHOOK t_hook = nullptr;
  if (!t_hook) t_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &RaiseOwnedWindowsOnFocus, nullptr, ::GetCurrentThreadId());
}
