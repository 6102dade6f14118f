#include "platform/framework/SafeOwner.h"

HWND AfxGetSafeOwner(HWND preferred) {
  HWND owner = preferred ? preferred : GetActiveWindow();
  if (!owner || !IsWindow(owner)) return nullptr;
  // A popup cannot be owned by a child window.
  owner = GetAncestor(owner, GA_ROOT);
  return preferred ? owner : GetLastActivePopup(owner);
}
