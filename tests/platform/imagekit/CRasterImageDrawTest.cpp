// Drawing on a memory DC: stretched, clipped, blended, with a colour left out, tiled; and images
// made from the canvas's bitmap.

#include "platform/imagekit/CRasterImage.h"
#include "tests/platform/imagekit/MemoryCanvas.h"
#include "tests/platform/imagekit/TestPictures.h"

#include <gtest/gtest.h>

namespace {

// Paints small pictures onto a memory canvas filled with one known colour, then reads pixels back
// to check both what was painted and what was left alone. The bitmap tests go the other way: GDI
// fills a bitmap and the image made from it is compared. Expected colours mostly come from
// PatternColour at the matching source pixel. Each test builds its own canvas or DC, so none
// depends on another having run.
const COLORREF kBackground = RGB(17, 34, 51);

// Half-open, as GDI treats rectangles: with {3, 2, 18, 10} x = 17 is inside and x = 18 is not.
bool Inside(const RECT& rc, int x, int y)
{
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

// Ten times enlarged, each pattern pixel covers a 10 x 10 block; its centre shows the colour
// whatever the stretch mode does at block edges.
TEST(ImageKitDraw, StretchesOverTheRectangleOnly)
{
    MemoryCanvas canvas(80, 50, kBackground);
    CRasterImage img = PatternImage();
    RECT rc = {10, 10, 60, 40};
    ASSERT_TRUE(img.Draw(canvas.Dc(), rc));
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x)
            EXPECT_EQ(PatternColour(x, y), canvas.Pixel(15 + 10 * x, 15 + 10 * y)) << x << ", " << y;
    }
    // The first four points lie just outside the left, right, top and bottom edges. 60 and 40 are
    // the rectangle's own right and bottom, which must stay unpainted.
    for (POINT pt : {POINT{9, 20}, POINT{60, 20}, POINT{30, 9}, POINT{30, 40}, POINT{0, 0}, POINT{79, 49}})
        EXPECT_EQ(kBackground, canvas.Pixel(pt.x, pt.y)) << pt.x << ", " << pt.y;
}

TEST(ImageKitDraw, ClipKeepsThePaintInside)
{
    MemoryCanvas canvas(80, 50, kBackground);
    CRasterImage img = PatternImage();
    // Covers pattern columns 1 and 2 of the enlarged picture. Column 1 must still appear at x =
    // 25, so the clip cuts the picture and does not squeeze it into the smaller rectangle.
    RECT rcClip = {20, 10, 40, 40};
    ASSERT_TRUE(img.Draw(canvas.Dc(), RECT{10, 10, 60, 40}, &rcClip));
    for (int y = 0; y < 50; y += 3) {
        for (int x = 0; x < 80; x += 3) {
            if (!Inside(rcClip, x, y)) {
                ASSERT_EQ(kBackground, canvas.Pixel(x, y)) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(PatternColour(1, 0), canvas.Pixel(25, 15));
    EXPECT_EQ(PatternColour(2, 2), canvas.Pixel(35, 35));
    // The DC's own clipping is back as it was: a later fill reaches everywhere.
    RECT all = {0, 0, 80, 50};
    // (5, 5) lies outside rcClip, so it turns white only if the clip no longer applies.
    FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(5, 5));
}

// Shrinking averages: a uniform picture stays its colour whatever the mode.
TEST(ImageKitDraw, ShrinkingKeepsAUniformColour)
{
    MemoryCanvas canvas(20, 20, kBackground);
    CRasterImage img = PatternImage();
    // Leaves the single pattern pixel (2, 1). Enlarged to 64 x 48 and drawn into 16 x 12, it is
    // shrunk four times along both axes.
    ASSERT_TRUE(img.Crop(RECT{2, 1, 3, 2}));
    ASSERT_TRUE(img.Resample(64, 48, ResampleNearest));
    ASSERT_TRUE(img.Draw(canvas.Dc(), RECT{2, 2, 18, 14}));
    EXPECT_EQ(PatternColour(2, 1), canvas.Pixel(2, 2));
    EXPECT_EQ(PatternColour(2, 1), canvas.Pixel(10, 8));
    // The last painted pixel of the rectangle; (18, 14) is already outside.
    EXPECT_EQ(PatternColour(2, 1), canvas.Pixel(17, 13));
    EXPECT_EQ(kBackground, canvas.Pixel(18, 14));
}

TEST(ImageKitDraw, TransparentPixelsShowTheBackground)
{
    MemoryCanvas canvas(7, 5, kBackground);
    CRasterImage img = DecodedGif();
    ASSERT_TRUE(img.Draw(canvas.Dc(), RECT{0, 0, 7, 5}));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // The 5 x 3 pattern starts at (1, 1) in the 7 x 5 picture, so canvas (5, 3) shows
            // pattern (4, 2) and the border one pixel wide stays transparent.
            bool bInFrame = x >= 1 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(bInFrame ? PatternColour(x - 1, y - 1) : kBackground, canvas.Pixel(x, y)) << x << ", " << y;
        }
    }
}

TEST(ImageKitDraw, HalfTransparentPixelsBlend)
{
    // On black the background adds nothing to the blend, so the expected channel is just colour *
    // 128 / 255: 200 gives 100. The tolerance of 1 allows for rounding.
    MemoryCanvas canvas(kPatternWidth, kPatternHeight, RGB(0, 0, 0));
    Bytes tga = MakeTga32Rle(); // alpha 128 in the first row
    CRasterImage img;
    ASSERT_TRUE(img.Decode(tga.data(), tga.size(), ImageFormatTga));
    ASSERT_TRUE(img.Draw(canvas.Dc(), RECT{0, 0, kPatternWidth, kPatternHeight}));
    for (int x = 0; x < kPatternWidth; ++x) {
        COLORREF want = PatternColour(x, 0), got = canvas.Pixel(x, 0);
        EXPECT_NEAR(GetRValue(want) * 128 / 255, GetRValue(got), 1) << x;
        EXPECT_NEAR(GetBValue(want) * 128 / 255, GetBValue(got), 1) << x;
        // The second row must come through exactly, without the tolerance.
        EXPECT_EQ(PatternColour(x, 1), canvas.Pixel(x, 1)) << x;
    }
}

TEST(ImageKitDraw, TransparentColourIsLeftOut)
{
    MemoryCanvas canvas(kPatternWidth, kPatternHeight, kBackground);
    CRasterImage img = PatternImage();
    // The colour left out is that of pattern pixel (2, 1). The loop expects a single gap, which
    // holds only while no other pattern pixel has that colour.
    ASSERT_TRUE(img.DrawTransparent(canvas.Dc(), RECT{0, 0, kPatternWidth, kPatternHeight}, PatternColour(2, 1)));
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x) {
            COLORREF want = x == 2 && y == 1 ? kBackground : PatternColour(x, y);
            EXPECT_EQ(want, canvas.Pixel(x, y)) << x << ", " << y;
        }
    }
}

// 15 x 8 from (3, 2): three tiles across, two and two thirds down, the last row cut.
TEST(ImageKitDraw, TilesFromTheTopLeftCornerAndCutsAtTheEdges)
{
    MemoryCanvas canvas(20, 12, kBackground);
    CRasterImage img = PatternImage();
    RECT rc = {3, 2, 18, 10};
    ASSERT_TRUE(img.Tile(canvas.Dc(), rc));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Tiles are counted from the rectangle's corner, not the canvas's: (17, 9) is offset
            // (14, 7), which is pattern (4, 1).
            COLORREF want = Inside(rc, x, y)
                                ? PatternColour((x - rc.left) % kPatternWidth, (y - rc.top) % kPatternHeight)
                                : kBackground;
            ASSERT_EQ(want, canvas.Pixel(x, y)) << x << ", " << y;
        }
    }
}

TEST(ImageKitDraw, EmptyImageOrRectangleDrawsNothing)
{
    MemoryCanvas canvas(10, 10, kBackground);
    CRasterImage empty;
    EXPECT_FALSE(empty.Draw(canvas.Dc(), RECT{0, 0, 10, 10}));
    EXPECT_FALSE(empty.Tile(canvas.Dc(), RECT{0, 0, 10, 10}));
    EXPECT_FALSE(empty.DrawTransparent(canvas.Dc(), RECT{0, 0, 10, 10}, 0));
    CRasterImage img = PatternImage();
    // Zero width here, then right less than left, then no DC.
    EXPECT_FALSE(img.Draw(canvas.Dc(), RECT{5, 5, 5, 9}));
    EXPECT_FALSE(img.Tile(canvas.Dc(), RECT{5, 5, 2, 9}));
    EXPECT_FALSE(img.Draw(nullptr, RECT{0, 0, 10, 10}));
    // Reads the whole canvas, so a call that painted something and still returned false would be
    // caught.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(kBackground, canvas.Pixel(x, y));
    }
}

// The page-turn renderer makes an image of its memory bitmap while it is still selected.
TEST(ImageKitBitmap, CopiesASelectedDibSection)
{
    MemoryCanvas canvas(12, 8, kBackground);
    HBRUSH hBrush = CreateSolidBrush(RGB(200, 100, 50));
    RECT rc = {4, 2, 9, 6};
    FillRect(canvas.Dc(), &rc, hBrush);
    DeleteObject(hBrush);
    CRasterImage img;
    ASSERT_TRUE(img.CreateFromHBITMAP(canvas.Bitmap()));
    EXPECT_EQ(12, img.GetWidth());
    EXPECT_EQ(8, img.GetHeight());
    EXPECT_EQ(ImageFormatBmp, img.GetType());
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(canvas.Pixel(x, y), img.GetPixelColor(x, y)) << x << ", " << y;
            // FillRect stores no meaningful alpha, so the copy has to come out opaque whatever the
            // bitmap's spare byte holds.
            EXPECT_EQ(255, img.GetPixelAlpha(x, y));
        }
    }
}

TEST(ImageKitBitmap, CopiesAScreenCompatibleBitmap)
{
    HDC hScreen = GetDC(nullptr);
    HDC hdc = CreateCompatibleDC(hScreen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one
    // compatible with it would be monochrome too.
    HBITMAP hbm = CreateCompatibleBitmap(hScreen, 6, 4);
    ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    RECT all = {0, 0, 6, 4}, left = {0, 0, 3, 4};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Painted after the white, so x = 2 is the last black column and x = 3 the first white one.
    FillRect(hdc, &left, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    CRasterImage img;
    // The result is asserted only after the cleanup, since a failing ASSERT_TRUE returns at once
    // and would leak the DC and the bitmap.
    bool ok = img.CreateFromHBITMAP(hbm);
    // The old bitmap goes back first: a bitmap must not be deleted while it is selected into a DC.
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
    ASSERT_TRUE(ok);
    EXPECT_EQ(RGB(0, 0, 0), img.GetPixelColor(2, 3));
    EXPECT_EQ(RGB(255, 255, 255), img.GetPixelColor(3, 0));
    EXPECT_EQ(255, img.GetPixelAlpha(0, 0));

    CRasterImage kept = img;
    // A refused null handle must leave the picture already held, here still 6 wide.
    EXPECT_FALSE(kept.CreateFromHBITMAP(nullptr));
    EXPECT_EQ(6, kept.GetWidth());
}

} // namespace
