// A press on a window that waits on a modal dialog, or on the dialog while a box stands over it,
// brings up what it waits on with the keys, in front of whatever covered it: the music window the
// user clicked last, or another program's window in front. This test and the programs it starts
// run without the file dialogs' library (CMakeLists.txt), so that a file dialog asked for shows a
// box over the dialog that asked.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "book/NewBook.h"
#include "tests/book/ScratchFolder.h"
#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/OwnedWindowChecks.h"
#include "tests/e2e/ReaderCopy.h"
#include "tests/e2e/ReaderDriver.h"

namespace {

constexpr wchar_t kMusicWindow[] = L"背景音乐", kCoverBackground[] = L"封面背景";
constexpr wchar_t kNoFileDialog[] = L"无法载入系统库 comdlg32.dll。\n无法显示文件对话框。";
// The cover background dialog's "浏览...", and Pagora's music button.
constexpr int kBrowseButton = 1019, kPagoraMusicButton = 198;
// The e-book's settings button.
constexpr int kReaderSettingsButton = 1021;

RECT WindowRect(HWND wnd) {
  RECT rc = {};
  ::GetWindowRect(wnd, &rc);
  return rc;
}

// A window of this test, which is another program to the programs tested, shown in one colour.
class OtherProgramWindow {
 public:
  static constexpr COLORREF kColour = RGB(255, 0, 255);

  OtherProgramWindow() {
    static const ATOM registered = [] {
      WNDCLASSW wc = {};
      wc.lpfnWndProc = &::DefWindowProcW;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.hbrBackground = ::CreateSolidBrush(kColour);
      wc.lpszClassName = L"DisabledWindowClickTestOther";
      return ::RegisterClassW(&wc);
    }();
    wnd_ = ::CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(registered)), L"other", WS_POPUP,
                             0, 0, 10, 10, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }
  ~OtherProgramWindow() { ::DestroyWindow(wnd_); }
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

  HWND Handle() const { return wnd_; }

  // Shown at `rc`, the foreground window, painted.
  ::testing::AssertionResult PutInFront(const RECT& rc) const {
    ::SetWindowPos(wnd_, HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_SHOWWINDOW);
    return ProgramDriver::WaitUntil("the other program's window in front", [&] {
      Pump();
      if (::GetForegroundWindow() == wnd_) return !::GetUpdateRect(wnd_, nullptr, FALSE);
      ::SetForegroundWindow(wnd_);
      return false;
    });
  }

  void Hide() const {
    ::ShowWindow(wnd_, SW_HIDE);
    Pump();
  }

  // Answers what this thread was sent and posted, its painting among them.
  static void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  }

 private:
  HWND wnd_ = nullptr;
};

// A point of `pressed` on the screen that none of `over` covers, searched on a grid inside it;
// false when there is none.
bool FreePointOf(HWND pressed, const std::vector<HWND>& over, POINT* at) {
  RECT rc = WindowRect(pressed);
  const RECT screen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::IntersectRect(&rc, &rc, &screen);
  for (LONG y = rc.top + 40; y < rc.bottom - 10; y += 16)
    for (LONG x = rc.left + 10; x < rc.right - 10; x += 16) {
      const POINT p = {x, y};
      bool bCovered = false;
      for (HWND w : over) {
        const RECT o = WindowRect(w);
        bCovered = bCovered || (w && ::IsWindowVisible(w) && ::PtInRect(&o, p));
      }
      if (!bCovered) {
        *at = p;
        return true;
      }
    }
  return false;
}

// A program's main window disabled under `dialog`, which waits on `box` (the dialog itself where
// no box stands over it), with the music window shown.
struct Scene {
  ProgramDriver& program;
  HWND music, dialog, box;
  const OtherProgramWindow& other;
};

// What covers the box's lower right quarter (whose corner is `at`) before the press: returns the
// window put there, in front.
struct Cover {
  const char* name;
  std::function<HWND(const Scene&, POINT at)> put;
};

// The music window moved there and clicked by the user, which makes it the active window.
HWND ClickedMusicWindow(const Scene& scene, POINT at) {
  ::SetWindowPos(scene.music, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  POINT free = {};
  EXPECT_TRUE(FreePointOf(scene.music, {scene.box, scene.dialog}, &free)) << "the music window lies under the box";
  ProgramDriver::ClickScreen(free);
  EXPECT_TRUE(ProgramDriver::WaitUntil("the clicked music window in front",
                                       [&] { return ::GetForegroundWindow() == scene.music; }));
  return scene.music;
}

// The other program's window shown there and made the foreground window.
HWND OtherProgramInFront(const Scene& scene, POINT at) {
  EXPECT_TRUE(scene.other.PutInFront(RECT{at.x, at.y, at.x + 300, at.y + 200}));
  return scene.other.Handle();
}

const Cover kCovers[] = {{"the music window clicked", &ClickedMusicWindow},
                         {"another program's window in front", &OtherProgramInFront}};

// With the box in front, each cover put over it in turn; a press on `pressed` (the main window,
// or the dialog under a box) then brings the box in front of the cover with the keys, on the
// screen too, and the dialog with it.
void ExpectAPressToBringUpTheBox(const Scene& scene, HWND pressed) {
  ASSERT_TRUE(ProgramDriver::WaitUntil("the box in front with the keys",
                                       [&] { return scene.program.KeysGoTo(nullptr, scene.box); }));
  ASSERT_TRUE(scene.program.WaitUntilPainted(scene.box));
  const RECT box = WindowRect(scene.box);
  const POINT corner = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  const RECT quarter = {corner.x, corner.y, box.right, box.bottom};
  const COLORREF shown = ShownColour(quarter);
  ASSERT_NE(CLR_INVALID, shown);
  for (const Cover& c : kCovers) {
    SCOPED_TRACE(c.name);
    const HWND cover = c.put(scene, corner);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const RECT coverRect = WindowRect(cover);
    RECT covered = {};
    ASSERT_TRUE(::IntersectRect(&covered, &quarter, &coverRect));
    ASSERT_TRUE(ProgramDriver::WaitUntil("the cover over the box on the screen", [&] {
      OtherProgramWindow::Pump();
      return ShownColour(covered) != shown;
    })) << "the cover shows as the box does: nothing to tell";
    POINT at = {};
    ASSERT_TRUE(FreePointOf(pressed, {scene.box, scene.dialog == pressed ? nullptr : scene.dialog, scene.music, cover}, &at))
        << "no room for a press";
    ProgramDriver::ClickScreen(at);
    ASSERT_TRUE(scene.program.Settle());
    ASSERT_TRUE(scene.program.Settle());
    ASSERT_TRUE(ProgramDriver::WaitUntil("the box in front with the keys", [&] {
      OtherProgramWindow::Pump();
      return scene.program.KeysGoTo(nullptr, scene.box);
    })) << scene.program.KeysGoTo(nullptr, scene.box).message();
    EXPECT_TRUE(ProgramDriver::WaitUntil("the box and its dialog above the cover", [&] {
      return ProgramDriver::IsAbove(scene.box, cover) &&
             (scene.dialog == scene.box || ProgramDriver::IsAbove(scene.dialog, cover));
    })) << StackingNow(scene.program.Main(), scene.music, {});
    EXPECT_TRUE(ProgramDriver::WaitUntil("the screen to show the box where the cover was", [&] {
      OtherProgramWindow::Pump();
      return ShownColour(covered) == shown;
    }));
    EXPECT_TRUE(scene.program.Screenshot(L"disabled-click", ::GetDesktopWindow()));
    scene.other.Hide();
    ASSERT_FALSE(::testing::Test::HasFailure());
  }
}

// The music window shown by its button, in front and painted.
HWND ShowTheMusicWindow(ProgramDriver& program, int musicButton) {
  EXPECT_TRUE(program.BringToFront());
  EXPECT_TRUE(program.Click(musicButton));
  const HWND music = program.WaitForDialog(kMusicWindow);
  EXPECT_TRUE(ProgramDriver::WaitUntil("the music window in front", [&] { return ::GetForegroundWindow() == music; }));
  EXPECT_TRUE(program.WaitUntilPainted(music));
  return music;
}

// Pagora's cover background dialog, its "浏览..." telling over it that there is no file dialog: a
// press on the main window, and one on the dialog, bring up the box.
TEST(DisabledWindowClick, PagoraBringsUpTheBoxOverItsModalDialog) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  const HWND music = ShowTheMusicWindow(pagora, kPagoraMusicButton);
  ASSERT_NE(nullptr, music);
  ASSERT_TRUE(pagora.BringToFront());
  ASSERT_TRUE(pagora.Click(kBackgroundButton));
  const HWND dialog = pagora.WaitForDialog(kCoverBackground);
  ASSERT_NE(nullptr, dialog);
  ASSERT_TRUE(pagora.Click(kBrowseButton, dialog));
  const HWND box = pagora.WaitForMessageBox(kNoFileDialog);
  ASSERT_NE(nullptr, box);
  ASSERT_TRUE(ProgramDriver::WaitUntil("the box in front", [&] { return ::GetForegroundWindow() == box; }));
  const OtherProgramWindow other;
  const Scene scene = {pagora, music, dialog, box, other};
  for (HWND pressed : {pagora.Main(), dialog}) {
    SCOPED_TRACE(pressed == dialog ? "a press on the dialog" : "a press on the main window");
    ASSERT_NO_FATAL_FAILURE(ExpectAPressToBringUpTheBox(scene, pressed));
  }
  ASSERT_TRUE(pagora.PressKey(VK_RETURN, box));
  ASSERT_TRUE(ProgramDriver::WaitUntil("Enter to end the box", [&] { return !::IsWindow(box); }));
  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(ProgramDriver::WaitUntil("the background dialog to close", [&] { return !::IsWindow(dialog); }));
  CloseProgram(pagora);
}

// The e-book's settings and author dialogs, with no box over them: a press on the main window
// brings up the dialog.
TEST(DisabledWindowClick, AnEbookBringsUpItsModalDialogs) {
  const struct {
    int button;
    const wchar_t* title;
  } kDialogs[] = {{kReaderSettingsButton, L"系统设置"}, {ReaderDriver::kAuthorButton, L"电子书文档制作者信息"}};
  ScratchFolder folder;
  const std::wstring exe = NewEbook(folder, BookType::Normal, 1, L"Dialogs");
  ASSERT_FALSE(exe.empty());
  ReaderDriver reader(exe);
  ASSERT_TRUE(reader.Start());
  const HWND music = ShowTheMusicWindow(reader, ReaderDriver::kMusicButton);
  ASSERT_NE(nullptr, music);
  const OtherProgramWindow other;
  for (const auto& d : kDialogs) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(d.title)));
    ASSERT_TRUE(reader.BringToFront());
    const HWND dialog = reader.OpenDialog(d.button, d.title);
    ASSERT_NE(nullptr, dialog);
    const Scene scene = {reader, music, dialog, dialog, other};
    ASSERT_NO_FATAL_FAILURE(ExpectAPressToBringUpTheBox(scene, reader.Main()));
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(ProgramDriver::WaitUntil("the dialog to close", [&] { return !::IsWindowVisible(dialog); }));
  }
  EXPECT_TRUE(reader.Close());
}

}  // namespace
