// Worker threads of the program.
#pragma once
#include <windows.h>

#include "platform/framework/CWinThread.h"

// Starts `threadProc(param)` on a new thread with the given priority (running at once unless
// createFlags holds CREATE_SUSPENDED). Returns the thread object, which deletes itself when the
// function returns (see CWinThread), or NULL when no thread could be started.
CWinThread* AfxBeginThread(AFX_THREADPROC threadProc, LPVOID param,
                           int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                           DWORD createFlags = 0, LPSECURITY_ATTRIBUTES securityAttrs = nullptr);

// Waits for a thread (or any other waitable handle) and, meanwhile, answers the messages other
// threads send to windows of the calling thread: a worker that sets a text in the user interface
// would otherwise wait for the waiting thread for ever. On the application's thread it also runs
// the tasks other threads hand it (AfxPostToUiThread), for the same reason: the thread waited for
// may be waiting for its message box. Posted messages and input stay queued.
// WAIT_OBJECT_0 when the thread has ended, WAIT_TIMEOUT after `timeout` milliseconds, WAIT_FAILED
// for a handle that cannot be waited on.
DWORD AfxWaitForThread(HANDLE hThread, DWORD timeout = INFINITE);

// AfxWaitForThread that also paints the calling thread's windows whose parts need it, so a long
// wait (a close waiting for a publish) leaves them showing what they show, and refuses the keys
// and clicks pressed meanwhile (a beep for each press): none acts once the wait is over, also one
// that reaches the queue after the wait, judged by the time it was pressed (GetMessageTime).
// Input pressed before the wait is left to the next step, and so are posted messages. A wait for
// what has ended already waits for nothing. WAIT_OBJECT_0 when the thread has ended, WAIT_TIMEOUT
// and WAIT_FAILED as above.
DWORD AfxWaitForThreadPainting(HANDLE hThread, DWORD timeout = INFINITE);
