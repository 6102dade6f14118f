// Child dialog panels: the caption band's title, the body bitmap by its corners, the background
// brush; and the corner-stretching of bitmaps that draws both.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "controls/CKwChildDialog.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/KwDrawing.h"
#include "tests/controls/TestCanvas.h"

using namespace NS_KwWinCtrl;

namespace {

constexpr UINT kPanelTemplate = 103;
constexpr COLORREF kTitle = 0xAD6939;

constexpr COLORREF kQuarters[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200),
                                   RGB(200, 200, 0)};


class PanelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSkinFaces();
    host_.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 30, 30, 300, 200,
                   nullptr, nullptr);
  }
  std::unique_ptr<CKwChildDialog> Open(BOOL band, HBITMAP body = nullptr) {
    auto panel = std::make_unique<CKwChildDialog>(kPanelTemplate);
    panel->m_bCaptionBand = band;
    panel->m_hBodyBitmap = body;
    EXPECT_TRUE(panel->Create(kPanelTemplate, &host_));
    panel->SetWindowPos(nullptr, 0, 0, 200, 120, SWP_NOZORDER | SWP_SHOWWINDOW);
    panel->UpdateWindow();
    return panel;
  }
  static COLORREF Pixel(CWnd& window, int x, int y) {
    HDC dc = ::GetDC(window.m_hWnd);
    const COLORREF pixel = ::GetPixel(dc, x, y);
    ::ReleaseDC(window.m_hWnd, dc);
    return pixel;
  }
  CWnd host_;
};

}  // namespace

TEST_F(PanelFixture, TheTitleIsCentredInTheTopBandOverTheBackground) {
  CrispFaceFont crisp(4);
  auto panel = Open(TRUE);
  EXPECT_FALSE(panel->GetStyle() & WS_CAPTION);
  EXPECT_TRUE(panel->GetStyle() & WS_CHILD);
  EXPECT_EQ(CRect(0, 0, 200, 23), panel->GetBandRect());
  int left = 200, right = -1, below = 0;
  HDC dc = ::GetDC(panel->m_hWnd);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      if (::GetPixel(dc, x, y) != kTitle) continue;
      if (y >= 23) ++below;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  ::ReleaseDC(panel->m_hWnd, dc);
  EXPECT_EQ(0, below);
  ASSERT_LE(left, right);
  EXPECT_NEAR(200 - 1 - right, left, 2);
  EXPECT_EQ(kDialogColour, Pixel(*panel, 3, 3));
}

TEST_F(PanelFixture, TheBodyStartsBelowTheBandOrAtTheTopWithoutIt) {
  for (BOOL band : {TRUE, FALSE}) {
    auto panel = Open(band, QuarterBitmap(8, 8, kQuarters));
    const int top = band ? 23 : 0;
    EXPECT_EQ(band ? CRect(0, 0, 200, 23) : CRect(0, 0, 0, 0), panel->GetBandRect());
    EXPECT_EQ(kQuarters[0], Pixel(*panel, 1, top + 1));
    EXPECT_EQ(kQuarters[1], Pixel(*panel, 100, top + 1));
    EXPECT_EQ(kQuarters[0], Pixel(*panel, 1, top + 60));
    if (band) {
      EXPECT_EQ(kDialogColour, Pixel(*panel, 1, 1));
    }
  }
}

TEST_F(PanelFixture, ABackgroundBrushRepaintsAtOnceAndNullChangesNothing) {
  auto panel = Open(FALSE);
  panel->SetBkBrush(nullptr);
  EXPECT_EQ(kDialogColour, Pixel(*panel, 50, 60));
  {
    CBrush brush(RGB(10, 120, 30));
    panel->SetBkBrush(&brush);
  }  // the caller's brush is gone; the panel has its own copy
  EXPECT_EQ(RGB(10, 120, 30), Pixel(*panel, 50, 60));
  panel->Invalidate();
  panel->UpdateWindow();
  EXPECT_EQ(RGB(10, 120, 30), Pixel(*panel, 50, 60));
}

// Enter and Escape reach a panel as its default OK and Cancel; a panel is part of its window and
// stays.
TEST_F(PanelFixture, OkAndCancelLeaveThePanelShown) {
  auto panel = Open(TRUE);
  for (WPARAM nId : {IDOK, IDCANCEL}) {
    panel->SendMessage(WM_COMMAND, nId, 0);
    EXPECT_TRUE(panel->IsWindowVisible()) << nId;
  }
}

TEST(NinePieceBitmap, CornersEdgesAndTheStretchedMiddle) {
  HBITMAP bitmap = QuarterBitmap(8, 8, kQuarters);
  // An area as tall as the bitmap shows its bottom pieces; a taller one the row above the
  // middle stretched down. The quarters are half the bitmap plus a pixel, so the last column
  // and row of a piece read past the bitmap and are left out here.
  struct Case {
    int height, x, y;
    COLORREF colour;
  } cases[] = {
      {30, 0, 0, kQuarters[0]},  {30, 37, 0, kQuarters[1]},  {30, 20, 0, kQuarters[1]},
      {30, 0, 15, kQuarters[0]}, {30, 37, 15, kQuarters[1]}, {8, 0, 5, kQuarters[2]},
      {8, 37, 5, kQuarters[3]},  {8, 20, 5, kQuarters[3]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << ": " << c.x << ", " << c.y);
    Canvas canvas(40, c.height);
    DrawNinePieceBitmap(canvas.dc(), bitmap, 0, 0, 40, c.height);
    EXPECT_EQ(c.colour, canvas.At(c.x, c.y));
  }
  ::DeleteObject(bitmap);
}

TEST(NinePieceBitmap, ALargerBitmapGivesOnlyItsOverlappingCorners) {
  const COLORREF quarters[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
  HBITMAP bitmap = QuarterBitmap(20, 20, quarters);
  Canvas canvas(10, 10);
  canvas.Fill(kPaper);
  DrawNinePieceBitmap(canvas.dc(), bitmap, 0, 0, 10, 10);
  // The bottom-right quarter, drawn last, lies over the others.
  EXPECT_EQ(quarters[3], canvas.At(0, 0));
  EXPECT_EQ(quarters[3], canvas.At(5, 5));
  ::DeleteObject(bitmap);
}

TEST(NinePieceBitmap, AnAreaBelowAnotherStretchesItsOwnRow) {
  HBITMAP bitmap = QuarterBitmap(8, 8, kQuarters);
  Canvas canvas(40, 80);
  canvas.Fill(RGB(90, 90, 90));  // stands for a band painted above
  DrawNinePieceBitmap(canvas.dc(), bitmap, 0, 23, 40, 80);
  EXPECT_EQ(kQuarters[0], canvas.At(2, 50));
  EXPECT_EQ(kQuarters[1], canvas.At(37, 50));
  EXPECT_EQ(RGB(90, 90, 90), canvas.At(2, 22));
  ::DeleteObject(bitmap);
}
