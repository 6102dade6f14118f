// System libraries the programs load on their first call, failing for real: this program runs with
// comdlg32, winmm and opengl32 disabled, beside a glu32 of its own that lacks gluLookAt
// (CMakeLists.txt). Each failure is told once, naming the library and what is lost, a dialog each
// time it is asked for, and the program's own callers go on without the feature.
#include <gtest/gtest.h>

#include <gdiplus.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "author/CPagoraApp.h"
#include "bookview/CKwOpenGLWnd.h"
#include "bookview/CPagoraAreaShowDlg.h"
#include "controls/DelayLoadFailure.h"
#include "platform/framework/Framework.h"
#include "tests/author/ModalScript.h"
#include "tests/HangBound.h"
#include "tests/controls/Screenshot.h"

// The program's application object, as in the program a global; never run. Message boxes bear its
// name.
CPagoraApp theApp;

namespace {

// A failed load that nothing answers raises the delay-load helper's exception, which nothing
// handles: the test program then ends at once, saying so, instead of waiting on the system's
// crash dialog.
LONG WINAPI EndOnUnhandledException(EXCEPTION_POINTERS* pException) {
  std::fprintf(stderr, "unhandled exception 0x%08lX (0xC06D007E/0xC06D007F: a failed delay load)\n",
               static_cast<unsigned long>(pException->ExceptionRecord->ExceptionCode));
  std::fflush(stderr);
  ::TerminateProcess(::GetCurrentProcess(), 1);
  return EXCEPTION_CONTINUE_SEARCH;
}

class DelayLoadFailureTest : public ::testing::Test {
 protected:
  DelayLoadFailureTest() {
    ::SetUnhandledExceptionFilter(&EndOnUnhandledException);
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr);
  }
  ~DelayLoadFailureTest() override { Gdiplus::GdiplusShutdown(gdiplusToken_); }

  // The texts of the message boxes that `use` showed (each answered with OK).
  static std::vector<std::wstring> MessagesOf(const std::function<void()>& use) {
    ModalScript script;
    script.Run([&] {
      use();
      return INT_PTR(0);
    });
    return script.messages;
  }

  static bool Says(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

 private:
  ULONG_PTR gdiplusToken_ = 0;
};

std::string Utf8(const std::wstring& text) {
  char bytes[1024] = {};
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
  return bytes;
}

// A message box of the program as it stood once it showed, whichever thread showed it.
struct ShownBox {
  bool seen = false;
  std::wstring text;
  HWND owner = nullptr;
  bool aboveMain = false;   // before the main window in the z-order of top-level windows
  bool foreground = false;  // the window the keys go to
};

ShownBox g_shownBox;

// `upper` stands before `lower` among the top-level windows.
bool IsAbove(HWND upper, HWND lower) {
  for (HWND wnd = ::GetWindow(upper, GW_HWNDNEXT); wnd; wnd = ::GetWindow(wnd, GW_HWNDNEXT))
    if (wnd == lower) return true;
  return false;
}

// Looks for the box on each tick, takes what it shows and answers it with OK.
void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD) {
  const HWND box = ::FindWindowW(L"#32770", theApp.m_pszAppName);
  if (g_shownBox.seen || !box || !::IsWindowVisible(box)) return;
  g_shownBox.seen = true;
  g_shownBox.text = ItemText(box, 0xFFFF);
  g_shownBox.owner = ::GetWindow(box, GW_OWNER);
  g_shownBox.aboveMain = IsAbove(box, theApp.m_pMainWnd->GetSafeHwnd());
  g_shownBox.foreground = ::GetForegroundWindow() == box;
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

DWORD WINAPI PlayFlipSoundOnItsThread(LPVOID) { return PlayFlipSound(nullptr); }

// Runs `work` on a thread of its own, this thread handling messages meanwhile, and returns the
// box that came while it ran (answered with OK).
ShownBox BoxShownByThread(LPTHREAD_START_ROUTINE work) {
  g_shownBox = ShownBox();
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &LookForBox);
  const HANDLE thread = ::CreateThread(nullptr, 0, work, nullptr, 0, nullptr);
  for (const DWORD start = ::GetTickCount(); thread;) {
    const DWORD spent = ::GetTickCount() - start;
    if (spent >= kHangMs) {
      ADD_FAILURE() << "waited " << kHangMs << " ms for the thread to end";
      break;
    }
    if (::MsgWaitForMultipleObjects(1, &thread, FALSE, kHangMs - spent, QS_ALLINPUT) != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  }
  ::KillTimer(nullptr, timer);
  if (thread) ::CloseHandle(thread);
  return g_shownBox;
}

// Each file or colour dialog asked for is told, every time, and answered as cancelled.
TEST_F(DelayLoadFailureTest, EachDialogThatCannotBeShownIsToldAndActsAsCancelled) {
  const std::wstring kFile = L"无法载入系统库 comdlg32.dll。\n无法显示文件对话框。";
  const std::wstring kColor = L"无法载入系统库 comdlg32.dll。\n无法显示颜色对话框。";
  std::wstring told;
  ModalScript script;
  script.On(theApp.m_pszAppName, [&](HWND box) {
    ::RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT shown = {};
    ::GetWindowRect(box, &shown);
    EXPECT_TRUE(SaveSampleScreenshot(shown, L"delay-load-failure.bmp"));
    told = ItemText(box, 0xFFFF);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(IDCANCEL, script.Run([] { return CFileDialog(TRUE, nullptr, nullptr, 0, L"全部|*.*||").DoModal(); }));
  EXPECT_EQ(kFile, told) << Utf8(told);
  EXPECT_TRUE(script.messages.empty());

  struct Case {
    const char* dialog;
    std::function<INT_PTR()> show;
    std::wstring told;
  };
  const Case kCases[] = {
      {"open", [] { return CFileDialog(TRUE).DoModal(); }, kFile},
      {"save", [] { return CFileDialog(FALSE).DoModal(); }, kFile},
      {"colour", [] { return CColorDialog(RGB(1, 2, 3)).DoModal(); }, kColor},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : kCases) {
      INT_PTR result = 0;
      EXPECT_EQ(std::vector<std::wstring>{c.told}, MessagesOf([&] { result = c.show(); })) << c.dialog;
      EXPECT_EQ(IDCANCEL, result) << c.dialog;
    }
  }
}

// The first page turn's sound, played on a thread of its own, finds no sound library: the box
// that tells it comes over the main window, owned by it, and takes the keys; it is told once.
TEST_F(DelayLoadFailureTest, APageTurnWithoutItsSoundLibraryIsToldOverTheMainWindowOnceAndTurnsSilently) {
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 600, 450, nullptr, nullptr));
  theApp.m_pMainWnd = &main;
  ::SetForegroundWindow(main.GetSafeHwnd());
  const ShownBox box = BoxShownByThread(&PlayFlipSoundOnItsThread);
  theApp.m_pMainWnd = nullptr;
  ASSERT_TRUE(box.seen) << "no box came";
  EXPECT_TRUE(Says(box.text, L"winmm.dll") && Says(box.text, L"没有声音")) << Utf8(box.text);
  EXPECT_EQ(main.GetSafeHwnd(), box.owner);
  EXPECT_TRUE(box.aboveMain);
  EXPECT_TRUE(box.foreground);
  EXPECT_TRUE(MessagesOf([] { EXPECT_EQ(0u, PlayFlipSound(nullptr)); }).empty());
  main.DestroyWindow();
}

// The music-box animation: the window is made and draws frames without OpenGL; a frame's look-at
// call, which the library beside the program lacks, is told by its name.
TEST_F(DelayLoadFailureTest, TheAnimationWithoutOpenGLIsToldOnceForEachLibraryAndGoesOn) {
  CWnd parent;
  parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 700, 520, nullptr, nullptr);
  CKwOpenGLWnd anim;
  BOOL created = FALSE;
  std::vector<std::wstring> told = MessagesOf([&] { created = anim.InitGLView(CRect(5, 5, 640, 480), &parent); });
  ASSERT_EQ(1u, told.size());
  EXPECT_TRUE(Says(told[0], L"无法载入系统库 opengl32.dll") && Says(told[0], L"动画将不显示")) << Utf8(told[0]);
  EXPECT_TRUE(created);
  EXPECT_EQ(nullptr, anim.m_hRC);

  told = MessagesOf([&] { anim.RenderFrame(); });
  ASSERT_EQ(1u, told.size());
  EXPECT_TRUE(Says(told[0], L"glu32.dll 缺少函数 gluLookAt") && Says(told[0], L"动画将不显示")) << Utf8(told[0]);
  EXPECT_TRUE(MessagesOf([&] {
                anim.RenderFrame();
                anim.SetTitleText(L"月亮代表我的心");
                anim.DestroyWindow();
              }).empty());
  parent.DestroyWindow();
}

// Every function that the shipped programs call of a library they load on first use, read from
// their symbols when this test was built: each has a stand-in, so the programs go on without it.
TEST(DelayLoadStandInTest, EveryFunctionTheProgramsLoadOnFirstCallHasAStandIn) {
  struct Called {
    const char* pszLibrary;
    const char* pszFunction;
  };
  const Called kCalled[] = {
#include "DelayedFunctions.inc"
  };
  for (const Called& called : kCalled) {
    EXPECT_NE(nullptr, DelayLoadFailure::StandInFor(called.pszLibrary, called.pszFunction))
        << called.pszLibrary << " " << called.pszFunction;
  }
}

}  // namespace
