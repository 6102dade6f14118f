// The program entry point that runs the application object. It lives alone in this file so
// that a program with an entry point of its own keeps it: this member of the library is linked
// only when nothing else defines wWinMain (see the reference in CWinApp.cpp).
#include "platform/framework/CWinApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int cmdShow) {
  return AfxWinMain(instance, previous, cmdLine, cmdShow);
}
