// The control library's objects that live from before WinMain to the end of the process.
//
// A program makes exactly one, as a global of the unit that holds its application object, defined
// right after that object. Globals of one unit are constructed in the order they are defined and
// destroyed in reverse, so the program's unit fixes the start-up order; and a program's own units
// are always linked whole. (Globals in the library's own units would not do: the linker leaves
// out every unit of a static library that the program does not call, and its globals with it.)
//
// What it holds, constructed in member order and destroyed in reverse:
//   authoring build: the UI string dictionary beside the program, then Winsock 2.2;
//   both builds then: the import hooks on Kernel32's library-loading functions and GetProcAddress,
//   so libraries loaded later get the program's import hooks too. The five are patched, and
//   restored, with one look at the loaded modules for all of them.
#pragma once
#include <windows.h>

#include <array>

#include "controls/CAPIHook.h"
#ifndef PAGORA_READER_BUILD
#include "controls/CKwNetPathExchange.h"
#endif

namespace NS_KwWinCtrl {

class CKwLibraryStartup {
 public:
  CKwLibraryStartup() { CAPIHook::PatchAll(LoaderHooks().data(), kLoaderHookCount); }
  ~CKwLibraryStartup() { CAPIHook::UnpatchAll(LoaderHooks().data(), kLoaderHookCount); }
  CKwLibraryStartup(const CKwLibraryStartup&) = delete;
  CKwLibraryStartup& operator=(const CKwLibraryStartup&) = delete;

 private:
#ifndef PAGORA_READER_BUILD
  // Loads "<program>_StringTable.ini" when constructed; frees the dictionary when destroyed.
  struct DictionaryLifetime {
    DictionaryLifetime();
    ~DictionaryLifetime();
  };

  DictionaryLifetime m_dictionary;
  CKwNetPathExchange m_netPathExchange;
#endif
  static constexpr int kLoaderHookCount = 5;
  std::array<CAPIHook*, kLoaderHookCount> LoaderHooks() {
    return {&m_hookLoadLibraryA, &m_hookLoadLibraryW, &m_hookLoadLibraryExA, &m_hookLoadLibraryExW,
            &m_hookGetProcAddress};
  }

  // All five name the library as import tables do, compared without regard to case.
  CAPIHook m_hookLoadLibraryA{"Kernel32.dll", "LoadLibraryA", ToProc(&CAPIHook::HookedLoadLibraryA),
                              CAPIHook::kDeferPatching};
  CAPIHook m_hookLoadLibraryW{"Kernel32.dll", "LoadLibraryW", ToProc(&CAPIHook::HookedLoadLibraryW),
                              CAPIHook::kDeferPatching};
  CAPIHook m_hookLoadLibraryExA{"Kernel32.dll", "LoadLibraryExA", ToProc(&CAPIHook::HookedLoadLibraryExA),
                                CAPIHook::kDeferPatching};
  CAPIHook m_hookLoadLibraryExW{"Kernel32.dll", "LoadLibraryExW", ToProc(&CAPIHook::HookedLoadLibraryExW),
                                CAPIHook::kDeferPatching};
  CAPIHook m_hookGetProcAddress{"Kernel32.dll", "GetProcAddress", ToProc(&CAPIHook::HookedGetProcAddress),
                                CAPIHook::kDeferPatching};
};

}  // namespace NS_KwWinCtrl
