// Saves and publishes that cannot be done, through the real main window: the author is told which
// file and why, the caption keeps the file last saved, the book stays modified and on screen, and
// the close or new book whose "是" led to the failed save does not go on.
#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <string>

#include "author/CPagoraApp.h"
#include "author/CPagoraDlg.h"
#include "book/BookPathDialog.h"
#include "book/BookStorage.h"
#include "book/NewBook.h"
#include "resources/author/resource.h"
#include "tests/author/MainWindowFixture.h"
#include "tests/author/ModalScript.h"
#include "tests/controls/Screenshot.h"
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
    appTitle = theApp.m_pszAppName ? theApp.m_pszAppName : L"";
  }

  // Runs `command` and answers the message boxes that follow: the prompt "是否保存对文档的修改?"
  // with "是" when bPrompt, then the failure's message (saved as a screenshot named `shot`) with
  // OK. Returns the failure's text.
  std::wstring RunFailing(const std::function<void()>& command, bool bPrompt, const wchar_t* shot) {
    ModalScript script;
    std::wstring failure;
    if (bPrompt)
      script.On(appTitle, [](HWND box) { ::PostMessageW(box, WM_COMMAND, IDYES, 0); });
    script.On(appTitle, [&](HWND box) {
      failure = Title(::GetDlgItem(box, 0xFFFF));
      RECT rc;
      ::GetWindowRect(box, &rc);
      EXPECT_TRUE(SaveSampleScreenshot(rc, shot));
      ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    script.Run([&] {
      command();
      // A save that is not waited for tells its failure once its worker has ended.
      const DWORD dwStart = ::GetTickCount();
      while (failure.empty() && ::GetTickCount() - dwStart < 60000) {
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
          ::TranslateMessage(&msg);
          ::DispatchMessageW(&msg);
        } else {
          ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
      }
      return 0;
    });
    EXPECT_TRUE(script.messages.empty()) << "no other message";
    return failure;
  }

  void Command(UINT nId) { main->SendMessage(WM_COMMAND, nId, 0); }

  // The book is the one shown before the failure: still modified, the caption and path of the
  // file last saved, the window open.
  void ExpectBookKept(const CString& strLastSaved, int nPages) {
    EXPECT_TRUE(::IsWindow(main->m_hWnd)) << "the window stays";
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
  std::wstring appTitle;
};

TEST_F(SaveFailureWindow, AFailedSaveIsToldAndChangesNothing) {
  const int nPages = AddPage();
  dialog.answers = {badPath};
  const std::wstring text =
      RunFailing([&] { Command(ID_MENU_SAVE); }, false, L"failed-save-message.bmp");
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
  const std::wstring text = RunFailing([&] { Command(ID_MENU_SAVEAS); }, false, L"failed-save-as.bmp");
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
    const std::wstring text = RunFailing([&] { c.command(main); }, true, L"failed-save-prompt.bmp");
    EXPECT_TRUE(Contains(text, badPath));
    ExpectBookKept(L"", nPages);
  }
}

TEST_F(SaveFailureWindow, AFailedPublishIsToldAndLeavesNoEbook) {
  const CString target = folder.Path(L"not-a-folder\\book.exe");
  dialog.answers = {target};
  const std::wstring text =
      RunFailing([&] { Command(ID_MENU_PUBLISH); }, false, L"failed-publish-message.bmp");
  EXPECT_TRUE(Contains(text, L"无法生成电子书"));
  EXPECT_TRUE(Contains(text, target));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(target));
  EXPECT_EQ(0, theApp.doc.bBusy);
}

}  // namespace
