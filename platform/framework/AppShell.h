// The program's first window until the application classes take over: the main dialog from its
// template, with the program's icon and a greeting line in the Chinese UI font. Its caption and
// greeting are shown through the program's text lookup.
#pragma once
#include <windows.h>

#include "platform/framework/CString.h"

// The text a program shows for one of its own texts.
typedef CString (*ShellTextLookup)(LPCWSTR text);

// Runs the dialog `templateId` modally; returns when it is closed.
int RunMainDialog(HINSTANCE instance, int templateId, int iconId, const wchar_t* greeting,
                  ShellTextLookup lookup);
