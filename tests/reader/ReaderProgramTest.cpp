// The built reader program, run as a published e-book runs: copies of PagoraReader.exe under
// other names, with and without a book resource.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "book/BookFile.h"
#include "book/BookStorage.h"
#include "book/NewBook.h"
#include "platform/imagekit/CRasterImage.h"
#include "tests/HangBound.h"
#include "tests/e2e/HeldThreads.h"
#include "tests/e2e/ProgramFolders.h"
#include "tests/controls/Screenshot.h"
#include "tests/platform/imagekit/ForgedPictures.h"
#include "reader/ReaderBookLoader.h"
#include "resources/reader/resource.h"
#include "tests/book/SampleBooks.h"
#include "tests/book/TestBookHost.h"
#include "tests/book/ScratchFolder.h"

namespace {

using Bytes = std::vector<BYTE>;

// Background music the e-book takes a while to write out, long enough to be caught at it.
constexpr int kManyTracks = 16;
constexpr size_t kTrackBytes = 2 << 20;

struct FoundWindow {
  DWORD dwProcessId;
  HWND hWnd;
};

BOOL CALLBACK FindProcessWindow(HWND hWnd, LPARAM lParam) {
  FoundWindow* pFound = reinterpret_cast<FoundWindow*>(lParam);
  DWORD dwProcessId = 0;
  ::GetWindowThreadProcessId(hWnd, &dwProcessId);
  if (dwProcessId != pFound->dwProcessId || !::IsWindowVisible(hWnd) || ::GetParent(hWnd))
    return TRUE;
  pFound->hWnd = hWnd;
  return FALSE;
}

BOOL CALLBACK FindProcessBox(HWND hWnd, LPARAM lParam) {
  FoundWindow* pFound = reinterpret_cast<FoundWindow*>(lParam);
  DWORD dwProcessId = 0;
  ::GetWindowThreadProcessId(hWnd, &dwProcessId);
  wchar_t szClass[16] = {};
  ::GetClassNameW(hWnd, szClass, 16);
  // The main window is a dialog too, but nobody's owned one.
  if (dwProcessId != pFound->dwProcessId || !::IsWindowVisible(hWnd) || lstrcmpW(szClass, L"#32770") ||
      !::GetWindow(hWnd, GW_OWNER))
    return TRUE;
  pFound->hWnd = hWnd;
  return FALSE;
}

// A window's text, asked of its process (a box the test does not own).
std::wstring TextOf(HWND hWnd) {
  wchar_t szText[256] = {};
  DWORD_PTR dwResult = 0;
  ::SendMessageTimeoutW(hWnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(szText), SMTO_BLOCK, 5000,
                        &dwResult);
  return szText;
}

struct DescendantById {
  int nId;
  HWND hWnd;
};

BOOL CALLBACK FindDescendant(HWND hWnd, LPARAM lParam) {
  DescendantById* pFind = reinterpret_cast<DescendantById*>(lParam);
  if (::GetDlgCtrlID(hWnd) != pFind->nId) return TRUE;
  pFind->hWnd = hWnd;
  return FALSE;
}

BOOL CALLBACK CountOwned(HWND hWnd, LPARAM lParam) {
  std::pair<HWND, int>& owned = *reinterpret_cast<std::pair<HWND, int>*>(lParam);
  if (::GetWindow(hWnd, GW_OWNER) == owned.first) ++owned.second;
  return TRUE;
}

// How many top-level windows the window owns.
int OwnedWindows(HWND hWnd) {
  std::pair<HWND, int> owned(hWnd, 0);
  ::EnumWindows(&CountOwned, reinterpret_cast<LPARAM>(&owned));
  return owned.second;
}

HWND Descendant(HWND hWnd, int nId) {
  DescendantById find = {nId, nullptr};
  ::EnumChildWindows(hWnd, &FindDescendant, reinterpret_cast<LPARAM>(&find));
  return find.hWnd;
}

// Waits (bounded) for the condition, checking every 20 ms; a failure names `what` was awaited.
testing::AssertionResult WaitFor(const char* what, DWORD dwMilliseconds,
                                 const std::function<bool()>& done) {
  const DWORD dwStart = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - dwStart > dwMilliseconds)
      return testing::AssertionFailure() << "waited " << dwMilliseconds << " ms for " << what;
    ::Sleep(20);
  }
  return testing::AssertionSuccess();
}

// A running copy of the reader.
class ReaderProcess {
 public:
  explicit ReaderProcess(const std::wstring& program) {
    STARTUPINFOW si = {sizeof si};
    std::wstring commandLine = L"\"" + program + L"\"";
    m_bStarted = ::CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0,
                                  nullptr, nullptr, &si, &m_info);
  }
  // The copy another owner started; its handles stay that owner's.
  explicit ReaderProcess(const PROCESS_INFORMATION& started) : m_info(started) {
    const HANDLE hSelf = ::GetCurrentProcess();
    m_bStarted = ::DuplicateHandle(hSelf, started.hProcess, hSelf, &m_info.hProcess, 0, FALSE,
                                   DUPLICATE_SAME_ACCESS) &&
                 ::DuplicateHandle(hSelf, started.hThread, hSelf, &m_info.hThread, 0, FALSE,
                                   DUPLICATE_SAME_ACCESS);
  }
  ~ReaderProcess() {
    if (!m_bStarted) return;
    if (::WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
      ::TerminateProcess(m_info.hProcess, 1);
    ::CloseHandle(m_info.hThread);
    ::CloseHandle(m_info.hProcess);
  }

  // The main window, once the program has shown it.
  HWND MainWindow() {
    if (!m_bStarted) return nullptr;
    ::WaitForInputIdle(m_info.hProcess, kHangMs);
    FoundWindow found = {m_info.dwProcessId, nullptr};
    WaitFor("the program's main window", kHangMs, [&] {
      ::EnumWindows(&FindProcessWindow, reinterpret_cast<LPARAM>(&found));
      return found.hWnd != nullptr;
    });
    return found.hWnd;
  }
  // A message box the program shows, once it shows one within the time; null otherwise.
  HWND MessageBoxWithin(DWORD dwMilliseconds) {
    FoundWindow found = {m_info.dwProcessId, nullptr};
    WaitFor("a message box of the program", dwMilliseconds, [&] {
      ::EnumWindows(&FindProcessBox, reinterpret_cast<LPARAM>(&found));
      return found.hWnd != nullptr;
    });
    return found.hWnd;
  }
  DWORD ProcessId() const { return m_info.dwProcessId; }
  // The program's first thread, which runs its windows.
  DWORD ThreadId() const { return m_info.dwThreadId; }
  // WAIT_OBJECT_0 once the program has ended.
  DWORD Wait(DWORD dwMilliseconds) { return ::WaitForSingleObject(m_info.hProcess, dwMilliseconds); }
  DWORD ExitCode() {
    DWORD dwCode = 0;
    ::GetExitCodeProcess(m_info.hProcess, &dwCode);
    return dwCode;
  }

 private:
  BOOL m_bStarted = FALSE;
  PROCESS_INFORMATION m_info = {};
};

// Files in the place of the first instance folders, so that a program started meanwhile has a
// temporary folder that takes no file; they go with this object.
class BlockedInstanceFolders {
 public:
  static constexpr int kCount = 4;
  BlockedInstanceFolders() {
    for (int n = 0; n < kCount; ++n) {
      const std::wstring folder = InstanceFolder(n);
      for (const std::wstring& name : FilesIn(folder)) ::DeleteFileW((folder + name).c_str());
      ::RemoveDirectoryW(folder.c_str());
      const HANDLE hFile = ::CreateFileW(Blocker(n).c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_ALWAYS, 0, nullptr);
      if (hFile == INVALID_HANDLE_VALUE) m_bBlocked = false;
      else ::CloseHandle(hFile);
    }
  }
  ~BlockedInstanceFolders() {
    for (int n = 0; n < kCount; ++n) ::DeleteFileW(Blocker(n).c_str());
  }
  bool Blocked() const { return m_bBlocked; }

 private:
  static std::wstring Blocker(int n) {
    const std::wstring folder = InstanceFolder(n);
    return folder.substr(0, folder.size() - 1);
  }
  bool m_bBlocked = true;
};

class ReaderProgram : public ::testing::Test {
 protected:
  // A copy of the built reader under the name, with the bytes as its book resource when given.
  std::wstring CopyReader(const std::wstring& name, const Bytes& book = Bytes()) {
    const std::wstring program = folder.File(name);
    EXPECT_TRUE(::CopyFileW(READER_PROGRAM, program.c_str(), FALSE));
    if (!book.empty()) {
      const std::wstring data = folder.File(L"book.efx");
      ScratchFolder::WriteBytes(data, book);
      EXPECT_EQ(0, PutBookResource(static_cast<DWORD>(book.size()), program.c_str(), IDR_BOOKDATA,
                                   data.c_str()));
      ::DeleteFileW(data.c_str());
    }
    return program;
  }

  // The book file of a new book of the type, scrambled or plain.
  Bytes NewBookFile(int nType, bool bScrambled) {
    TestBookHost host;
    BookDocument doc;
    NewBook(doc, nType);
    return BookFileOf(doc, bScrambled);
  }

  // The document's book file, scrambled or plain.
  Bytes BookFileOf(const BookDocument& doc, bool bScrambled) {
    const std::wstring path = folder.File(L"new.efx");
    EXPECT_TRUE(bScrambled ? WriteScrambledBookFile(doc, path.c_str()) : WriteBookFile(doc, path.c_str()));
    Bytes bytes = ScratchFolder::ReadBytes(path);
    ::DeleteFileW(path.c_str());
    return bytes;
  }

  static CString Title(HWND hWnd) {
    wchar_t szTitle[128] = {};
    ::GetWindowTextW(hWnd, szTitle, 128);
    return szTitle;
  }

  // Closes the window the way its close box does; the program then ends.
  static void Close(HWND hWnd) { ::PostMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

  // A box over the cover, pictured (painted through first: the program's thread answers each
  // paint), is closed; the load then ends without another box, and so does the program.
  static void CloseTheOnlyBox(ReaderProcess& reader, HWND hWnd, HWND hBox, const wchar_t* pszShot) {
    for (HWND hPainted : {hWnd, hBox})
      ::RedrawWindow(hPainted, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rcScreen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(SaveSampleScreenshot(rcScreen, pszShot));
    ::PostMessageW(hBox, WM_COMMAND, IDOK, 0);
    const HWND hStatus = Descendant(hWnd, IDC_NAVG_STATUS);
    EXPECT_TRUE(WaitFor("the box to close and the status to clear", kHangMs,
                        [&] { return !::IsWindow(hBox) && TextOf(hStatus).empty(); }));
    EXPECT_EQ(nullptr, reader.MessageBoxWithin(0)) << "named again";
    Close(hWnd);
    EXPECT_EQ(WAIT_OBJECT_0, reader.Wait(kHangMs));
  }

  ScratchFolder folder;
};

TEST_F(ReaderProgram, ACopyIsNamedAfterItsFileNameAfterTheLastDotAndOpensMaximised) {
  for (const wchar_t* pszName : {L"Story.exe", L"My.Story.exe"}) {
    SCOPED_TRACE(pszName);
    ReaderProcess reader(CopyReader(pszName));
    const HWND hWnd = reader.MainWindow();
    ASSERT_NE(nullptr, hWnd);
    EXPECT_EQ(std::wstring(L"[Story] - PagoraReader v1.7"), static_cast<LPCWSTR>(Title(hWnd)));
    EXPECT_TRUE(::IsZoomed(hWnd));
    Close(hWnd);
    EXPECT_EQ(WAIT_OBJECT_0, reader.Wait(kHangMs));
  }
}

// Closing the e-book while it loads stops the loader and waits for it: the loader, held before it
// begins, keeps the destroyed window from going; let go, it writes no media copy, and the program
// ends by itself leaving nothing behind.
TEST_F(ReaderProgram, ClosingWhileTheBookLoadsStopsTheLoaderAndLeavesNothing) {
  const std::map<std::wstring, ULONGLONG> filesBefore = InstanceFolderFiles();
  TestBookHost host;
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  AddLongMusic(doc, folder.Path(), kManyTracks, kTrackBytes);
  // The loader is the first thread the program starts.
  HeldThreads loader(CopyReader(L"Story.exe", BookFileOf(doc, true)), 1);
  ASSERT_TRUE(loader.Attached()) << loader.Failure();
  ReaderProcess reader(loader.Process());
  ASSERT_TRUE(loader.WaitUntilHeld()) << "no loader";
  const HWND hWnd = reader.MainWindow();
  ASSERT_NE(nullptr, hWnd);
  // Destroying the window destroys the windows it owns (its tool tips) and then sends its
  // WM_DESTROY, which stops the loader and waits for it, answering sent messages meanwhile: once
  // they are gone, a sent message is answered only from that wait.
  ASSERT_NE(0, OwnedWindows(hWnd));
  Close(hWnd);
  ASSERT_TRUE(WaitFor("the window's owned windows to go", kHangMs, [&] { return OwnedWindows(hWnd) == 0; }));
  DWORD_PTR dwResult = 0;
  EXPECT_TRUE(::SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_BLOCK, kHangMs, &dwResult));
  EXPECT_TRUE(::IsWindow(hWnd)) << "the window went while the loader was held";
  loader.Release();
  size_t nMost = 0;
  ASSERT_TRUE(WaitFor("the program to end", kHangMs, [&] {
    nMost = std::max(nMost, FilledSince(filesBefore));
    return reader.Wait(0) == WAIT_OBJECT_0;
  }));
  EXPECT_EQ(0u, nMost) << "copies written after the close";
  EXPECT_LT(reader.ExitCode(), 0xC0000000u);  // not ended by an exception
  EXPECT_EQ(filesBefore, InstanceFolderFiles());
}

// A book that cannot be read (damaged here; one whose bytes cannot be held takes the same
// refusal) is named once, then the default book shows.
TEST_F(ReaderProgram, AnUnreadableBookIsNamedOnceAndTheDefaultBookShows) {
  const Bytes scrambled = NewBookFile(BookType::Album, true);
  const struct {
    const char* pszName;
    Bytes book;
  } cases[] = {
      {"damaged", Bytes(scrambled.begin(), scrambled.begin() + scrambled.size() / 2)},
      {"no book at all", Bytes(4096, 0x5A)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    ReaderProcess reader(CopyReader(L"Story.exe", c.book));
    const HWND hWnd = reader.MainWindow();
    ASSERT_NE(nullptr, hWnd);
    const HWND hBox = reader.MessageBoxWithin(kHangMs);
    ASSERT_NE(nullptr, hBox);
    EXPECT_EQ(L"无法读取本程序中的书籍，将显示空白书籍。", TextOf(::GetDlgItem(hBox, 0xFFFF)));
    ::PostMessageW(hBox, WM_COMMAND, IDOK, 0);
    // The status clears once the book the window keeps is shown: the default one, whose five
    // pages (one of them content) have a button each.
    const HWND hStatus = Descendant(hWnd, IDC_NAVG_STATUS);
    EXPECT_TRUE(WaitFor("the box to close and the status to clear", kHangMs,
                        [&] { return !::IsWindow(hBox) && TextOf(hStatus).empty(); }));
    EXPECT_EQ(nullptr, reader.MessageBoxWithin(0)) << "asked again";
    int nPageButtons = 0;
    for (int i = 0; i < 10; ++i)
      if (::IsWindowVisible(Descendant(hWnd, IDC_NAVG_PAGE0 + i))) ++nPageButtons;
    EXPECT_EQ(5, nPageButtons);
    Close(hWnd);
    EXPECT_EQ(WAIT_OBJECT_0, reader.Wait(kHangMs));
  }
}

// Pictures the e-book cannot take in are named over its cover, once, one declaring a size beyond
// the limits with that size; its other pictures are taken.
TEST_F(ReaderProgram, PicturesThatCannotBeTakenInAreNamedOverTheCover) {
  Bytes book;
  {
    TestBookHost host;
    BookDocument doc;
    NewBook(doc, BookType::Album);
    BookSection& content = doc.sections[SectionId::Content];
    AppendPage(doc, content, BookType::Album);
    AppendPage(doc, content, BookType::Album);
    doc.sections[SectionId::Cover].bHasImage = 1;
    doc.sections[SectionId::Cover].imgBack.KeepUndecoded(Bytes(300, 0x5A), ImageFormatJpeg);
    ASSERT_TRUE(content.arrPages[0].arrImage.at(0).KeepEncoded(SolidJpeg(64, 48, RGB(200, 0, 0)),
                                                               ImageFormatJpeg));
    content.arrPages[1].arrImage.at(0).KeepUndecoded(Bytes(500, 0x33), ImageFormatGif);
    content.arrPages[2].arrImage.at(0).KeepUndecoded(MutatedJpeg(), ImageFormatJpeg);
    const std::wstring path = folder.File(L"album.efx");
    ASSERT_TRUE(WriteScrambledBookFile(doc, path.c_str()));
    book = ScratchFolder::ReadBytes(path);
  }
  ReaderProcess reader(CopyReader(L"Album.exe", book));
  const HWND hWnd = reader.MainWindow();
  ASSERT_NE(nullptr, hWnd);
  const HWND hBox = reader.MessageBoxWithin(kHangMs);
  ASSERT_NE(nullptr, hBox);
  EXPECT_EQ(L"以下图片无法读取，未能载入：\n封面的背景图片\n第2页的第1张图片\n"
            L"第3页的第1张图片：图片太大（52171 × 51915 像素），无法读取。",
            TextOf(::GetDlgItem(hBox, 0xFFFF)));
  CloseTheOnlyBox(reader, hWnd, hBox, L"reader-unread-pictures.bmp");
}

// An e-book whose temporary folder takes no file names, once and over its cover, every song it
// could not write there, under the name its playlist row refers to.
TEST_F(ReaderProgram, SongsWhoseCopiesCannotBeMadeAreNamedOverTheCover) {
  Bytes book;
  {
    TestBookHost host;
    BookDocument doc;
    NewBook(doc, BookType::Normal);
    AddLongMusic(doc, folder.Path(), 2, 4096);
    book = BookFileOf(doc, true);
  }
  BlockedInstanceFolders blocked;
  ASSERT_TRUE(blocked.Blocked());
  ReaderProcess reader(CopyReader(L"Story.exe", book));
  const HWND hWnd = reader.MainWindow();
  ASSERT_NE(nullptr, hWnd);
  const HWND hBox = reader.MessageBoxWithin(kHangMs);
  ASSERT_NE(nullptr, hBox);
  const std::wstring text = TextOf(::GetDlgItem(hBox, 0xFFFF));
  // The instance folder is the first one free.
  std::vector<std::wstring> expected;
  for (int n = 0; n < BlockedInstanceFolders::kCount; ++n)
    expected.push_back(L"以下媒体文件无法写入，不能播放：\n" + InstanceFolder(n) +
                       L"KwAudioTemp0.track0.mp3\n" + InstanceFolder(n) + L"KwAudioTemp1.track1.mp3");
  EXPECT_NE(expected.end(), std::find(expected.begin(), expected.end(), text)) << text;
  CloseTheOnlyBox(reader, hWnd, hBox, L"reader-unwritten-copies.bmp");
}

}  // namespace
