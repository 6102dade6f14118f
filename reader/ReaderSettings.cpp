/*
 * Reads and writes the reader's registry values, one REG_DWORD a call, opening and closing the key
 * each time. Reading falls back to the caller's default on a failure or a value outside kRanges;
 * writing does not consult that table.
 */
#include "reader/ReaderSettings.h"

#include <cwchar>

namespace {

struct SettingRange {
  const wchar_t* pszName;
  int nLowest;
  int nHighest;
};

const SettingRange kRanges[] = {
    {L"iAutoFlip", 0, 1},
    {L"iAutoFlipTime", 7, 45},
    {L"iShowLine", 0, 1},
    {L"iShowLineWordNum", 1, 20},
};

}  // namespace

CString ReaderSettingsKey() {
  CString strKey;
  strKey.Format(L"Software\\Brinwick\\%s", L"PagoraReader");
  return strKey;
}

bool IsReaderSettingInRange(LPCWSTR pszName, int nValue) {
  // The comparison is case-sensitive though the registry's value names are not, so a name has to
  // be spelled as in the table to be checked.
  for (const SettingRange& range : kRanges) {
    if (wcscmp(range.pszName, pszName) == 0)
      return nValue >= range.nLowest && nValue <= range.nHighest;
  }
  return true;
}

int ReadReaderSetting(LPCWSTR pszName, int nDefault) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ReaderSettingsKey(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
    return nDefault;
  DWORD dwType = 0;
  DWORD dwValue = 0;
  DWORD dwSize = sizeof(dwValue);
  const LONG result = RegQueryValueExW(hKey, pszName, nullptr, &dwType,
                                       reinterpret_cast<BYTE*>(&dwValue), &dwSize);
  RegCloseKey(hKey);
  // Four bytes of a string or a binary value are no setting, nor is a number the dialog never
  // writes: the timers would run with it.
  if (result != ERROR_SUCCESS || dwType != REG_DWORD || dwSize != sizeof(dwValue)) return nDefault;
  // A stored 0xFFFFFFFF becomes -1 here and falls below every range in the table.
  const int nValue = static_cast<int>(dwValue);
  return IsReaderSettingInRange(pszName, nValue) ? nValue : nDefault;
}

// Callers keep to the range themselves: iAutoFlipTime 60 would be stored with result 1, yet read
// back as the default.
int WriteReaderSetting(LPCWSTR pszName, int nValue) {
  HKEY hKey = nullptr;
  wchar_t szClass[] = L"Brinwick";
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, ReaderSettingsKey(), 0, szClass,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hKey,
                      nullptr) != ERROR_SUCCESS)
    return 0;
  const DWORD dwValue = static_cast<DWORD>(nValue);
  const LONG result = RegSetValueExW(hKey, pszName, 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue));
  RegCloseKey(hKey);
  return result == ERROR_SUCCESS ? 1 : 0;
}
