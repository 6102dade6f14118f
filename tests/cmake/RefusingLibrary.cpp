// A library whose start fails: a program that imports it is ended by Wine's loader before its
// entry point, which Wine tells only on its error channel.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) { return reason != DLL_PROCESS_ATTACH; }

extern "C" __declspec(dllexport) int RefusingLibraryValue() { return 1; }
