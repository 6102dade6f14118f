// The shipped programs with system libraries they load on first use gone: this test and the
// programs it starts run with comdlg32 and winmm disabled in Wine (CMakeLists.txt). The user is
// told which library and what is lost, over the window in use, and the program goes on without
// it, keeping the author's edits and the dialog the user is in.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "book/BookFile.h"
#include "book/NewBook.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/HeldThreads.h"
#include "tests/e2e/OwnedWindowChecks.h"
#include "tests/e2e/ReaderCopy.h"
#include "tests/e2e/ReaderDriver.h"
#include "tests/e2e/RegistryKeySnapshot.h"
#include "tests/e2e/SettingsDialogDriver.h"

namespace {

constexpr int kContentTab = 1014;
constexpr wchar_t kNoSound[] = L"无法载入系统库 winmm.dll。\n翻页将没有声音，程序继续运行。";
constexpr wchar_t kNoFileDialog[] = L"无法载入系统库 comdlg32.dll。\n无法显示文件对话框。";
constexpr wchar_t kNoColourDialog[] = L"无法载入系统库 comdlg32.dll。\n无法显示颜色对话框。";
constexpr wchar_t kCoverBackground[] = L"封面背景", kAuthorInfo[] = L"电子书文档制作者信息",
                  kMusicWindow[] = L"背景音乐";
// The cover background dialog's "浏览..." and its palette's "其他颜色...".
constexpr int kBrowseButton = 1019, kMoreColoursButton = 1020;
// The music button and the music window's "添加" in each program.
constexpr int kPagoraMusicButton = 198, kPagoraAddMusic = 1022, kReaderAddMusic = 1023;

// Visible top-level windows of the program with the title.
int ShownWithTitle(const ProgramDriver& program, const wchar_t* title) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(program.Main(), &pid);
  const std::vector<HWND> shown = ProgramDriver::ShownWindows(pid);
  return static_cast<int>(
      std::count_if(shown.begin(), shown.end(), [&](HWND wnd) { return ProgramDriver::TextOf(wnd) == title; }));
}

// The input state of the program's user-interface thread: its active and focused windows.
GUITHREADINFO InputOf(const ProgramDriver& program) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  ::GetGUIThreadInfo(::GetWindowThreadProcessId(program.Main(), nullptr), &info);
  return info;
}

// `dialog` is the foreground window and the active window of the program's thread, and has the
// keyboard; a failure names where the keys go instead.
::testing::AssertionResult HasTheKeys(const ProgramDriver& program, HWND dialog) {
  const GUITHREADINFO info = InputOf(program);
  const HWND front = ::GetForegroundWindow();
  if (front == dialog && info.hwndActive == dialog && (info.hwndFocus == dialog || ::IsChild(dialog, info.hwndFocus)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "main " << program.Main() << ", dialog " << dialog << "; foreground " << front << " "
         << ::testing::PrintToString(ProgramDriver::TextOf(front)) << ", active " << info.hwndActive
         << ", focus " << info.hwndFocus << " " << ::testing::PrintToString(ProgramDriver::TextOf(info.hwndFocus));
}

// The box with the text stands over `owner`, owned by it, in front, and takes the keys: Enter
// ends it. The screen with it is left as "e2e-<name>.png" in the samples folder when one is set.
void ExpectOverAndEndedByEnter(ProgramDriver& program, const wchar_t* text, HWND owner, const wchar_t* name) {
  const HWND box = program.WaitForMessageBox(text);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(owner, ::GetWindow(box, GW_OWNER));
  // The box is found once shown; the stacking follows its activation, which comes after.
  EXPECT_TRUE(ProgramDriver::WaitUntil("the box above its owner", [&] { return ProgramDriver::IsAbove(box, owner); }));
  EXPECT_TRUE(ProgramDriver::WaitUntil("the box in the foreground", [&] { return ::GetForegroundWindow() == box; }));
  EXPECT_TRUE(program.Screenshot(name, ::GetDesktopWindow()));
  ASSERT_TRUE(program.PressKey(VK_RETURN, box));
  EXPECT_TRUE(ProgramDriver::WaitUntil("Enter to end the box", [&] { return !::IsWindow(box); }));
}

// After a box over `dialog` ended: the dialog is enabled, alone of its title, the foreground
// window with the keys and above the main window; the main window stays disabled under a modal
// dialog and enabled beside a modeless one.
void ExpectTheDialogInFrontAgain(const ProgramDriver& program, HWND dialog, bool bModal) {
  // What the box's end set off is done before it is looked at.
  ASSERT_TRUE(program.Settle());
  ASSERT_TRUE(program.Settle());
  EXPECT_TRUE(::IsWindowEnabled(dialog));
  EXPECT_EQ(!bModal, ::IsWindowEnabled(program.Main()) != FALSE);
  EXPECT_EQ(1, ShownWithTitle(program, ProgramDriver::TextOf(dialog).c_str()));
  // The activation the box's end set off has reached the program's thread once the foreground
  // window is the thread's active window, whichever window that is.
  EXPECT_TRUE(ProgramDriver::WaitUntil("the activation after the box", [&] {
    const HWND front = ::GetForegroundWindow();
    return front && InputOf(program).hwndActive == front;
  }));
  ASSERT_TRUE(HasTheKeys(program, dialog));
  // The stacking another program reads follows the activation once the display has told of it.
  EXPECT_TRUE(ProgramDriver::WaitUntil("the dialog above the main window",
                                       [&] { return ProgramDriver::IsAbove(dialog, program.Main()); }));
}

// The music window's "添加" cannot show its file dialog: the box stands over the window, which
// has the keys again after Enter beside the main window, so that Space on "添加" tells again
// without the window being opened anew.
void ExpectTheMusicWindowToKeepTheKeys(ProgramDriver& program, int musicButton, int addButton,
                                       const wchar_t* shot) {
  ASSERT_TRUE(program.BringToFront());
  ASSERT_TRUE(program.Click(musicButton));
  const HWND music = program.WaitForDialog(kMusicWindow);
  ASSERT_NE(nullptr, music);
  ASSERT_TRUE(program.Click(addButton, music));
  ASSERT_NO_FATAL_FAILURE(ExpectOverAndEndedByEnter(program, kNoFileDialog, music, shot));
  ASSERT_NO_FATAL_FAILURE(ExpectTheDialogInFrontAgain(program, music, false));
  ASSERT_TRUE(program.PressKey(VK_SPACE, music));
  EXPECT_TRUE(program.AnswerMessageBox(kNoFileDialog, IDOK));
}

// A press on the main window outside the music window and the box, as a user clicking the page.
void ClickTheMainWindow(const ProgramDriver& program, HWND music, HWND box) {
  RECT main = {}, m = {}, b = {};
  ::GetWindowRect(program.Main(), &main);
  ::GetWindowRect(music, &m);
  if (box) ::GetWindowRect(box, &b);
  const POINT at = {std::max({m.right, b.right}) + (main.right - std::max({m.right, b.right})) / 2,
                    (std::max(main.top, 0L) + main.bottom) / 2};
  ASSERT_LT(at.x, main.right) << "no room for a click on the main window";
  ProgramDriver::ClickScreen(at);
  ASSERT_TRUE(program.Settle());
  ASSERT_TRUE(program.Settle());
}

// The music window's "添加" tells over it that there is no file dialog. While that box is up: the
// music button brings the box up in front with the keys and the window right under it; so does a
// click on the main window, which leaves both above it; a close of the main window waits for the
// box (a changed book is not asked about) and brings it up again. Enter ends the box, a click on
// the main window then leaves the music window above it, and a close then ends the program.
void ExpectTheBoxOverTheMusicWindowToHold(ProgramDriver& program, int musicButton, int addButton,
                                          const wchar_t* shot) {
  ASSERT_TRUE(program.BringToFront());
  ASSERT_TRUE(program.Click(musicButton));
  const HWND music = program.WaitForDialog(kMusicWindow);
  ASSERT_NE(nullptr, music);
  ASSERT_TRUE(program.Click(addButton, music));
  const HWND box = program.WaitForMessageBox(kNoFileDialog);
  ASSERT_NE(nullptr, box);
  ASSERT_TRUE(ProgramDriver::WaitUntil("the box in front", [&] { return ::GetForegroundWindow() == box; }));
  ShownOverMain inFront = {};
  ASSERT_TRUE(SeenInFront(program, music, box, inFront));

  // The music button pressed by the program, and by the mouse.
  ASSERT_TRUE(program.Click(musicButton));
  ASSERT_TRUE(program.Settle());
  ASSERT_TRUE(program.Settle());
  EXPECT_TRUE(HasTheKeys(program, box)) << "after the music button";
  ASSERT_NO_FATAL_FAILURE(ExpectAboveTheMainWindow(program, music, box, inFront));
  RECT button = {};
  ASSERT_TRUE(::GetWindowRect(program.Child(musicButton), &button));
  ProgramDriver::ClickScreen(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
  ASSERT_TRUE(program.Settle());
  ASSERT_TRUE(program.Settle());
  EXPECT_TRUE(HasTheKeys(program, box)) << "after a click on the music button";
  ASSERT_NO_FATAL_FAILURE(ExpectAboveTheMainWindow(program, music, box, inFront));

  ASSERT_NO_FATAL_FAILURE(ClickTheMainWindow(program, music, box));
  EXPECT_TRUE(HasTheKeys(program, box)) << "after a click on the main window";
  ASSERT_NO_FATAL_FAILURE(ExpectAboveTheMainWindow(program, music, box, inFront));
  EXPECT_TRUE(program.Screenshot((std::wstring(shot) + L"-clicked").c_str(), ::GetDesktopWindow()));

  program.Post(WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(program.Settle());
  ASSERT_TRUE(program.Settle());
  EXPECT_TRUE(::IsWindowVisible(program.Main()));
  EXPECT_EQ(nullptr, program.WaitForMessageBox(kSavePrompt, 0)) << "asked over the box";
  EXPECT_TRUE(HasTheKeys(program, box)) << "after the close";
  ASSERT_NO_FATAL_FAILURE(ExpectAboveTheMainWindow(program, music, box, inFront));
  EXPECT_TRUE(program.Screenshot((std::wstring(shot) + L"-closed").c_str(), ::GetDesktopWindow()));

  ASSERT_TRUE(program.PressKey(VK_RETURN, box));
  ASSERT_TRUE(ProgramDriver::WaitUntil("Enter to end the box", [&] { return !::IsWindow(box); }));
  ASSERT_NO_FATAL_FAILURE(ExpectTheDialogInFrontAgain(program, music, false));
  ShownOverMain alone = {};
  ASSERT_TRUE(SeenInFront(program, music, nullptr, alone));
  ASSERT_NO_FATAL_FAILURE(ClickTheMainWindow(program, music, nullptr));
  ASSERT_NO_FATAL_FAILURE(ExpectAboveTheMainWindow(program, music, nullptr, alone));
}

// The page turn to the content section tells, from the thread of its sound, that there is none,
// over the main window. Save As of the edited book without the file dialogs' library is told
// each time; the save does not start, so closing with Yes tells it again and keeps the window
// and the book, and No ends the program cleanly.
TEST(DelayLoadE2e, WithoutTheFileDialogLibraryTheAuthorIsToldAndKeepsTheBook) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kContentTab));
  ASSERT_NO_FATAL_FAILURE(ExpectOverAndEndedByEnter(pagora, kNoSound, pagora.Main(), L"delay-load-no-sound"));
  ASSERT_TRUE(pagora.Type(kFirstTextBox, L"尚未保存的文字"));
  for (int attempt = 0; attempt < 2; ++attempt) {
    pagora.Post(kCaptionSaveAs);
    const HWND box = pagora.WaitForMessageBox(kNoFileDialog);
    ASSERT_NE(nullptr, box) << "attempt " << attempt;
    if (attempt == 0) {
      EXPECT_TRUE(pagora.Screenshot(L"delay-load-failure", box));
    }
    ASSERT_TRUE(pagora.AnswerMessageBox(kNoFileDialog, IDOK));
  }

  pagora.Post(WM_CLOSE);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDYES));
  ASSERT_TRUE(pagora.AnswerMessageBox(kNoFileDialog, IDOK));
  ASSERT_TRUE(pagora.Settle());
  EXPECT_TRUE(::IsWindowVisible(pagora.Main()));
  pagora.Post(WM_CLOSE);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO));
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << std::hex << code;
}

// An e-book without the sound library: the page-turn sound's own thread has it told over the
// e-book's window, while the page turns all the same; and the next page turns after it.
TEST(DelayLoadE2e, WithoutTheSoundLibraryAnEbookTellsItAndTurnsItsPages) {
  ScratchFolder folder;
  constexpr int kContentPages = 3;
  const std::wstring exe = NewEbook(folder, BookType::Normal, kContentPages, L"Silent");
  ASSERT_FALSE(exe.empty());

  ReaderDriver reader(exe);
  ASSERT_TRUE(reader.Start());
  ASSERT_TRUE(reader.BringToFront());
  ASSERT_TRUE(reader.PressKey(VK_RIGHT));
  ASSERT_NE(nullptr, reader.WaitForMessageBox(kNoSound));
  EXPECT_TRUE(reader.WaitForPage(1, kContentPages, kHangMs)) << "turned while the box is up";
  ASSERT_NO_FATAL_FAILURE(ExpectOverAndEndedByEnter(reader, kNoSound, reader.Main(), L"delay-load-ebook-no-sound"));
  ASSERT_TRUE(reader.BringToFront());
  ASSERT_TRUE(reader.PressKey(VK_RIGHT));
  EXPECT_TRUE(reader.WaitForPage(2, kContentPages, kHangMs));
  EXPECT_TRUE(reader.Close());
}

// Pagora's cover background dialog, whose "浏览..." and "其他颜色..." cannot show their dialogs:
// each box stands over the background dialog, which is in front with the keys again after
// Enter, the main window still disabled under it. Space on the focused button then presses that
// button again, which tells again, and opens no second background dialog.
TEST(DelayLoadOverDialogs, PagoraTellsOverTheBackgroundDialog) {
  const struct {
    int button;
    const wchar_t* text;
    const wchar_t* shot;
  } kUnshown[] = {
      {kBrowseButton, kNoFileDialog, L"delay-load-over-background-browse"},
      {kMoreColoursButton, kNoColourDialog, L"delay-load-over-background-colours"},
  };
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_TRUE(pagora.BringToFront());
  ASSERT_TRUE(pagora.Click(kBackgroundButton));
  const HWND dialog = pagora.WaitForDialog(kCoverBackground);
  ASSERT_NE(nullptr, dialog);
  for (const auto& unshown : kUnshown) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(unshown.shot)));
    ASSERT_TRUE(pagora.Click(unshown.button, dialog));
    ASSERT_NO_FATAL_FAILURE(ExpectOverAndEndedByEnter(pagora, unshown.text, dialog, unshown.shot));
    ASSERT_NO_FATAL_FAILURE(ExpectTheDialogInFrontAgain(pagora, dialog, true));
    ASSERT_TRUE(pagora.PressKey(VK_SPACE, dialog));
    ASSERT_TRUE(ProgramDriver::WaitUntil("the box again, or a second background dialog", [&] {
      return pagora.WaitForMessageBox(unshown.text, 0) || ShownWithTitle(pagora, kCoverBackground) > 1;
    }));
    EXPECT_EQ(1, ShownWithTitle(pagora, kCoverBackground));
    ASSERT_TRUE(pagora.AnswerMessageBox(unshown.text, IDOK));
  }
  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(ProgramDriver::WaitUntil("the background dialog to close", [&] { return !::IsWindow(dialog); }));
  CloseProgram(pagora);
}

// An album turning its pages by itself while the e-book's author dialog is open: the page-turn
// sound's thread tells over the dialog, which is in front with the keys after Enter, the main
// window disabled under it; Space on its button ends it, and closing then ends the program.
// The sound's thread is held until the dialog is open, wherever the turn falls.
TEST(DelayLoadOverDialogs, AnEbooksSoundThreadTellsOverTheAuthorDialog) {
  RegistryKeySnapshot settings(HKEY_LOCAL_MACHINE, L"Software\\Brinwick\\PagoraReader");
  settings.Clear();
  ScratchFolder folder;
  const std::wstring exe = NewEbook(folder, BookType::Album, 1, L"Album");
  ASSERT_FALSE(exe.empty());
  ReaderDriver reader(exe);
  ASSERT_TRUE(reader.Start());
  HeldThreads sound(reader.Program().ProcessId(), 1);
  ASSERT_TRUE(sound.Attached()) << sound.Failure();
  {
    const SettingsDialogDriver flip(reader);
    ASSERT_NE(nullptr, flip.Window());
    ASSERT_TRUE(flip.SetChecked(SettingsDialogDriver::kFlipCheck, true));
    ASSERT_TRUE(flip.DragTo(SettingsDialogDriver::kFlipSlider, 1));
    ASSERT_TRUE(flip.Close(IDOK));
  }
  ASSERT_TRUE(reader.BringToFront());
  const HWND author = reader.OpenDialog(ReaderDriver::kAuthorButton, kAuthorInfo);
  ASSERT_NE(nullptr, author);
  ASSERT_TRUE(sound.WaitUntilHeld()) << "no page turned by itself";
  sound.Release();
  ASSERT_NO_FATAL_FAILURE(ExpectOverAndEndedByEnter(reader, kNoSound, author, L"delay-load-over-author"));
  ASSERT_NO_FATAL_FAILURE(ExpectTheDialogInFrontAgain(reader, author, true));
  ASSERT_TRUE(reader.PressKey(VK_SPACE, author));
  ASSERT_TRUE(ProgramDriver::WaitUntil("the author dialog to end, or a second one", [&] {
    return !::IsWindow(author) || ShownWithTitle(reader, kAuthorInfo) > 1;
  }));
  EXPECT_EQ(0, ShownWithTitle(reader, kAuthorInfo));
  EXPECT_TRUE(reader.Close());
}

// The music window of both programs keeps the keys over its box.
TEST(DelayLoadOverDialogs, PagoraTellsOverTheMusicWindow) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(
      ExpectTheMusicWindowToKeepTheKeys(pagora, kPagoraMusicButton, kPagoraAddMusic, L"delay-load-over-music"));
  CloseProgram(pagora);
}

TEST(DelayLoadOverDialogs, AnEbookTellsOverTheMusicWindow) {
  ScratchFolder folder;
  const std::wstring exe = NewEbook(folder, BookType::Normal, 1, L"Music");
  ASSERT_FALSE(exe.empty());
  ReaderDriver reader(exe);
  ASSERT_TRUE(reader.Start());
  ASSERT_NO_FATAL_FAILURE(ExpectTheMusicWindowToKeepTheKeys(reader, ReaderDriver::kMusicButton, kReaderAddMusic,
                                                            L"delay-load-ebook-over-music"));
  EXPECT_TRUE(reader.Close());
}

// The box over the music window holds in both programs, a changed book's included.
TEST(DelayLoadOverDialogs, PagoraKeepsTheBoxOverTheMusicWindow) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kContentTab));
  ASSERT_NO_FATAL_FAILURE(ExpectOverAndEndedByEnter(pagora, kNoSound, pagora.Main(), L"held-box-no-sound"));
  ASSERT_TRUE(pagora.Type(kFirstTextBox, L"尚未保存的文字"));
  ASSERT_NO_FATAL_FAILURE(
      ExpectTheBoxOverTheMusicWindowToHold(pagora, kPagoraMusicButton, kPagoraAddMusic, L"held-box-pagora"));
  CloseProgram(pagora);
}

TEST(DelayLoadOverDialogs, AnEbookKeepsTheBoxOverTheMusicWindow) {
  ScratchFolder folder;
  const std::wstring exe = NewEbook(folder, BookType::Normal, 1, L"Held");
  ASSERT_FALSE(exe.empty());
  ReaderDriver reader(exe);
  ASSERT_TRUE(reader.Start());
  ASSERT_NO_FATAL_FAILURE(ExpectTheBoxOverTheMusicWindowToHold(reader, ReaderDriver::kMusicButton, kReaderAddMusic,
                                                               L"held-box-ebook"));
  EXPECT_TRUE(reader.Close());
}

}  // namespace
