/*
 * Builds the paths of the programs' data folders and files, and lists what the folders hold. To
 * detect new output, a caller takes InstanceFolderFiles() before the action and hands that map to
 * FilledSince() afterwards. Both go through ForEachInstanceFile, so they build the same path keys
 * and the comparison holds.
 */
#include "tests/e2e/ProgramFolders.h"

#include <shlobj.h>

std::wstring SpecialFolder(int csidl) {
  wchar_t folder[MAX_PATH] = L"";
  ::SHGetSpecialFolderPathW(nullptr, folder, csidl, FALSE);
  return folder;
}

std::wstring ProgramDataFolder() { return SpecialFolder(CSIDL_COMMON_APPDATA) + L"\\Pagora"; }

std::wstring InstanceFolder(int n) { return ProgramDataFolder() + L"\\Temp" + std::to_wstring(n) + L"\\"; }

std::wstring TempBookFile() { return SpecialFolder(CSIDL_COMMON_DOCUMENTS) + L"\\PagoraTemp.efx"; }

namespace {

// Calls `visit` with the path and the find data of each file of every instance folder.
template <class Visit>
void ForEachInstanceFile(Visit visit) {
  const std::wstring root = ProgramDataFolder() + L"\\";
  WIN32_FIND_DATAW folder;
  HANDLE folders = ::FindFirstFileW((root + L"Temp*").c_str(), &folder);
  if (folders == INVALID_HANDLE_VALUE) return;
  do {
    // In a do-while loop `continue` goes on to the FindNextFileW condition, so a plain file that
    // matches "Temp*" is passed over without ending the search.
    if (!(folder.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    const std::wstring dir = root + folder.cFileName + L"\\";
    WIN32_FIND_DATAW file;
    HANDLE found = ::FindFirstFileW((dir + L"*").c_str(), &file);
    if (found == INVALID_HANDLE_VALUE) continue;
    do {
      // Also leaves out "." and "..", which are directories; subfolders are not entered.
      if (!(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) visit(dir + file.cFileName, file);
    } while (::FindNextFileW(found, &file));
    ::FindClose(found);
  } while (::FindNextFileW(folders, &folder));
  ::FindClose(folders);
}

ULONGLONG WriteTime(const WIN32_FIND_DATAW& file) {
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. High
  // 1 and low 5 give 0x100000005.
  return (ULONGLONG(file.ftLastWriteTime.dwHighDateTime) << 32) | file.ftLastWriteTime.dwLowDateTime;
}

}  // namespace

std::map<std::wstring, ULONGLONG> InstanceFolderFiles() {
  std::map<std::wstring, ULONGLONG> files;
  ForEachInstanceFile([&](const std::wstring& path, const WIN32_FIND_DATAW& file) {
    files[path] = WriteTime(file);
  });
  return files;
}

size_t FilledSince(const std::map<std::wstring, ULONGLONG>& before) {
  size_t count = 0;
  ForEachInstanceFile([&](const std::wstring& path, const WIN32_FIND_DATAW& file) {
    // A file counts when it is not empty and is either new or has another write time than in
    // `before`. Deleted files and files that are now empty add nothing.
    const auto earlier = before.find(path);
    if ((file.nFileSizeLow || file.nFileSizeHigh) &&
        (earlier == before.end() || earlier->second != WriteTime(file)))
      ++count;
  });
  return count;
}

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return names;
}

// Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the result is empty;
// "C:\\a\\b.txt" gives "C:\\a\\".
std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\') + 1); }
