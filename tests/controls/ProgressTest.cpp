// The skinned progress bar: the bar's geometry, what it paints, disabling, and the class
// background it lends the native progress bars while skinned ones live.
#include <gtest/gtest.h>

#include "controls/CKwProgressCtrl.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/KwDrawing.h"
#include "tests/controls/ControlTestSupport.h"

using namespace NS_KwWinCtrl;

namespace {

// Counts destructions, so a test can see that a skinned bar deletes itself with its window. The
// count runs on across tests, so compare differences.
class ProbeProgress : public CKwProgressCtrl {
 public:
  static int destroyed;
  ~ProbeProgress() override { ++destroyed; }
};
int ProbeProgress::destroyed = 0;

// Stacks bars 40 pixels apart by id, in six places: id 1 is at y 10, id 2 at 50, id 9 at 90, and
// id 7 falls back on the place of id 1. For a child window the menu argument carries the id.
HWND NativeBar(HWND parent, int id, LPCWSTR text = L"") {
  return CreateWindowExW(0, PROGRESS_CLASSW, text, WS_CHILD | WS_VISIBLE, 10, 10 + 40 * ((id - 1) % 6), 202,
                         22, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSkinFaces();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
  }
  // A skinned bar over a native one, as the skin pass makes it: 202 x 22 at (10, 10).
  ProbeProgress* Skin(int id) {
    NativeBar(host.hwnd(), id, L"text");
    ProbeProgress* bar = new ProbeProgress;
    // A bar that was refused is still ours to delete. One that was taken goes with its window, so
    // tests must not delete it.
    if (!bar->SkinDlgItem(static_cast<UINT>(id), Wrap(host.hwnd()))) {
      delete bar;
      return nullptr;
    }
    bar->AttachCurrentFace();
    bar->SetFace(GetDefaultFace(), TRUE);
    return bar;
  }
  RecordingHost host{420, 300};
};

}  // namespace

TEST(ProgressBarGeometry, TheBarFollowsThePositionWithinTheBounds) {
  // The inner area is 200 wide, so 5 of 10 gives 100 and a right edge of 1 + 100 = 101. Reversed,
  // 3 of 10 gives 60, and the left edge is 201 - 60 = 141.
  const RECT inner = {1, 1, 201, 21};
  struct Case {
    int lower, upper, pos;
    BOOL reversed;
    BOOL drawn;
    LONG left, right;
    BOOL atEnd;
  } cases[] = {
      {0, 10, 0, FALSE, TRUE, 1, 1, FALSE},       // width 0: only the frame shows
      {0, 10, 5, FALSE, TRUE, 1, 101, FALSE},
      {0, 10, 10, FALSE, TRUE, 1, 201, TRUE},
      {0, 10, 15, FALSE, TRUE, 1, 201, TRUE},     // past the upper bound: a full bar
      {0, 10, -1, FALSE, FALSE, 0, 0, FALSE},     // below the lower bound: nothing
      {5, 5, 5, FALSE, FALSE, 0, 0, FALSE},       // equal bounds: nothing, no division
      {0, 3, 1, FALSE, TRUE, 1, 67, FALSE},       // 66.7 truncated
      {0, 10, 3, TRUE, TRUE, 141, 201, FALSE},    // from the right
      {0, 10, 12, TRUE, TRUE, 1, 201, TRUE},
      {-100, 100, 0, FALSE, TRUE, 1, 101, FALSE},
  };
  for (const Case& c : cases) {
    RECT bar = {0, 0, 0, 0};
    BOOL atEnd = FALSE;
    EXPECT_EQ(c.drawn, ProgressBarRect(inner, c.lower, c.upper, c.pos, c.reversed, bar, atEnd)) << c.pos;
    // Where no bar is drawn the rectangle is not checked; the zeros in those rows are fillers.
    if (!c.drawn) continue;
    EXPECT_EQ(c.left, bar.left) << c.pos;
    EXPECT_EQ(c.right, bar.right) << c.pos;
    EXPECT_EQ(1, bar.top);
    EXPECT_EQ(21, bar.bottom);
    EXPECT_EQ(c.atEnd, atEnd) << c.pos;
  }
}

TEST_F(ProgressTest, AtFirstOnlyTheDoubleFrameShows) {
  ProbeProgress* bar = Skin(1);
  ASSERT_NE(nullptr, bar);
  HWND h = bar->GetSafeHwnd();
  EXPECT_EQ(L"", TextOf(h));   // the pass clears the item's text
  EXPECT_EQ(0u, GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_STATICEDGE);
  bar->UpdateWindow();
  Capture shot(host.hwnd());
  // The capture is in host coordinates. The control covers x 10 to 211, so the outer frame is at
  // 10 and 211, the inner one at 11, and the background starts at 12.
  EXPECT_EQ(Colour(IDS_COLOR_PROGRESS_TOPLEFT), shot.At(10, 20));
  EXPECT_EQ(Colour(IDS_COLOR_PROGRESS_BOTTOMRIGHT), shot.At(10 + 201, 20));
  EXPECT_EQ(Colour(IDS_COLOR_EDIT_UNDERLAY), shot.At(11, 20));
  EXPECT_EQ(Colour(IDS_COLOR_PROGRESS), shot.At(12, 20));
  EXPECT_EQ(Colour(IDS_COLOR_PROGRESS), shot.At(110, 20));
  // The native control's messages do not change what is drawn.
  SendMessageW(h, PBM_SETPOS, 7, 0);
  bar->RedrawWindow();
  EXPECT_EQ(0, bar->GetPos());
  EXPECT_EQ(Colour(IDS_COLOR_PROGRESS), Capture(host.hwnd()).At(110, 20));
}

TEST_F(ProgressTest, TheBarLightensUpwardsAndCarriesItsCaption) {
  ProbeProgress* bar = Skin(1);
  ASSERT_NE(nullptr, bar);
  // No range is set, so this rests on the default one: 5 must cover x 20 and leave x 160 bare.
  bar->SetPos(5);
  bar->UpdateWindow();
  Capture shot(host.hwnd());
  COLORREF fill = Colour(IDS_COLOR_PROGRESS_FILL);
  EXPECT_EQ(fill, shot.At(20, 10 + 20));                      // the bottom row of the bar
  // Twenty rows lie inside the frame. Each row above the bottom one is 5 lighter, so the top one,
  // 19 rows up, is 95 lighter.
  EXPECT_EQ(RaiseChannels(fill, 5 * 19), shot.At(20, 10 + 1));  // the top row
  EXPECT_EQ(Colour(IDS_COLOR_PROGRESS), shot.At(10 + 150, 20)); // beyond the bar
  bar->SetCaption(L"50%");
  bar->UpdateWindow();
  Capture captioned(host.hwnd());
  // The caption, centred, changes pixels in the middle only.
  int changed = 0, outside = 0;
  for (int x = 11; x < 211; ++x)
    for (int y = 11; y < 31; ++y) {
      if (captioned.At(x, y) == shot.At(x, y)) continue;
      // The control's middle is near x 111, so 81 to 139 leaves room for the text on either side.
      if (x > 80 && x < 140) ++changed; else ++outside;
    }
  EXPECT_GT(changed, 20);
  EXPECT_EQ(0, outside);
}

TEST_F(ProgressTest, PastTheUpperBoundAFullBarAndThePositionComesBack) {
  ProbeProgress* bar = Skin(1);
  ASSERT_NE(nullptr, bar);
  bar->SetRange(0, 10);
  bar->SetPos(25);
  bar->UpdateWindow();
  // Read after painting: 25 has come back to the upper bound, 10.
  EXPECT_EQ(10, bar->GetPos());
  EXPECT_EQ(Colour(IDS_COLOR_PROGRESS_FILL), Capture(host.hwnd()).At(10 + 200, 10 + 20));
  bar->SetReversed(TRUE);
  bar->SetPos(3);
  bar->UpdateWindow();
  Capture reversed(host.hwnd());
  // 3 of 10 from the right fills about 60 columns, so x 210 is filled and x 30 is bare.
  EXPECT_EQ(Colour(IDS_COLOR_PROGRESS_FILL), reversed.At(10 + 200, 10 + 20));
  EXPECT_EQ(Colour(IDS_COLOR_PROGRESS), reversed.At(10 + 20, 20));
  bar->SetRange(4, 4);   // equal bounds: no bar at all
  bar->UpdateWindow();
  EXPECT_EQ(Colour(IDS_COLOR_PROGRESS), Capture(host.hwnd()).At(10 + 200, 10 + 20));
}

TEST_F(ProgressTest, DisablingMovesThePositionToTheLowerBound) {
  ProbeProgress* bar = Skin(1);
  ASSERT_NE(nullptr, bar);
  bar->SetRange(2, 10);
  bar->SetPos(8);
  bar->EnableWindow(FALSE);
  EXPECT_EQ(2, bar->GetPos());
  bar->UpdateWindow();
  EXPECT_EQ(Colour(IDS_COLOR_EDITGRAY), Capture(host.hwnd()).At(110, 20));
  bar->EnableWindow(TRUE);
  // Enabling does not bring back the 8 held before.
  EXPECT_EQ(2, bar->GetPos());
  bar->SetRange(-5, 10);
  bar->SetPos(8);
  bar->EnableWindow(FALSE);
  EXPECT_EQ(0, bar->GetPos());   // a negative lower bound resets to 0
}

TEST_F(ProgressTest, TheClassBackgroundIsLentWhileSkinnedBarsLive) {
  // The background brush belongs to the window class, so this unskinned bar shows changes made to
  // it. It is created first, to read the brush before another is lent.
  HWND plain = NativeBar(host.hwnd(), 9);
  LONG_PTR original = GetClassLongPtrW(plain, GCLP_HBRBACKGROUND);
  int destroyed = ProbeProgress::destroyed;
  ProbeProgress* first = Skin(1);
  ProbeProgress* second = Skin(2);
  ASSERT_TRUE(first && second);
  LONG_PTR lent = GetClassLongPtrW(plain, GCLP_HBRBACKGROUND);
  EXPECT_NE(original, lent);
  LOGBRUSH lb = {};
  GetObjectW(reinterpret_cast<HBRUSH>(lent), sizeof(lb), &lb);
  EXPECT_EQ(Colour(IDS_COLOR_PROGRESS), lb.lbColor);
  first->DestroyWindow();
  // One skinned bar still lives, so the lent brush stays; the original returns with the end of the
  // last one.
  EXPECT_EQ(lent, GetClassLongPtrW(plain, GCLP_HBRBACKGROUND));
  second->DestroyWindow();
  EXPECT_EQ(original, GetClassLongPtrW(plain, GCLP_HBRBACKGROUND));
  EXPECT_EQ(destroyed + 2, ProbeProgress::destroyed);
  // The plain bar still paints with the class brush it had.
  RedrawWindow(plain, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

TEST_F(ProgressTest, AnItemWithAnObjectIsOnlyAttachedToTheFace) {
  HWND item = NativeBar(host.hwnd(), 3, L"text");
  CKwProgressCtrl member;
  ASSERT_TRUE(member.SubclassWindow(item));
  ProbeProgress other;
  // The item already has a C++ object in MFC's window map, so a second object must be refused. The
  // text is cleared all the same, and the existing object lands in the face's list.
  EXPECT_FALSE(other.SkinDlgItem(3, Wrap(host.hwnd())));
  EXPECT_EQ(L"", TextOf(item));
  bool attached = false;
  CKwSysCtrlFace* face = GetDefaultFace();
  for (int i = 0; i < face->arrWindows.GetSize(); ++i) attached = attached || face->arrWindows[i] == &member;
  EXPECT_TRUE(attached);
  // Ends the window while the object is whole; in the base destructor its overrides would no
  // longer run.
  member.DestroyWindow();
}

TEST_F(ProgressTest, ZeroSizeBarsKeepTheirBarInsideAndPaintNothingOutside) {
  for (CRect rect : {CRect(0, 0, 0, 0), CRect(0, 0, 1, 1), CRect(0, 0, 3, 40)}) {
    ProbeProgress bar;
    ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, Wrap(host.hwnd()), 40));
    bar.SetCaption(L"caption");
    for (int pos : {INT_MIN, 0, 5, INT_MAX}) {
      // This range spans 4294967295 steps, more than an int holds, so the position arithmetic must
      // be wider.
      bar.SetRange(INT_MIN, INT_MAX);
      bar.SetPos(pos);
      bar.RedrawWindow();
      // Also paints with the lower bound above the upper one.
      bar.SetRange(10, -10);
      bar.RedrawWindow();
    }
    bar.EnableWindow(FALSE);
    bar.RedrawWindow();
    // A bar, when one fits, lies inside the control, and nothing shows beyond it.
    bar.SetRange(0, 100);
    bar.SetPos(50);
    CRect filled;
    // At the smallest sizes a bar may not fit, and then there is no rectangle to check.
    if (bar.GetBarRect(&filled)) {
      CRect client;
      bar.GetClientRect(&client);
      EXPECT_TRUE(filled.left >= client.left && filled.top >= client.top && filled.right <= client.right &&
                  filled.bottom <= client.bottom)
          << rect.Width() << ": " << filled.left << "," << filled.top << "," << filled.right << "," << filled.bottom;
    }
    EXPECT_EQ(0, PixelsPaintedOutside(host.hwnd(), rect, GetSysColor(COLOR_BTNFACE))) << rect.Width();
  }
}
