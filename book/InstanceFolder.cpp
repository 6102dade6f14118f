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

namespace {

CString InstanceClaimName(int n) {
  CString strName;
  strName.Format(L"PagoraInstance%d", n);
  return strName;
}

// Whether a live process, this one included, holds the number.
bool IsInstanceNumberHeld(int n) {
  const HANDLE hClaim = CreateMutexW(nullptr, FALSE, InstanceClaimName(n));
  const bool bHeld = !hClaim || GetLastError() == ERROR_ALREADY_EXISTS;
  if (hClaim) CloseHandle(hClaim);
  return bHeld;
}

// The number of a folder named "Temp<n>", or -1 for any other name.
int InstanceNumberOfFolder(const CString& strName) {
  if (strName.GetLength() < 5 || strName.GetLength() > 13 || strName.Left(4).CompareNoCase(L"Temp") != 0)
    return -1;
  int n = 0;
  for (int i = 4; i < strName.GetLength(); ++i) {
    if (strName[i] < L'0' || strName[i] > L'9') return -1;
    n = n * 10 + (strName[i] - L'0');
  }
  return n;
}

// Calls fn with the path and find data of each entry of the folder that matches the pattern.
template <class Fn>
void ForEachFound(CString strFolder, LPCWSTR pszPattern, Fn fn) {
  if (strFolder[strFolder.GetLength() - 1] != L'\\') strFolder += L'\\';
  WIN32_FIND_DATAW found;
  HANDLE hFind = FindFirstFileW(strFolder + pszPattern, &found);
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    fn(strFolder + found.cFileName, found);
  } while (FindNextFileW(hFind, &found));
  FindClose(hFind);
}

}  // namespace

int ClaimInstanceNumber(int nFirst) {
  for (int n = nFirst < 0 ? 0 : nFirst;; ++n) {
    HANDLE hClaim = CreateMutexW(nullptr, FALSE, InstanceClaimName(n));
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
  ForEachFound(strFolder, L"*.*", [](const CString& strPath, const WIN32_FIND_DATAW& found) {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW(strPath);
  });
}

void DeleteLeftoversOfEndedInstances(const CString& strRoot, int nOwnNumber) {
  if (strRoot.IsEmpty()) return;
  ForEachFound(strRoot, L"Temp*", [&](const CString& strPath, const WIN32_FIND_DATAW& found) {
    const int n = InstanceNumberOfFolder(found.cFileName);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && n >= 0 &&
        (n == nOwnNumber || !IsInstanceNumberHeld(n)))
      DeleteFolderFiles(strPath);
  });
}
