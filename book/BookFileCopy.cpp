/*
 * Copies a file into a temporary one and maps the copy read-only, so its bytes can be read through
 * a pointer. Make builds the object step by step, each step needing the one before; on an early
 * return the shared_ptr lets go and the destructor undoes whatever was reached.
 */
#include "book/BookFileCopy.h"

#include <new>

CString MakeTempFileIn(const CString& strFolder, LPCWSTR pszPrefix) {
  CString strPath;
  wchar_t* pszPath = strPath.GetBuffer(MAX_PATH + 1);
  if (!GetTempFileNameW(strFolder, pszPrefix, 0, pszPath)) return CString();
  // A folder that refuses the file may still give its name (Wine does): only a file made counts.
  const DWORD dwError = GetLastError();
  // The error is saved before this query, which can overwrite it.
  if (GetFileAttributesW(pszPath) == INVALID_FILE_ATTRIBUTES) {
    SetLastError(dwError ? dwError : ERROR_CANNOT_MAKE);
    return CString();
  }
  strPath.ReleaseBuffer();  // shorter: nothing is allocated
  return strPath;
}

std::shared_ptr<const BookFileCopy> BookFileCopy::Make(LPCWSTR pszPath, const CString& strFolder) {
  std::shared_ptr<BookFileCopy> pCopy;
  try {
    pCopy.reset(new BookFileCopy);
    // From here on the destructor removes what was made.
    pCopy->m_strPath = MakeTempFileIn(strFolder, L"Kwb");
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (pCopy->m_strPath.IsEmpty()) return nullptr;
  // FALSE lets the copy overwrite the empty file that already holds the name.
  if (!CopyFileW(pszPath, pCopy->m_strPath, FALSE)) return nullptr;
  pCopy->m_hFile = CreateFileW(pCopy->m_strPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER size = {};
  // An empty file cannot be mapped, and in a 32-bit build a size above SIZE_MAX would be cut by
  // the cast below.
  if (pCopy->m_hFile == INVALID_HANDLE_VALUE || !GetFileSizeEx(pCopy->m_hFile, &size) ||
      size.QuadPart <= 0 || static_cast<ULONGLONG>(size.QuadPart) > SIZE_MAX)
    return nullptr;
  pCopy->m_hMapping = CreateFileMappingW(pCopy->m_hFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!pCopy->m_hMapping) return nullptr;
  pCopy->m_pView =
      static_cast<const BYTE*>(MapViewOfFile(pCopy->m_hMapping, FILE_MAP_READ, 0, 0, 0));
  if (!pCopy->m_pView) return nullptr;
  pCopy->m_nSize = static_cast<size_t>(size.QuadPart);
  return pCopy;
}

BookFileCopy::~BookFileCopy() {
  // The view goes before the file: Windows refuses to delete a file that is still mapped.
  if (m_pView) UnmapViewOfFile(m_pView);
  if (m_hMapping) CloseHandle(m_hMapping);
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  if (!m_strPath.IsEmpty()) DeleteFileW(m_strPath);
}
