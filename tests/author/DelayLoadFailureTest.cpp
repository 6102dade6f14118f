// System libraries the programs load on their first call, failing for real: this program runs with
// comdlg32, winmm and opengl32 disabled, beside a glu32 of its own that lacks gluLookAt
// (CMakeLists.txt). Each failure is told once, naming the library and what is lost, and the
// program's own callers go on without the feature.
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

TEST_F(DelayLoadFailureTest, FileDialogsThatCannotLoadAreToldOnceAndActAsCancelled) {
  std::wstring told;
  ModalScript script;
  script.On(theApp.m_pszAppName, [&](HWND box) {
    ::RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT shown = {};
    ::GetWindowRect(box, &shown);
    EXPECT_TRUE(SaveSampleScreenshot(shown, L"delay-load-failure.bmp"));
    told = ItemText(box, 0xFFFF);
    // While the box is up, the library is called again (a timer, another thread): not told twice.
    EXPECT_EQ(IDCANCEL, CColorDialog().DoModal());
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(IDCANCEL, script.Run([] { return CFileDialog(TRUE, nullptr, nullptr, 0, L"全部|*.*||").DoModal(); }));
  EXPECT_TRUE(Says(told, L"comdlg32.dll") && Says(told, L"对话框将无法使用") && Says(told, L"程序继续运行")) << Utf8(told);
  EXPECT_TRUE(script.messages.empty());

  // Other functions of the library: the same outcome, and nothing told again.
  INT_PTR result = 0;
  EXPECT_TRUE(MessagesOf([&] { result = CColorDialog(RGB(1, 2, 3)).DoModal(); }).empty());
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_TRUE(MessagesOf([&] { result = CFileDialog(FALSE).DoModal(); }).empty());
  EXPECT_EQ(IDCANCEL, result);
}

TEST_F(DelayLoadFailureTest, APageTurnWithoutItsSoundLibraryIsToldOnceAndTurnsSilently) {
  std::vector<std::wstring> told = MessagesOf([] { EXPECT_EQ(0u, PlayFlipSound(nullptr)); });
  ASSERT_EQ(1u, told.size());
  EXPECT_TRUE(Says(told[0], L"winmm.dll") && Says(told[0], L"没有声音")) << Utf8(told[0]);
  EXPECT_TRUE(MessagesOf([] { EXPECT_EQ(0u, PlayFlipSound(nullptr)); }).empty());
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
// their symbols when this test was built: each has a stand-in, and its library what it serves.
TEST(DelayLoadStandInTest, EveryFunctionTheProgramsLoadOnFirstCallHasAStandIn) {
  struct Called {
    const char* pszLibrary;
    const char* pszFunction;
  };
  const Called kCalled[] = {
#include "DelayedFunctions.inc"
  };
  for (const Called& called : kCalled) {
    EXPECT_NE(nullptr, DelayLoadFailure::LossWithout(called.pszLibrary)) << called.pszLibrary;
    EXPECT_NE(nullptr, DelayLoadFailure::StandInFor(called.pszFunction)) << called.pszFunction;
  }
}

}  // namespace
