#include "book/ProgramInstance.h"

namespace {

int CountPropertyWindows() {
  int nCount = 0;
  for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); ::IsWindow(w);
       w = ::GetWindow(w, GW_HWNDNEXT)) {
    if (::GetPropW(w, kInstanceWindowProperty)) ++nCount;
  }
  return nCount;
}

// Claims the first number from n on that no live process holds; the mutex stays open (and the
// number claimed) until the process ends.
int ClaimInstanceNumber(int n) {
  for (;; ++n) {
    CString strName;
    strName.Format(L"PagoraInstance%d", n);
    HANDLE hMutex = ::CreateMutexW(nullptr, FALSE, strName);
    if (hMutex && ::GetLastError() != ERROR_ALREADY_EXISTS) return n;
    if (hMutex) ::CloseHandle(hMutex);
    if (!hMutex && ::GetLastError() != ERROR_ACCESS_DENIED) return n;
  }
}

}  // namespace

int CountRunningInstances() {
  HANDLE hSemaphore = ::CreateSemaphoreW(nullptr, 1, 1, kInstanceWindowProperty);
  // The first instance keeps the handle, and with it the semaphore, for the life of the process.
  if (!hSemaphore || ::GetLastError() != ERROR_ALREADY_EXISTS) return ClaimInstanceNumber(0);
  ::CloseHandle(hSemaphore);
  return ClaimInstanceNumber(CountPropertyWindows());
}

void DeleteFolderFiles(CString strFolder) {
  strFolder.Trim();
  const bool bSlash = !strFolder.IsEmpty() && strFolder[strFolder.GetLength() - 1] == L'\\';
  const CString strPrefix = bSlash ? strFolder : strFolder + L"\\";
  WIN32_FIND_DATAW data;
  HANDLE hFind = ::FindFirstFileW(strPrefix + L"*.*", &data);
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      ::DeleteFileW(strPrefix + data.cFileName);
  } while (::FindNextFileW(hFind, &data));
  ::FindClose(hFind);
}
