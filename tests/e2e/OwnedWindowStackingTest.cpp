// The music window stays above the main window that owns it, on the screen, whatever makes the
// main window the topmost of all (a page or section turned, a pick from a list, a maximise), and a
// list, palette or menu the user opens over the music window shows above it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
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

constexpr wchar_t kMusicWindow[] = L"背景音乐";
constexpr int kPagoraMusicButton = 198, kPagoraContentTab = 1014, kPagoraCoverTab = 1011, kPagoraCatalogTab = 1016;
constexpr int kPagoraNext = 1024, kPagoraPrevious = 1017, kPagoraSizeCombo = 192, kPagoraTextColour = 193;
constexpr int kReaderContentTab = 1014, kReaderCoverTab = 1011, kReaderPrefaceTab = 1012;

using Step = std::function<void(ProgramDriver&)>;

// One way the main window is made the topmost of all while the music window shows; the step
// waits for its own effect (the page turned, the pick handled, the window maximised), so the
// stacking is checked only once what it may change has happened.
struct Path {
  const char* name;
  Step act;
};

// The press turns to the page whose number's button is `button` (0..9) in the section of `tab`.
Step Turn(int id, int tab, int button) {
  return [id, tab, button](ProgramDriver& program) {
    ASSERT_TRUE(program.Click(id));
    ASSERT_TRUE(ProgramDriver::WaitUntil("the page turned to", [&] {
      return ::SendMessageW(program.Child(tab), BM_GETCHECK, 0, 0) == BST_CHECKED &&
             program.PressedPageButton() == button;
    }));
  };
}

// Restore, then maximise, as the caption's button does each.
Step RestoreThenMaximise() {
  return [](ProgramDriver& program) {
    program.Post(WM_SYSCOMMAND, SC_RESTORE);
    ASSERT_TRUE(ProgramDriver::WaitUntil("the window restored", [&] { return !::IsZoomed(program.Main()); }));
    ASSERT_TRUE(program.Settle());
    program.Post(WM_SYSCOMMAND, SC_MAXIMIZE);
    ASSERT_TRUE(ProgramDriver::WaitUntil("the window maximised", [&] { return ::IsZoomed(program.Main()) != FALSE; }));
  };
}

// A pick from a Pagora tool bar control, as its list or palette tells it, handled.
Step Pick(int id, WORD notice) {
  return [id, notice](ProgramDriver& program) {
    const HWND control = program.Child(id);
    ASSERT_NE(nullptr, control);
    if (notice == CBN_SELCHANGE) ::PostMessageW(control, CB_SETCURSEL, 4, 0);
    ::PostMessageW(::GetParent(control), WM_COMMAND, MAKEWPARAM(id, notice), reinterpret_cast<LPARAM>(control));
    ASSERT_TRUE(program.WaitUntilPainted());
  };
}

// PageDown in the content page's text turns to the back cover.
Step PageDownInTheText() {
  return [](ProgramDriver& program) {
    const HWND box = program.Child(kFirstTextBox);
    ASSERT_NE(nullptr, box);
    ::PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(program.WaitUntilPainted());
    ASSERT_TRUE(program.PressKey(VK_NEXT, nullptr, box));
    ASSERT_TRUE(ProgramDriver::WaitUntil("the back cover", [&] { return program.PressedPageButton() == 4; }));
  };
}

// The music window shown beside the main window, as its button shows it, and painted; what the
// screen shows of it then.
HWND ShowTheMusicWindow(ProgramDriver& program, int musicButton, ShownOverMain* seen) {
  EXPECT_TRUE(program.BringToFront());
  EXPECT_TRUE(program.Click(musicButton));
  const HWND music = program.WaitForDialog(kMusicWindow);
  if (!music) return nullptr;
  EXPECT_TRUE(ProgramDriver::WaitUntil("the music window in front", [&] { return ::GetForegroundWindow() == music; }));
  EXPECT_TRUE(SeenInFront(program, music, nullptr, *seen));
  return music;
}

// Each path taken with the main window active and the music window shown beside it leaves the
// music window above the main window, in Wine's stacking and on the screen.
void ExpectEachPathToKeepTheMusicWindowAbove(ProgramDriver& program, int musicButton, const std::vector<Path>& paths) {
  ShownOverMain seen = {};
  const HWND music = ShowTheMusicWindow(program, musicButton, &seen);
  ASSERT_NE(nullptr, music);
  ASSERT_NE(CLR_INVALID, seen.stripColour);
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    ASSERT_TRUE(program.BringToFront());
    ASSERT_TRUE(program.Settle());
    ASSERT_TRUE(program.Settle());
    ASSERT_NO_FATAL_FAILURE(ExpectAboveTheMainWindow(program, music, nullptr, seen));
    ASSERT_FALSE(::testing::Test::HasFailure()) << "buried once the main window was made active";
    const std::string before = StackingNow(program.Main(), music, seen);
    ASSERT_NO_FATAL_FAILURE(path.act(program));
    ASSERT_TRUE(program.WaitUntilPainted());
    ASSERT_NO_FATAL_FAILURE(ExpectAboveTheMainWindow(program, music, nullptr, seen, before));
    // The first path that buries the music window is the one named; the next would wait again.
    if (::testing::Test::HasFailure()) {
      EXPECT_TRUE(program.Screenshot(L"stacking-buried", ::GetDesktopWindow()));
      return;
    }
  }
  EXPECT_TRUE(program.Screenshot(L"stacking-after-paths", ::GetDesktopWindow()));
}

// A new book: cover, preface, catalog, content page 0 (number 3), back cover.
TEST(OwnedWindowStacking, PagoraKeepsTheMusicWindowAboveOnEachPath) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kPagoraContentTab));
  const std::vector<Path> paths = {
      {"the navigation bar's previous page", Turn(kPagoraPrevious, kPagoraCatalogTab, 2)},
      {"the navigation bar's next page", Turn(kPagoraNext, kPagoraContentTab, 3)},
      {"a section tab", Turn(kPagoraCoverTab, kPagoraCoverTab, 0)},
      {"another section tab", Turn(kPagoraContentTab, kPagoraContentTab, 3)},
      {"a pick from the size list", Pick(kPagoraSizeCombo, CBN_SELCHANGE)},
      {"a pick from the colour palette", Pick(kPagoraTextColour, BN_CLICKED)},
      {"restore then maximise", RestoreThenMaximise()},
      {"PageDown in the text", PageDownInTheText()},
  };
  ASSERT_NO_FATAL_FAILURE(ExpectEachPathToKeepTheMusicWindowAbove(pagora, kPagoraMusicButton, paths));
  CloseProgram(pagora);
}

// Nine content pages: numbers 0 to 12, so ten forward from the first group turns to number 10
// (the first button of the second group) and ten back from there to the cover.
TEST(OwnedWindowStacking, AnEbookKeepsTheMusicWindowAboveOnEachPath) {
  ScratchFolder folder;
  const std::wstring exe = NewEbook(folder, BookType::Normal, 9, L"Stacking");
  ASSERT_FALSE(exe.empty());
  ReaderDriver reader(exe);
  ASSERT_TRUE(reader.Start());
  const std::vector<Path> paths = {
      {"a section tab", Turn(kReaderContentTab, kReaderContentTab, 3)},
      {"the navigation bar's next page", Turn(ReaderDriver::kNext, kReaderContentTab, 4)},
      {"the navigation bar's previous page", Turn(ReaderDriver::kPrevious, kReaderContentTab, 3)},
      {"the navigation bar's next ten", Turn(ReaderDriver::kNextTen, kReaderContentTab, 0)},
      {"the navigation bar's previous ten", Turn(ReaderDriver::kPreviousTen, kReaderCoverTab, 0)},
      {"another section tab", Turn(kReaderPrefaceTab, kReaderPrefaceTab, 1)},
      {"restore then maximise", RestoreThenMaximise()},
  };
  ASSERT_NO_FATAL_FAILURE(ExpectEachPathToKeepTheMusicWindowAbove(reader, ReaderDriver::kMusicButton, paths));
  EXPECT_TRUE(reader.Close());
}

// What the user opens: where to press for it, the class of the window that shows it, and whether
// Esc closes it (else a press where it was opened does).
struct Opened {
  const char* name;
  std::function<POINT(const ProgramDriver&)> where;
  const wchar_t* windowClass;
  bool bEscCloses;
};

POINT RightEndOf(const ProgramDriver& program, int id) {
  RECT rc = {};
  ::GetWindowRect(program.Child(id), &rc);
  return POINT{rc.right - 5, (rc.top + rc.bottom) / 2};
}

POINT CaptionIcon(const ProgramDriver& program) {
  RECT rc = {};
  ::GetWindowRect(program.Main(), &rc);
  return POINT{std::max(rc.left, 0L) + 14, std::max(rc.top, 0L) + 10};
}

// A shown window of the program with the class, or null.
HWND ShownOfClass(const ProgramDriver& program, const wchar_t* windowClass) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(program.Main(), &pid);
  for (HWND w : ProgramDriver::ShownWindows(pid)) {
    wchar_t name[64] = {};
    ::GetClassNameW(w, name, 64);
    if (std::wstring(name) == windowClass) return w;
  }
  return nullptr;
}

// Closes it as the user does, and waits until it is gone.
void Close(const ProgramDriver& program, const Opened& opened) {
  if (opened.bEscCloses)
    ASSERT_TRUE(program.PressKey(VK_ESCAPE));
  else
    ProgramDriver::ClickScreen(opened.where(program));
  ASSERT_TRUE(ProgramDriver::WaitUntil("the window closed", [&] { return !ShownOfClass(program, opened.windowClass); }));
}

// Pressed for, the window opens and shows; its rectangle then.
HWND OpenAt(const ProgramDriver& program, const Opened& opened, RECT* at) {
  ProgramDriver::ClickScreen(opened.where(program));
  HWND shown = nullptr;
  EXPECT_TRUE(ProgramDriver::WaitUntil("the window opened", [&] { return (shown = ShownOfClass(program, opened.windowClass)) != nullptr; }));
  if (!shown) return nullptr;
  EXPECT_TRUE(program.Settle());
  EXPECT_TRUE(program.Settle());
  ::GetWindowRect(shown, at);
  return shown;
}

// The colour the screen shows most in the part of the opened window, as a reference: read once
// the window has painted, while it shows.
COLORREF OpenedColour(const ProgramDriver& program, HWND opened, const RECT& part) {
  ScreenImage shot;
  EXPECT_TRUE(program.Reference(part, shot, {opened}, [&] { return ::IsWindowVisible(opened) != FALSE; }));
  return shot.Width() ? shot.MostCommon(RECT{0, 0, shot.Width(), shot.Height()}) : CLR_INVALID;
}

// With the music window active over where it opens, each list, palette or menu opens above the
// music window on the screen (as it shows without the music window over it), and the music window
// stays above the main window; closed, it leaves the music window above.
void ExpectEachOpenedAboveTheMusicWindow(ProgramDriver& program, int musicButton, const std::vector<Opened>& all) {
  ShownOverMain seen = {};
  const HWND music = ShowTheMusicWindow(program, musicButton, &seen);
  ASSERT_NE(nullptr, music);
  RECT home = {};
  ::GetWindowRect(music, &home);
  for (const Opened& opened : all) {
    SCOPED_TRACE(opened.name);
    // Alone, as it shows.
    ::SetWindowPos(music, nullptr, home.left, home.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(program.BringToFront());
    RECT at = {};
    const HWND shown = OpenAt(program, opened, &at);
    ASSERT_NE(nullptr, shown);
    // Where the music window will cover its lower half, and what the screen shows there now: a
    // palette's cells and band differ from its whole, so the same place is compared.
    const POINT over = {at.left + (at.right - at.left) / 3, (at.top + at.bottom) / 2};
    const RECT musicOver = {over.x, over.y, over.x + home.right - home.left, over.y + home.bottom - home.top};
    RECT covered = {};
    ASSERT_TRUE(::IntersectRect(&covered, &at, &musicOver));
    const COLORREF alone = OpenedColour(program, shown, covered);
    ASSERT_NE(CLR_INVALID, alone);
    ASSERT_NO_FATAL_FAILURE(Close(program, opened));
    // The music window moved there, in front: given the front once the close is done, since the
    // program's own activation from the closing click would come after.
    ::SetWindowPos(music, nullptr, over.x, over.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(program.BringToFront(nullptr, music));
    ShownOverMain moved = {};
    ASSERT_TRUE(SeenInFront(program, music, nullptr, moved));
    ASSERT_NE(alone, ShownColour(covered)) << "the music window shows as the opened window does: nothing to tell";
    RECT again = {};
    ASSERT_NE(nullptr, OpenAt(program, opened, &again));
    ASSERT_TRUE(::EqualRect(&at, &again)) << "opened elsewhere the second time";
    EXPECT_TRUE(ProgramDriver::WaitUntil("the opened window over the music window on the screen",
                                         [&] { return ShownColour(covered) == alone; }))
        << "shows " << ShownColour(covered) << " where it shows " << alone << " alone";
    EXPECT_TRUE(ProgramDriver::IsAbove(music, program.Main()));
    EXPECT_TRUE(program.Screenshot((L"stacking-opened-over-music-" + std::wstring(opened.windowClass)).c_str(),
                                   ::GetDesktopWindow()));
    ASSERT_NO_FATAL_FAILURE(Close(program, opened));
    ASSERT_NO_FATAL_FAILURE(ExpectAboveTheMainWindow(program, music, nullptr, moved));
  }
}

TEST(OwnedWindowStacking, PagorasSizeListAndColourPaletteOpenAboveTheMusicWindow) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kPagoraContentTab));
  const std::vector<Opened> all = {
      {"the size list", [](const ProgramDriver& p) { return RightEndOf(p, kPagoraSizeCombo); }, L"DropDownWindow", true},
      {"the colour palette", [](const ProgramDriver& p) { return RightEndOf(p, kPagoraTextColour); }, L"ColorPalette",
       false},
  };
  ASSERT_NO_FATAL_FAILURE(ExpectEachOpenedAboveTheMusicWindow(pagora, kPagoraMusicButton, all));
  CloseProgram(pagora);
}

TEST(OwnedWindowStacking, AnEbooksSystemMenuOpensAboveTheMusicWindow) {
  ScratchFolder folder;
  const std::wstring exe = NewEbook(folder, BookType::Normal, 1, L"Menu");
  ASSERT_FALSE(exe.empty());
  ReaderDriver reader(exe);
  ASSERT_TRUE(reader.Start());
  const std::vector<Opened> all = {{"the system menu", CaptionIcon, L"#32768", true}};
  ASSERT_NO_FATAL_FAILURE(ExpectEachOpenedAboveTheMusicWindow(reader, ReaderDriver::kMusicButton, all));
  EXPECT_TRUE(reader.Close());
}

// Esc hides the music window; its button shows it again with the keys on its first control.
TEST(OwnedWindowStacking, TheMusicWindowShownAgainGivesTheKeysToItsFirstControl) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ShownOverMain seen = {};
  const HWND music = ShowTheMusicWindow(pagora, kPagoraMusicButton, &seen);
  ASSERT_NE(nullptr, music);
  ASSERT_TRUE(pagora.PressKey(VK_ESCAPE, music));
  ASSERT_TRUE(ProgramDriver::WaitUntil("Esc to hide the music window", [&] { return !::IsWindowVisible(music); }));
  ASSERT_TRUE(pagora.BringToFront());
  ASSERT_TRUE(pagora.Click(kPagoraMusicButton));
  ASSERT_TRUE(ProgramDriver::WaitUntil("the music window in front", [&] { return ::GetForegroundWindow() == music; }));
  ASSERT_TRUE(pagora.Settle());
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(::GetGUIThreadInfo(::GetWindowThreadProcessId(music, nullptr), &info));
  EXPECT_EQ(::GetNextDlgTabItem(music, nullptr, FALSE), info.hwndFocus)
      << "focus on " << ::testing::PrintToString(ProgramDriver::TextOf(info.hwndFocus));
  EXPECT_EQ(L"添加", ProgramDriver::TextOf(info.hwndFocus));
  CloseProgram(pagora);
}

}  // namespace
