// Line layout of text boxes on characters of known sizes; the measuring cases run on a real
// memory DC under Wine with the CJK face.
#include "book/BookPage.h"
#include "book/TextBoxLayout.h"
#include "tests/book/RectPrinting.h"
#include "tests/book/SizedChars.h"
#include "tests/book/TestBookHost.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
constexpr float kScale4By3 = 1.3333334f;

std::vector<int> LineBottoms(const TextPlacement& placement)
{
    std::vector<int> bottoms;
    for (const PlacedTextLine& line : placement.lines)
        bottoms.push_back(line.nBottom);
    return bottoms;
}

TEST(TextBoxLayoutTest, LineMetrics)
{
    struct Case
    {
        int nStyle;
        int nHeight;
        float fScale;
        int nFirst;
        int nAdvance;
    };
    const Case cases[] = {
        {TextBoxStyle::MultiLine, 200, 1.0f, 23, 25},
        {TextBoxStyle::MultiLineNoFrame, 200, kScale4By3, 30, 33},
        {3, 50, 1.0f, 23, 25},
        {TextBoxStyle::SingleLine, 30, 1.0f, 26, 28},   // not above 38: 4 below the baseline
        {TextBoxStyle::SingleLine, 38, 1.0f, 34, 36},   // exactly 38 still counts as low
        {TextBoxStyle::SingleLine, 40, 1.0f, 34, 38},
        {TextBoxStyle::SingleLine, 40, kScale4By3, 34, 37}, // 40 < 50.67: 40 - 5.33
        {TextBoxStyle::SingleLine, 60, 1.5f, 51, 57},        // 60 > 57: 60 - 9, 60 - 3
    };
    for (const Case& c : cases)
    {
        const TextLineMetrics metrics = TextLineMetricsFor(c.nStyle, c.nHeight, c.fScale);
        EXPECT_EQ(metrics.nFirstBottom, c.nFirst) << c.nStyle << " " << c.nHeight;
        EXPECT_EQ(metrics.nAdvance, c.nAdvance) << c.nStyle << " " << c.nHeight;
    }
}

// One character and a line end per line, far more lines than fit.
TEST(TextBoxLayoutTest, MultiLineBoxCutsTheFirstLineThatReachesItsFoot)
{
    struct Case
    {
        float fScale;
        std::vector<int> bottoms;
    };
    const Case cases[] = {
        {1.0f, {23, 48, 73, 98, 123, 148, 173}},    // 198 >= 200 - 5
        {kScale4By3, {30, 63, 96, 129, 162}},       // 195 >= 200 - 6.67
    };
    for (const Case& c : cases)
    {
        std::vector<CharItem> chars = TextOf(L"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n");
        const TextPlacement placement =
            PlaceTextLines(chars, 0, TextBoxStyle::MultiLine, 200, 200, c.fScale);
        EXPECT_FALSE(placement.bFits);
        EXPECT_EQ(LineBottoms(placement), c.bottoms);
        const size_t nKept = 2 * c.bottoms.size();
        ASSERT_EQ(chars.size(), nKept); // cut after a line end: nothing appended
        EXPECT_EQ(placement.nPlacedEnd, nKept);
        EXPECT_EQ(chars.back().ch, L'\n');
        for (size_t i = 0; i < chars.size(); ++i)
            EXPECT_EQ(chars[i].rcBox.bottom, c.bottoms[i / 2]) << i;
    }
}

TEST(TextBoxLayoutTest, SingleLineBoxKeepsItsFirstLineAndEndsWithALineEnd)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* kept;
        RECT rcLast;
    };
    const Case cases[] = {
        {L"abc\n", L"ab\n", {20, 10, 32, 26}},  // wrapped: a line end follows b
        {L"ab\ncd\n", L"ab\n", {20, 10, 32, 26}}, // Enter in the middle: its own line end stays
    };
    for (const Case& c : cases)
    {
        std::vector<CharItem> chars = TextOf(c.text);
        const TextPlacement placement =
            PlaceTextLines(chars, 0, TextBoxStyle::SingleLine, 25, 30, 1.0f);
        EXPECT_FALSE(placement.bFits);
        EXPECT_EQ(CharsOf(chars), c.kept);
        EXPECT_EQ(chars.back().rcBox, c.rcLast);
        EXPECT_EQ(chars.back().nReserved1, -1);
        EXPECT_EQ(chars.back().nFont, 0);
    }
}

TEST(TextBoxLayoutTest, LinesBreakBeforeTheCharacterThatOverflows)
{
    struct Case
    {
        const wchar_t* text;
        int nWidth;
        int nCenteredAt; // index of a centred line end, or -1
        std::vector<int> lefts;
        std::vector<int> bottoms;
    };
    const Case cases[] = {
        // A line end stays on a full line; the next character wraps.
        {L"abc\n", 30, -1, {0, 10, 20, 30}, {23, 23, 23, 23}},
        {L"abcd\n", 30, -1, {0, 10, 20, 0, 10}, {23, 23, 23, 48, 48}},
        // Ten 10-pixel characters and a line end centred in 300: (300 - 112) / 2.
        {L"abcdefghij\n", 300, 10, {94, 104, 114, 124, 134, 144, 154, 164, 174, 184, 194}, {}},
        // A centred line that fills its box starts left of it.
        {L"abc\n", 30, 3, {-6, 4, 14, 24}, {23, 23, 23, 23}},
    };
    for (const Case& c : cases)
    {
        std::vector<CharItem> chars = TextOf(c.text);
        if (c.nCenteredAt >= 0)
            chars[static_cast<size_t>(c.nCenteredAt)].bCentered = 1;
        EXPECT_TRUE(PlaceTextLines(chars, 0, TextBoxStyle::MultiLine, c.nWidth, 200, 1.0f).bFits);
        ASSERT_EQ(chars.size(), c.lefts.size());
        for (size_t i = 0; i < chars.size(); ++i)
        {
            EXPECT_EQ(chars[i].rcBox.left, c.lefts[i]) << c.nWidth << " " << i;
            EXPECT_EQ(chars[i].rcBox.right - chars[i].rcBox.left, chars[i].ch == L'\n' ? 12 : 10);
            EXPECT_EQ(chars[i].rcBox.bottom - chars[i].rcBox.top, 16);
            if (!c.bottoms.empty())
            {
                EXPECT_EQ(chars[i].rcBox.bottom, c.bottoms[i]) << i;
            }
        }
    }
}

// Would loop without end: the wide character takes a line of its own and layout goes on.
TEST(TextBoxLayoutTest, CharacterWiderThanTheBoxGetsALineOfItsOwn)
{
    std::vector<CharItem> chars = {Sized(L'a', 10), Sized(L'W', 50), Sized(L'b', 10),
                                   Sized(L'\n', 0)};
    const TextPlacement placement = PlaceTextLines(chars, 0, TextBoxStyle::MultiLine, 30, 200, 1.0f);
    EXPECT_TRUE(placement.bFits);
    EXPECT_EQ(LineBottoms(placement), (std::vector<int>{23, 48, 73}));
    EXPECT_EQ(chars[1].rcBox, (RECT{0, 32, 50, 48}));
    EXPECT_EQ(chars[2].rcBox, (RECT{0, 57, 10, 73}));
}

// A reflow from a paragraph start places its first line one advance below the line before.
TEST(TextBoxLayoutTest, PlacingFromAParagraphStartKeepsTheLinesAbove)
{
    std::vector<CharItem> chars = TextOf(L"ab\ncd\n");
    PlaceTextLines(chars, 0, TextBoxStyle::MultiLine, 100, 200, 1.0f);
    std::vector<CharItem> again = chars;
    again.insert(again.begin() + 3, Sized(L'x', 10));
    const TextPlacement placement = PlaceTextLines(again, 3, TextBoxStyle::MultiLine, 100, 200, 1.0f);
    EXPECT_EQ(LineBottoms(placement), (std::vector<int>{48}));
    EXPECT_EQ(again[3].rcBox, (RECT{0, 32, 10, 48}));
    EXPECT_EQ(again[4].rcBox.left, 10);
    EXPECT_EQ(placement.lines[0].nEndX, 42);
}

TEST(TextBoxLayoutTest, OnlyUnmeasuredCharactersAreMeasured)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    FontItem small, large;
    InitFontItem(small);
    InitFontItem(large);
    large.nSize = large.nHeight = 40;
    BuildLogFont(large);
    doc.arrFonts = {small, large};
    std::vector<CharItem> chars(5);
    const wchar_t text[] = L"\u5B57\n\n\rW";
    for (size_t i = 0; i < chars.size(); ++i)
        chars[i].ch = text[i];
    chars[1].nFont = 1;
    chars[2].nFont = 7;                 // outside the table: measured in font 0
    chars[4].rcBox = RECT{0, 0, 7, 9}; // measured already
    HDC hdc = CreateCompatibleDC(nullptr);
    MeasureUnplacedChars(hdc, doc.arrFonts, chars);
    DeleteDC(hdc);
    EXPECT_GT(chars[0].rcBox.right, 10);
    EXPECT_EQ(chars[1].rcBox.right, 12);
    EXPECT_EQ(chars[2].rcBox.right, 12);
    EXPECT_EQ(chars[3].rcBox.right, 12);
    EXPECT_GT(chars[1].rcBox.bottom, chars[2].rcBox.bottom);
    EXPECT_EQ(chars[2].rcBox.bottom, chars[0].rcBox.bottom);
    EXPECT_EQ(chars[4].rcBox, (RECT{0, 0, 7, 9}));
}

TEST(TextBoxLayoutTest, LoadedBoxIsMeasuredAndPlaced)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    doc.arrFonts.resize(1);
    InitFontItem(doc.arrFonts[0]);
    std::vector<CharItem> chars(3);
    chars[0].ch = L'A';
    chars[1].ch = L'B';
    chars[2].ch = L'\n';
    EXPECT_TRUE(LayoutTextBox(chars, doc.arrFonts, TextBoxStyle::MultiLine, RECT{100, 50, 300, 250},
                              1.0f));
    EXPECT_EQ(chars[0].rcBox.left, 0);
    EXPECT_EQ(chars[1].rcBox.left, chars[0].rcBox.right);
    EXPECT_EQ(chars[2].rcBox.right - chars[2].rcBox.left, 12);
    for (const CharItem& item : chars)
        EXPECT_EQ(item.rcBox.bottom, 23);
}
} // namespace
