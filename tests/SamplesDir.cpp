#include "tests/SamplesDir.h"

#include <windows.h>

std::wstring SamplesDir() {
  wchar_t value[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"PAGORA_SAMPLES_DIR", value, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return L"";
  std::wstring dir = value;
  // Wine hands Unix paths through unchanged; its Z: drive is the Unix root.
  if (dir[0] == L'/') dir = L"Z:" + dir;
  for (wchar_t& ch : dir)
    if (ch == L'/') ch = L'\\';
  if (dir.back() != L'\\') dir += L'\\';
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}
