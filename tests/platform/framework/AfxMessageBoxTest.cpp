#include <gtest/gtest.h>

#include <string>

#include "platform/framework/Framework.h"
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

}  // namespace
