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
