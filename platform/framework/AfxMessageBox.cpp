#include "platform/framework/AfxMessageBox.h"

#include <memory>

#include "platform/framework/CModalFocus.h"
#include "platform/framework/CString.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/SafeOwner.h"

namespace {

UINT WithDefaultIcon(UINT type) {
  if (type & MB_ICONMASK) return type;
  switch (type & MB_TYPEMASK) {
  case MB_OK:
  case MB_OKCANCEL:
    return type | MB_ICONEXCLAMATION;
  case MB_YESNO:
  case MB_YESNOCANCEL:
    return type | MB_ICONQUESTION;
  default:
    return type;
  }
}

// The answer of a box closed without a choice; where Esc and the close box do nothing, the
// answer that goes no further.
int CancelAnswer(UINT type) {
  switch (type & MB_TYPEMASK) {
  case MB_OK:
    return IDOK;
  case MB_YESNO:
    return IDNO;
  case MB_ABORTRETRYIGNORE:
    return IDABORT;
  default:
    return IDCANCEL;
  }
}

int ShowBox(HWND owner, LPCWSTR text, UINT type) {
  const CWinApp* app = AfxGetApp();
  // Without an owner the box still blocks the thread's other windows.
  if (!owner) type |= MB_TASKMODAL;
  CModalFocus focus;
  return MessageBoxW(owner, text ? text : L"", app ? app->m_pszAppName : nullptr, WithDefaultIcon(type));
}

// On the application's thread (or any, without an application).
int ShowOverWindowInUse(LPCWSTR text, UINT type) {
  return ShowBox(AfxGetSafeOwner(nullptr), text, type);
}

}  // namespace

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  const CWinApp* app = AfxGetApp();
  if (!app || app->m_nThreadID == ::GetCurrentThreadId()) return ShowOverWindowInUse(text, type);
  // The fallbacks below own the box by nothing: a window of the application's thread as owner
  // would have this thread wait for that one, which may be waiting for this one.
  const HANDLE answered = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!answered) return ShowBox(nullptr, text, type);
  auto button = std::make_shared<int>(CancelAnswer(type));
  BOOL posted = FALSE;
  {
    // Set when the last copy of the task goes: after it ran, or when it is dropped unrun (not
    // posted, or the application going away), so the wait below always ends.
    std::shared_ptr<void> done(nullptr, [answered](void*) { ::SetEvent(answered); });
    const CString copy(text);
    posted = AfxPostToUiThread([copy, type, button, done] { *button = ShowOverWindowInUse(copy, type); });
  }
  ::WaitForSingleObject(answered, INFINITE);
  ::CloseHandle(answered);
  return posted ? *button : ShowBox(nullptr, text, type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  CString text;
  text.LoadString(promptId);
  return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? promptId : helpId);
}
