/*
 * Gives each object a folder of its own in the temporary folder, writes and reads files there as
 * raw bytes, and empties and removes the folder in the destructor.
 */
#include "tests/platform/framework/TempFolder.h"

#include <windows.h>

#include <string>

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  static LONG counter = 0;
  // The process id parts test programs running at once, the counter parts objects within one: the
  // second object of process 1234 gets fwtest_1234_2.
  m_folder.Format(L"%sfwtest_%lu_%ld", base, GetCurrentProcessId(), InterlockedIncrement(&counter));
  CreateDirectoryW(m_folder, nullptr);
}

TempFolder::~TempFolder() {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(m_folder + L"\\*", &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      // Passes over directories, the entries "." and ".." among them.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW(Path(found.cFileName));
    } while (FindNextFileW(search, &found));
    // Closed before the removal, as an open search keeps a handle on the folder.
    FindClose(search);
  }
  RemoveDirectoryW(m_folder);
}

CString TempFolder::Path(LPCWSTR name) const {
  return m_folder + L"\\" + name;
}

CString TempFolder::WriteBytes(LPCWSTR name, const std::string& bytes) const {
  const CString path = Path(name);
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return path;
}

std::string TempFolder::ReadBytes(LPCWSTR name) const {
  const HANDLE file = CreateFileW(Path(name), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  std::string bytes;
  char chunk[4096];
  DWORD got = 0;
  // A file that cannot be opened reads as empty.
  while (file != INVALID_HANDLE_VALUE && ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    bytes.append(chunk, got);
  }
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return bytes;
}
