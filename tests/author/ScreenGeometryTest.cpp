/*
 * Checks that canvas measures follow from a screen height and a window title from a book's path;
 * each failure prints its case's input.
 */
#include <gtest/gtest.h>

#include "author/CPagoraDlg.h"
#include "book/ScaledUnits.h"

namespace {

struct GeometryCase {
  int nScreenHeight;
  float fScale;
  int nWidth, nHeight, nPitch;
};

TEST(ScreenGeometry, FollowsTheScreenHeightThroughTheStoredFloat) {
  // In these rows the scale is height / 768 and sizes drop their fraction: 600 gives 0.78125, so
  // the pitch of 25 becomes 19.53 and is stored as 19.
  const GeometryCase cases[] = {
      {768, 1.0f, 960, 640, 25},
      {600, 0.78125f, 750, 500, 19},
      {1024, 1.3333334f, 1280, 853, 33},
  };
  for (const GeometryCase& c : cases) {
    const ScreenGeometry g = ComputeScreenGeometry(c.nScreenHeight);
    EXPECT_EQ(c.fScale, g.fScale) << c.nScreenHeight;
    EXPECT_EQ(c.nWidth, g.nCanvasWidth) << c.nScreenHeight;
    EXPECT_EQ(c.nHeight, g.nCanvasHeight) << c.nScreenHeight;
    EXPECT_EQ(c.nPitch, g.nLinePitch) << c.nScreenHeight;
  }
}

TEST(BookWindowTitle, NamesTheFileOfThePath) {
  const struct {
    const wchar_t* path;
    const wchar_t* title;
  } cases[] = {
      {L"", L"[Untitled] - Pagora v1.7"},
      {L"C:\\books\\x.efx", L"[x.efx] - Pagora v1.7"},
      {L"a.efx", L"[a.efx] - Pagora v1.7"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.title, BookWindowTitle(c.path)) << c.path;
}

}  // namespace
