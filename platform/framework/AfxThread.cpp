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

// A message time at or after `since`, on a tick count that wraps every 49.7 days: a wait shorter
// than half of that is judged right.
bool NotBefore(DWORD time, DWORD since) {
  return static_cast<LONG>(time - since) >= 0;
}

// What the keyboard and the mouse put in the queue (characters come later, from TranslateMessage).
bool IsInput(UINT message) {
  return (message >= WM_KEYDOWN && message <= WM_KEYUP) ||
         (message >= WM_SYSKEYDOWN && message <= WM_SYSKEYUP) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

bool IsPress(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

// The span of the calling thread's last wait, whose keys and clicks are refused also after it,
// judged by the time each was pressed, not by when it reaches the queue: a key pressed just before
// the thread waited for ended may be queued after the wait's last look, and must not act once the
// wait is over. While a wait runs it judges what it takes itself, and a message box that a worker
// asks for meanwhile takes its keys as always.
struct RefusedSpan {
  DWORD start = 0;
  DWORD end = 0;
  int nWaits = 0;      // waits running on the thread
  bool bHeld = false;  // over, and input pressed during it may still come
  HHOOK hHook = nullptr;

  bool Holds(DWORD time) const {
    return nWaits == 0 && bHeld && NotBefore(time, start) && NotBefore(end, time);
  }
};

thread_local RefusedSpan t_span;

// Every message the thread takes after the wait passes here, in any loop (a message box's among
// them): input pressed during the wait becomes WM_NULL, a beep for each press taken. The first
// input pressed after the wait ends the span, so a tick count that wraps never matches it again.
LRESULT CALLBACK RefuseSpanInput(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && IsInput(msg->message)) {
    if (t_span.Holds(msg->time)) {
      if (wParam == PM_REMOVE && IsPress(msg->message)) ::MessageBeep(MB_OK);
      msg->message = WM_NULL;
    } else if (t_span.nWaits == 0 && NotBefore(msg->time, t_span.end)) {
      t_span.bHeld = false;
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// A wait inside another (in a message box the outer one shows) keeps the outer wait's start.
void OpenRefusedSpan(DWORD start) {
  if (!t_span.hHook)
    t_span.hHook = ::SetWindowsHookExW(WH_GETMESSAGE, RefuseSpanInput, nullptr, ::GetCurrentThreadId());
  if (t_span.nWaits++ == 0) t_span.start = start;
}

void CloseRefusedSpan() {
  if (--t_span.nWaits > 0) return;
  t_span.end = ::GetTickCount();
  t_span.bHeld = true;
}

// Takes the keys and clicks pressed since `start` off the queue, a beep for each press: taken, they
// show the thread answering. Input stamped in the very tick the wait began is taken too: the tick
// is coarse, and a key refused with a beep is pressed again, while one left acts on whatever
// follows the wait (the question it asks among them). Input pressed before the wait stands before
// the rest and is left to act after it, as are those behind it, which the span refuses when they
// are taken. False when such input stands first: nothing more can be taken during the wait.
bool RefuseInput(DWORD start) {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_INPUT)) {
    if (!NotBefore(msg.time, start)) return false;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT);
    if (IsPress(msg.message)) ::MessageBeep(MB_OK);
  }
  return true;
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
  OpenRefusedSpan(start);
  DWORD wakeMask = QS_SENDMESSAGE | QS_PAINT | QS_INPUT;
  for (;;) {
    AnswerSentMessages();
    // A window that leaves its update region as it was would give WM_PAINT for ever: a few at a
    // time, and the wait goes on between them.
    MSG msg;
    for (int i = 0; i < 16 && ::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
      ::DispatchMessageW(&msg);
    // Input left standing would wake the wait for ever.
    if (!RefuseInput(start)) wakeMask &= ~QS_INPUT;
    const DWORD woke = AfxMsgWaitRunningUiTasks(hThread, RemainingOf(start, timeout), wakeMask);
    if (woke != WAIT_OBJECT_0 + 1) {
      // What came with the end is refused too, whichever the wait saw first.
      RefuseInput(start);
      CloseRefusedSpan();
      return woke;
    }
  }
}
