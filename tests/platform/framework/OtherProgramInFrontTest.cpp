// A window of another program that came in front after this thread's windows stays in front of
// them when the keys move inside this thread's main window: the raise of the windows it owns then
// raises none of them over it. Checked before this thread reads any message after the move: Wine
// itself raises the main window on the display at the move and, once it reads the display's
// exposures, in its stacking too, which is not this raise.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/framework/OwnedWindows.h"
#include "tests/platform/framework/PlainWindows.h"
#include "tests/BoundedWait.h"

namespace {

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

// The system's text editor, another program, ended with this object.
class OtherProgram {
 public:
  OtherProgram() {
    wchar_t commandLine[] = L"notepad.exe";
    STARTUPINFOW startup = {sizeof startup};
    started_ = ::CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_);
  }
  ~OtherProgram() {
    if (!started_) return;
    ::TerminateProcess(process_.hProcess, 0);
    ::WaitForSingleObject(process_.hProcess, kHangMs);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  // Its shown top-level window, or null.
  HWND Window() const {
    for (HWND w = ::GetTopWindow(nullptr); started_ && w; w = ::GetWindow(w, GW_HWNDNEXT)) {
      DWORD pid = 0;
      ::GetWindowThreadProcessId(w, &pid);
      if (pid == process_.dwProcessId && ::IsWindowVisible(w) && !::GetWindow(w, GW_OWNER)) return w;
    }
    return nullptr;
  }

 private:
  PROCESS_INFORMATION process_ = {};
  bool started_ = false;
};

TEST(OtherProgramInFront, AMoveOfTheKeysRaisesNothingOverIt) {
  const HWND main = CreatePlainTopLevel(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40);
  ASSERT_NE(nullptr, main);
  const HWND first = ::CreateWindowExW(0, L"BUTTON", L"1", WS_CHILD | WS_VISIBLE, 10, 10, 60, 24, main, nullptr,
                                       nullptr, nullptr);
  const HWND second = ::CreateWindowExW(0, L"BUTTON", L"2", WS_CHILD | WS_VISIBLE, 80, 10, 60, 24, main, nullptr,
                                        nullptr, nullptr);
  const HWND owned = CreatePlainTopLevel(main, WS_POPUP | WS_CAPTION, 200);
  ::ShowWindow(owned, SW_SHOWNOACTIVATE);
  ::SetForegroundWindow(main);
  ::SetFocus(first);
  AfxKeepOwnedWindowsAboveOnFocus();
  Pump();

  const OtherProgram other;
  HWND front = nullptr;
  ASSERT_TRUE(BoundedWait("the other program's window in front of the owned window", [&] {
    Pump();
    front = other.Window();
    if (!front) return false;
    if (::GetForegroundWindow() != front) ::SetForegroundWindow(front);
    return ::GetForegroundWindow() == front && IsAbove(front, owned);
  }));
  Pump();
  ASSERT_TRUE(IsAbove(front, owned));

  ::SetFocus(second);
  ASSERT_EQ(second, ::GetFocus()) << "the keys did not move";
  EXPECT_EQ(front, ::GetForegroundWindow());
  EXPECT_TRUE(IsAbove(front, owned)) << "the owned window raised over the other program's window";
  ::DestroyWindow(owned);
  ::DestroyWindow(main);
}

}  // namespace
