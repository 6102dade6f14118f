/*
 * Asks Windows for an error's message and falls back to the bare number.
 */
#include "book/ErrorText.h"

CString ErrorText(DWORD dwError) {
  LPWSTR pszText = nullptr;
  const DWORD nLength = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, dwError, 0, reinterpret_cast<LPWSTR>(&pszText), 0, nullptr);
  CString strText;
  try {
    if (nLength && pszText) strText = CString(pszText, static_cast<int>(nLength));
  } catch (...) {
    LocalFree(pszText);
    throw;
  }
  if (pszText) LocalFree(pszText);
  // Trimming comes before the empty test, so a message of nothing but white space also gets the
  // fallback.
  strText.TrimRight();
  if (strText.IsEmpty()) strText.Format(L"错误代码 %lu。", static_cast<unsigned long>(dwError));
  return strText;
}
