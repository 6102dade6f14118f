#include "platform/framework/OwnedWindows.h"

#include <vector>

namespace {

bool IsOwnedBy(HWND hWnd, HWND owner) {
  for (HWND up = ::GetWindow(hWnd, GW_OWNER); up; up = ::GetWindow(up, GW_OWNER))
    if (up == owner) return true;
  return false;
}

bool IsTopmost(HWND hWnd) { return (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The shown top-level windows that `owner` owns directly or through others, the highest first.
std::vector<HWND> ShownOwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (::IsWindowVisible(w) && IsOwnedBy(w, owner)) owned.push_back(w);
  return owned;
}

void PlaceAfter(HWND hWnd, HWND after) {
  ::SetWindowPos(hWnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void SetOwner(HWND hWnd, HWND owner) {
  ::SetWindowLongPtrW(hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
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
    if (::GetWindow(w, GW_OWNER) == hWnd) lent.push_back(w);
  for (HWND w : lent) SetOwner(w, owner);
  SetOwner(hWnd, nullptr);
  PlaceAfter(hWnd, HWND_TOPMOST);
  PlaceAfter(hWnd, HWND_NOTOPMOST);
  SetOwner(hWnd, owner);
  for (HWND w : lent) SetOwner(w, hWnd);
}

}  // namespace

HWND AfxBoxWaitedOn(HWND hWnd) {
  if (!::IsWindow(hWnd) || ::IsWindowEnabled(hWnd)) return nullptr;
  const HWND popup = ::GetLastActivePopup(hWnd);
  if (!popup || popup == hWnd || !::IsWindowVisible(popup) || !::IsWindowEnabled(popup)) return nullptr;
  return popup;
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
    ::BringWindowToTop(hWnd);
    return;
  }
  // The window comes up with what stands over it; the box then takes the keys.
  RaiseOnDisplay(hWnd);
  AfxRaiseOwnedWindows(hWnd);
  ::SetForegroundWindow(box);
}

void AfxRaiseOwnedWindows(HWND owner) {
  const std::vector<HWND> owned = ShownOwnedWindows(owner);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it)
    if (!IsTopmost(*it)) RaiseOnDisplay(*it);
}
