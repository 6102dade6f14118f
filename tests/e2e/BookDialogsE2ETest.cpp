// The book dialogs from outside: what they change in the running program reaches the saved book
// and comes back when it is opened again.
#include <gtest/gtest.h>

#include "book/BookFile.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/e2e/PagoraDriver.h"

namespace {

// One test drives the running program through its windows, finding dialogs by title and fields by
// control id. Text typed into the author dialog is confirmed with OK, saved through the file
// dialog, and checked twice: in the file itself, read by ReadBookFile, and in the dialog after the
// book is opened again. Each step waits for the previous one to finish, because the program works
// in its own process.
constexpr UINT kCaptionOpen = 0x915;
constexpr UINT kCaptionSave = 0x916;
constexpr UINT kCaptionAuthor = 0x91B;
constexpr UINT kMenuAuthor = 32784;
constexpr int kAuthorName = 1056;
constexpr int kAuthorDept = 1058;
constexpr int kAuthorEMail = 1060;
constexpr wchar_t kAuthorTitle[] = L"当前文档制作者信息";

// The system copies WM_GETTEXT's buffer between processes. At most 255 characters come back, and a
// timeout leaves the zeroed buffer, so the result is then empty.
std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[256] = {};
  ::SendMessageTimeoutW(::GetDlgItem(dialog, id), WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 10000, nullptr);
  return text;
}

// The send's result is dropped; text that did not arrive shows up only in the later comparisons.
void SetItemText(HWND dialog, int id, const std::wstring& text) {
  ::SendMessageTimeoutW(::GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, 10000, nullptr);
}

bool WaitGone(HWND window) {
  return PagoraDriver::WaitUntil([&] { return !::IsWindow(window); });
}

TEST(PagoraBookDialogs, AuthorInformationIsSavedAndComesBack) {
  TestBookHost host;
  ScratchFolder folder;
  const std::wstring book = folder.File(L"author.efx");
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());

  pagora.Post(kCaptionAuthor);
  HWND dialog = pagora.WaitForDialog(kAuthorTitle);
  ASSERT_NE(nullptr, dialog);
  SetItemText(dialog, kAuthorName, L"王五");
  SetItemText(dialog, kAuthorDept, L"出版社");
  SetItemText(dialog, kAuthorEMail, L"wang@example.com");
  ASSERT_TRUE(pagora.Click(IDOK, dialog));
  ASSERT_TRUE(WaitGone(dialog));

  pagora.Post(kCaptionSave);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"保存Pagora书籍文件", book));
  ASSERT_TRUE(PagoraDriver::WaitUntil([&] { return ScratchFolder::Exists(book); }));
  // The file can exist before its writing is done, so the status is awaited too before reading.
  ASSERT_TRUE(pagora.WaitForStatusEmpty());
  BookDocument saved;
  ASSERT_EQ(1, ReadBookFile(saved, book.c_str()));
  EXPECT_EQ(CString(L"王五"), saved.strAuthor);
  EXPECT_EQ(CString(L"出版社"), saved.strDept);
  EXPECT_EQ(CString(L"wang@example.com"), saved.strEMail);

  pagora.Post(kCaptionOpen);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"打开Pagora书籍文件", book));
  ASSERT_TRUE(pagora.WaitForStatusEmpty());
  ASSERT_TRUE(pagora.Settle());
  pagora.Command(kMenuAuthor);  // the menu's item opens the same dialog
  dialog = pagora.WaitForDialog(kAuthorTitle);
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(L"王五", ItemText(dialog, kAuthorName));
  EXPECT_EQ(L"Brinwick翻页电子书制作器1.7", ItemText(dialog, 1045));
  EXPECT_TRUE(pagora.Screenshot(L"author-info"));
  ASSERT_TRUE(pagora.Click(IDCANCEL, dialog));
  ASSERT_TRUE(WaitGone(dialog));

  pagora.Post(WM_CLOSE);  // nothing changed since the book was opened
  // A nonzero start value keeps an unfilled code from looking like exit code 0.
  DWORD code = 1234;
  ASSERT_TRUE(pagora.Program().WaitForExit(60000, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

}  // namespace
