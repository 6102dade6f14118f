#include "platform/framework/SafeOwner.h"

#include "platform/framework/AfxMessagePump.h"
#include "platform/framework/CWnd.h"

namespace {

// The popup of the top-level window `root` that the user is in.
HWND PopupUserIsIn(HWND root) {
  HWND popup = ::GetLastActivePopup(root);
  if (!popup) popup = root;
  // A dialog opened from a dialog disables it, and the system may keep the newer one as the last
  // active popup of the dialog it was opened from rather than of the root. Each step goes down
  // the owner tree, so the walk ends.
  while (!::IsWindowEnabled(popup)) {
    const HWND newer = ::GetLastActivePopup(popup);
    if (!newer || ::GetWindow(newer, GW_OWNER) != popup || !::IsWindowVisible(newer)) break;
    popup = newer;
  }
  // A hidden popup would be made active once the box closes and take the keys unseen.
  while (popup != root && !::IsWindowVisible(popup)) {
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
