// MeasureCharItems measures on a real memory DC, so these run under Wine with the CJK face.
#include "book/BookHost.h"
#include "tests/book/RectPrinting.h"
#include "tests/book/TestBookHost.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
TEST(MeasureCharItemsTest, OneItemPerCharacterWithFixedLineEnds)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    std::vector<CharItem> items(1); // appended to, not replaced
    MeasureCharItems(doc.arrFonts, items, L"Wi\r\n", 16, 1, 700);
    ASSERT_EQ(items.size(), 5u);
    ASSERT_EQ(doc.arrFonts.size(), 1u);
    const wchar_t chars[] = L"Wi\r\n";
    for (size_t i = 1; i < items.size(); ++i)
    {
        const CharItem& item = items[i];
        EXPECT_EQ(item.ch, chars[i - 1]);
        EXPECT_EQ(item.nKind, 0);
        EXPECT_EQ(item.nEffect, 0);
        EXPECT_EQ(item.nFont, 0);
        EXPECT_EQ(item.nColor, 0);
        EXPECT_EQ(item.nOutlineColor, 0);
        EXPECT_EQ(item.nReserved1, -1);
        EXPECT_EQ(item.bCentered, 1);
        EXPECT_EQ(item.bSelected, 0);
        EXPECT_EQ(item.nReserved2, 0);
        EXPECT_EQ(item.rcBox.left, 0);
        EXPECT_EQ(item.rcBox.top, 0);
        EXPECT_GT(item.rcBox.bottom, 0);
    }
    EXPECT_GT(items[1].rcBox.right, items[2].rcBox.right); // 'W' is wider than 'i'
    EXPECT_EQ(items[3].rcBox.right, 12);
    EXPECT_EQ(items[4].rcBox.right, 12);
}

// The reader keeps what the font gives line ends; everything else is measured alike.
TEST(MeasureCharItemsTest, MeasuredLineEndsKeepTheFontsWidth)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    std::vector<CharItem> fixed, measured;
    MeasureCharItems(doc.arrFonts, fixed, L"Wi\r\n", 16, 0, 400);
    MeasureCharItems(doc.arrFonts, measured, L"Wi\r\n", 16, 0, 400, LineEndWidth::Measured);
    ASSERT_EQ(measured.size(), 4u);
    EXPECT_EQ(doc.arrFonts.size(), 1u);
    HDC hdc = CreateCompatibleDC(nullptr);
    HFONT hFont = CreateFontIndirectW(&doc.arrFonts[0].lf);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    for (size_t i = 0; i < measured.size(); ++i)
    {
        SIZE size = {0, 0};
        GetTextExtentPoint32W(hdc, &measured[i].ch, 1, &size);
        EXPECT_EQ(measured[i].rcBox.right, size.cx) << i;
        EXPECT_EQ(measured[i].rcBox.bottom, size.cy) << i;
        if (i < 2)
        {
            EXPECT_EQ(measured[i].rcBox.right, fixed[i].rcBox.right) << i;
        }
    }
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
    DeleteDC(hdc);
}

TEST(MeasureCharItemsTest, ReusesTheFontOfTheTable)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    std::vector<CharItem> items;
    MeasureCharItems(doc.arrFonts, items, L"a", 20, 0, 400);
    MeasureCharItems(doc.arrFonts, items, L"b", 16, 0, 400);
    MeasureCharItems(doc.arrFonts, items, L"c", 20, 0, 400);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(doc.arrFonts.size(), 2u);
    EXPECT_EQ(items[0].nFont, 0);
    EXPECT_EQ(items[1].nFont, 1);
    EXPECT_EQ(items[2].nFont, 0);
}

struct HeightCase
{
    float fScale;
    int nSize;
    int nHeight; // the cell height the text is drawn with: size x scale, truncated
};

class MeasuredHeightTest : public ::testing::TestWithParam<HeightCase>
{
};

// The characters must be measured in the font they are drawn with: the table entry's LOGFONT
// carries the scaled height, not the 16 of the default record the entry was made from.
TEST_P(MeasuredHeightTest, BoxesAreAsHighAsTheScaledFont)
{
    const HeightCase& c = GetParam();
    TestBookHost host(c.fScale);
    BookDocument doc;
    std::vector<CharItem> items;
    MeasureCharItems(doc.arrFonts, items, L"H\u5B8B", c.nSize, 0, 400);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(doc.arrFonts[0].nHeight, c.nHeight);
    EXPECT_EQ(doc.arrFonts[0].lf.lfHeight, c.nHeight);
    for (const CharItem& item : items)
        EXPECT_NEAR(item.rcBox.bottom, c.nHeight, 1) << static_cast<int>(item.ch);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MeasuredHeightTest,
                         ::testing::Values(HeightCase{1.0f, 16, 16}, HeightCase{1.0f, 36, 36},
                                           HeightCase{1.5f, 16, 24}, HeightCase{1.5f, 25, 37}));
}
