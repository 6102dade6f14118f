// Moving through a book in the running authoring program as a user does: the section tabs and the
// arrows of the navigation bar, read back from the pressed tab and page-number button.
#include <gtest/gtest.h>

#include "tests/e2e/PagoraDriver.h"

namespace {

constexpr int kTabIds[] = {1011, 1012, 1016, 1014, 1013};  // cover ... back cover
constexpr int kNext = 1024;
constexpr int kPrevious = 1017;
constexpr int kFirstPageButton = 5030;

bool Checked(const PagoraDriver& pagora, int id) {
  return ::SendMessageW(pagora.Child(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The section whose tab is pressed, -1 for none, -2 for more than one.
int PressedTab(const PagoraDriver& pagora) {
  int pressed = -1;
  for (int s = 0; s < 5; ++s)
    if (Checked(pagora, kTabIds[s])) pressed = pressed == -1 ? s : -2;
  return pressed;
}

// The pressed page-number button (0..9), -1 for none, -2 for more than one.
int PressedPageButton(const PagoraDriver& pagora) {
  int pressed = -1;
  for (int k = 0; k < 10; ++k)
    if (Checked(pagora, kFirstPageButton + k)) pressed = pressed == -1 ? k : -2;
  return pressed;
}

// Clicks the control and waits until the turn it starts has pressed the tab of `section` and the
// page-number button k; the click and the turn run on the program's thread after this returns.
void ClickAndExpect(const PagoraDriver& pagora, int id, int section, int k) {
  ASSERT_TRUE(pagora.Click(id));
  PagoraDriver::WaitUntil(
      "the tab and page button of the page turned to",
      [&] { return PressedTab(pagora) == section && PressedPageButton(pagora) == k; });
  ASSERT_TRUE(pagora.Settle());
  EXPECT_EQ(section, PressedTab(pagora)) << "after " << id;
  EXPECT_EQ(k, PressedPageButton(pagora)) << "after " << id;
}

TEST(PagoraNavigation, TabsAndArrowsMoveThroughTheBook) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_TRUE(pagora.Settle());
  EXPECT_EQ(0, PressedTab(pagora));
  EXPECT_EQ(0, PressedPageButton(pagora));
  // A new book has one content page: cover, preface, catalog, content 0, back cover.
  EXPECT_TRUE(::IsWindowVisible(pagora.Child(kFirstPageButton + 4)));
  EXPECT_FALSE(::IsWindowVisible(pagora.Child(kFirstPageButton + 5)));

  ClickAndExpect(pagora, kTabIds[3], 3, 3);  // content page 0 is number 3
  EXPECT_TRUE(pagora.Screenshot(L"content-tab"));

  ClickAndExpect(pagora, kTabIds[0], 0, 0);
  // One page per section here: the k-th page is in section k.
  for (int k = 1; k <= 4; ++k) ClickAndExpect(pagora, kNext, k, k);
  ClickAndExpect(pagora, kNext, 4, 4);  // nothing beyond the back cover
  for (int k = 3; k >= 0; --k) ClickAndExpect(pagora, kPrevious, k, k);
  ClickAndExpect(pagora, kPrevious, 0, 0);

  // Page Up in the content page's text box turns back to the catalog.
  ClickAndExpect(pagora, kTabIds[3], 3, 3);
  ::PostMessageW(pagora.Child(kFirstTextBox), WM_KEYDOWN, VK_PRIOR, 1);
  PagoraDriver::WaitUntil(
      "the catalog tab to be pressed", [&] { return PressedTab(pagora) == 2; });
  EXPECT_EQ(2, PressedTab(pagora));
  EXPECT_EQ(2, PressedPageButton(pagora));

  // Its minimised bar, for the samples.
  pagora.Post(WM_SYSCOMMAND, SC_MINIMIZE);
  ASSERT_TRUE(PagoraDriver::WaitUntil("the window minimised", [&] { return ::IsIconic(pagora.Main()) != FALSE; }));
  ASSERT_TRUE(pagora.Settle() && pagora.Settle());
  EXPECT_TRUE(pagora.Screenshot(L"minimised", ::GetDesktopWindow()));

  pagora.Post(WM_CLOSE);
  DWORD code = 1234;
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

}  // namespace
