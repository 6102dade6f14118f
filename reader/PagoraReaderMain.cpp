#include "controls/CKwLibraryStartup.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/StringDictionary.h"
#include "platform/framework/AppShell.h"
#include "resources/reader/resource.h"

// The objects that live from before wWinMain to the end of the process, in their start-up order:
// the application object (it joins here, first, with the application class), then the control
// library's start-up objects (none of the reader build's yet: it has no dictionary and no Winsock).
NS_KwWinCtrl::CKwLibraryStartup g_libraryStartup;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // Every skinned object reads the current face: build it before the first window.
  NS_KwWinCtrl::InitSkinFaces();
  RunMainDialog(instance, IDD_PAGORAREADER_DIALOG, IDR_MAINFRAME, L"Pagora 电子书阅读器",
                &NS_KwWinCtrl::TranslateText);
  return 0;
}
