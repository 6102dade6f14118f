/*
 * Makes a uniquely named directory under the temporary path and clears it with the same recursive
 * delete before use and when the object ends. Folder paths carry a trailing backslash throughout,
 * because names and wildcards are appended to them directly. The static helpers take full paths
 * and open and close their own handle on each call.
 */
#include "tests/book/ScratchFolder.h"

#include <atomic>

namespace {

// Works from the deepest level up, since RemoveDirectoryW takes only an empty directory. A folder
// that does not exist is harmless: the search fails and there is nothing to remove.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring full = folder + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full + L"\\");
      } else {
        // DeleteFileW fails on a read-only file, and one such file would keep its whole folder
        // alive.
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

// The prefix grows with each level, so a.txt in the subfolder sub is listed as sub\a.txt.
// Directories themselves are not listed.
void CollectFiles(const std::wstring& folder, const std::wstring& prefix,
                  std::vector<std::wstring>* names) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      CollectFiles(folder + name + L"\\", prefix + name + L"\\", names);
    else
      names->push_back(prefix + name);
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

}  // namespace

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  wchar_t name[64];
  // The process id separates test programs running side by side, the counter the folders within
  // one.
  swprintf(name, 64, L"pagora-test-%lu-%d\\", GetCurrentProcessId(), counter++);
  path_ = std::wstring(temp) + name;
  // Windows reuses process ids, so a run that was killed may have left a folder of this name.
  RemoveTree(path_);
  CreateDirectoryW(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

void ScratchFolder::WriteBytes(const std::wstring& path, const std::vector<BYTE>& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  if (!bytes.empty())
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

bool ScratchFolder::SetFileLength(const std::wstring& path, ULONGLONG nBytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(nBytes);
  const bool made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  // CloseHandle may change the last error, so it is saved here and put back for the caller.
  const DWORD error = GetLastError();
  CloseHandle(file);
  SetLastError(error);
  return made;
}

std::vector<BYTE> ScratchFolder::ReadBytes(const std::wstring& path) {
  std::vector<BYTE> bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size;
  GetFileSizeEx(file, &size);
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  // After a short read only the bytes that arrived are kept, without zero padding.
  bytes.resize(read);
  CloseHandle(file);
  return bytes;
}

bool ScratchFolder::Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> ScratchFolder::ListFiles() const {
  std::vector<std::wstring> names;
  CollectFiles(path_, L"", &names);
  return names;
}
