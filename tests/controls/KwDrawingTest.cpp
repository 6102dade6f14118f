// The shared drawing helpers, checked pixel by pixel on 32-bit memory canvases.
#include <gtest/gtest.h>

#include "controls/CKwSysCtrlFace.h"
#include "controls/KwDrawing.h"
#include "platform/framework/CDC.h"
#include "tests/controls/TestCanvas.h"

using namespace NS_KwWinCtrl;

namespace {

// A bitmap of the given pixels (rows top to bottom), in the screen's format.
HBITMAP MakeBitmap(int width, int height, const COLORREF* pixels) {
  HDC screen = GetDC(nullptr);
  // Made from the screen DC, because a new memory DC holds a monochrome 1 x 1 bitmap and a bitmap
  // compatible with it would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixel(dc, x, y, pixels[y * width + x]);
  // A bitmap can be selected into one DC at a time. It has to be taken out here before a drawing
  // helper can select it into its own. The caller owns the result and deletes it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

}  // namespace

TEST(ColourMaths, BlendDarkenAndLighten) {
  struct BlendCase {
    COLORREF a, b;
    int percent;
    COLORREF mixed;
  };
  // Each byte is mixed on its own, percent being the share of b. In the last row 0x10 moves a
  // quarter of the way to 0x40: 16 + 48 / 4 = 28, which is 0x1C.
  const BlendCase blends[] = {
      {0xFFFFFF, 0xFFFFFF, 30, 0xFFFFFF},   // 179 + 77 would pass 255
      {0x123456, 0xABCDEF, 0, 0x123456},
      {0x123456, 0xABCDEF, 100, 0xABCDEF},
      {0x000000, 0xFFFFFF, 50, 0x808080},   // 127.5 rounds up
      {0x102030, 0x405060, 25, 0x1C2C3C},
  };
  for (const BlendCase& c : blends)
    EXPECT_EQ(c.mixed, BlendColor(c.a, c.b, c.percent)) << std::hex << c.a << " " << c.b;

  struct StepCase {
    COLORREF colour, darker, lighter;
  };
  // A step is 51 per channel, held within 0 and 255. 0x90 is 144 and gives 93 (0x5D) and 195
  // (0xC3); 0xCD is 205, and 256 is cut to 255.
  const StepCase steps[] = {
      {0x90887D, 0x5D554A, 0xC3BBB0},
      {0xFFFFFF, 0xCCCCCC, 0xFFFFFF},
      {0x323232, 0x000000, 0x656565},   // 50 darkens to 0
      {0x343434, 0x010101, 0x676767},
      {0xCCCCCC, 0x999999, 0xFFFFFF},   // 204 lightens to 255 exactly
      {0xCDCD00, 0x9A9A00, 0xFFFF33},   // above 204 becomes 255
  };
  for (const StepCase& c : steps) {
    EXPECT_EQ(c.darker, DarkenColorStep(c.colour)) << std::hex << c.colour;
    EXPECT_EQ(c.lighter, LightenColorStep(c.colour)) << std::hex << c.colour;
  }
}

TEST(BitmapDrawing, StretchedBitmapFillsItsRectangleOnly) {
  const COLORREF quads[] = {kRed, kGreen, kBlue, kBlack};
  HBITMAP bitmap = MakeBitmap(2, 2, quads);
  Canvas canvas(40, 40);
  // An unusual mode is set first, so the check after the call shows that the helper puts the
  // caller's mode back.
  SetStretchBltMode(canvas.hdc(), WHITEONBLACK);
  RECT rc = {10, 10, 30, 30};
  DrawBitmapStretched(&rc, bitmap, canvas.hdc());
  EXPECT_EQ(WHITEONBLACK, GetStretchBltMode(canvas.hdc()));
  // The 2 x 2 bitmap grows to 20 x 20, so each source pixel becomes a block of 10 x 10. The
  // samples lie well inside their blocks, away from the seams at 20.
  EXPECT_EQ(kRed, canvas.At(12, 12));
  EXPECT_EQ(kGreen, canvas.At(27, 12));
  EXPECT_EQ(kBlue, canvas.At(12, 27));
  EXPECT_EQ(kBlack, canvas.At(27, 27));
  EXPECT_EQ(kPaper, canvas.At(9, 9));
  // Right and bottom are exclusive: the last painted pixel is (29, 29).
  EXPECT_EQ(kPaper, canvas.At(30, 30));
  DeleteObject(bitmap);
}

TEST(BitmapDrawing, StretchedBitmapWithoutRectangleCoversTheWholeDevice) {
  const COLORREF green[] = {kGreen};
  HBITMAP bitmap = MakeBitmap(1, 1, green);
  Canvas canvas(48, 32);
  DrawBitmapStretched(nullptr, bitmap, canvas.hdc());
  // Counting all 1536 pixels proves that nothing was left out when no rectangle is given.
  EXPECT_EQ(48 * 32, canvas.Count(kGreen, 0, 0, 48, 32));
  DeleteObject(bitmap);
}

TEST(BitmapDrawing, StretchBitmapToRectUsesColorOnColor) {
  const COLORREF pixels[] = {kRed, kBlue};
  HBITMAP bitmap = MakeBitmap(2, 1, pixels);
  Canvas canvas(20, 10);
  // The last two numbers are the right and bottom edges, not a size: row 6 stays paper below. Red
  // fills columns 2 to 9 and blue 10 to 17.
  StretchBitmapToRect(canvas.dc(), bitmap, 2, 2, 18, 6);
  // Unlike DrawBitmapStretched, this helper leaves its own stretch mode set in the DC.
  EXPECT_EQ(COLORONCOLOR, GetStretchBltMode(canvas.hdc()));
  EXPECT_EQ(kRed, canvas.At(3, 3));
  EXPECT_EQ(kBlue, canvas.At(16, 5));
  EXPECT_EQ(kPaper, canvas.At(1, 1));
  EXPECT_EQ(kPaper, canvas.At(10, 6));
  DeleteObject(bitmap);
}

TEST(BitmapDrawing, TransparentBitmapLeavesPixelsOfTheCornerColourUntouched) {
  // The colour of the corner pixel counts as transparent wherever it occurs, so the middle pixel
  // must stay green too.
  const COLORREF m = RGB(255, 0, 255);
  const COLORREF pixels[] = {m,    kRed, m,     //
                             kRed, m,    kBlue,  //
                             m,    kBlue, m};
  HBITMAP bitmap = MakeBitmap(3, 3, pixels);
  Canvas canvas(10, 10);
  canvas.Fill(kGreen);
  DrawTransparentBitmap(canvas.dc(), bitmap, 4, 5);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(pixels[y * 3 + x] == m ? kGreen : pixels[y * 3 + x], canvas.At(4 + x, 5 + y))
          << x << "," << y;
  // Four of the nine pixels are drawn, which leaves 96 of 100 green.
  EXPECT_EQ(10 * 10 - 4, canvas.Count(kGreen, 0, 0, 10, 10));
  DeleteObject(bitmap);
}

TEST(BitmapDrawing, PixelBufferBlitHonoursRowOrder) {
  // These pixels are stored as 0x00RRGGBB, the reverse of a COLORREF, so 0x00FF0000 is red.
  const DWORD pixels[] = {0x00FF0000, 0x0000FF00,    // first stored row: red, green
                          0x000000FF, 0x00000000};   // second: blue, black
  const RECT source = {0, 0, 2, 2}, target = {0, 0, 8, 8};
  Canvas topDown(8, 8), bottomUp(8, 8), none(8, 8);
  StretchBlitPixels(pixels, topDown.dc(), source, target, TRUE);
  // Read bottom-up, the first stored row is the lowest one: blue and black move to the top, red
  // and green to the bottom.
  StretchBlitPixels(pixels, bottomUp.dc(), source, target, FALSE);
  // A null buffer draws nothing, as the count of 64 paper pixels shows.
  StretchBlitPixels(nullptr, none.dc(), source, target, TRUE);
  EXPECT_EQ(kRed, topDown.At(1, 1));
  EXPECT_EQ(kBlack, topDown.At(6, 6));
  EXPECT_EQ(kBlue, bottomUp.At(1, 1));
  EXPECT_EQ(kGreen, bottomUp.At(6, 6));
  EXPECT_EQ(64, none.Count(kPaper, 0, 0, 8, 8));
}

TEST(FrameDrawing, ThreeDRectLinesDrawLeftTopThenRightBottom) {
  Canvas canvas(16, 12);
  const RECT rc = {2, 2, 10, 8};
  const COLORREF colours[] = {kRed, kBlue};
  Draw3dRectLines(&rc, canvas.dc(), colours);
  struct PixelCase {
    int x, y;
    COLORREF colour;
  };
  // The right line is in column 9, just inside rc.right, but the bottom line is in row 8, on
  // rc.bottom itself. The first colour keeps the corners (2, 8) and (9, 2); the second starts
  // below the one and to the right of the other.
  const PixelCase pixels[] = {
      {2, 8, kRed},  {2, 5, kRed},  {2, 2, kRed},  {9, 2, kRed},  {10, 2, kPaper},
      {9, 3, kBlue}, {9, 7, kBlue}, {9, 8, kBlue}, {3, 8, kBlue}, {5, 5, kPaper},
  };
  for (const PixelCase& p : pixels) EXPECT_EQ(p.colour, canvas.At(p.x, p.y)) << p.x << "," << p.y;
  Canvas untouched(16, 12);
  Draw3dRectLines(&rc, untouched.dc(), nullptr);
  EXPECT_EQ(16 * 12, untouched.Count(kPaper, 0, 0, 16, 12));
}

TEST(FrameDrawing, TwoColourFrameCutsItsCorners) {
  Canvas canvas(30, 30);
  // Here the right and bottom edges are drawn on 25 itself, so the frame is 21 pixels wide and
  // high.
  DrawTwoColorFrame(canvas.dc(), kWhite, kBlack, 5, 5, 25, 25, 3, 3);
  EXPECT_EQ(kWhite, canvas.At(5, 15));    // left edge
  EXPECT_EQ(kWhite, canvas.At(15, 5));    // top edge
  EXPECT_EQ(kWhite, canvas.At(6, 7));     // top-left cut
  EXPECT_EQ(kBlack, canvas.At(25, 15));   // right edge
  EXPECT_EQ(kBlack, canvas.At(15, 25));   // bottom edge
  EXPECT_EQ(kPaper, canvas.At(5, 5));     // the corners stay open
  EXPECT_EQ(kPaper, canvas.At(25, 25));
  EXPECT_EQ(kPaper, canvas.At(15, 15));
  // Passes if the call returns: a null DC must be accepted.
  DrawTwoColorFrame(nullptr, kWhite, kBlack, 5, 5, 25, 25, 3, 3);
}

TEST(FrameDrawing, DoubleFramePutsTheOneColourFrameOutsideOrInside) {
  const RECT rc = {2, 2, 14, 12};
  for (BOOL inner : {FALSE, TRUE}) {
    SCOPED_TRACE(inner);
    Canvas canvas(16, 14);
    DrawDoubleFrame(canvas.dc(), kGreen, kRed, kBlue, inner, rc);
    // The rectangle is exclusive on the right and bottom, so the outer frame runs through 2, 13
    // and 11 and the inner one through 3, 12 and 10. The flag swaps which of them gets the single
    // colour, green.
    const COLORREF outerLeft = inner ? kRed : kGreen, outerRight = inner ? kBlue : kGreen;
    const COLORREF innerLeft = inner ? kGreen : kRed, innerRight = inner ? kGreen : kBlue;
    EXPECT_EQ(outerLeft, canvas.At(2, 6));
    EXPECT_EQ(outerLeft, canvas.At(6, 2));
    EXPECT_EQ(outerRight, canvas.At(13, 6));
    EXPECT_EQ(outerRight, canvas.At(6, 11));
    EXPECT_EQ(innerLeft, canvas.At(3, 6));
    EXPECT_EQ(innerLeft, canvas.At(6, 3));
    EXPECT_EQ(innerRight, canvas.At(12, 6));
    EXPECT_EQ(innerRight, canvas.At(6, 10));
    EXPECT_EQ(kPaper, canvas.At(7, 7));
  }
  DrawDoubleFrame(nullptr, kGreen, kRed, kBlue, TRUE, rc);
}

TEST(GradientBar, CapsBandsAndOutline) {
  const RECT rc = {0, 0, 100, 20};
  const COLORREF pen = RGB(200, 0, 0), left = RGB(0, 0, 0), right = RGB(255, 0, 255);
  Canvas two(100, 20);
  // The first argument is an exponent: 1 gives 2^1 = 2 bands. Between the caps of 6 lie 88
  // columns, so each band takes 44 and the second starts at 50.
  DrawRoundedGradientBar(1, two.dc(), pen, left, right, rc, 6, 6);
  EXPECT_EQ(left, two.At(3, 10));                // left cap
  EXPECT_EQ(right, two.At(97, 10));              // right cap
  EXPECT_EQ(left, two.At(30, 10));               // band 0 of 2: x 6 to 50
  // Band i of n takes i / n of the right colour, so the last band does not reach it: 255 / 2 gives
  // 127.
  EXPECT_EQ(RGB(127, 0, 127), two.At(70, 10));   // band 1: half of each
  EXPECT_EQ(pen, two.At(40, 0));                 // top line
  EXPECT_EQ(pen, two.At(40, 19));                // bottom line

  Canvas one(100, 20);
  DrawRoundedGradientBar(0, one.dc(), pen, left, right, rc, 6, 6);
  EXPECT_EQ(88, one.Count(left, 6, 10, 94, 11));   // a single band of the left colour

  Canvas even(100, 20);
  // 64 bands do not divide 88 columns evenly. With both colours white, a gap between bands would
  // show up as a missing pixel in the count. Rows 0 and 19 belong to the outline, hence 18 rows.
  DrawRoundedGradientBar(6, even.dc(), pen, kWhite, kWhite, rc, 6, 6);
  EXPECT_EQ(88 * 18, even.Count(kWhite, 6, 1, 94, 19));

  Canvas none(100, 20);   // exponent 31: no bands, only caps and lines
  // 2^31 no longer fits a signed 32-bit int, so no band count can be made from this exponent.
  DrawRoundedGradientBar(31, none.dc(), pen, left, right, rc, 6, 6);
  EXPECT_EQ(kPaper, none.At(50, 10));
  EXPECT_EQ(pen, none.At(50, 0));
  DrawRoundedGradientBar(6, nullptr, pen, left, right, rc, 6, 6);
}

// More bands than pixels: every column still gets the colour of the band that covers it.
TEST(GradientBar, MoreBandsThanColumnsMatchTheBandRule) {
  const RECT rc = {0, 0, 40, 8};
  Canvas fine(40, 8);
  DrawRoundedGradientBar(30, fine.dc(), kBlack, kBlack, kWhite, rc, 4, 4);
  // Span 32 from x 4: column d is band ceil((d + 1) * 2^30 / 32) - 1 = (d + 1) * 2^25 - 1,
  // whose red is ((2^30 - i) * 0 + i * 255) >> 30.
  for (int d = 0; d < 32; ++d) {
    // The product needs 64 bits: in the last column the band is 2^30 - 1, and 255 times that is
    // far beyond 32 bits. The levels run from 7 in the first column to 254 in the last, not to the
    // full 255.
    long long band = ((long long)(d + 1) << 25) - 1;
    int level = static_cast<int>((band * 255) >> 30);
    EXPECT_EQ(RGB(level, level, level), fine.At(4 + d, 4)) << d;
  }
}

TEST(ArrowGlyphs, TriangleArrowUsesTheFaceColours) {
  InitSkinFaces();
  CKwSysCtrlFace* face = GetDefaultFace();
  const COLORREF body = face->crColor[IDS_COLOR_BACK], under = face->crColor[IDS_COLOR_UNDERLAY];
  Canvas canvas(40, 40);
  // The glyph is not centred on the point given: the samples for (20, 20) lie to its left and
  // below, and the point itself stays paper.
  DrawTriangleArrow(canvas.dc(), 0, 20, 20);
  EXPECT_EQ(under, canvas.At(15, 27));                     // base line
  EXPECT_EQ(body, canvas.At(14, 25));                      // body stroke
  EXPECT_EQ(body, canvas.At(18, 26));                      // body pixel
  EXPECT_EQ(LightenColorStep(body), canvas.At(13, 26));    // light edge
  EXPECT_EQ(DarkenColorStep(body), canvas.At(16, 24));     // dark edge
  EXPECT_EQ(kPaper, canvas.At(20, 20));
  Canvas right(40, 40);
  DrawTriangleArrow(right.dc(), 3, 20, 20);
  EXPECT_EQ(under, right.At(13, 25));                      // the back edge is upright
  EXPECT_EQ(DarkenColorStep(body), right.At(16, 26));
}

TEST(ArrowGlyphs, TriangleArrowWithoutAFaceThrowsInvalidArgument) {
  InitSkinFaces();
  CArray<CKwSysCtrlFace*, CKwSysCtrlFace*> saved;
  // The face list is shared with the other tests. Its pointers are kept here and put back before
  // the checks, so a failed check cannot leave the list empty.
  saved.Copy(KwFaceList());
  KwFaceList().RemoveAll();
  Canvas canvas(20, 20);
  bool thrown = false;
  try {
    DrawTriangleArrow(canvas.dc(), 0, 10, 10);
  } catch (CInvalidArgException* e) {
    // The exception arrives as a pointer, and Delete releases it. Catching it here also lets the
    // test reach the line that restores the list.
    e->Delete();
    thrown = true;
  }
  KwFaceList().Copy(saved);
  EXPECT_TRUE(thrown);
  // The exception must come before the first stroke: no pixel may have changed.
  EXPECT_EQ(20 * 20, canvas.Count(kPaper, 0, 0, 20, 20));
}

// The up arrow is widest at its foot, the down arrow at its head (the font may smooth its edges,
// so every pixel off the paper counts).
TEST(ArrowGlyphs, MarlettArrowsPointTheirWay) {
  struct Ink {
    int firstRowCount = 0, lastRowCount = 0, total = 0;
  };
  auto measure = [](int kind) {
    Canvas canvas(30, 30);
    DrawMarlettArrow(kind, canvas.dc(), kBlack, 15, 15);
    Ink ink;
    // -1 stands for no ink found yet. If nothing is drawn it stays, the two end rows are not
    // measured, and the check for at least 8 fails.
    int first = -1, last = -1;
    for (int y = 0; y < 30; ++y) {
      // Counts one row at a time, the bottom of the area being exclusive. What is not paper is
      // ink, whatever shade smoothing gave it.
      int row = 30 - canvas.Count(kPaper, 0, y, 30, y + 1);
      ink.total += row;
      if (row && first < 0) first = y;
      if (row) last = y;
    }
    if (first >= 0) {
      ink.firstRowCount = 30 - canvas.Count(kPaper, 0, first, 30, first + 1);
      ink.lastRowCount = 30 - canvas.Count(kPaper, 0, last, 30, last + 1);
    }
    EXPECT_GE(first, 8);    // the glyph stays near its centre
    EXPECT_LE(last, 22);
    return ink;
  };
  Ink up = measure(0), down = measure(1);
  EXPECT_GT(up.total, 5);
  // Only the first and last inked rows are compared, so the result does not depend on the glyph's
  // exact size.
  EXPECT_GT(up.lastRowCount, up.firstRowCount);
  EXPECT_GT(down.firstRowCount, down.lastRowCount);
}
