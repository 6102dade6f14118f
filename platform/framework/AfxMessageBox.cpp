#include "platform/framework/AfxMessageBox.h"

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

}  // namespace

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  const CWinApp* app = AfxGetApp();
  const HWND owner = AfxGetSafeOwner(nullptr);
  // Without an owner the box still blocks the thread's other windows.
  if (!owner) type |= MB_TASKMODAL;
  CModalFocus focus;
  return MessageBoxW(owner, text ? text : L"", app ? app->m_pszAppName : nullptr, WithDefaultIcon(type));
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  CString text;
  text.LoadString(promptId);
  return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? promptId : helpId);
}
