/*
 * Asks through the system's dialogs, or through the object Install put in their place.
 */
#include "book/BookPathDialog.h"

namespace {

BookPathDialog g_systemDialog;
BookPathDialog* g_pInstalled = nullptr;

}  // namespace

BOOL BookPathDialog::AskSavePath(const BookPathRequest& request, CString& strPath) {
  CFileDialog dialog(FALSE, request.pszDefExt, L"", request.dwFlags, request.pszFilter, nullptr);
  dialog.m_ofn.lpstrTitle = request.pszTitle;
  // A cancel leaves strPath untouched.
  if (dialog.DoModal() != IDOK) return FALSE;
  strPath = dialog.GetPathName();
  return TRUE;
}

BOOL BookPathDialog::ConfirmGoOn(const CString& strMessage) {
  // No is the default button, so a stray Enter declines.
  return AfxMessageBox(strMessage, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

BookPathDialog& BookPathDialog::Current() { return g_pInstalled ? *g_pInstalled : g_systemDialog; }

// Not owned: pDialog must stay alive while installed.
void BookPathDialog::Install(BookPathDialog* pDialog) { g_pInstalled = pDialog; }
