// Message boxes of the program, captioned with the application's name.
#pragma once
#include <windows.h>

// Shows `text` with the MB_ buttons and icon of `type` and returns the button chosen (IDOK,
// IDYES, ...). Without an icon in `type`, OK boxes show the exclamation mark and Yes/No boxes
// the question mark. The box is modal to the calling thread's active window.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
// The same over the application's main window, owned by it (or by the window it shows on top, such
// as a dialog), from any thread. A thread other than the application's has the application's
// thread show the box and waits for the answer: a box of its own would open owned by nothing,
// behind the main window, and take the keys unseen. Without an application object the calling
// thread shows the box as above.
int AfxMessageBoxOverMainWindow(LPCWSTR text, UINT type = MB_OK);
// The same with the text from the string table.
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
