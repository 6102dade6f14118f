// A library of another module than the test program: its imports are what the import hooks
// patch. The same source builds two libraries (the second is loaded later, through the first).
#include <windows.h>

extern "C" {
__declspec(dllexport) int ProbeMetrics(int index) { return ::GetSystemMetrics(index); }
__declspec(dllexport) FARPROC ProbeGetProcAddress(HMODULE module, LPCSTR name) {
  return ::GetProcAddress(module, name);
}
__declspec(dllexport) HMODULE ProbeLoadLibraryW(LPCWSTR path) { return ::LoadLibraryW(path); }
__declspec(dllexport) HMODULE ProbeLoadLibraryExW(LPCWSTR path, DWORD flags) {
  return ::LoadLibraryExW(path, nullptr, flags);
}
}

// Window calls as a system module makes them (the window-scroll layer follows these).
extern "C" {
__declspec(dllexport) BOOL ProbeShowWindow(HWND window, int command) { return ::ShowWindow(window, command); }
__declspec(dllexport) BOOL ProbeDestroyWindow(HWND window) { return ::DestroyWindow(window); }
__declspec(dllexport) int ProbeSetScrollInfo(HWND window, int bar, LPCSCROLLINFO info) {
  return ::SetScrollInfo(window, bar, info, TRUE);
}
__declspec(dllexport) BOOL ProbeMoveWindow(HWND window, int x, int y, int cx, int cy) {
  return ::MoveWindow(window, x, y, cx, cy, TRUE);
}
}
