#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/framework/Framework.h"
#include "tests/HangBound.h"
#include "tests/platform/framework/DialogDriver.h"

namespace {

TEST(AfxMessageBoxTest, ShowsTheTextUnderTheApplicationNameAndReturnsTheButton) {
  CWinApp app(L"Pagora");
  std::wstring caption;
  std::wstring texts;
  DialogDriver driver([&](HWND box) {
    caption = WindowText(box);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      texts += WindowText(child) + L"|";
    }
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
  });
  const int result = AfxMessageBox(L"是否保存对文档的修改?", MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(IDNO, result);
  EXPECT_EQ(L"Pagora", caption);
  EXPECT_NE(std::wstring::npos, texts.find(L"是否保存对文档的修改?")) << texts;
}

TEST(AfxMessageBoxTest, PlainBoxAnswersOk) {
  CWinApp app(L"Pagora");
  DialogDriver driver([](HWND box) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
  });
  EXPECT_EQ(IDOK, AfxMessageBox(L"请选择一行!"));
}

// True once a message posted to this thread is in its queue.
bool WaitForPostedMessage() {
  for (const DWORD start = GetTickCount(); GetTickCount() - start < kHangMs;) {
    if (HIWORD(GetQueueStatus(QS_POSTMESSAGE)) & QS_POSTMESSAGE) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kHangMs, QS_POSTMESSAGE);
  }
  return false;
}

// A worker's box that the application's thread never came to show answers as the box closed
// without a choice, never with 0, which is no button at all.
TEST(AfxMessageBoxTest, AWorkersBoxUnshownWhenTheApplicationGoesAnswersAsClosed) {
  struct Case {
    UINT type;
    int answer;
  };
  const Case cases[] = {{MB_OK, IDOK},         {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL},
                        {MB_YESNO, IDNO},      {MB_RETRYCANCEL, IDCANCEL},
                        {MB_ABORTRETRYIGNORE, IDABORT}};
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    int answer = 0;
    std::thread worker;
    {
      CWinApp app(L"Pagora");
      worker = std::thread([&] { answer = AfxMessageBox(L"是否保存对文档的修改?", c.type); });
      // The application goes with the task queued, before this thread takes any message.
      EXPECT_TRUE(WaitForPostedMessage());
    }
    worker.join();
    EXPECT_EQ(c.answer, answer);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

}  // namespace
