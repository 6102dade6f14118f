#include "platform/framework/AfxMessageBox.h"

#include <memory>

#include "platform/framework/CModalFocus.h"
#include "platform/framework/CString.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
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

int ShowBox(HWND owner, LPCWSTR text, UINT type) {
  const CWinApp* app = AfxGetApp();
  // Without an owner the box still blocks the thread's other windows.
  if (!owner) type |= MB_TASKMODAL;
  CModalFocus focus;
  return MessageBoxW(owner, text ? text : L"", app ? app->m_pszAppName : nullptr, WithDefaultIcon(type));
}

// On the application's thread.
int ShowOverMainWindow(LPCWSTR text, UINT type) {
  const CWinApp* app = AfxGetApp();
  const CWnd* main = app ? app->m_pMainWnd : nullptr;
  return ShowBox(AfxGetSafeOwner(main ? main->GetSafeHwnd() : nullptr), text, type);
}

}  // namespace

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  return ShowBox(AfxGetSafeOwner(nullptr), text, type);
}

int AfxMessageBoxOverMainWindow(LPCWSTR text, UINT type) {
  const CWinApp* app = AfxGetApp();
  if (!app || app->m_nThreadID == ::GetCurrentThreadId()) return ShowOverMainWindow(text, type);
  const HANDLE answered = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!answered) return ShowBox(nullptr, text, type);
  auto button = std::make_shared<int>(0);
  BOOL posted = FALSE;
  {
    // Set when the last copy of the task goes: after it ran, or when it is dropped unrun (not
    // posted, or the application going away), so the wait below always ends.
    std::shared_ptr<void> done(nullptr, [answered](void*) { ::SetEvent(answered); });
    const CString copy(text);
    posted = AfxPostToUiThread([copy, type, button, done] { *button = ShowOverMainWindow(copy, type); });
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
