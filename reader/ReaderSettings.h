// The reader's four settings in the registry: REG_DWORD values under
// HKEY_LOCAL_MACHINE\Software\Brinwick\PagoraReader, written only by the settings dialog.
#pragma once
#include "platform/framework/Framework.h"

// The key the settings live under.
CString ReaderSettingsKey();

// The stored value, or the default when the key or value is missing, unreadable, of another
// type or size than a 4-byte REG_DWORD, or outside what the settings dialog writes.
int ReadReaderSetting(LPCWSTR pszName, int nDefault);

// Stores the value as REG_DWORD, creating the key when missing. 1 = written, 0 otherwise.
int WriteReaderSetting(LPCWSTR pszName, int nValue);

// Whether the settings dialog can write this value: "iAutoFlip" and "iShowLine" 0 or 1,
// "iAutoFlipTime" 7 to 45, "iShowLineWordNum" 1 to 20. Other names take any value.
bool IsReaderSettingInRange(LPCWSTR pszName, int nValue);
