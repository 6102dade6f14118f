#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/AppShell.h"
#include "resources/author/resource.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // Every skinned object reads the current face: build it before the first window.
  NS_KwWinCtrl::InitSkinFaces();
  RunMainDialog(instance, IDD_PAGORA_DIALOG, IDR_MAINFRAME, L"Pagora 翻页电子书制作");
  return 0;
}
