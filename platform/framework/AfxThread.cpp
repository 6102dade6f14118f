#include "platform/framework/AfxThread.h"

#include "platform/framework/CWinApp.h"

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

namespace {

// Runs the handlers of the messages sent to this thread so far; nothing posted is taken.
void AnswerSentMessages() {
  MSG msg;
  ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

// What is left of a wait of `timeout` milliseconds begun at `start`.
DWORD RemainingOf(DWORD start, DWORD timeout) {
  if (timeout == INFINITE) return INFINITE;
  const DWORD elapsed = ::GetTickCount() - start;
  return elapsed < timeout ? timeout - elapsed : 0;
}

// Takes the keys and clicks that reached the thread off its queue, a beep for each press. Left
// there, they would act once the wait is over, on whatever is in front then (a question that
// follows the wait among them); taken, they also show the thread answering.
void RefuseInput() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT)) {
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
        ::MessageBeep(MB_OK);
        break;
      default:
        break;
    }
  }
}

}  // namespace

DWORD AfxWaitForThread(HANDLE hThread, DWORD timeout) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    // Messages sent before the wait began would not wake it.
    AnswerSentMessages();
    const DWORD woke = AfxMsgWaitRunningUiTasks(hThread, RemainingOf(start, timeout), QS_SENDMESSAGE);
    if (woke != WAIT_OBJECT_0 + 1) return woke;
  }
}

DWORD AfxWaitForThreadPainting(HANDLE hThread, DWORD timeout) {
  // Ended already: nothing is waited for, and the input waiting is the next step's.
  const DWORD ended = ::WaitForSingleObject(hThread, 0);
  if (ended != WAIT_TIMEOUT) return ended;
  const DWORD start = ::GetTickCount();
  for (;;) {
    AnswerSentMessages();
    // A window that leaves its update region as it was would give WM_PAINT for ever: a few at a
    // time, and the wait goes on between them.
    MSG msg;
    for (int i = 0; i < 16 && ::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
      ::DispatchMessageW(&msg);
    RefuseInput();
    const DWORD woke = AfxMsgWaitRunningUiTasks(hThread, RemainingOf(start, timeout),
                                                QS_SENDMESSAGE | QS_PAINT | QS_INPUT);
    if (woke != WAIT_OBJECT_0 + 1) {
      // What came with the end is refused too: nothing done during the wait acts after it.
      RefuseInput();
      return woke;
    }
  }
}
