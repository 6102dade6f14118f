/*
 * Checks the life of a CWinApp object: what its constructor records, the order in which AfxWinMain
 * calls it, where the exit code comes from, and what is left once it is destroyed. RecordingApp
 * logs its calls and gives different exit codes for a refused and an accepted start, so the result
 * of AfxWinMain tells which path ran. The applications live on the test's stack and the
 * framework's globals point at them, so each must be gone before a test that expects none. The
 * last test starts a separate program, because the framework's own entry point can't be run from
 * inside this one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/FrameworkWindows.h"

namespace {

class RecordingApp : public CWinApp {
public:
  explicit RecordingApp(BOOL initResult, LPCWSTR name = nullptr) : CWinApp(name), m_initResult(initResult) {}

  BOOL InitInstance() override {
    m_calls.push_back(L"InitInstance");
    EXPECT_TRUE(CWinApp::InitInstance());
    // The quit message is queued before the message loop starts, so the loop ends as soon as it
    // reads it, and 7 becomes the exit code.
    if (m_initResult) PostQuitMessage(7);
    return m_initResult;
  }
  int ExitInstance() override {
    m_calls.push_back(L"ExitInstance");
    const int base = CWinApp::ExitInstance();
    // After a good start the base class's value passes through, which the loop test expects to be
    // the quit code 7. After a refused start it is 5, which no quit message supplies.
    return m_initResult ? base : 5;
  }

  std::vector<CString> m_calls;

private:
  BOOL m_initResult;
};

TEST(CWinAppTest, TheApplicationIsNamedAfterItsProgramFile) {
  RecordingApp app(FALSE);
  EXPECT_EQ(&app, AfxGetApp());
  EXPECT_EQ(&app, AfxGetThread());
  EXPECT_STREQ(L"framework_app_test", app.m_pszAppName);
  EXPECT_STREQ(L"framework_app_test", app.m_pszExeName);
  EXPECT_EQ(GetCurrentThreadId(), app.m_nThreadID);

  RecordingApp named(FALSE, L"Pagora");
  EXPECT_STREQ(L"Pagora", named.m_pszAppName);
}

TEST(CWinAppTest, RegistryKeyIsOnlyNamed) {
  RecordingApp app(FALSE);
  app.SetRegistryKey(L"Pagora Framework Test v1.7");
  EXPECT_STREQ(L"Pagora Framework Test v1.7", app.m_pszRegistryKey);
  EXPECT_STREQ(L"framework_app_test", app.m_pszProfileName);
  HKEY key = nullptr;
  // SetRegistryKey must store the name without creating the key, so opening it has to fail. No
  // handle is obtained, hence nothing is closed.
  EXPECT_NE(ERROR_SUCCESS,
            RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Pagora Framework Test v1.7", 0, KEY_READ, &key));
}

TEST(CWinAppTest, FailedInitInstanceGoesStraightToExitInstance) {
  RecordingApp app(FALSE);
  wchar_t cmdLine[] = L"book.efx";
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  EXPECT_EQ(5, AfxWinMain(instance, nullptr, cmdLine, SW_SHOWMAXIMIZED));
  // InitInstance returned FALSE, so the log must hold these two calls in this order, and the 5
  // above shows that ExitInstance's value is what AfxWinMain returns.
  EXPECT_EQ((std::vector<CString>{L"InitInstance", L"ExitInstance"}), app.m_calls);
  EXPECT_EQ(instance, app.m_hInstance);
  EXPECT_EQ(instance, AfxGetInstanceHandle());
  EXPECT_EQ(instance, AfxGetResourceHandle());
  EXPECT_STREQ(L"book.efx", app.m_lpCmdLine);
  EXPECT_EQ(SW_SHOWMAXIMIZED, app.m_nCmdShow);
}

TEST(CWinAppTest, MessageLoopRunsUntilQuitAndReturnsItsCode) {
  RecordingApp app(TRUE);
  wchar_t cmdLine[] = L"";
  EXPECT_EQ(7, AfxWinMain(GetModuleHandleW(nullptr), nullptr, cmdLine, SW_SHOW));
  EXPECT_EQ((std::vector<CString>{L"InitInstance", L"ExitInstance"}), app.m_calls);
}

// A main dialog on InitInstance's stack whose window never came: the application must not keep
// pointing at it once InitInstance has returned.
class StackMainWindowApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    CDialog dialog(9999);  // no such template: DoModal makes no window
    m_pMainWnd = &dialog;
    dialog.DoModal();
    return FALSE;
  }
  int ExitInstance() override {
    mainWndAtExit = m_pMainWnd;
    return 6;
  }
  // Starts as a non-null marker, so a null found later can only have been stored by ExitInstance.
  CWnd* mainWndAtExit = reinterpret_cast<CWnd*>(1);
};

TEST(CWinAppTest, AMainWindowObjectThatIsGoneIsForgotten) {
  StackMainWindowApp app;
  wchar_t cmdLine[] = L"";
  EXPECT_EQ(6, AfxWinMain(GetModuleHandleW(nullptr), nullptr, cmdLine, SW_SHOW));
  EXPECT_EQ(nullptr, app.mainWndAtExit);
  EXPECT_EQ(nullptr, AfxGetMainWnd());
}

TEST(CWinAppTest, WaitCursorPairsNestAndTheLastEndBringsBackTheCursor) {
  RecordingApp app(FALSE);
  CCmdTarget target;
  const HCURSOR before = LoadCursorW(nullptr, IDC_CROSS);
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  SetCursor(before);
  // An unmatched end must not take the nesting below zero, or the next begin would not show the
  // wait cursor. From here the depth runs 0, 1, 2, 1, 0, and the cross returns only at the last
  // step.
  target.EndWaitCursor();  // no wait to end
  EXPECT_EQ(before, GetCursor());
  target.BeginWaitCursor();
  EXPECT_EQ(wait, GetCursor());
  target.BeginWaitCursor();
  target.EndWaitCursor();
  EXPECT_EQ(wait, GetCursor());
  target.EndWaitCursor();
  EXPECT_EQ(before, GetCursor());
}

TEST(CWinAppTest, NoApplicationWithoutAnObject) {
  { RecordingApp app(FALSE); }
  EXPECT_EQ(nullptr, AfxGetApp());
  EXPECT_EQ(nullptr, AfxGetThread());
  wchar_t cmdLine[] = L"";
  EXPECT_EQ(-1, AfxWinMain(GetModuleHandleW(nullptr), nullptr, cmdLine, SW_SHOW));
}

}  // namespace

namespace {

TEST(AppMainTest, FrameworkEntryPointRunsTheApplicationObject) {
  wchar_t commandLine[MAX_PATH + 16];
  // The quotes hold a path with spaces together as the program name, leaving "probe" as the
  // argument. The buffer is a writable array because CreateProcessW may modify the command line it
  // is given.
  swprintf(commandLine, MAX_PATH + 16, L"\"%ls\" probe", APPMAIN_PROBE);
  STARTUPINFOW startup = {sizeof startup};
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      << GetLastError();
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 60000));
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  // The probe exits with 3 when both its instance handle and its command line were right, and with
  // 4 when either was wrong.
  EXPECT_EQ(3u, exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace
