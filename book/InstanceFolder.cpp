#include "book/InstanceFolder.h"

int CountRunningInstances() {
  HANDLE hMark = CreateSemaphoreW(nullptr, 1, 1, kInstanceMarkName);
  // The first instance leaves its handle open: the semaphore exists while it runs.
  if (!hMark || GetLastError() != ERROR_ALREADY_EXISTS) return ClaimInstanceNumber(0);
  CloseHandle(hMark);
  return ClaimInstanceNumber(CountMarkedWindows());
}

int CountMarkedWindows() {
  int nCount = 0;
  for (HWND hWnd = GetWindow(GetDesktopWindow(), GW_CHILD); hWnd && IsWindow(hWnd);
       hWnd = GetWindow(hWnd, GW_HWNDNEXT)) {
    if (GetPropW(hWnd, kInstanceMarkName)) ++nCount;
  }
  return nCount;
}

int ClaimInstanceNumber(int nFirst) {
  for (int n = nFirst < 0 ? 0 : nFirst;; ++n) {
    CString strName;
    strName.Format(L"PagoraInstance%d", n);
    HANDLE hClaim = CreateMutexW(nullptr, FALSE, strName);
    // Without a mutex at all the number is taken unguarded rather than searching forever.
    if (!hClaim) return n;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return n;
    CloseHandle(hClaim);
  }
}

void DeleteFolderFiles(CString strFolder) {
  strFolder.Trim(L' ');
  // An empty path would name the root of the current drive.
  if (strFolder.IsEmpty()) return;
  if (strFolder[strFolder.GetLength() - 1] != L'\\') strFolder += L'\\';
  WIN32_FIND_DATAW found;
  HANDLE hFind = FindFirstFileW(strFolder + L"*.*", &found);
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      DeleteFileW(strFolder + found.cFileName);
  } while (FindNextFileW(hFind, &found));
  FindClose(hFind);
}
