// Message boxes of the program, captioned with the application's name.
#pragma once
#include <windows.h>

// Shows `text` with the MB_ buttons and icon of `type` and returns the button chosen (IDOK,
// IDYES, ...). Without an icon in `type`, OK boxes show the exclamation mark and Yes/No boxes
// the question mark. The box is owned by the window the user is in (AfxGetSafeOwner): the main
// window's most recently active popup, such as an open modal dialog, else the main window; the
// calling thread's active window where there is no main window. It works from any thread: a
// thread other than the application's has the application's thread show the box and waits for
// the answer, since a box of its own would open owned by nothing, behind the main window, and
// take the keys unseen. When the application goes before the box is shown, the answer is the
// one a box closed without a choice gives (Esc or its close box): IDCANCEL where there is a
// Cancel button, IDOK for a lone OK, IDNO for Yes/No and IDABORT for Abort/Retry/Ignore. Without
// an application object the calling thread shows the box. The help id is not used.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
// The same with the text from the string table.
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
