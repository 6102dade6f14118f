// The shipped programs with system libraries they load on first use gone: this test and the
// programs it starts run with comdlg32 and winmm disabled in Wine (CMakeLists.txt). The user is
// told which library and what is lost, and the program goes on without it, keeping the author's
// edits.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "book/BookFile.h"
#include "book/NewBook.h"
#include "book/Scrambler.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/ReaderCopy.h"
#include "tests/e2e/ReaderDriver.h"

namespace {

constexpr int kContentTab = 1014;
constexpr wchar_t kNoSound[] = L"无法载入系统库 winmm.dll。\n翻页将没有声音，程序继续运行。";
constexpr wchar_t kNoFileDialog[] = L"无法载入系统库 comdlg32.dll。\n无法显示文件对话框。";

// The box a background thread of the program had to show stands over the main window, owned by
// it, in front, and takes the keys: Enter ends it. The screen with it is left as
// "e2e-<name>.png" in the samples folder when one is set.
void ExpectInFrontOfTheMainWindowAndEndedByEnter(ProgramDriver& program, const wchar_t* text, const wchar_t* name) {
  const HWND box = program.WaitForMessageBox(text);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(program.Main(), ::GetWindow(box, GW_OWNER));
  EXPECT_TRUE(ProgramDriver::IsAbove(box, program.Main()));
  EXPECT_TRUE(ProgramDriver::WaitUntil("the box in the foreground", [&] { return ::GetForegroundWindow() == box; }));
  EXPECT_TRUE(program.Screenshot(name));
  ASSERT_TRUE(program.PressKey(VK_RETURN));
  EXPECT_TRUE(ProgramDriver::WaitUntil("Enter to end the box", [&] { return !::IsWindow(box); }));
}

// The page turn to the content section tells, from the thread of its sound, that there is none,
// over the main window. Save As of the edited book without the file dialogs' library is told
// each time; the save does not start, so closing with Yes tells it again and keeps the window
// and the book, and No ends the program cleanly.
TEST(DelayLoadE2e, WithoutTheFileDialogLibraryTheAuthorIsToldAndKeepsTheBook) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kContentTab));
  ASSERT_NO_FATAL_FAILURE(ExpectInFrontOfTheMainWindowAndEndedByEnter(pagora, kNoSound, L"delay-load-no-sound"));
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
  TestBookHost host;
  host.strTempDir = folder.File(L"work\\").c_str();
  ::CreateDirectoryW(host.strTempDir, nullptr);
  constexpr int kContentPages = 3;
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  auto& pages = doc.sections[SectionId::Content].arrPages;
  pages.resize(kContentPages, pages.front());
  const std::wstring book = folder.File(L"Silent.efx");
  ASSERT_TRUE(WriteBookFile(doc, book.c_str()));
  ASSERT_EQ(1, ScrambleBookFile(book.c_str()));
  const std::wstring exe = folder.File(L"Silent.exe");
  ASSERT_TRUE(WriteReaderCopy(exe, ScratchFolder::ReadBytes(book), L"PagoraViewer.exe"));

  ReaderDriver reader(exe);
  ASSERT_TRUE(reader.Start());
  ASSERT_TRUE(reader.BringToFront());
  ASSERT_TRUE(reader.PressKey(VK_RIGHT));
  ASSERT_NE(nullptr, reader.WaitForMessageBox(kNoSound));
  EXPECT_TRUE(reader.WaitForPage(1, kContentPages, kHangMs)) << "turned while the box is up";
  ASSERT_NO_FATAL_FAILURE(ExpectInFrontOfTheMainWindowAndEndedByEnter(reader, kNoSound, L"delay-load-ebook-no-sound"));
  ASSERT_TRUE(reader.BringToFront());
  ASSERT_TRUE(reader.PressKey(VK_RIGHT));
  EXPECT_TRUE(reader.WaitForPage(2, kContentPages, kHangMs));
  EXPECT_TRUE(reader.Close());
}

}  // namespace
