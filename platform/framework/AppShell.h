// The program's first window until the application classes take over: the main dialog from its
// template, with the program's icon and a greeting line in the Chinese UI font.
#pragma once
#include <windows.h>

// Runs the dialog `templateId` modally; returns when it is closed.
int RunMainDialog(HINSTANCE instance, int templateId, int iconId, const wchar_t* greeting);
