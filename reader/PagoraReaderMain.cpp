#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/AppShell.h"
#include "resources/reader/resource.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // Every skinned object reads the current face: build it before the first window.
  NS_KwWinCtrl::InitSkinFaces();
  RunMainDialog(instance, IDD_PAGORAREADER_DIALOG, IDR_MAINFRAME, L"Pagora 电子书阅读器");
  return 0;
}
