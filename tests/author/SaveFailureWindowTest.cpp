// Saves and publishes that cannot be done, through the real main window: the author is told which
// file and why, the caption keeps the file last saved, the book stays modified and on screen, and
// the close or new book whose "是" led to the failed save does not go on.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <deque>
#include <thread>
#include <string>
#include <vector>

#include "author/CPagoraApp.h"
#include "author/CPagoraDlg.h"
#include "book/BookPathDialog.h"
#include "book/BookStorage.h"
#include "book/NewBook.h"
#include "resources/author/resource.h"
#include "tests/author/MainWindowFixture.h"
#include "tests/HangBound.h"
#include "tests/SamplesDir.h"
#include "tests/e2e/ScreenImage.h"
#include "tests/platform/framework/TempFolder.h"

CPagoraApp theApp;

namespace {

// Answers the save and publish dialogs with the paths given, in order.
class PathAnswers : public BookPathDialog {
 public:
  PathAnswers() { Install(this); }
  ~PathAnswers() override { Install(nullptr); }
  BOOL AskSavePath(const BookPathRequest&, CString& strPath) override {
    if (answers.empty()) return FALSE;
    strPath = answers.front();
    answers.pop_front();
    return TRUE;
  }
  BOOL ConfirmGoOn(const CString&) override { return TRUE; }
  std::deque<CString> answers;
};

std::wstring Title(HWND window) {
  wchar_t text[256] = {};
  ::GetWindowTextW(window, text, 256);
  return text;
}

bool Contains(const std::wstring& text, const CString& part) {
  return text.find(static_cast<LPCWSTR>(part)) != std::wstring::npos;
}

BOOL CALLBACK FindMessageBox(HWND window, LPARAM param) {
  if (!::IsWindowVisible(window) || !::GetDlgItem(window, 0xFFFF)) return TRUE;
  *reinterpret_cast<HWND*>(param) = window;
  return FALSE;
}

// A dialog of the thread, owned by the main window, that is no message box: the book-type or file
// dialog of a new book or an open that went on.
BOOL CALLBACK FindOtherDialog(HWND window, LPARAM param) {
  wchar_t szClass[16] = {};
  ::GetClassNameW(window, szClass, 16);
  if (!::IsWindowVisible(window) || !::GetWindow(window, GW_OWNER) ||
      ::GetDlgItem(window, 0xFFFF) || wcscmp(szClass, L"#32770") != 0)
    return TRUE;
  *reinterpret_cast<HWND*>(param) = window;
  return FALSE;
}

// Polls until `done` holds, for at most `dwTimeout` ms; false when it did not.
template <typename Done>
bool WaitUntil(Done done, DWORD dwTimeout) {
  for (const DWORD dwStart = ::GetTickCount(); !done();) {
    if (::GetTickCount() - dwStart > dwTimeout) return false;
    ::Sleep(50);
  }
  return true;
}

// The pixels of the DC's rectangle at (x, y), 32 bits each.
std::vector<DWORD> PixelsOf(HDC source, int x, int y, int nWidth, int nHeight) {
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), nWidth, -nHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pBits = nullptr;
  HDC memory = ::CreateCompatibleDC(source);
  HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  std::vector<DWORD> pixels;
  if (bitmap) {
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, nWidth, nHeight, source, x, y, SRCCOPY);
    ::GdiFlush();
    const DWORD* pFirst = static_cast<const DWORD*>(pBits);
    pixels.assign(pFirst, pFirst + static_cast<size_t>(nWidth) * nHeight);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
  }
  ::DeleteDC(memory);
  return pixels;
}

// The display shows the window as the window draws itself: nothing covers it, and its last
// painting has reached the display.
bool DisplayShowsWindow(HWND window) {
  RECT rc;
  ::GetWindowRect(window, &rc);
  const int nWidth = rc.right - rc.left, nHeight = rc.bottom - rc.top;
  HDC own = ::GetWindowDC(window);
  const std::vector<DWORD> drawn = PixelsOf(own, 0, 0, nWidth, nHeight);
  ::ReleaseDC(window, own);
  const ScreenImage shown = ScreenImage::Of(rc);
  if (drawn.empty() || shown.Width() != nWidth || shown.Height() != nHeight) return false;
  for (int y = 0; y < nHeight; ++y)
    for (int x = 0; x < nWidth; ++x) {
      const DWORD p = drawn[static_cast<size_t>(y) * nWidth + x];  // 0x00RRGGBB
      if (shown.At(x, y) != RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)) return false;
    }
  return true;
}

// Answers the message boxes of a thread as RunFailing says, and cancels any other dialog of it
// as a failure, until told it is done.
struct BoxAnswers {
  DWORD dwThread;
  bool bPrompt;
  const wchar_t* shot;
  std::atomic<bool> bDone{false};
  std::atomic<bool> bTold{false};  // the failure's message was answered
  bool bPrompted = false;
  std::wstring failure;

  void Run() {
    HWND answered = nullptr;
    HWND cancelled = nullptr;
    while (!bDone) {
      ::Sleep(50);
      HWND box = nullptr, other = nullptr;
      ::EnumThreadWindows(dwThread, &FindOtherDialog, reinterpret_cast<LPARAM>(&other));
      if (other) {
        if (other != cancelled) {
          ADD_FAILURE() << "the command went on after the failed save: a dialog was shown";
          ::PostMessageW(other, WM_COMMAND, IDCANCEL, 0);
          cancelled = other;
        }
        continue;
      }
      ::EnumThreadWindows(dwThread, &FindMessageBox, reinterpret_cast<LPARAM>(&box));
      if (!box || box == answered) continue;
      answered = box;
      const std::wstring text = Title(::GetDlgItem(box, 0xFFFF));
      if (text == L"是否保存对文档的修改?") {
        bPrompted = true;
        ::PostMessageW(box, WM_COMMAND, bPrompt ? IDYES : IDCANCEL, 0);
        continue;
      }
      EXPECT_TRUE(WaitUntil([box] { return ::GetForegroundWindow() == box; }, kHangMs))
          << "the message is the window in front";
      // Painted when this returns (the paint messages are sent to the box's thread), then on the
      // display once the system has passed them on.
      ::RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
      // Each look at the display is a screenshot program's run: seconds on a busy machine.
      EXPECT_TRUE(WaitUntil([box] { return DisplayShowsWindow(box); }, kHangMs)) << "and shown whole";
      RECT rc;
      ::GetWindowRect(box, &rc);
      if (!SamplesDir().empty()) {
        EXPECT_TRUE(ScreenImage::Capture(rc, SamplesDir() + shot));
      }
      failure = text;
      ::PostMessageW(box, WM_COMMAND, IDOK, 0);
      bTold = true;
    }
  }
};

class SaveFailureWindow : public MainWindowFixture {
 protected:
  void SetUp() override {
    OpenMainWindowOverNewBook();
    theApp.strTempDir = folder.Path(L"");
    theApp.strExeDir = folder.Path(L"");
    // A file where the target's folder should be: nothing can be made in it, whoever runs.
    folder.WriteBytes(L"not-a-folder", "a file");
    badPath = folder.Path(L"not-a-folder\\book.efx");
    goodPath = folder.Path(L"book.efx");
  }

  // Runs `command` and answers the message boxes that follow, from another thread (the boxes run
  // modal loops of their own on this one): the prompt "是否保存对文档的修改?" with "是" when
  // bPrompt, then the failure's message (saved as a screenshot named `shot`) with OK. Returns the
  // failure's text.
  std::wstring RunFailing(const std::function<void()>& command, bool bPrompt, const wchar_t* shot) {
    BoxAnswers answers{::GetCurrentThreadId(), bPrompt, shot};
    std::thread answering([&answers] { answers.Run(); });
    command();
    // A save or publish is told once its worker has ended, after the command.
    const DWORD dwStart = ::GetTickCount();
    while (!answers.bTold && ::GetTickCount() - dwStart < kHangMs) {
      if (!DispatchOne()) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    // What the command left queued (a close that went on ends the window so) is done before the
    // book is looked at.
    while (DispatchOne()) {
    }
    answers.bDone = true;
    answering.join();
    EXPECT_EQ(bPrompt, answers.bPrompted);
    return answers.failure;
  }

  // Handles one message waiting for this thread; false when none waits.
  static bool DispatchOne() {
    MSG msg;
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    return true;
  }

  void Command(UINT nId) { main->SendMessage(WM_COMMAND, nId, 0); }

  // The book is the one shown before the failure: still modified, the caption and path of the
  // file last saved, the window open.
  void ExpectBookKept(const CString& strLastSaved, int nPages) {
    EXPECT_TRUE(::IsWindowVisible(main->m_hWnd)) << "the window stays";
    EXPECT_EQ(1, theApp.doc.bModified);
    EXPECT_EQ(strLastSaved, theApp.doc.strPath);
    EXPECT_EQ(std::wstring(BookWindowTitle(strLastSaved)), Title(main->m_hWnd));
    EXPECT_EQ(static_cast<size_t>(nPages),
              theApp.doc.sections[SectionId::Content].arrPages.size());
    EXPECT_EQ(0, theApp.doc.bBusy);
  }

  // An edit the author would not want to lose: a page added.
  int AddPage() {
    Canvas().AddPage();
    theApp.doc.bModified = 1;
    return static_cast<int>(theApp.doc.sections[SectionId::Content].arrPages.size());
  }

  TempFolder folder;
  PathAnswers dialog;
  CString badPath;
  CString goodPath;
};

TEST_F(SaveFailureWindow, AFailedSaveIsToldAndChangesNothing) {
  const int nPages = AddPage();
  dialog.answers = {badPath};
  const std::wstring text =
      RunFailing([&] { Command(ID_MENU_SAVE); }, false, L"failed-save-message.png");
  EXPECT_TRUE(Contains(text, L"无法保存文件")) << "in the program's language";
  EXPECT_TRUE(Contains(text, badPath)) << "names the file";
  EXPECT_GT(text.size(), static_cast<size_t>(badPath.GetLength() + 12)) << "and says why";
  ExpectBookKept(L"", nPages);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(badPath));
}

TEST_F(SaveFailureWindow, AFailedSaveAsKeepsTheFileLastSaved) {
  // The book as saved before, its caption naming the file.
  folder.WriteBytes(L"book.efx", "the file last saved");
  theApp.doc.strPath = goodPath;
  main->UpdateTitle();
  const int nPages = AddPage();
  dialog.answers = {badPath};
  const std::wstring text = RunFailing([&] { Command(ID_MENU_SAVEAS); }, false, L"failed-save-as.png");
  EXPECT_TRUE(Contains(text, badPath));
  ExpectBookKept(goodPath, nPages);
  EXPECT_EQ("the file last saved", folder.ReadBytes(L"book.efx")) << "the previous file is untouched";
}

// "是" at the prompt of a close or a new book whose save fails: the window and the book stay.
TEST_F(SaveFailureWindow, APromptWhoseSaveFailedStopsTheCloseAndTheNewBook) {
  const int nPages = AddPage();
  struct Case {
    const char* name;
    std::function<void(CPagoraDlg*)> command;
  };
  const Case cases[] = {
      {"close", [](CPagoraDlg* pMain) { pMain->SendMessage(WM_CLOSE); }},
      {"new", [](CPagoraDlg* pMain) { pMain->SendMessage(WM_COMMAND, ID_MENU_NEW, 0); }},
      {"open", [](CPagoraDlg* pMain) { pMain->SendMessage(WM_COMMAND, ID_MENU_OPEN, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.answers = {badPath};
    const std::wstring text = RunFailing([&] { c.command(main); }, true, L"failed-save-prompt.png");
    EXPECT_TRUE(Contains(text, badPath));
    ExpectBookKept(L"", nPages);
  }
}

TEST_F(SaveFailureWindow, AFailedPublishIsToldAndLeavesNoEbook) {
  const CString target = folder.Path(L"not-a-folder\\book.exe");
  dialog.answers = {target};
  const std::wstring text =
      RunFailing([&] { Command(ID_MENU_PUBLISH); }, false, L"failed-publish-message.png");
  EXPECT_TRUE(Contains(text, L"无法生成电子书"));
  EXPECT_TRUE(Contains(text, target));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(target));
  EXPECT_EQ(0, theApp.doc.bBusy);
}

}  // namespace
