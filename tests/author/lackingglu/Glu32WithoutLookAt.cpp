// A glu32.dll that lacks a function the programs call (gluLookAt): placed beside a test program,
// it is loaded in place of the system's, and the program's call of gluLookAt finds nothing.
#include <windows.h>

extern "C" __declspec(dllexport) void WINAPI gluPerspective(double, double, double, double) {}
