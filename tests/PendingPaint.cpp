#include "tests/PendingPaint.h"

namespace {

// Stops at the first shown window that still has something to paint.
BOOL CALLBACK FindUnpainted(HWND wnd, LPARAM lp) {
  if (!::IsWindowVisible(wnd) || !::GetUpdateRect(wnd, nullptr, FALSE)) return TRUE;
  *reinterpret_cast<HWND*>(lp) = wnd;
  return FALSE;
}

}  // namespace

bool HasUnpainted(HWND top) {
  HWND unpainted = ::GetUpdateRect(top, nullptr, FALSE) ? top : nullptr;
  if (!unpainted) ::EnumChildWindows(top, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
  return unpainted != nullptr;
}
