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
