#include "platform/framework/AppShell.h"
#include "resources/reader/resource.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  RunMainDialog(instance, IDD_PAGORAREADER_DIALOG, IDR_MAINFRAME, L"Pagora 电子书阅读器");
  return 0;
}
