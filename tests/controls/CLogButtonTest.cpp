// The flat colour buttons: shades of the fill colour, the bevel rows of both states, the grey of
// a disabled button, and the media glyphs.
#include <gtest/gtest.h>

#include "controls/CKwSysCtrlFace.h"
#include "controls/CLogButton.h"
#include "tests/controls/ButtonTestSupport.h"
#include "tests/controls/TestCanvas.h"

using namespace NS_KwWinCtrl;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// `parent` is declared before `button`, so the button object is destroyed first, while the parent
// object still exists.
struct PlayFixture {
  ButtonParent parent;
  CPlayButton button;
  PlayFixture() {
    InitSkinFaces();
    button.SubclassWindow(parent.AddNativeButton(L"Caption", BS_PUSHBUTTON, CRect(0, 0, 40, 20), 500));
  }
};

}  // namespace

TEST(LogButton, ShadesOfTheFillColour) {
  // For a grey, each shade is the channel times the factor, cut to a whole number and capped at
  // 255: 128 * 1.35 = 172.8 gives 0xAC, and 0xFF stays 0xFF. A coloured fill is not scaled channel
  // by channel: red 0x67 becomes 0xA2, not 0x8B.
  struct Case {
    COLORREF fill;
    COLORREF top, bottom, left, right;
  } cases[] = {
      {0xEFBD67, 0xFFF8A2, 0x6E3C00, 0xFFD983, 0x9D6B15},
      {0x808080, 0xACACAC, 0x1E1E1E, 0x959595, 0x424242},
      {0xFFFFFF, 0xFFFFFF, 0x3D3D3D, 0xFFFFFF, 0x848484},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.top, ShadeColor(c.fill, 1.35f, FALSE)) << std::hex << c.fill;
    EXPECT_EQ(c.bottom, ShadeColor(c.fill, 0.24f, FALSE)) << std::hex << c.fill;
    EXPECT_EQ(c.left, ShadeColor(c.fill, 1.17f, FALSE)) << std::hex << c.fill;
    EXPECT_EQ(c.right, ShadeColor(c.fill, 0.52f, FALSE)) << std::hex << c.fill;
  }
  // Pressed: 15 % less luminance.
  EXPECT_EQ(0x929292u, ShadeColor(0x808080, 1.35f, TRUE));
  // 128 * 0.24 * 0.85 = 26.1 gives 0x1A; cutting to 30 before taking the 15 % off would give only
  // 25.
  EXPECT_EQ(0x1A1A1Au, ShadeColor(0x808080, 0.24f, TRUE));
}

TEST(LogButton, BevelRowsOfBothStatesAndNoCaption) {
  PlayFixture f;
  // Glyph 9 draws nothing, so the count of fill pixels inside the bevel can be exact.
  f.button.m_nGlyph = 9;
  const COLORREF fill = 0xEFBD67;
  Canvas canvas(40, 20);
  DrawState(f.button, canvas, 0);
  struct Pixel {
    int x, y;
    COLORREF colour;
  } raised[] = {{5, 0, 0xFFF8A2}, {5, 1, 0xFFF8A2}, {5, 19, 0x6E3C00}, {5, 18, 0x6E3C00}, {0, 5, 0xFFD983},
                {1, 5, 0xFFD983}, {39, 5, 0x9D6B15}, {38, 5, 0x9D6B15}, {5, 2, fill}, {2, 5, fill}};
  for (const Pixel& p : raised) EXPECT_EQ(p.colour, canvas.At(p.x, p.y)) << p.x << "," << p.y;
  // The caption is never drawn: inside the bevel there is only the fill.
  EXPECT_EQ(36 * 16, canvas.Count(fill, 2, 2, 38, 18));
  DrawState(f.button, canvas, ODS_SELECTED);
  const COLORREF top = ShadeColor(fill, 1.35f, TRUE), bottom = ShadeColor(fill, 0.24f, TRUE),
                 left = ShadeColor(fill, 1.17f, TRUE), right = ShadeColor(fill, 0.52f, TRUE);
  // The raised bevel is two pixels wide on every side; the pressed one is three at top and left,
  // one at bottom and right. Row 18 and column 38 held bevel before, so they also show that the
  // fill is painted again.
  Pixel pressed[] = {{5, 0, top}, {5, 1, top}, {5, 2, top}, {5, 19, bottom}, {5, 18, fill}, {0, 5, left},
                     {1, 5, left}, {2, 5, left}, {39, 5, right}, {38, 5, fill}};
  for (const Pixel& p : pressed) EXPECT_EQ(p.colour, canvas.At(p.x, p.y)) << p.x << "," << p.y;
}

TEST(LogButton, DisabledGreyStaysAfterEnabling) {
  PlayFixture f;
  f.button.m_nGlyph = 9;
  Canvas canvas(40, 20);
  DrawState(f.button, canvas, ODS_DISABLED);
  EXPECT_EQ(CLogButton::kDisabledFill, canvas.At(20, 10));
  // Drawing with ODS_DISABLED changes the button itself, not just that picture: a plain drawing
  // afterwards is still grey, until m_crFill is set again.
  DrawState(f.button, canvas, 0);
  EXPECT_EQ(CLogButton::kDisabledFill, canvas.At(20, 10));
  f.button.m_crFill = 0x808080;
  DrawState(f.button, canvas, 0);
  EXPECT_EQ(0x808080u, canvas.At(20, 10));
}

TEST(PlayButton, GlyphsByPixels) {
  PlayFixture f;
  const int cx = 20, cy = 10;
  // Two points the glyph must cover and one nearby that it must leave free. For kind 1, (17, 10)
  // and (22, 10) are white but the centre (20, 10) between them is not, so a solid block would
  // fail.
  struct Case {
    int kind;
    POINT in1, in2, out;
  } cases[] = {
      {0, {cx - 3, cy}, {cx + 2, cy}, {cx + 3, cy - 3}},
      {1, {cx - 3, cy}, {cx + 2, cy}, {cx, cy}},
      {2, {cx - 3, cy - 3}, {cx + 3, cy + 3}, {cx + 5, cy}},
      {3, {cx + 3, cy + 4}, {cx - 2, cy}, {cx + 1, cy}},
      {4, {cx - 5, cy}, {cx + 2, cy}, {cx - 2, cy}},
      {5, {cx - 2, cy}, {cx + 3, cy}, {cx, cy - 4}},
      {6, {cx - 3, cy}, {cx + 2, cy}, {cx + 3, cy - 4}},
      {7, {cx, cy + 1}, {cx - 4, cy - 3}, {cx, cy + 5}},
      {8, {cx, cy - 1}, {cx - 4, cy + 2}, {cx, cy - 5}},
  };
  // One canvas serves all kinds, so each drawing has to cover the previous glyph; a leftover could
  // turn an `out` point white.
  Canvas canvas(40, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    f.button.m_nGlyph = c.kind;
    DrawState(f.button, canvas, 0);
    EXPECT_EQ(kWhite, canvas.At(c.in1.x, c.in1.y));
    EXPECT_EQ(kWhite, canvas.At(c.in2.x, c.in2.y));
    EXPECT_NE(kWhite, canvas.At(c.out.x, c.out.y));
  }
  f.button.m_nGlyph = 9;
  DrawState(f.button, canvas, 0);
  EXPECT_EQ(0, canvas.Count(kWhite, 2, 2, 38, 18));
  f.button.m_nGlyph = 2;
  DrawState(f.button, canvas, ODS_DISABLED);
  EXPECT_EQ(CPlayButton::kDisabledGlyph, canvas.At(cx, cy));
}

TEST(PlayButton, IsAPlainPushButton) {
  PlayFixture f;
  EXPECT_FALSE(f.button.IsToggle());
  EXPECT_FALSE(f.button.IsDefault());
  // The low four bits hold a single button type, so with BS_OWNERDRAW there they cannot also tell
  // a default button or a check box.
  EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), f.button.GetStyle() & 0xF);
  f.button.SendMessage(BM_CLICK, 0, 0);
  EXPECT_EQ(0, f.button.SendMessage(BM_GETCHECK, 0, 0));
  EXPECT_EQ(1, f.parent.Count(500, BN_CLICKED));
}
