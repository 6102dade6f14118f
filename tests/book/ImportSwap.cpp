/*
 * Overwrites the import table slot that holds a function's address and writes the address back on
 * destruction. The slot is looked up once, in the constructor; when none is found, both ends leave
 * the tables alone.
 */
#include "tests/book/ImportSwap.h"

ImportSwap::ImportSwap(void* pfnImported, void* pfnReplacement)
    : m_ppSlot(FindImportSlot(pfnImported)), m_pfnImported(pfnImported) {
  if (m_ppSlot) Patch(pfnReplacement);
}

ImportSwap::~ImportSwap() {
  if (m_ppSlot) Patch(m_pfnImported);
}

// The entry of the program's import tables that holds the function's address.
void** ImportSwap::FindImportSlot(void* pfn) {
  // A null name gives the module the process was started from, so the import tables of DLLs are
  // not searched.
  BYTE* pBase = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const IMAGE_NT_HEADERS* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      pBase + reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // The descriptors end with an empty one and each slot list with a null pointer; a zero address
  // means the program has no import table.
  for (const IMAGE_IMPORT_DESCRIPTOR* pDesc =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(pBase + imports.VirtualAddress);
       imports.VirtualAddress && pDesc->FirstThunk; ++pDesc)
    for (void** ppSlot = reinterpret_cast<void**>(pBase + pDesc->FirstThunk); *ppSlot; ++ppSlot)
      if (*ppSlot == pfn) return ppSlot;
  return nullptr;
}

void ImportSwap::Patch(void* pfn) {
  DWORD dwOld = 0;
  // The slot may lie in a read-only page, so it is made writable for the one write and then given
  // its former protection.
  VirtualProtect(m_ppSlot, sizeof(void*), PAGE_READWRITE, &dwOld);
  *m_ppSlot = pfn;
  VirtualProtect(m_ppSlot, sizeof(void*), dwOld, &dwOld);
}
