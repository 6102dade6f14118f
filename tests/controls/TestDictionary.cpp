/*
 * Loads the given lines as the string dictionary by way of a temporary file named after the
 * process id, so test programs running side by side do not share one; two objects in one process
 * would.
 */
#include "tests/controls/TestDictionary.h"

#include <windows.h>

#include "controls/StringDictionary.h"

TestDictionary::TestDictionary(const std::wstring& lines) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + L"kwtestdict" + std::to_wstring(GetCurrentProcessId()) + L".ini";
  std::wstring content = L"\xFEFF" + lines;
  HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  // The size is in bytes, two for each wchar_t, the mark included.
  WriteFile(file, content.data(), static_cast<DWORD>(content.size() * sizeof(wchar_t)), &written,
            nullptr);
  CloseHandle(file);
  NS_KwWinCtrl::LoadStringDictionary(path_.c_str());
}

TestDictionary::~TestDictionary() {
  NS_KwWinCtrl::FreeStringDictionary();
  DeleteFileW(path_.c_str());
}
