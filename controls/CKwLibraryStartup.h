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
//   reader build: neither.
#pragma once
#include <windows.h>

#ifndef PAGORA_READER_BUILD
#include "controls/CKwNetPathExchange.h"
#endif

namespace NS_KwWinCtrl {

class CKwLibraryStartup {
 public:
  CKwLibraryStartup() = default;
  CKwLibraryStartup(const CKwLibraryStartup&) = delete;
  CKwLibraryStartup& operator=(const CKwLibraryStartup&) = delete;

#ifndef PAGORA_READER_BUILD
 private:
  // Loads "<program>_StringTable.ini" when constructed; frees the dictionary when destroyed.
  struct DictionaryLifetime {
    DictionaryLifetime();
    ~DictionaryLifetime();
  };

  DictionaryLifetime m_dictionary;
  CKwNetPathExchange m_netPathExchange;
#endif
  // Members of both builds follow here, in this order: the import hooks on Kernel32's
  // LoadLibraryA/W, LoadLibraryExA/W and GetProcAddress, then the library's remaining
  // process-wide objects such as the window-scroll list.
};

}  // namespace NS_KwWinCtrl
