#include "book/BookFileCopy.h"

std::shared_ptr<const BookFileCopy> BookFileCopy::Make(LPCWSTR pszPath, const CString& strFolder) {
  wchar_t szCopy[MAX_PATH + 1] = {};
  if (!GetTempFileNameW(strFolder, L"Kwb", 0, szCopy)) return nullptr;
  std::shared_ptr<BookFileCopy> pCopy(new BookFileCopy);
  pCopy->m_strPath = szCopy;  // from here on the destructor removes what was made
  if (!CopyFileW(pszPath, szCopy, FALSE)) return nullptr;
  pCopy->m_hFile = CreateFileW(szCopy, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER size = {};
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
  if (m_pView) UnmapViewOfFile(m_pView);
  if (m_hMapping) CloseHandle(m_hMapping);
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  if (!m_strPath.IsEmpty()) DeleteFileW(m_strPath);
}
