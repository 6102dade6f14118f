#include "platform/framework/AfxThread.h"

CWinThread* AfxBeginThread(AFX_THREADPROC threadProc, LPVOID param, int priority, UINT stackSize,
                           DWORD createFlags, LPSECURITY_ATTRIBUTES securityAttrs) {
  auto* thread = new CWinThread(threadProc, param);
  // Always created suspended: the priority is set before the function runs.
  if (!thread->CreateThread(createFlags | CREATE_SUSPENDED, stackSize, securityAttrs)) {
    delete thread;
    return nullptr;
  }
  thread->SetThreadPriority(priority);
  if (!(createFlags & CREATE_SUSPENDED)) thread->ResumeThread();
  return thread;
}
