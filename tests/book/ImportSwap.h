// While it exists, this program's calls of one imported function go to a replacement: the
// function's entry in the program's import tables is swapped, and put back on destruction. Code
// of the program's own (the book model is linked in) calls through that entry; system DLLs do not.
#pragma once
#include <windows.h>

class ImportSwap {
 public:
  ImportSwap(void* pfnImported, void* pfnReplacement);
  ~ImportSwap();
  ImportSwap(const ImportSwap&) = delete;
  ImportSwap& operator=(const ImportSwap&) = delete;

  bool Installed() const { return m_ppSlot != nullptr; }
  // The function itself, for the replacement to call on (the program's own calls of the function
  // reach the replacement while the swap lasts).
  void* Imported() const { return m_pfnImported; }

 private:
  static void** FindImportSlot(void* pfn);
  void Patch(void* pfn);

  void** m_ppSlot;
  void* m_pfnImported;
};
