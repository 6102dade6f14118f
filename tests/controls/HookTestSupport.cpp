/*
 * Builds paths beside the running program and finds a module's import-table entries by name.
 * ImportEntry reads the value in the slot that ImportSlot finds, and both give null when there is
 * no such import. The slot lies in the loaded module itself, not in a copy.
 */
#include "HookTestSupport.h"

#include <imagehlp.h>

std::wstring BesideTest(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

PROC* ImportSlot(HMODULE module, LPCSTR library, LPCSTR function) {
  ULONG size = 0;
  auto* descriptor = static_cast<PIMAGE_IMPORT_DESCRIPTOR>(
      ::ImageDirectoryEntryToData(module, TRUE, IMAGE_DIRECTORY_ENTRY_IMPORT, &size));
  BYTE* base = reinterpret_cast<BYTE*>(module);
  for (; descriptor && descriptor->Name; ++descriptor) {
    if (::lstrcmpiA(reinterpret_cast<LPCSTR>(base + descriptor->Name), library) != 0) continue;
    // The two tables run in parallel. Names come from OriginalFirstThunk because the loader
    // overwrites FirstThunk with addresses.
    auto* names = reinterpret_cast<PIMAGE_THUNK_DATA>(base + descriptor->OriginalFirstThunk);
    auto* entries = reinterpret_cast<PROC*>(base + descriptor->FirstThunk);
    for (int i = 0; names[i].u1.AddressOfData; ++i) {
      // An import by ordinal has no name to compare.
      if (IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<PIMAGE_IMPORT_BY_NAME>(base + names[i].u1.AddressOfData);
      if (::lstrcmpA(reinterpret_cast<LPCSTR>(byName->Name), function) == 0) return &entries[i];
    }
  }
  return nullptr;
}

PROC ImportEntry(HMODULE module, LPCSTR library, LPCSTR function) {
  PROC* slot = ImportSlot(module, library, function);
  return slot ? *slot : nullptr;
}
