// A thread of the program: the application object's thread or a worker started with
// AfxBeginThread. A worker's object deletes itself when its function returns unless
// m_bAutoDelete is cleared (start it suspended, clear the flag, resume, then wait on m_hThread
// and delete the object).
#pragma once
#include <windows.h>

#include "platform/framework/CCmdTarget.h"

class CWnd;

typedef UINT(__cdecl* AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

public:
  CWinThread();
  CWinThread(AFX_THREADPROC threadProc, LPVOID param);
  ~CWinThread() override;

  BOOL CreateThread(DWORD createFlags = 0, UINT stackSize = 0,
                    LPSECURITY_ATTRIBUTES securityAttrs = nullptr);
  DWORD ResumeThread();
  DWORD SuspendThread();
  int GetThreadPriority();
  BOOL SetThreadPriority(int priority);
  operator HANDLE() const { return m_hThread; }

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // The message loop: runs until WM_QUIT, then returns ExitInstance().
  virtual int Run();
  // Gets and dispatches one message; FALSE when it was WM_QUIT.
  virtual BOOL PumpMessage();
  // TRUE when the message was handled and must not be dispatched. The framework windows from
  // the message's window up to the main window see it first (their PreTranslateMessage).
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }
  // Deletes the object when m_bAutoDelete is set.
  virtual void Delete();

  CWnd* m_pMainWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  AFX_THREADPROC m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;
  // The message most recently taken by PumpMessage (its wParam is the exit code after WM_QUIT).
  MSG m_msgCur = {};

protected:
  // Makes this the object AfxGetThread() returns on the calling thread.
  void AttachToCurrentThread();

private:
  static unsigned __stdcall ThreadEntry(void* self);
  // The thread's work: the worker function, or InitInstance and the message loop.
  UINT RunThread();
};

// The thread object of the calling thread: the application object on the thread that
// constructed it, a worker's own object on that worker; NULL elsewhere.
CWinThread* AfxGetThread();
