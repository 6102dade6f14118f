#include "controls/CKwLibraryStartup.h"
#include "reader/CPagoraReaderApp.h"

// The objects that live from before the entry point to the end of the process, in their start-up
// order: the application object, then the control library's start-up objects (none of the reader
// build's yet: it has no dictionary and no Winsock). The framework's entry point runs the
// application.
CPagoraReaderApp theApp;
NS_KwWinCtrl::CKwLibraryStartup g_libraryStartup;
