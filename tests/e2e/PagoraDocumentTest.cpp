// The authoring program from outside: its main window, then a book saved, opened again, published
// and closed, each through the caption tool bar and the program's own dialogs.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/NewBook.h"
#include "tests/SamplesDir.h"
#include "tests/book/SampleBooks.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/HeldThreads.h"
#include "tests/e2e/PagoraDriver.h"
#include "tests/e2e/ProgramFolders.h"

namespace {

constexpr UINT kMenuOpen = 32800;
constexpr UINT kMenuSave = 32801;
constexpr UINT kMenuSaveAs = 32802;
// Background music that keeps the publish worker writing long enough to be caught at it.
constexpr int kLongPublishTracks = 8;
constexpr size_t kLongPublishTrackBytes = 4 << 20;

RECT ClientRectOf(HWND child, HWND parent) {
  RECT rc;
  ::GetWindowRect(child, &rc);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// The main window's direct children, in z-order.
std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND w = ::GetWindow(parent, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
    children.push_back(w);
  return children;
}

bool HasChildAt(HWND parent, int left, int top, int width, int height) {
  for (HWND child : Children(parent)) {
    const RECT rc = ClientRectOf(child, parent);
    if (rc.left == left && rc.top == top && rc.right - rc.left == width && rc.bottom - rc.top == height)
      return true;
  }
  return false;
}

void KeepSample(const std::wstring& path, const wchar_t* name) {
  const std::wstring folder = SamplesDir();
  if (!folder.empty()) ::CopyFileW(path.c_str(), (folder + name).c_str(), FALSE);
}

TEST(PagoraMainWindow, LaysOutItsChildrenAndKeepsOpenOnEnterAndEsc) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  HWND main = pagora.Main();
  EXPECT_EQ(L"[Untitled] - Pagora v1.7", pagora.Title());
  EXPECT_TRUE(::IsZoomed(main));
  RECT client;
  ::GetClientRect(main, &client);
  EXPECT_TRUE(HasChildAt(main, 1, 0, 232, 23));  // section tabs
  // The editing toolbar fills the bar right of the tabs, one pixel short of the window's edge.
  EXPECT_TRUE(HasChildAt(main, 234, 0, client.right - 232 - 3, 23));
  EXPECT_TRUE(HasChildAt(main, 0, 23, client.right, client.bottom - 23));  // scroll panel
  EXPECT_TRUE(pagora.Screenshot(L"main-window"));

  for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    pagora.Post(WM_KEYDOWN, key, 1);
    // A settle is answered before the posted key: the second one comes after it.
    ASSERT_TRUE(pagora.Settle() && pagora.Settle());
    EXPECT_TRUE(::IsWindowVisible(main)) << key;
  }
  pagora.Post(WM_CLOSE);  // an untouched book closes without asking
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

TEST(PagoraDocument, SavesReopensPublishesAndAsksBeforeClosing) {
  TestBookHost host;
  ScratchFolder folder;
  const std::wstring book = folder.File(L"x.efx");
  const std::wstring program = folder.File(L"x.exe");
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());

  ASSERT_NO_FATAL_FAILURE(WriteThroughDialog(pagora, kCaptionSave, L"保存Pagora书籍文件", book));
  ASSERT_TRUE(pagora.Settle());
  EXPECT_EQ(L"[x.efx] - Pagora v1.7", pagora.Title());
  BookDocument saved;
  ASSERT_EQ(1, ReadBookFile(saved, book.c_str()));
  EXPECT_EQ(BookType::Normal, saved.nBookType);
  EXPECT_EQ(1u, saved.sections[SectionId::Content].arrPages.size());
  KeepSample(book, L"e2e-saved.efx");

  // A saved book opens without asking first.
  pagora.Post(kCaptionOpen);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"打开Pagora书籍文件", book));
  ASSERT_TRUE(pagora.WaitForStatusEmpty());
  // The reading may wait for its working copies, answering a settle before it names the book.
  EXPECT_TRUE(PagoraDriver::WaitUntil("the reopened book's title",
                                      [&] { return pagora.Title() == L"[x.efx] - Pagora v1.7"; }))
      << testing::PrintToString(pagora.Title());

  ASSERT_NO_FATAL_FAILURE(
      WriteThroughDialog(pagora, kCaptionPublish, L"保存Pagora电子书籍文件", program));
  EXPECT_EQ(ScratchFolder::ReadBytes(book), BookResource(program));
  KeepSample(program, L"e2e-published.exe");
  EXPECT_TRUE(pagora.Screenshot(L"after-publish"));

  // Publishing leaves the book marked: closing asks. Cancel keeps the window, No closes it.
  pagora.Post(WM_CLOSE);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDCANCEL));
  ASSERT_TRUE(pagora.Settle());
  EXPECT_TRUE(::IsWindowVisible(pagora.Main()));
  pagora.Post(WM_CLOSE);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO));
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

// A save whose file dialog is cancelled leaves the book as marked as it was: an untouched new book
// still closes without asking, a changed one still asks; and a Yes whose save did not start keeps
// the window open like Cancel.
TEST(PagoraDocument, ACancelledSaveChangesNothing) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  pagora.Post(kCaptionSave);
  ASSERT_TRUE(pagora.CancelFileDialog(L"保存Pagora书籍文件"));
  ASSERT_TRUE(pagora.Settle());
  EXPECT_EQ(L"[Untitled] - Pagora v1.7", pagora.Title());

  // Publishing marks the book (its command flushes the shown page), even when cancelled.
  pagora.Post(kCaptionPublish);
  ASSERT_TRUE(pagora.CancelFileDialog(L"保存Pagora电子书籍文件"));
  pagora.Post(kCaptionSave);
  ASSERT_TRUE(pagora.CancelFileDialog(L"保存Pagora书籍文件"));

  pagora.Post(WM_CLOSE);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDYES));
  ASSERT_TRUE(pagora.CancelFileDialog(L"保存Pagora书籍文件"));
  ASSERT_TRUE(pagora.Settle());
  EXPECT_TRUE(::IsWindowVisible(pagora.Main()));
  pagora.Post(WM_CLOSE);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO));
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
}

TEST(PagoraDocument, AnUntouchedBookClosesWithoutAskingAfterACancelledSave) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  pagora.Post(kCaptionSave);
  ASSERT_TRUE(pagora.CancelFileDialog(L"保存Pagora书籍文件"));
  pagora.Post(WM_CLOSE);
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

// Yes saves the changed book into its file and closes only when the save has finished.
TEST(PagoraDocument, YesSavesBeforeClosing) {
  TestBookHost host;
  ScratchFolder folder;
  const std::wstring book = folder.File(L"y.efx");
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(WriteThroughDialog(pagora, kCaptionSave, L"保存Pagora书籍文件", book));
  ASSERT_TRUE(::DeleteFileW(book.c_str()));
  pagora.Post(kCaptionPublish);
  ASSERT_TRUE(pagora.CancelFileDialog(L"保存Pagora电子书籍文件"));
  pagora.Post(WM_CLOSE);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDYES));
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
  BookDocument saved;
  EXPECT_EQ(1, ReadBookFile(saved, book.c_str()));
}

constexpr int kCoverTitleBox = 3124;

// Answers the open dialog with a file the program does not show yet and returns once the book is
// shown: the title, set after the book was loaded and laid out, names the file.
void OpenThroughDialog(const PagoraDriver& pagora, const std::wstring& path) {
  ASSERT_TRUE(pagora.AnswerFileDialog(L"打开Pagora书籍文件", path));
  const std::wstring title = L"[" + path.substr(path.rfind(L'\\') + 1) + L"] - Pagora v1.7";
  ASSERT_TRUE(PagoraDriver::WaitUntil("the title of the opened book",
                                      [&] { return pagora.Title() == title; }));
  ASSERT_TRUE(pagora.Settle());
}

std::wstring CoverTitle(const BookDocument& doc) {
  std::wstring text;
  for (const CharItem& item : doc.sections[SectionId::Cover].arrPages[0].arrBoxText[0])
    text += item.ch;
  return text;
}

// When the file was last written; zero while it does not exist. Read without opening the file.
FILETIME LastWriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

// Saves with the caption's Save command (posted after the keys typed before it, so it saves them)
// and reads the file only once the save has replaced it and ended: a read while the program
// replaces the file makes that save fail, and the box that says so would hold the program open.
void SaveAndExpectCoverTitle(const PagoraDriver& pagora, const std::wstring& book,
                             const std::wstring& title) {
  const FILETIME before = LastWriteTime(book);
  pagora.Post(kCaptionSave);
  ASSERT_TRUE(PagoraDriver::WaitUntil("the save to replace the file and end", [&] {
    const FILETIME now = LastWriteTime(book);
    return ::CompareFileTime(&before, &now) != 0 && pagora.StatusText().empty();
  }));
  BookDocument again;
  ASSERT_EQ(1, ReadBookFile(again, book.c_str()));
  EXPECT_EQ(title, CoverTitle(again));
}

// Text typed into the cover's title box is saved with the format the caret took from the box,
// shown again after reopening (typing goes on at its end), and Ctrl+O in the box, which replaces
// the box with the opened book's, leaves a program that goes on working.
TEST(PagoraTextBoxes, TypedTextIsSavedReopenedAndTypedOn) {
  TestBookHost host;
  ScratchFolder folder;
  const std::wstring book = folder.File(L"typed.efx");
  const std::wstring copy = folder.File(L"reopened.efx");
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_TRUE(pagora.Type(kCoverTitleBox, L"Pagora 书"));
  ASSERT_TRUE(pagora.Settle());
  EXPECT_TRUE(pagora.Screenshot(L"text-typed"));
  ASSERT_NO_FATAL_FAILURE(WriteThroughDialog(pagora, kCaptionSave, L"保存Pagora书籍文件", book));

  BookDocument saved;
  ASSERT_EQ(1, ReadBookFile(saved, book.c_str()));
  EXPECT_EQ(L"Pagora 书\n", CoverTitle(saved));
  const std::vector<CharItem>& title = saved.sections[SectionId::Cover].arrPages[0].arrBoxText[0];
  for (const CharItem& item : title) {
    // Every character took the title's own format: its 36-point font, colour 0, centred.
    EXPECT_EQ(title.back().nFont, item.nFont);
    EXPECT_EQ(0, item.nColor);
    EXPECT_EQ(1, item.bCentered);
  }
  ASSERT_LT(static_cast<size_t>(title.back().nFont), saved.arrFonts.size());
  EXPECT_EQ(36, saved.arrFonts[title.back().nFont].nSize);

  ASSERT_TRUE(::CopyFileW(book.c_str(), copy.c_str(), FALSE));
  pagora.Post(kCaptionOpen);
  ASSERT_NO_FATAL_FAILURE(OpenThroughDialog(pagora, copy));
  EXPECT_TRUE(pagora.Screenshot(L"text-reopened"));
  ASSERT_TRUE(pagora.Type(kCoverTitleBox, L"!"));
  ASSERT_NO_FATAL_FAILURE(SaveAndExpectCoverTitle(pagora, copy, L"Pagora 书!\n"));

  // Ctrl+O in the box: answered, the opened book's box takes typing again.
  ASSERT_TRUE(pagora.Type(kCoverTitleBox, L"?"));
  ASSERT_TRUE(pagora.Settle());
  ASSERT_TRUE(pagora.BringToFront(pagora.Child(kCoverTitleBox)));
  ASSERT_TRUE(pagora.PressCtrlKey('O', pagora.Child(kCoverTitleBox)));
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO));
  ASSERT_NO_FATAL_FAILURE(OpenThroughDialog(pagora, book));
  ASSERT_TRUE(pagora.Type(kCoverTitleBox, L"#"));
  ASSERT_NO_FATAL_FAILURE(SaveAndExpectCoverTitle(pagora, book, L"Pagora 书#\n"));

  // Keys reach the box past the main window, which keeps Enter from ending itself: Left, then
  // Enter in the middle of the one-line title, which would push what follows out of the box and
  // is refused, then a character typed where Left put the caret.
  const HWND titleBox = pagora.Child(kCoverTitleBox);
  for (UINT key : {VK_LEFT, VK_RETURN}) {
    const UINT scan = ::MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    ::PostMessageW(titleBox, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
  }
  ::PostMessageW(titleBox, WM_CHAR, L'!', 1);
  ASSERT_NO_FATAL_FAILURE(SaveAndExpectCoverTitle(pagora, book, L"Pagora 书!#\n"));
  EXPECT_TRUE(::IsWindowVisible(pagora.Main()));

  // Page Down in a box turns to the preface (two boxes), Page Up back to the cover (four).
  ::PostMessageW(pagora.Child(kCoverTitleBox), WM_KEYDOWN, VK_NEXT, 1);
  EXPECT_TRUE(PagoraDriver::WaitUntil("the preface page and its two text boxes", [&] {
    return pagora.Child(kCoverTitleBox + 1) && !pagora.Child(kCoverTitleBox + 2);
  }));
  ::PostMessageW(pagora.Child(kCoverTitleBox), WM_KEYDOWN, VK_PRIOR, 1);
  EXPECT_TRUE(PagoraDriver::WaitUntil("the cover page and its four text boxes",
                                      [&] { return pagora.Child(kCoverTitleBox + 3) != nullptr; }));
  pagora.Post(WM_CLOSE);
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

// "是" to the question of New and of closing saves what the shown page holds: the text typed on
// the cover is in the file before the type dialog comes, and again after the window closed.
TEST(PagoraDocument, YesToTheQuestionSavesTheShownPagesEdits) {
  TestBookHost host;
  ScratchFolder folder;
  const std::wstring book = folder.File(L"asked.efx");
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(WriteThroughDialog(pagora, kCaptionSave, L"保存Pagora书籍文件", book));

  ASSERT_TRUE(pagora.Type(kCoverTitleBox, L"N"));
  ASSERT_TRUE(pagora.Settle());
  pagora.Post(kCaptionNew);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDYES));
  const HWND typeDialog = pagora.WaitForDialog(L"新建文档");
  ASSERT_NE(nullptr, typeDialog);
  BookDocument saved;
  ASSERT_EQ(1, ReadBookFile(saved, book.c_str()));
  EXPECT_EQ(L"N\n", CoverTitle(saved));
  ::PostMessageW(typeDialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(PagoraDriver::WaitUntil("the book type dialog to close",
                                      [&] { return !::IsWindow(typeDialog); }));

  ASSERT_TRUE(pagora.Type(kCoverTitleBox, L"C"));
  ASSERT_TRUE(pagora.Settle());
  pagora.Post(WM_CLOSE);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDYES));
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
  ASSERT_EQ(1, ReadBookFile(saved, book.c_str()));
  EXPECT_EQ(L"NC\n", CoverTitle(saved));
}

// A "是" whose save did not happen (its file dialog cancelled) keeps the book marked: the next
// close asks again.
TEST(PagoraDocument, AYesWhoseSaveWasCancelledLeavesTheBookMarked) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_TRUE(pagora.Type(kCoverTitleBox, L"x"));
  ASSERT_TRUE(pagora.Settle());
  pagora.Post(kCaptionNew);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDYES));
  ASSERT_TRUE(pagora.CancelFileDialog(L"保存Pagora书籍文件"));
  ASSERT_TRUE(pagora.Settle());
  pagora.Post(WM_CLOSE);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO));
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

// The menu's Save, Save As and Open name the book's new file in the caption, as the caption tool
// bar and the keys do.
TEST(PagoraDocument, TheCaptionNamesTheFileAfterEachMenuCommand) {
  TestBookHost host;
  ScratchFolder folder;
  const std::wstring first = folder.File(L"menu-first.efx");
  const std::wstring second = folder.File(L"menu-second.efx");
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  const auto expectTitle = [&](const wchar_t* name) {
    const std::wstring title = L"[" + std::wstring(name) + L"] - Pagora v1.7";
    EXPECT_TRUE(PagoraDriver::WaitUntil(
        "the title of the saved book", [&] { return pagora.Title() == title; }))
        << testing::PrintToString(pagora.Title());
    EXPECT_TRUE(pagora.WaitForStatusEmpty());
  };
  pagora.Command(kMenuSave);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"保存Pagora书籍文件", first));
  expectTitle(L"menu-first.efx");
  pagora.Command(kMenuSaveAs);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"保存Pagora书籍文件", second));
  expectTitle(L"menu-second.efx");
  pagora.Command(kMenuOpen);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"打开Pagora书籍文件", first));
  expectTitle(L"menu-first.efx");
  pagora.Post(WM_CLOSE);
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

// A file that is no book is refused with a message naming it and why; the book shown stays, with
// its changes: "否" to the open's question left them unsaved, so the close asks about them.
TEST(PagoraDocument, AFileThatIsNoBookIsRefusedWithAMessage) {
  ScratchFolder folder;
  const std::wstring damaged = folder.File(L"damaged.efx");
  ScratchFolder::WriteBytes(damaged, std::vector<BYTE>(300, 'x'));
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_TRUE(pagora.Type(kCoverTitleBox, L"x"));
  ASSERT_TRUE(pagora.Settle());
  pagora.Post(kCaptionOpen);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO));
  ASSERT_TRUE(pagora.AnswerFileDialog(L"打开Pagora书籍文件", damaged));
  const std::wstring message =
      L"无法打开文件\n" + damaged + L"\n文件无法读取，或不是Pagora书籍文件，或已损坏。";
  ASSERT_TRUE(pagora.AnswerMessageBox(message.c_str(), IDOK));
  ASSERT_TRUE(pagora.Settle());
  EXPECT_EQ(L"[Untitled] - Pagora v1.7", pagora.Title());
  EXPECT_TRUE(pagora.Child(kCoverTitleBox) != nullptr);
  pagora.Post(WM_CLOSE);
  ASSERT_TRUE(PagoraDriver::WaitUntil("the question, or the window gone", [&] {
    return pagora.WaitForMessageBox(kSavePrompt, 0) || !::IsWindow(pagora.Main());
  }));
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO, 0)) << "closed without asking";
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

// Publishes the shown book into `program` and closes the window while the publish worker is held
// before it begins, so a book of a few kilobytes is caught as surely as one of many megabytes.
// Returns once the close waits for the publish; `worker` lets it go.
void CloseDuringAHeldPublish(PagoraDriver& pagora, const std::wstring& program,
                             std::unique_ptr<HeldThreads>& worker) {
  pagora.Post(kCaptionPublish);
  ASSERT_TRUE(pagora.WaitForDialog(L"保存Pagora电子书籍文件"));
  // The worker is the thread the program starts once the dialog is answered.
  worker.reset(new HeldThreads(pagora.Program().ProcessId(), 1));
  ASSERT_TRUE(worker->Attached()) << worker->Failure();
  ASSERT_TRUE(pagora.AnswerFileDialog(L"保存Pagora电子书籍文件", program));
  ASSERT_TRUE(worker->WaitUntilHeld()) << "no publish worker";
  EXPECT_FALSE(ScratchFolder::Exists(program)) << "written by another thread than the one held";
  // Sent messages are answered in turn, and a close that waits answers them while it waits: once
  // the second is answered the window is in its close.
  ::SendNotifyMessageW(pagora.Main(), WM_CLOSE, 0, 0);
  DWORD_PTR result = 0;
  ASSERT_TRUE(::SendMessageTimeoutW(pagora.Main(), WM_NULL, 0, 0, SMTO_BLOCK, kHangMs, &result));
}

// Publishes a book of `nTracks` long songs and closes the window while the publish worker is held.
void CloseDuringAPublish(int nTracks) {
  TestBookHost host;
  ScratchFolder source;
  ScratchFolder target;
  const std::wstring book = source.File(L"music.efx");
  const std::wstring program = target.File(L"closing.exe");
  {
    BookDocument doc;
    NewBook(doc, BookType::Normal);
    AddLongMusic(doc, source.Path(), nTracks, kLongPublishTrackBytes);
    ASSERT_TRUE(WriteScrambledBookFile(doc, book.c_str()));
  }
  const std::map<std::wstring, ULONGLONG> instanceFiles = InstanceFolderFiles();
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  pagora.Post(kCaptionOpen);
  ASSERT_NO_FATAL_FAILURE(OpenThroughDialog(pagora, book));
  std::unique_ptr<HeldThreads> worker;
  ASSERT_NO_FATAL_FAILURE(CloseDuringAHeldPublish(pagora, program, worker));
  EXPECT_FALSE(pagora.WaitForMessageBox(kSavePrompt, 0)) << "asked while the publish runs";
  worker->Release();
  // Publishing marked the book: the question comes once the publish has ended.
  ASSERT_TRUE(pagora.WaitForMessageBox(kSavePrompt));
  EXPECT_TRUE(ScratchFolder::ReadBytes(book) == BookResource(program)) << "the e-book is whole";
  EXPECT_EQ(std::vector<std::wstring>{L"closing.exe"}, FilesIn(target.Path()));
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO));
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
  EXPECT_FALSE(ScratchFolder::Exists(ProgramDataFolder() + L"\\PagoraTemp.efx"));
  EXPECT_EQ(instanceFiles, InstanceFolderFiles());
}

// Closing while a publish runs waits for it: the program asks about the changes only once the
// e-book is in place and whole, and neither the reader's copy nor the temporary book file is left
// behind. The publish worker is held before it begins until the window is in its close, so a
// book of a few kilobytes is caught as surely as one of many megabytes.
TEST(PagoraDocument, ClosingDuringAPublishWaitsForIt) {
  for (const int nTracks : {0, kLongPublishTracks}) {
    SCOPED_TRACE(nTracks ? "a book of long music" : "a new book");
    ASSERT_NO_FATAL_FAILURE(CloseDuringAPublish(nTracks));
  }
}

// A message box of the program whose text starts with `prefix`, or null after the time.
HWND WaitForMessageStarting(PagoraDriver& pagora, const std::wstring& prefix) {
  HWND box = nullptr;
  PagoraDriver::WaitUntil("a message box starting with the text", [&] {
    for (HWND wnd = ::GetTopWindow(nullptr); wnd && !box; wnd = ::GetWindow(wnd, GW_HWNDNEXT)) {
      DWORD pid = 0;
      ::GetWindowThreadProcessId(wnd, &pid);
      if (pid == pagora.Program().ProcessId() && ::IsWindowVisible(wnd) && ChildWithText(wnd, prefix))
        box = wnd;
    }
    return box != nullptr;
  });
  return box;
}

// While the close waits for a publish, the window goes on painting and its status says what it
// waits for. Keys pressed meanwhile are refused: none answers the question that follows the wait.
// The close goes on once the publish has ended.
TEST(PagoraDocument, AClosingWindowWaitingForAPublishPaintsAndRefusesKeys) {
  ScratchFolder target;
  const std::wstring program = target.File(L"waited.exe");
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_TRUE(pagora.BringToFront());
  std::unique_ptr<HeldThreads> worker;
  ASSERT_NO_FATAL_FAILURE(CloseDuringAHeldPublish(pagora, program, worker));
  ::RedrawWindow(pagora.Main(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
  EXPECT_TRUE(pagora.Screenshot(L"closing-during-publish")) << "painted while it waits";
  EXPECT_EQ(L"正在保存中...", pagora.StatusText());
  ASSERT_TRUE(pagora.BringToFront());
  for (WORD key : {VK_ESCAPE, VK_RETURN}) ASSERT_TRUE(pagora.PressKey(key));
  ASSERT_TRUE(pagora.Settle());
  worker->Release();
  EXPECT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO)) << "the keys answered the question";
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
  EXPECT_FALSE(BookResource(program).empty()) << "the e-book was made";
}

// A publish that fails once the close waits for it is told before the question about the
// changes; the close cancelled, the window and the book stay, and there is no e-book.
TEST(PagoraDocument, APublishFailingWhileTheWindowClosesIsToldBeforeTheQuestion) {
  ScratchFolder target;
  const std::wstring program = target.File(L"failing.exe");
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  std::unique_ptr<HeldThreads> worker;
  ASSERT_NO_FATAL_FAILURE(CloseDuringAHeldPublish(pagora, program, worker));
  // A folder of the e-book's name: the finished copy cannot take its place.
  ASSERT_TRUE(::CreateDirectoryW(program.c_str(), nullptr));
  worker->Release();
  const std::wstring headline = L"无法生成电子书\n" + program + L"\n";
  const HWND failure = WaitForMessageStarting(pagora, headline);
  ASSERT_NE(nullptr, failure);
  EXPECT_TRUE(pagora.Screenshot(L"publish-failed-while-closing", failure));
  const std::wstring text = PagoraDriver::TextOf(ChildWithText(failure, headline));
  EXPECT_NE(std::wstring::npos, text.find(L"没有生成电子书。")) << "says the e-book is not made";
  ::PostMessageW(failure, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDCANCEL));
  ASSERT_TRUE(pagora.Settle());
  EXPECT_TRUE(::IsWindowVisible(pagora.Main()));
  EXPECT_EQ(L"", pagora.StatusText());
  EXPECT_EQ(std::vector<std::wstring>{}, FilesIn(target.Path())) << "no e-book, no reader's copy";
  ::RemoveDirectoryW(program.c_str());
  pagora.Post(WM_CLOSE);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO));
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

// A program ended from outside leaves its temporary folder as it was, with the private copy of
// its photo book (put there by hand here: what the copy holds plays no part). The next start
// removes it, whether it takes the ended instance's number or another one.
TEST(PagoraInstance, AKilledInstancesPrivateCopyIsGoneAfterTheNextStart) {
  std::vector<std::wstring> copies;
  HANDLE hKilled = nullptr;
  {
    PagoraDriver killed;
    ASSERT_TRUE(killed.Start());
    hKilled = ::OpenProcess(SYNCHRONIZE, FALSE, killed.Program().ProcessId());
    for (int n = 0; n < 2; ++n) {
      ::CreateDirectoryW(InstanceFolder(n).c_str(), nullptr);
      copies.push_back(InstanceFolder(n) + L"KwbDEAD.tmp");
      ScratchFolder::WriteBytes(copies.back(), {1, 2, 3});
    }
  }  // ended from outside
  ASSERT_NE(nullptr, hKilled);
  ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hKilled, kHangMs));
  ::CloseHandle(hKilled);
  PagoraDriver next;
  ASSERT_TRUE(next.Start());
  for (const std::wstring& copy : copies) EXPECT_FALSE(ScratchFolder::Exists(copy)) << copy;
  next.Post(WM_CLOSE);
  DWORD code = 1234;
  ASSERT_TRUE(next.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

}  // namespace
