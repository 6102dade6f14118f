#include "tests/UnixCommand.h"

#include <cstdlib>
#include <cstring>

std::string UnixPath(const std::wstring& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  static const ToUnix toUnix = [] {
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    ToUnix proc = nullptr;
    static_assert(sizeof(proc) == sizeof(found), "function pointers of one size");
    std::memcpy(&proc, &found, sizeof proc);
    return proc;
  }();
  if (!toUnix) return std::string();
  char* unix = toUnix(path.c_str());
  if (!unix) return std::string();
  std::string result = unix;
  ::HeapFree(::GetProcessHeap(), 0, unix);
  return result;
}

std::wstring Utf8ToWide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                    static_cast<int>(wide.size())));
  return wide;
}

bool StartUnixCommand(const std::string& command, const std::wstring& statusFile) {
  const std::string status = UnixPath(statusFile);
  if (status.empty()) {
    ::SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  ::DeleteFileW(statusFile.c_str());
  std::wstring line = Utf8ToWide("/bin/sh -c \"" + command + "; echo $? > '" + status + "'\"");
  // Started so, a process comes back with the handles of its information unset: whatever they
  // hold is no handle of ours, and closing it could close one this program lives on (its
  // desktop's, after which it has no foreground window and a screen of 0 x 0).
  STARTUPINFOW si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  return ::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != FALSE;
}

int NumberLineIn(const std::wstring& file) {
  HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  char text[16] = "";
  DWORD read = 0;
  const BOOL ok = ::ReadFile(h, text, sizeof text - 1, &read, nullptr);
  ::CloseHandle(h);
  if (!ok || read == 0 || text[read - 1] != '\n') return -1;
  return std::atoi(text);
}
