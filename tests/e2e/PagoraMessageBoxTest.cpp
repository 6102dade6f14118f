// The authoring program's message boxes as a user meets them: in front of the main window and with
// the keyboard, so that Enter answers them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/book/ScratchFolder.h"
#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/PagoraDriver.h"
#include "tests/e2e/ScreenImage.h"

namespace {

constexpr int kCoverTab = 1011, kContentTab = 1014, kBackgroundMusicButton = 198, kPlaylist = 1009;
constexpr wchar_t kNoBook[] = L"\n文件无法读取，或不是Pagora书籍文件，或已损坏。";

struct RefusedBook {
  const wchar_t* name;
  bool bWritten;
  std::vector<BYTE> bytes;
};

// A damaged, an empty and a missing file are refused with a message the user can answer at once:
// the box is the foreground window, above the main window it disables, and Enter closes it. The
// book and the page it showed stay on screen: the content page's text box is still there.
TEST(PagoraMessageBoxes, ARefusedOpensMessageIsInFrontAndEnterClosesIt) {
  ScratchFolder folder;
  const RefusedBook books[] = {
      {L"damaged.efx", true, std::vector<BYTE>(300, 'x')},
      {L"empty.efx", true, {}},
      {L"missing.efx", false, {}},
  };
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kContentTab));
  const HWND contentBox = pagora.Child(kFirstTextBox);
  ASSERT_NE(nullptr, contentBox);
  for (const RefusedBook& book : books) {
    const std::wstring path = folder.File(book.name);
    SCOPED_TRACE(testing::PrintToString(path));
    if (book.bWritten) ScratchFolder::WriteBytes(path, book.bytes);
    ASSERT_TRUE(pagora.BringToFront());
    pagora.Post(kCaptionOpen);
    ASSERT_TRUE(pagora.AnswerFileDialog(L"打开Pagora书籍文件", path));
    const std::wstring text = L"无法打开文件\n" + path + kNoBook;
    const HWND box = pagora.WaitForMessageBox(text.c_str());
    ASSERT_TRUE(box != nullptr);
    // The box is found once created; it takes the front and the keys as its thread goes on.
    EXPECT_TRUE(PagoraDriver::WaitUntil("the box in front with the keys",
                                        [&] { return bool(pagora.KeysGoTo(nullptr, box)); }))
        << pagora.KeysGoTo(nullptr, box).message();
    EXPECT_TRUE(PagoraDriver::WaitUntil("the box above the main window",
                                        [&] { return PagoraDriver::IsAbove(box, pagora.Main()); }));
    EXPECT_FALSE(::IsWindowEnabled(pagora.Main()));
    if (book.bWritten && book.bytes.empty()) {
      EXPECT_TRUE(pagora.Screenshot(L"refused-open-message"));
    }
    ASSERT_TRUE(pagora.PressKey(VK_RETURN, box));
    const bool bClosed = PagoraDriver::WaitUntil(
        "Enter to close the message box", [&] { return !::IsWindow(box); });
    EXPECT_TRUE(bClosed);
    // A box the keys did not reach is answered, so the next file can be tried.
    if (!bClosed) {
      ASSERT_TRUE(pagora.AnswerMessageBox(text.c_str(), IDOK));
    }
    ASSERT_TRUE(pagora.Settle());
    EXPECT_TRUE(::IsWindowEnabled(pagora.Main()));
    EXPECT_EQ(L"[Untitled] - Pagora v1.7", pagora.Title());
    EXPECT_TRUE(::IsWindow(contentBox));
  }
  pagora.Post(WM_CLOSE);
  DWORD code = 1234;
  EXPECT_TRUE(pagora.WaitForExit(kHangMs, &code));
}

// The background-music window opens in front of the main window that owns it, with the keys, as
// a user clicking its button in the typing meets it; and it stays in front when the main window
// is active again (a page turned): its playlist still shows where it stood. Left open behind the
// active main window, it comes to the front with the keys again at a press of its button.
TEST(PagoraMessageBoxes, TheBackgroundMusicWindowOpensInFrontOfTheMainWindow) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kContentTab));
  ASSERT_TRUE(pagora.BringToFront());
  ASSERT_TRUE(pagora.Type(kFirstTextBox, L"ab"));
  ASSERT_TRUE(pagora.Click(kBackgroundMusicButton));
  const HWND music = pagora.WaitForDialog(L"背景音乐");
  ASSERT_NE(nullptr, music);
  EXPECT_EQ(pagora.Main(), ::GetWindow(music, GW_OWNER));
  // Found once shown; it takes the front and the keys as the program's thread goes on.
  EXPECT_TRUE(PagoraDriver::WaitUntil("the music window above the main window",
                                      [&] { return PagoraDriver::IsAbove(music, pagora.Main()); }));
  EXPECT_TRUE(PagoraDriver::WaitUntil("the music window in front with the keys",
                                      [&] { return bool(pagora.KeysGoTo(nullptr, music)); }))
      << pagora.KeysGoTo(nullptr, music).message();
  EXPECT_TRUE(pagora.Screenshot(L"background-music-in-front", ::GetDesktopWindow()));
  const HWND playlist = pagora.Child(kPlaylist, music);
  ASSERT_NE(nullptr, playlist);
  // The list drawn has its header and frame, where a list's place not yet painted on the display
  // is one blank colour.
  RECT listAt = {};
  ASSERT_TRUE(::GetWindowRect(playlist, &listAt));
  ScreenImage shown;
  ASSERT_TRUE(pagora.Reference(listAt, shown, {music},
                               [&] { return PagoraDriver::IsAbove(music, pagora.Main()); }));
  const RECT whole = {0, 0, shown.Width(), shown.Height()};
  ASSERT_LT(shown.CountNear(whole, shown.MostCommon(whole), 0), shown.Width() * shown.Height()) << "a blank list";
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kCoverTab));
  EXPECT_TRUE(PagoraDriver::WaitUntil("the music window above the main window again",
                                      [&] { return PagoraDriver::IsAbove(music, pagora.Main()); }));
  ASSERT_TRUE(pagora.WaitUntilPainted(music));
  const RECT all = {0, 0, shown.Width(), shown.Height()};
  ScreenImage after;
  EXPECT_TRUE(PagoraDriver::WaitUntil("the playlist on the display as before the turn", [&] {
    after = ScreenImage::OfWindow(playlist);
    return after.Width() == shown.Width() && after.MostCommon(all) == shown.MostCommon(all);
  })) << "covered: " << after.MostCommon(all) << " where it showed " << shown.MostCommon(all);
  EXPECT_TRUE(pagora.Screenshot(L"background-music-after-turn", ::GetDesktopWindow()));
  // The main window in front, its activation handled by the program's thread: one still to be
  // handled would take the front back from the music window after the click.
  ASSERT_TRUE(pagora.BringToFront());
  ASSERT_TRUE(pagora.Click(kBackgroundMusicButton));
  // The click is a posted message: a settle is answered from inside any wait of the program's
  // thread, so it may come back before the click is handled.
  EXPECT_TRUE(PagoraDriver::WaitUntil("the music window in front with the keys",
                                      [&] { return bool(pagora.KeysGoTo(nullptr, music)); }))
      << pagora.KeysGoTo(nullptr, music).message();
  // Here the stacking that another program reads changes a moment after the activation, once the
  // program has handled the display's news of the raise: it is waited for, as after the turn.
  EXPECT_TRUE(PagoraDriver::WaitUntil("the music window above the main window",
                                      [&] { return PagoraDriver::IsAbove(music, pagora.Main()); }));
  ::PostMessageW(music, WM_CLOSE, 0, 0);
  pagora.Post(WM_CLOSE);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO));
  DWORD code = 1234;
  EXPECT_TRUE(pagora.WaitForExit(kHangMs, &code));
}

}  // namespace
