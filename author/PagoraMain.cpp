#include "author/CPagoraApp.h"
#include "controls/CKwLibraryStartup.h"

// The objects that live from before wWinMain to the end of the process, in their start-up order:
// the application object, then the control library's start-up objects (the UI string dictionary,
// Winsock and the library-loading hooks). The default face name of fonts is a constant, so it is
// there before either. The framework's entry point runs the application.
CPagoraApp theApp;
NS_KwWinCtrl::CKwLibraryStartup g_libraryStartup;
