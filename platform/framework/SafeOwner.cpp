#include "platform/framework/SafeOwner.h"

#include "platform/framework/AfxMessagePump.h"
#include "platform/framework/CWnd.h"

namespace {

// The popup of the top-level window `root` that the user is in. The system keeps the newest of
// nested popups (a dialog opened from a dialog) as the root's last active one. A disabled one
// stays the owner: what lies under it is disabled as well, and a box over it keeps it so.
HWND PopupUserIsIn(HWND root) {
  HWND popup = ::GetLastActivePopup(root);
  if (!popup) popup = root;
  // A box over a hidden popup would stand over nothing the user sees, and once it closed the
  // system would activate a window of its own choice: the nearest owner shown takes its place.
  // So does the owner of a popup of another thread: the box disables its owner with a message to
  // that thread, which waits, and that thread may be the one waiting for the box.
  const DWORD thread = ::GetWindowThreadProcessId(root, nullptr);
  while (popup != root && (!::IsWindowVisible(popup) || ::GetWindowThreadProcessId(popup, nullptr) != thread)) {
    const HWND owner = ::GetWindow(popup, GW_OWNER);
    popup = owner ? owner : root;
  }
  return popup;
}

}  // namespace

HWND AfxGetSafeOwner(HWND preferred) {
  HWND owner = preferred ? preferred : AfxGetMainWnd()->GetSafeHwnd();
  if (!owner) owner = ::GetActiveWindow();
  if (!owner || !::IsWindow(owner)) return nullptr;
  // A popup cannot be owned by a child window.
  return PopupUserIsIn(::GetAncestor(owner, GA_ROOT));
}
