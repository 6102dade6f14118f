// What the import-hook tests share: the test libraries beside the test program, their exports,
// and import-table entries read by name.
#pragma once
#include <windows.h>

#include <string>

std::wstring BesideTest(const wchar_t* name);

template <typename Fn>
Fn Export(HMODULE module, LPCSTR name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

// The import-address-table entry of a function, found by its name in the import name table
// (the hooks find entries by address; this reads them the other way). Null when not imported.
PROC ImportEntry(HMODULE module, LPCSTR library, LPCSTR function);
// Where that entry is; null when not imported.
PROC* ImportSlot(HMODULE module, LPCSTR library, LPCSTR function);
