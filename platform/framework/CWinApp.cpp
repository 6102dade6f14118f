#include "platform/framework/CWinApp.h"

#include "platform/framework/AfxCallGuarded.h"
#include "platform/framework/AfxModule.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/Exceptions.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

CWinApp* g_app = nullptr;

// Takes the framework's entry point (AppMain.cpp) into every program that has an application
// object and no wWinMain of its own. The C runtime asks for wWinMain only after the framework
// library has been searched, so without this reference the library's member would never be
// linked; a program's own wWinMain satisfies the reference first.
__attribute__((used)) int(WINAPI* const g_entryPoint)(HINSTANCE, HINSTANCE, LPWSTR, int) = &wWinMain;

CString ProgramFileTitle() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  CString title(path);
  title = title.Mid(title.ReverseFind(L'\\') + 1);
  const int dot = title.ReverseFind(L'.');
  return dot < 0 ? title : title.Left(dot);
}

}  // namespace

CWinApp* AfxGetApp() {
  return g_app;
}

CWinApp::CWinApp(LPCWSTR appName) : m_exeName(ProgramFileTitle()) {
  g_app = this;
  m_pszExeName = m_exeName;
  m_appName = appName ? CString(appName) : m_exeName;
  m_pszAppName = m_appName;
  // The application's thread is the one that constructs it (the program's start-up thread).
  m_bAutoDelete = FALSE;
  m_hThread = GetCurrentThread();
  m_nThreadID = GetCurrentThreadId();
  AttachToCurrentThread();
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
  m_hThread = nullptr;  // a pseudo handle, nothing to close
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

void CWinApp::SetRegistryKey(LPCWSTR registryKey) {
  m_registryKey = registryKey;
  m_pszRegistryKey = m_registryKey;
  m_profileName = m_pszAppName;
  m_pszProfileName = m_profileName;
}

void CWinApp::DoWaitCursor(int nCode) {
  if (nCode > 0) {
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    if (++m_nWaitCursorCount == 1) m_hcurWaitCursorRestore = previous;
  } else if (nCode < 0 && m_nWaitCursorCount > 0 && --m_nWaitCursorCount == 0) {
    ::SetCursor(m_hcurWaitCursorRestore);
  }
}

BOOL AfxPostToUiThread(std::function<void()> task) {
  CWinApp* app = AfxGetApp();
  return app ? app->m_uiThreadTasks.Post(std::move(task)) : FALSE;
}

DWORD AfxMsgWaitRunningUiTasks(HANDLE handle, DWORD timeout, DWORD wakeMask) {
  CWinApp* app = AfxGetApp();
  return app ? app->m_uiThreadTasks.MsgWait(handle, timeout, wakeMask)
             : ::MsgWaitForMultipleObjects(1, &handle, FALSE, timeout, wakeMask);
}

BOOL AfxWinInit(HINSTANCE instance, HINSTANCE, LPWSTR cmdLine, int cmdShow) {
  AfxSetInstanceHandle(instance);
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  app->m_hInstance = instance;
  app->m_lpCmdLine = cmdLine;
  app->m_nCmdShow = cmdShow;
  return TRUE;
}

int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int cmdShow) {
  if (!AfxWinInit(instance, previous, cmdLine, cmdShow)) return -1;
  CWinApp* app = AfxGetApp();
  // Exceptions end here: nothing above the entry point could handle them.
  return AfxCallGuarded(
      [app] {
        if (!app->InitInstance()) {
          // A main window that outlived InitInstance goes before the application winds down.
          if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
          return app->ExitInstance();
        }
        return app->Run();
      },
      [] { return -1; });
}
