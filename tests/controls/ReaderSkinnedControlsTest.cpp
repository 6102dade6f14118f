// The reader's build of the skinned controls it carries: a scroll bar attached to the face fills
// its track with the reader's track bitmap, and statics show their texts as stored.
#include <gtest/gtest.h>

#include "controls/CKwEdit.h"
#include "controls/CKwScrollBar.h"
#include "controls/CKwSliderCtrl.h"
#include "controls/CKwStatic.h"
#include "controls/CKwSysCtrlFace.h"
#include "tests/controls/ControlTestSupport.h"

using namespace NS_KwWinCtrl;

namespace {

// The colour of a pixel of a bitmap.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

}  // namespace

TEST(ReaderSkinnedControls, AFacedScrollBarShowsThePatternedTrack) {
  InitSkinFaces();
  RecordingHost host(300, 260);
  CKwSysCtrlFace* face = GetDefaultFace();
  for (DWORD style : {DWORD(SBS_VERT), DWORD(SBS_HORZ)}) {
    CKwScrollBar bar;
    CRect rect = style == SBS_VERT ? CRect(10, 10, 30, 210) : CRect(40, 10, 240, 30);
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | style, rect, Wrap(host.hwnd()), 5));
    SCROLLINFO info = {sizeof(info), SIF_ALL, 0, 100, 10, 0};
    bar.SetScrollInfo(&info, TRUE);
    bar.SetFace(face, TRUE);
    Capture shot(bar.GetSafeHwnd());
    HBITMAP pattern = face->hBitmap[style == SBS_VERT ? 58 : 59];
    // A stretch of track beyond the thumb, away from the frame and the arrows.
    int matches = 0, checked = 0;
    for (int along = 120; along < 150; ++along) {
      int x = style == SBS_VERT ? 8 : along, y = style == SBS_VERT ? along : 8;
      ++checked;
      matches += shot.At(x, y) == PixelOf(pattern, x % 3, y % 3);
    }
    EXPECT_EQ(checked, matches) << style;
  }
}

TEST(ReaderSkinnedControls, StaticsShowTheirTextsAsStored) {
  InitSkinFaces();
  RecordingHost host(300, 100);
  CKwStatic label;
  ASSERT_TRUE(label.Create(L"startup", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), Wrap(host.hwnd()), 6));
  EXPECT_EQ(L"startup", TextOf(label.GetSafeHwnd()));
  // The edit and the slider are part of the reader's build as well.
  CKwEdit edit;
  EXPECT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 200, 60), Wrap(host.hwnd()), 7));
  CKwSliderCtrl slider;
  EXPECT_TRUE(slider.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 70, 200, 90), Wrap(host.hwnd()), 8));
}
