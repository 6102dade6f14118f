/*
 * Starts, runs and ends a thread on behalf of its object. CreateThread passes the object to
 * ThreadEntry, which on the new thread records it for AfxGetThread, runs RunThread under a guard
 * and finally calls Delete. The work is either the worker function or InitInstance followed by the
 * message loop in Run, and its result becomes the exit code.
 */
#include "platform/framework/CWinThread.h"

#include <process.h>

#include "platform/framework/AfxCallGuarded.h"
#include "platform/framework/AfxMessagePump.h"
#include "platform/framework/CHandleMap.h"
#include "platform/framework/Exceptions.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

// One pointer per thread, not owning; it stays null on threads that never attached an object.
thread_local CWinThread* t_currentThread = nullptr;

}  // namespace

CWinThread* AfxGetThread() {
  return t_currentThread;
}

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC threadProc, LPVOID param)
    : m_pfnThreadProc(threadProc), m_pThreadParams(param) {}

CWinThread::~CWinThread() {
  // GetCurrentThread gives a pseudo handle, which is not ours to close.
  if (m_hThread && m_hThread != GetCurrentThread()) CloseHandle(m_hThread);
  // A destructor running on another thread must leave that thread's own entry alone.
  if (t_currentThread == this) t_currentThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD createFlags, UINT stackSize, LPSECURITY_ATTRIBUTES securityAttrs) {
  unsigned id = 0;
  // The C runtime's thread start, so the worker may use the runtime freely.
  const uintptr_t handle = _beginthreadex(securityAttrs, stackSize, &CWinThread::ThreadEntry, this,
                                          createFlags & CREATE_SUSPENDED, &id);
  // _beginthreadex reports failure as 0; the object then has no thread and remains the caller's.
  if (handle == 0) return FALSE;
  m_hThread = reinterpret_cast<HANDLE>(handle);
  m_nThreadID = id;
  return TRUE;
}

unsigned __stdcall CWinThread::ThreadEntry(void* self) {
  auto* thread = static_cast<CWinThread*>(self);
  thread->AttachToCurrentThread();
  // An exception that ends the work gives exit code 4294967295, which is -1 as a UINT.
  const UINT exitCode = AfxCallGuarded([thread] { return thread->RunThread(); },
                                       [] { return static_cast<UINT>(-1); });
  // Cleared before Delete, so the entry never outlives the object. From Delete on, just the local
  // exitCode may be used.
  t_currentThread = nullptr;
  thread->Delete();
  return exitCode;
}

UINT CWinThread::RunThread() {
  if (m_pfnThreadProc) return m_pfnThreadProc(m_pThreadParams);
  // The default InitInstance returns FALSE, so a class without its own goes straight to
  // ExitInstance and runs no loop.
  if (InitInstance()) return static_cast<UINT>(Run());
  return static_cast<UINT>(ExitInstance());
}

DWORD CWinThread::ResumeThread() {
  return ::ResumeThread(m_hThread);
}

DWORD CWinThread::SuspendThread() {
  return ::SuspendThread(m_hThread);
}

int CWinThread::GetThreadPriority() {
  return ::GetThreadPriority(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int priority) {
  return ::SetThreadPriority(m_hThread, priority);
}

BOOL CWinThread::InitInstance() {
  return FALSE;
}

int CWinThread::ExitInstance() {
  // After PostQuitMessage(3) this is 3; if no message was ever taken, the zeroed m_msgCur gives 0.
  return static_cast<int>(m_msgCur.wParam);
}

int CWinThread::Run() {
  for (;;) {
    // Whenever the queue runs empty, the temporary window and GDI wrappers of this thread go.
    MSG next;
    // The peek leaves a message in place for PumpMessage, and the cleanup comes before GetMessageW
    // can block.
    if (!PeekMessageW(&next, nullptr, 0, 0, PM_NOREMOVE)) AfxDeleteTempMaps();
    if (!PumpMessage()) break;
  }
  return ExitInstance();
}

BOOL CWinThread::PumpMessage() {
  const BOOL got = GetMessageW(&m_msgCur, nullptr, 0, 0);
  if (got == 0 || got == -1) {
    // WM_QUIT (or a broken queue) ends the loop.
    if (got == -1) m_msgCur.wParam = static_cast<WPARAM>(-1);
    return FALSE;
  }
  if (!PreTranslateMessage(&m_msgCur)) {
    TranslateMessage(&m_msgCur);
    DispatchMessageW(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
  return AfxInternalPreTranslateMessage(msg);
}

void CWinThread::Delete() {
  // The object must come from new when the flag is set, and no member may be touched after this.
  if (m_bAutoDelete) delete this;
}

void CWinThread::AttachToCurrentThread() {
  t_currentThread = this;
}
