// What a closed dialog uncovers shows again as the program draws it, not as the dialog left it.
#include <gtest/gtest.h>

#include <string>

#include "book/BookDocument.h"
#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/PagoraDriver.h"
#include "tests/e2e/ScreenImage.h"

namespace {

constexpr int kContentSectionTab = 1014, kAddMusicButton = 207, kImportLyricsButton = 1072;

// Pixels of the rectangle (screen coordinates) that the two images, taken of `a` and `b` on the
// screen, show alike.
int SamePixels(const ScreenImage& first, const RECT& a, const ScreenImage& second, const RECT& b, const RECT& rc) {
  int same = 0;
  for (LONG y = rc.top; y < rc.bottom; ++y)
    for (LONG x = rc.left; x < rc.right; ++x)
      same += first.At(x - a.left, y - a.top) == second.At(x - b.left, y - b.top);
  return same;
}

// The music-box panel's animation: a file dialog opened from the panel and cancelled leaves
// nothing of itself where it covered the animation. (The animation's place on the display was
// drawn by nobody but the GL driver; where the driver's picture did not reach the display, the
// dialog's picture stayed there.)
TEST(PagoraCoveredWindows, AFileDialogClosedOverTheMusicBoxPanelLeavesNoGhostOnItsAnimation) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(NewBookOfType(pagora, 1000 + BookType::MusicBox));
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kContentSectionTab));
  const HWND panel = ::GetParent(pagora.Child(kImportLyricsButton));
  ASSERT_TRUE(PagoraDriver::WaitUntil("the music-box panel", [&] { return ::IsWindowVisible(panel) != FALSE; }));
  // The animation lies at the panel's top left, below every control.
  const HWND animation = ::ChildWindowFromPointEx(panel, POINT{10, 10}, CWP_SKIPINVISIBLE);
  ASSERT_TRUE(animation && animation != panel);
  ASSERT_TRUE(pagora.BringToFront());
  ASSERT_TRUE(pagora.Click(kAddMusicButton, panel));
  const std::wstring title = FileDialogTitle(pagora);
  const HWND dialog = pagora.WaitForDialog(title.c_str());
  ASSERT_NE(nullptr, dialog);
  RECT shownAt, covered, animationAt;
  ::GetWindowRect(dialog, &shownAt);
  ::GetWindowRect(animation, &animationAt);
  ASSERT_TRUE(::IntersectRect(&covered, &shownAt, &animationAt));
  const int area = (covered.right - covered.left) * (covered.bottom - covered.top);
  ASSERT_GT(area, 10000) << "the dialog covers the animation";
  // The dialog's face shows on the display once its paint has reached it.
  ScreenImage shown;
  ASSERT_TRUE(pagora.Reference(shownAt, shown, {dialog}, [&] { return PagoraDriver::IsAbove(dialog, pagora.Main()); }));
  const RECT all = {0, 0, shown.Width(), shown.Height()};
  ASSERT_GT(shown.CountNear(all, ::GetSysColor(COLOR_BTNFACE), 0), shown.Width() * shown.Height() / 4)
      << "the file dialog not drawn on the display";
  EXPECT_TRUE(pagora.Screenshot(L"music-box-file-dialog", ::GetDesktopWindow()));

  ASSERT_TRUE(pagora.CancelFileDialog(title.c_str()));
  ASSERT_TRUE(pagora.WaitUntilPainted());
  ScreenImage after;
  int kept = area;
  EXPECT_TRUE(PagoraDriver::WaitUntil("the animation drawn where the dialog was", [&] {
    after = ScreenImage::Of(animationAt);
    kept = after.Width() ? SamePixels(shown, shownAt, after, animationAt, covered) : area;
    return kept < area / 2;
  })) << kept << " of the " << area << " pixels where the dialog covered the animation still show it";
  EXPECT_TRUE(pagora.Screenshot(L"music-box-after-file-dialog", ::GetDesktopWindow()));
  CloseProgram(pagora);
}

}  // namespace
