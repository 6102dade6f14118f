// The one application object of a program. It is constructed as a global before the program's
// entry point, which then runs InitInstance; when InitInstance returns FALSE the program ends
// after ExitInstance, otherwise the message loop runs until WM_QUIT.
#pragma once
#include <windows.h>

#include <functional>

#include "platform/framework/CString.h"
#include "platform/framework/CUiThreadTasks.h"
#include "platform/framework/CWinThread.h"

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

public:
  // Without a name the application is named after its program file (without the extension).
  explicit CWinApp(LPCWSTR appName = nullptr);
  ~CWinApp() override;

  BOOL InitInstance() override;

  // Names the registry key of the application's settings; nothing is read or written here.
  void SetRegistryKey(LPCWSTR registryKey);

  // nCode 1 begins a wait (the wait cursor shows), -1 ends one; when the last wait ends the
  // cursor shown before the first comes back. An end without a begin changes nothing.
  virtual void DoWaitCursor(int nCode);

  HINSTANCE m_hInstance = nullptr;
  LPWSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  LPCWSTR m_pszAppName = nullptr;
  LPCWSTR m_pszExeName = nullptr;
  LPCWSTR m_pszRegistryKey = nullptr;
  LPCWSTR m_pszProfileName = nullptr;

private:
  // The texts the name pointers above point into.
  CString m_appName;
  CString m_exeName;
  CString m_registryKey;
  CString m_profileName;
  int m_nWaitCursorCount = 0;
  HCURSOR m_hcurWaitCursorRestore = nullptr;
  // Work other threads hand to this, the user-interface thread.
  CUiThreadTasks m_uiThreadTasks;

  friend BOOL AfxPostToUiThread(std::function<void()> task);
  friend DWORD AfxMsgWaitRunningUiTasks(HANDLE handle, DWORD timeout, DWORD wakeMask);
};

CWinApp* AfxGetApp();

// Runs `task` on the application's thread, the user-interface thread, from whatever message loop
// runs there; callable from any thread. FALSE when there is no application object, or it is being
// destroyed; the task is then dropped without running.
BOOL AfxPostToUiThread(std::function<void()> task);

// MsgWaitForMultipleObjects(1, &handle, FALSE, timeout, wakeMask) for the waits of the program:
// on the application's thread it also runs the tasks AfxPostToUiThread hands it meanwhile, taking
// no message, and returns WAIT_OBJECT_0 + 1 after them as for a message (see
// CUiThreadTasks::MsgWait): a thread waited for may be waiting for such a task.
DWORD AfxMsgWaitRunningUiTasks(HANDLE handle, DWORD timeout, DWORD wakeMask);

// Takes the entry point's arguments into the application object and the module state.
BOOL AfxWinInit(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int cmdShow);
// The program's run: AfxWinInit, InitInstance, then Run or ExitInstance. Returns the exit code.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int cmdShow);
