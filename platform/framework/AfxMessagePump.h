// The pieces of a message loop: take one message, give the framework windows it concerns their
// PreTranslateMessage, dispatch it.
#pragma once
#include <windows.h>

class CWnd;

// The calling thread's main window (its CWinThread::m_pMainWnd), else the application's; NULL
// when there is none.
CWnd* AfxGetMainWnd();

// Waits for one message, pre-translates and dispatches it; FALSE when it was WM_QUIT (its exit
// code stays in CWndThreadState::Current().msgCur.wParam).
BOOL AfxPumpMessage();
// The thread's PreTranslateMessage for a message taken from the queue.
BOOL AfxPreTranslateMessage(MSG* pMsg);
// The framework's own pre-translation: PreTranslateMessage of the windows from the message's
// window up to the main window; a message of a window outside the main window is finally shown
// to the main window too.
BOOL AfxInternalPreTranslateMessage(MSG* pMsg);
// Messages after which idle work is worth doing (mouse moves and caret blinks are not).
BOOL AfxIsIdleMessage(const MSG* pMsg);
