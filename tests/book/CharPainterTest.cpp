// Characters painted on a white memory bitmap and read back by pixel.
#include "book/CharPainter.h"
#include "tests/book/TestBookHost.h"
#include <gdiplus.h>
#include <gtest/gtest.h>
#include <functional>

namespace
{
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Gives each test a fresh white 100 by 100 bitmap in a memory DC, with one font and two colours to
// draw from. Red is colour 0 and blue is colour 1, so a pixel's colour tells which index painted
// it.
class CharPainterTest : public ::testing::Test
{
protected:
    CharPainterTest()
    {
        // GDI+ has to be running before anything draws with it; the token is kept for the shutdown
        // in the destructor.
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        FontItem font;
        InitFontItem(font);
        font.nSize = font.nHeight = 48;
        BuildLogFont(font);
        fonts = {font};
        colors = {kRed, kBlue};
        hdc = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        // 32 bits a pixel keep colours exact, which the equality checks on GetPixel rely on. The
        // negative height makes the rows run from the top down.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* pBits = nullptr;
        hBitmap = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
        hOld = SelectObject(hdc, hBitmap);
        const RECT rc = {0, 0, kSize, kSize};
        FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~CharPainterTest() override
    {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(hdc, hOld);
        DeleteObject(hBitmap);
        DeleteDC(hdc);
        Gdiplus::GdiplusShutdown(token);
    }

    CharItem Char(wchar_t ch, int nEffect) const
    {
        CharItem item;
        item.ch = ch;
        item.nEffect = nEffect;
        item.nOutlineColor = 1;
        // A 48 pixel square, matching the font height, with room around it so that an outline or
        // shadow spilling over still lands on the bitmap.
        item.rcBox = RECT{20, 20, 68, 68};
        return item;
    }

    // The right and bottom edges are left out, so areas sharing an edge count no pixel twice. The
    // area must stay within the bitmap, as GetPixel gives CLR_INVALID outside it.
    int Count(const RECT& rc, const std::function<bool(COLORREF)>& match) const
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += match(GetPixel(hdc, x, y)) ? 1 : 0;
        return n;
    }

    int CountExact(const RECT& rc, COLORREF color) const
    {
        return Count(rc, [color](COLORREF c) { return c == color; });
    }

    static constexpr int kSize = 100;
    TestBookHost host;
    ULONG_PTR token = 0;
    std::vector<FontItem> fonts;
    std::vector<COLORREF> colors;
    // Gets the addresses of the vectors, not of their elements, so filling them later in the
    // constructor is fine.
    CharTables tables{&fonts, &colors};
    HDC hdc = nullptr;
    HBITMAP hBitmap = nullptr;
    HGDIOBJ hOld = nullptr;
};

// The heights sit on both sides of each step: 8 and 9, 18 and 19, 38 and 39. A normal character
// has no thickness even at 60.
TEST(EffectThicknessTest, GrowsWithTheFont)
{
    const struct
    {
        int nEffect, nHeight, nThickness;
    } cases[] = {{TextEffect::Normal, 60, 0}, {TextEffect::Hollow, 39, 3}, {TextEffect::Shadow, 38, 2},
                 {TextEffect::Hollow, 19, 2}, {TextEffect::Hollow, 18, 1}, {TextEffect::Shadow, 9, 1},
                 {TextEffect::Hollow, 8, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(EffectThickness(c.nEffect, c.nHeight), c.nThickness) << c.nHeight;
}

const RECT kAll = {0, 0, 100, 100};

TEST_F(CharPainterTest, NormalCharacterInItsColour)
{
    DrawCharItem(Char(L'\u5B57', TextEffect::Normal), hdc, tables); // a Chinese glyph in the CJK face
    // Smoothed edge pixels are blends and fail the exact match, so the minimum is kept low.
    EXPECT_GT(CountExact(kAll, kRed), 20);
    EXPECT_EQ(CountExact(kAll, kBlue), 0);
}

TEST_F(CharPainterTest, HollowCharacterHasItsOutlineColour)
{
    DrawCharItem(Char(L'W', TextEffect::Hollow), hdc, tables);
    EXPECT_GT(CountExact(kAll, kRed), 5);
    EXPECT_GT(CountExact(kAll, kBlue), 20);
}

TEST_F(CharPainterTest, ShadowCharacterFadesToWhiteOverAShadowDownAndRight)
{
    CharItem item = Char(L'\u5B57', TextEffect::Shadow);
    item.nOutlineColor = 0;
    DrawCharItem(item, hdc, tables);
    // Reddish pixels: pure red high in the glyph, paler further down.
    auto reddish = [](COLORREF c) {
        // Red blended over white keeps green and blue equal: three quarters red gives about (255,
        // 64, 64), which is strong, and one quarter about (255, 191, 191), which is pale. The
        // upper limit keeps white out.
        return GetRValue(c) > 200 && GetGValue(c) == GetBValue(c) && GetGValue(c) < 250;
    };
    auto strongRed = [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 90; };
    auto paleRed = [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 150 && GetGValue(c) < 250; };
    EXPECT_GT(Count(RECT{0, 0, 100, 45}, strongRed), Count(RECT{0, 45, 100, 100}, strongRed));
    EXPECT_GT(Count(RECT{0, 45, 100, 100}, paleRed), 0);
    EXPECT_GT(Count(kAll, reddish), 20);
    // Half-black shadow over white: mid greys, and they reach further right and down than the
    // glyph itself.
    auto grey = [](COLORREF c) {
        // Half black over white is about 128, well inside these limits.
        return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) > 90 &&
               GetRValue(c) < 170;
    };
    EXPECT_GT(Count(kAll, grey), 10);
    // Rows are scanned downwards, so the last match is the lowest one. If neither colour is found
    // both stay 0 and the comparison fails.
    int nLowestRed = 0, nLowestGrey = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const COLORREF c = GetPixel(hdc, x, y);
            // Smoothed edges leave faint reddish pixels: the glyph's edge is where red is strong.
            if (strongRed(c))
                nLowestRed = y;
            if (grey(c))
                nLowestGrey = y;
        }
    EXPECT_GT(nLowestGrey, nLowestRed);
}

TEST_F(CharPainterTest, LineEndMarkAndSelection)
{
    std::vector<CharItem> chars = {Char(L'\n', TextEffect::Normal)};
    chars[0].rcBox = RECT{10, 10, 22, 30};
    chars[0].bSelected = 1;
    DrawTextBox(chars, hdc, 5, 5, tables); // at (15, 15, 27, 35)
    const COLORREF mark = RGB(132, 132, 132);
    EXPECT_EQ(GetPixel(hdc, 15, 31), mark);  // (l, b - 4) to (l + 5, b - 4)
    EXPECT_EQ(GetPixel(hdc, 19, 31), mark);
    EXPECT_EQ(GetPixel(hdc, 20, 31), SelectionColor); // end point left out
    EXPECT_EQ(GetPixel(hdc, 21, 28), mark);  // the upright, b - 4 up to but not b - 8
    EXPECT_EQ(GetPixel(hdc, 21, 27), SelectionColor);
    EXPECT_EQ(GetPixel(hdc, 17, 32), mark);  // the arrow head
    // Column 26 is the last inside the box, as the right edge 27 is left out; column 14 lies just
    // outside and must stay white.
    EXPECT_EQ(GetPixel(hdc, 26, 16), SelectionColor);
    EXPECT_EQ(GetPixel(hdc, 14, 16), kWhite);
    EXPECT_EQ(SelectionColor, RGB(181, 203, 239));
}
} // namespace
