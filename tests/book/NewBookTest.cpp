/*
 * Builds books, pages and text boxes at fixed scales and compares the rectangles, fonts, colours
 * and characters with worked-out numbers. Every test first creates a TestBookHost, which supplies
 * the scale and stays alive while the document is built. NewBook lays out the geometry and fills
 * the sections; the page and box functions then add to that document, sharing its font table.
 * Characters refer to fonts by index, so the checks go through doc.arrFonts to reach a size or
 * weight. Scaled values are truncated, which is why many cases are repeated at 1.5.
 */
#include "book/NewBook.h"
#include "book/TextBoxLayout.h"
#include "tests/book/RectPrinting.h"
#include "tests/book/SizedChars.h"
#include "tests/book/TestBookHost.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// ---------------------------------------------------------------- geometry

struct GeometryCase
{
    // The type and scale are the input; all later fields are expected results, already scaled and
    // truncated.
    int nType;
    float fScale;
    int bSinglePage;
    int nPageWidth, nPageHeight;
    int nMarginLeft, nMarginTop, nMarginRight, nMarginBottom;
    // Rectangles are in canvas coordinates, so they include the offset that centres a page smaller
    // than the canvas. For the picture story at scale 1 the left text top is 102 + 15 = 117 and
    // its bottom 102 + 435 - 15 = 522.
    RECT rcLeftText, rcRightText, rcLeftPage, rcRightPage;
};

class GeometryTest : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(GeometryTest, TypeAndScaleGiveSizeMarginsAndRectangles)
{
    const GeometryCase& c = GetParam();
    // The host must exist before SetBookGeometry runs, as the scale is not an argument of that
    // call.
    TestBookHost host(c.fScale);
    BookDocument doc;
    SetBookGeometry(doc, c.nType);
    EXPECT_EQ(doc.bSinglePage, c.bSinglePage);
    EXPECT_EQ(doc.nPageWidth, c.nPageWidth);
    EXPECT_EQ(doc.nPageHeight, c.nPageHeight);
    EXPECT_EQ(doc.nMarginLeft, c.nMarginLeft);
    EXPECT_EQ(doc.nMarginTop, c.nMarginTop);
    EXPECT_EQ(doc.nMarginRight, c.nMarginRight);
    EXPECT_EQ(doc.nMarginBottom, c.nMarginBottom);
    EXPECT_EQ(doc.rcLeftText, c.rcLeftText);
    EXPECT_EQ(doc.rcRightText, c.rcRightText);
    EXPECT_EQ(doc.rcLeftPage, c.rcLeftPage);
    EXPECT_EQ(doc.rcRightPage, c.rcRightPage);
}

// Scale 1: canvas 960 x 640. Scale 1.5: canvas 1440 x 960.
INSTANTIATE_TEST_SUITE_P(
    Types, GeometryTest,
    ::testing::Values(
        GeometryCase{0, 1.0f, 0, 960, 640, 20, 20, 20, 20,
                     {20, 20, 460, 620}, {500, 20, 940, 620}, {0, 0, 480, 640}, {480, 0, 960, 640}},
        GeometryCase{0, 1.5f, 0, 1440, 960, 30, 30, 30, 30,
                     {30, 30, 690, 930}, {750, 30, 1410, 930}, {0, 0, 720, 960},
                     {720, 0, 1440, 960}},
        GeometryCase{1, 1.0f, 1, 960, 640, 20, 20, 20, 20,
                     {20, 20, 460, 620}, {500, 20, 940, 620}, {0, 0, 480, 640}, {480, 0, 960, 640}},
        GeometryCase{1, 1.5f, 1, 1440, 960, 30, 30, 30, 30,
                     {30, 30, 690, 930}, {750, 30, 1410, 930}, {0, 0, 720, 960},
                     {720, 0, 1440, 960}},
        // Picture story: 435 high, centred vertically (dy 102 at scale 1).
        GeometryCase{2, 1.0f, 0, 960, 435, 15, 15, 15, 15,
                     {15, 117, 465, 522}, {495, 117, 945, 522}, {0, 102, 480, 537},
                     {480, 102, 960, 537}},
        // 435 x 1.5 = 652.5 and 15 x 1.5 = 22.5 truncate; dy = (960 - 652) / 2 = 154.
        GeometryCase{2, 1.5f, 0, 1440, 652, 22, 22, 22, 22,
                     {22, 176, 698, 784}, {742, 176, 1418, 784}, {0, 154, 720, 806},
                     {720, 154, 1440, 806}},
        // Flash collection: 840 wide, centred horizontally (dx 60 at scale 1); spans 80 to 880.
        GeometryCase{3, 1.0f, 1, 840, 640, 20, 25, 20, 15,
                     {80, 25, 460, 625}, {500, 25, 880, 625}, {60, 0, 480, 640},
                     {480, 0, 900, 640}},
        GeometryCase{3, 1.5f, 1, 1260, 960, 30, 37, 30, 22,
                     {120, 37, 690, 938}, {750, 37, 1320, 938}, {90, 0, 720, 960},
                     {720, 0, 1350, 960}},
        GeometryCase{4, 1.0f, 1, 960, 640, 20, 20, 20, 20,
                     {20, 20, 460, 620}, {500, 20, 940, 620}, {0, 0, 480, 640}, {480, 0, 960, 640}},
        GeometryCase{4, 1.5f, 1, 1440, 960, 30, 30, 30, 30,
                     {30, 30, 690, 930}, {750, 30, 1410, 930}, {0, 0, 720, 960},
                     {720, 0, 1440, 960}}));

// A plain test may share the suite name because the parameterised cases are registered under the
// prefix Types. It shows that the rectangles are derived from the stored size and margins, not
// from the type.
TEST(GeometryTest, UnknownTypeKeepsSizeAndMarginsAndRecomputesRectangles)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    SetBookGeometry(doc, BookType::Comic);
    // The width, margin and flag get values that none of the five types sets at this scale, so
    // finding them afterwards proves they were kept.
    doc.nPageWidth = 800;
    doc.nMarginLeft = 40;
    doc.bSinglePage = 7;
    SetBookGeometry(doc, 7);
    EXPECT_EQ(doc.bSinglePage, 7);
    EXPECT_EQ(doc.nPageWidth, 800);
    EXPECT_EQ(doc.nPageHeight, 435);
    EXPECT_EQ(doc.nMarginLeft, 40);
    // dx = (960 - 800) / 2 = 80, hw = 400, cx = 480.
    EXPECT_RECT(doc.rcLeftText, 120, 117, 465, 522);
    // The left edge is 480 + 40 = 520 and the right edge 480 + 400 - 15 = 865: only the left
    // margin was changed, the right one is still 15.
    EXPECT_RECT(doc.rcRightText, 520, 117, 865, 522);
    EXPECT_RECT(doc.rcLeftPage, 80, 102, 480, 537);
    EXPECT_RECT(doc.rcRightPage, 480, 102, 880, 537);
}

// ---------------------------------------------------------------- new book

struct FontKey
{
    // Size before scaling. Size and weight are enough to tell the fonts of a new book apart, since
    // they share one face and have no italic, underline or strike-out.
    int nSize;
    int nWeight;
};

// The document is first filled with another type, extra pages, a colour, a path and an author, so
// that anything NewBook fails to clear shows up.
TEST(NewBookTest, ReplacesAFilledBookByTheDefaultsOfTheType)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    NewBook(doc, BookType::Comic);
    for (BookSection& section : doc.sections)
        AppendPage(doc, section, BookType::Comic);
    // With this extra colour in the table, a final count of one shows that the table was emptied
    // and not just added to.
    FindOrAddColor(doc, RGB(1, 2, 3));
    doc.strPath = L"C:\\old.efx";
    doc.bModified = 1;
    doc.strAuthor = L"someone";

    EXPECT_EQ(NewBook(doc, BookType::Normal), 1);

    EXPECT_TRUE(doc.strPath.IsEmpty());
    EXPECT_EQ(doc.bModified, 0);
    EXPECT_EQ(doc.nBookType, BookType::Normal);
    EXPECT_TRUE(doc.strAuthor.IsEmpty());
    EXPECT_STREQ(doc.strVersion, L"1.7");
    EXPECT_RECT(doc.rcLeftText, 20, 20, 460, 620);
    // Each section had a page appended above, so a single page here means the old pages were
    // dropped.
    for (const BookSection& section : doc.sections)
        EXPECT_EQ(section.arrPages.size(), 1u);
    ASSERT_EQ(doc.arrColors.size(), 1u);
    EXPECT_EQ(doc.arrColors[0], RGB(0, 0, 0));

    // Cover 36, 36, 23, 21; preface 18 bold and 16; content 16; back cover 25.
    const FontKey expected[] = {{36, 400}, {23, 400}, {21, 400}, {18, 700}, {16, 400}, {25, 400}};
    // Fonts are listed in order of first use and equal ones share an entry: both 36 boxes of the
    // cover use entry 0, and the 16 of the preface serves the content page too. A change in the
    // order of building pages would reorder this list.
    ASSERT_EQ(doc.arrFonts.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const FontItem& font = doc.arrFonts[i];
        EXPECT_EQ(font.nSize, expected[i].nSize) << i;
        EXPECT_EQ(font.nWeight, expected[i].nWeight) << i;
        // Size and height agree only because the scale is 1.
        EXPECT_EQ(font.nHeight, expected[i].nSize) << i;
        EXPECT_EQ(font.lf.lfHeight, expected[i].nSize) << i;
        EXPECT_STREQ(font.szFaceName, L"\u5B8B\u4F53") << i;
        EXPECT_EQ(font.bItalic + font.bUnderline + font.bStrikeOut, 0) << i;
    }
}

TEST(NewBookTest, FontHeightsFollowTheScale)
{
    TestBookHost host(1.5f);
    BookDocument doc;
    NewBook(doc, BookType::Normal);
    // Stops here on a wrong count, as the fixed indices below rely on the order 36, 23, 21 at the
    // front of the table.
    ASSERT_EQ(doc.arrFonts.size(), 6u);
    EXPECT_EQ(doc.arrFonts[0].nHeight, 54); // 36 x 1.5
    EXPECT_EQ(doc.arrFonts[2].nHeight, 31); // 21 x 1.5 = 31.5, truncated
    EXPECT_EQ(doc.arrFonts[2].lf.lfHeight, 31);
}

struct BackgroundCase
{
    int nType;
    // Expected on the first and last sections only; the three between them have one colour for all
    // types.
    COLORREF crCover;
};

class SectionBackgroundTest : public ::testing::TestWithParam<BackgroundCase>
{
};

TEST_P(SectionBackgroundTest, CoversTakeTheTypeColourAndInnerSectionsTheDefault)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    for (BookSection& section : doc.sections)
    {
        // The fields are preset to values that differ from the expected ones, so NewBook has to
        // write them to pass. The exception is bStretch, which has to come through unchanged.
        section.bUseColor = 0;
        section.bHasImage = 1;
        section.bStretch = 1;
        section.bShowLines = 7;
    }
    NewBook(doc, GetParam().nType);
    const COLORREF crPage = RGB(234, 246, 255);
    // Indexed by section id, as is the table of line flags below; the order has to follow
    // SectionId.
    const COLORREF colours[] = {GetParam().crCover, crPage, crPage, crPage, GetParam().crCover};
    const int lines[] = {0, 1, 1, 1, 0};
    for (int id = 0; id < SectionId::Count; ++id)
    {
        const BookSection& section = doc.sections[id];
        EXPECT_EQ(section.bUseColor, 1) << id;
        EXPECT_EQ(section.bHasImage, 0) << id;
        EXPECT_EQ(section.bStretch, 1) << id; // left as it was
        EXPECT_EQ(section.crColor, colours[id]) << id;
        EXPECT_EQ(section.bShowLines, lines[id]) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, SectionBackgroundTest,
                         ::testing::Values(BackgroundCase{0, RGB(223, 236, 206)},
                                           BackgroundCase{1, RGB(226, 216, 243)},
                                           BackgroundCase{2, RGB(237, 219, 201)},
                                           BackgroundCase{3, RGB(236, 236, 236)},
                                           BackgroundCase{4, RGB(243, 216, 216)}));

// One expected text box: rectangle, style, font size and weight of its characters, the text.
struct BoxCase
{
    // The rectangle is in canvas coordinates and scaled.
    RECT rc;
    int nStyle;
    // The size is the unscaled one, so it is the same for a box at 1.0 and at 1.5.
    int nSize;
    int nWeight;
    std::wstring text;
    int bCentered;
};

// Compares the boxes of a page in order. A failed ASSERT leaves only this helper, so the calling
// test goes on with its next check.
void ExpectBoxes(const BookDocument& doc, const BookPage& page, const std::vector<BoxCase>& boxes)
{
    // Rectangle, style and text are parallel arrays, one entry for each box; their lengths are
    // checked before the loop indexes all three.
    ASSERT_EQ(page.arrBoxRect.size(), boxes.size());
    ASSERT_EQ(page.arrBoxStyle.size(), boxes.size());
    ASSERT_EQ(page.arrBoxText.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        EXPECT_EQ(page.arrBoxRect[i], boxes[i].rc) << "box " << i;
        EXPECT_EQ(page.arrBoxStyle[i], boxes[i].nStyle) << "box " << i;
        EXPECT_EQ(CharsOf(page.arrBoxText[i]), boxes[i].text) << "box " << i;
        for (const CharItem& item : page.arrBoxText[i])
        {
            // The index is checked before it is used, so a character with a font beyond the table
            // ends the helper instead of reading past the end.
            ASSERT_LT(item.nFont, static_cast<int>(doc.arrFonts.size()));
            EXPECT_EQ(doc.arrFonts[item.nFont].nSize, boxes[i].nSize) << "box " << i;
            EXPECT_EQ(doc.arrFonts[item.nFont].nWeight, boxes[i].nWeight) << "box " << i;
            EXPECT_EQ(item.bCentered, boxes[i].bCentered) << "box " << i;
        }
    }
}

struct DefaultPagesCase
{
    float fScale;
    // Boxes of the front cover, which lie in the right half of the spread; those of the back cover
    // lie in the left half.
    std::vector<BoxCase> cover;
    std::vector<BoxCase> bottom;
};

class DefaultPagesTest : public ::testing::TestWithParam<DefaultPagesCase>
{
};

TEST_P(DefaultPagesTest, CoverAndBackCoverBoxes)
{
    TestBookHost host(GetParam().fScale);
    BookDocument doc;
    NewBook(doc, BookType::Normal);
    // Page 0 can be taken directly because NewBook gives every section one page.
    ExpectBoxes(doc, doc.sections[SectionId::Cover].arrPages[0], GetParam().cover);
    ExpectBoxes(doc, doc.sections[SectionId::Bottom].arrPages[0], GetParam().bottom);
    // This section's page exists but starts without text boxes or extra text.
    EXPECT_EQ(doc.sections[SectionId::Catlog].arrPages[0].arrBoxRect.size(), 0u);
    EXPECT_TRUE(doc.sections[SectionId::Catlog].arrPages[0].strExtraInfo.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Scales, DefaultPagesTest,
    ::testing::Values(
        DefaultPagesCase{1.0f,
                         {{{503, 45, 937, 85}, 0, 36, 400, L"\n", 1},
                          {{503, 88, 937, 128}, 0, 36, 400, L"\n", 1},
                          {{503, 135, 937, 162}, 0, 23, 400, L"\n", 1},
                          {{503, 560, 937, 587}, 0, 21, 400, L"\n", 1}},
                         {{{25, 560, 455, 587}, 0, 25, 400, L"\n", 1}}},
        // 3 x 1.5 = 4.5 and 115 x 1.5 = 172.5 truncate after the sum.
        DefaultPagesCase{1.5f,
                         {{{754, 67, 1405, 127}, 0, 36, 400, L"\n", 1},
                          {{754, 132, 1405, 192}, 0, 36, 400, L"\n", 1},
                          {{754, 202, 1405, 242}, 0, 23, 400, L"\n", 1},
                          {{754, 840, 1405, 880}, 0, 21, 400, L"\n", 1}},
                         {{{37, 840, 682, 880}, 0, 25, 400, L"\n", 1}}}));

TEST(DefaultPagesTest, BlankBoxCharactersShareOneProvisionalBox)
{
    TestBookHost host(1.5f);
    BookDocument doc;
    NewBook(doc, BookType::Normal);
    // Cover box 1, 651 wide, centred: left = 651 / 2 - 6 = 319, 12 wide, font size x scale high.
    const CharItem& centred = doc.sections[SectionId::Cover].arrPages[0].arrBoxText[0][0];
    EXPECT_RECT(centred.rcBox, 319, 0, 331, 54);
    EXPECT_EQ(centred.nKind, 0);
    EXPECT_EQ(centred.nEffect, 0);
    EXPECT_EQ(centred.nColor, 0);
    EXPECT_EQ(centred.nOutlineColor, 0);
    EXPECT_EQ(centred.nReserved1, -1);
    EXPECT_EQ(centred.nReserved2, 0);
    EXPECT_EQ(centred.bSelected, 0);
    // The content box is not centred, so its character starts at 0; the height is 16 x 1.5 = 24.
    const CharItem& plain = doc.sections[SectionId::Content].arrPages[0].arrBoxText[0][0];
    EXPECT_EQ(plain.bCentered, 0);
    EXPECT_RECT(plain.rcBox, 0, 0, 12, 24);
}

// One character of a measured text: character, left, right, font size, weight, centred flag.
struct CharCase
{
    wchar_t ch;
    // Edges are relative to the box, not to the canvas.
    int nLeft, nRight;
    int nSize, nWeight;
    int bCentered;
};

// Checks characters one by one with their measured edges. It is meant for scale 1, since the
// unscaled font size also serves as the expected height.
void ExpectChars(const BookDocument& doc, const std::vector<CharItem>& items,
                 const std::vector<CharCase>& expected)
{
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        const CharItem& item = items[i];
        const CharCase& c = expected[i];
        EXPECT_EQ(item.ch, c.ch) << i;
        EXPECT_RECT(item.rcBox, c.nLeft, 0, c.nRight, c.nSize) << i;
        ASSERT_LT(item.nFont, static_cast<int>(doc.arrFonts.size()));
        EXPECT_EQ(doc.arrFonts[item.nFont].nSize, c.nSize) << i;
        EXPECT_EQ(doc.arrFonts[item.nFont].nWeight, c.nWeight) << i;
        EXPECT_EQ(item.bCentered, c.bCentered) << i;
    }
}

TEST(DefaultPagesTest, PrefaceTextsAreMeasuredAndCentredInTheirBoxes)
{
    TestBookHost host(1.0f); // every character 10 wide
    BookDocument doc;
    NewBook(doc, BookType::Normal);
    ASSERT_EQ(doc.sections[SectionId::Preface].arrPages.size(), 1u);
    const BookPage& page = doc.sections[SectionId::Preface].arrPages[0];
    ASSERT_EQ(page.arrBoxRect.size(), 2u);
    EXPECT_RECT(page.arrBoxRect[0], 20, 20, 460, 620);
    EXPECT_RECT(page.arrBoxRect[1], 500, 20, 940, 620);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(page.arrBoxStyle, (std::vector<int>{3, 3}));
    // Box 440 wide: three characters (30) start at 220 - 15; the second text is not centred.
    ExpectChars(doc, page.arrBoxText[0],
                {{L'\u5E8F', 205, 215, 18, 700, 1},
                 {L'\u8A00', 215, 225, 18, 700, 1},
                 {L'\n', 225, 235, 18, 700, 1},
                 {L'\n', 0, 10, 16, 400, 0}});
    // Five characters are 50 wide, so the line starts at 220 - 25 = 195. The line end counts in
    // that width, and the second text starts again at 0 instead of going on at 245.
    ExpectChars(doc, page.arrBoxText[1],
                {{L'\u5185', 195, 205, 18, 700, 1},
                 {L'\u5BB9', 205, 215, 18, 700, 1},
                 {L'\u63D0', 215, 225, 18, 700, 1},
                 {L'\u8981', 225, 235, 18, 700, 1},
                 {L'\n', 235, 245, 18, 700, 1},
                 {L'\n', 0, 10, 16, 400, 0}});
}

struct TextBoxCase
{
    int nBoxWidth;
    // Either text may be empty; it then adds no characters and does not move the other one.
    const wchar_t* text1;
    int bCentered1;
    const wchar_t* text2;
    int bCentered2;
    std::vector<int> lefts; // left edge of every character, in order
};

class AddTextBoxTest : public ::testing::TestWithParam<TextBoxCase>
{
};

// The two texts of one box are measured and centred separately, so the second does not continue
// where the first stopped.
TEST_P(AddTextBoxTest, EachTextIsPlacedOnItsOwn)
{
    const TextBoxCase& c = GetParam();
    TestBookHost host(1.0f);
    BookDocument doc;
    BookPage page;
    // The box stands away from the origin on purpose: a left edge of 35 instead of 135 shows that
    // character positions are relative to the box.
    const RECT rc = {100, 50, 100 + c.nBoxWidth, 90};
    // Each text is followed by its size, centred flag and weight; the box style and rectangle come
    // last.
    AddTextBox(doc, page, c.text1, 20, c.bCentered1, 700, c.text2, 16, c.bCentered2, 400, 1, rc);
    ASSERT_EQ(page.arrBoxText.size(), 1u);
    EXPECT_EQ(page.arrBoxRect[0], rc);
    EXPECT_EQ(page.arrBoxStyle[0], 1);
    std::vector<int> lefts;
    for (const CharItem& item : page.arrBoxText[0])
    {
        lefts.push_back(item.rcBox.left);
        EXPECT_EQ(item.rcBox.right - item.rcBox.left, TestBookHost::kCharWidth);
    }
    // Comparing whole lists also catches a missing, extra or misplaced character.
    EXPECT_EQ(lefts, c.lefts);
}

// In the last case the text is 40 wide in a box of 20, so it starts at 20 / 2 - 40 / 2 = -10; the
// position is not clamped to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddTextBoxTest,
    ::testing::Values(
        // 101 / 2 - 30 / 2 = 35; the second text restarts at 101 / 2 - 20 / 2 = 40.
        TextBoxCase{101, L"abc", 1, L"de", 1, {35, 45, 55, 40, 50}},
        TextBoxCase{101, L"abc", 0, L"de", 1, {0, 10, 20, 40, 50}},
        TextBoxCase{101, L"abc", 1, L"de", 0, {35, 45, 55, 0, 10}},
        TextBoxCase{101, L"", 1, L"de", 1, {40, 50}},
        TextBoxCase{101, L"abc", 1, L"", 1, {35, 45, 55}},
        TextBoxCase{101, L"", 1, L"", 1, {}},
        // Wider than its box: starts left of it, as the arithmetic gives.
        TextBoxCase{20, L"abcd", 1, L"", 0, {-10, 0, 10, 20}}));

// ---------------------------------------------------------------- content pages

struct BlankPageCase
{
    int nType;
    float fScale;
    std::vector<BoxCase> boxes;
    // Empty lists mean the page must have no image or movie at all, not that these go unchecked.
    std::vector<RECT> images;
    std::vector<RECT> flashes;
};

class BlankPageTest : public ::testing::TestWithParam<BlankPageCase>
{
};

TEST_P(BlankPageTest, ContentPageHoldsTheElementsOfTheType)
{
    const BlankPageCase& c = GetParam();
    TestBookHost host(c.fScale);
    BookDocument doc;
    NewBook(doc, c.nType);
    const BookSection& content = doc.sections[SectionId::Content];
    ASSERT_EQ(content.arrPages.size(), 1u);
    const BookPage& page = content.arrPages[0];
    ExpectBoxes(doc, page, c.boxes);
    // A blank page reserves places: each image rectangle comes with an image that is not valid
    // yet, and each movie rectangle with an item of size zero and no path.
    EXPECT_EQ(page.arrImageRect, c.images);
    ASSERT_EQ(page.arrImage.size(), c.images.size());
    for (const auto& image : page.arrImage)
        EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(page.arrFlashRect, c.flashes);
    ASSERT_EQ(page.arrFlash.size(), c.flashes.size());
    for (const FlashItem& flash : page.arrFlash)
    {
        EXPECT_EQ(flash.nSize, 0u);
        EXPECT_TRUE(flash.strWorkPath.IsEmpty());
    }
    EXPECT_TRUE(page.arrAudio.empty());
    EXPECT_TRUE(page.strExtraInfo.IsEmpty());
}

// Some gaps do not scale. The title of type 1 is 26 x 1.5 - 3 = 36 high at 1.5, so it ends at 66,
// and the picture story keeps 3 between image and caption at both scales. The text box beside the
// type 1 image does scale: 30 + 653 x 1.5 = 1009.5, cut to 1009.
INSTANTIATE_TEST_SUITE_P(
    Types, BlankPageTest,
    ::testing::Values(
        BlankPageCase{0, 1.0f,
                      {{{20, 20, 460, 620}, 2, 16, 400, L"\n", 0},
                       {{500, 20, 940, 620}, 2, 16, 400, L"\n", 0}},
                      {},
                      {}},
        // Title 650 wide and 26 - 3 high; the image below it; an indented text box beside it.
        BlankPageCase{1, 1.0f,
                      {{{20, 20, 670, 43}, 0, 20, 700, L"\n", 1},
                       {{673, 50, 940, 620}, 1, 16, 400, L"  \n", 0}},
                      {{20, 50, 670, 620}},
                      {}},
        BlankPageCase{1, 1.5f,
                      {{{30, 30, 1005, 66}, 0, 20, 700, L"\n", 1},
                       {{1009, 75, 1410, 930}, 1, 16, 400, L"  \n", 0}},
                      {{30, 75, 1005, 930}},
                      {}},
        // An image and a caption 107 high on each page of the spread.
        BlankPageCase{2, 1.0f,
                      {{{15, 415, 465, 522}, 1, 16, 400, L"  \n", 0},
                       {{495, 415, 945, 522}, 1, 16, 400, L"  \n", 0}},
                      {{15, 117, 465, 412}, {495, 117, 945, 412}},
                      {}},
        // 107 x 1.5 = 160.5: caption top 784 - 160.5 = 623.5, image bottom 620.5, truncated.
        BlankPageCase{2, 1.5f,
                      {{{22, 623, 698, 784}, 1, 16, 400, L"  \n", 0},
                       {{742, 623, 1418, 784}, 1, 16, 400, L"  \n", 0}},
                      {{22, 176, 698, 620}, {742, 176, 1418, 620}},
                      {}},
        // A title above the movie, which spans the whole page from 80 to 880.
        BlankPageCase{3, 1.0f,
                      {{{130, 5, 830, 25}, 0, 16, 700, L"\n", 1}},
                      {},
                      {{80, 25, 880, 625}}},
        BlankPageCase{3, 1.5f,
                      {{{195, 7, 1245, 37}, 0, 16, 700, L"\n", 1}},
                      {},
                      {{120, 37, 1320, 938}}},
        BlankPageCase{4, 1.0f, {}, {}, {}}));

// The document is a complete book, so the empty page is due to the type alone: 9 matches none of
// the kinds that add elements.
TEST(BlankPageTest, UnknownTypeGivesAnEmptyPage)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    NewBook(doc, BookType::Normal);
    BookPage page;
    MakeBlankPage(doc, page, 9);
    EXPECT_TRUE(page.arrBoxRect.empty());
    EXPECT_TRUE(page.arrImageRect.empty());
    EXPECT_TRUE(page.arrFlashRect.empty());
}

// ---------------------------------------------------------------- adding pages

// Marks each page by its extra text so positions can be told apart.
std::vector<std::wstring> Marks(const BookSection& section)
{
    // A page just made has no extra text, so it shows up as an empty string among the marked ones.
    std::vector<std::wstring> marks;
    for (const BookPage& page : section.arrPages)
        marks.push_back(static_cast<LPCWSTR>(page.strExtraInfo));
    return marks;
}

struct InsertCase
{
    // Zero-based index of the page after which the new one goes.
    int nIndex;
    std::vector<std::wstring> marks; // "" is the new page
};

class InsertPageAfterTest : public ::testing::TestWithParam<InsertCase>
{
};

TEST_P(InsertPageAfterTest, InsertsAfterTheIndexOrNothingForAnInvalidOne)
{
    // Starts from two pages marked a and b, so the place of the unmarked third page tells where it
    // was inserted.
    TestBookHost host(1.0f);
    BookDocument doc;
    NewBook(doc, BookType::Comic);
    BookSection& content = doc.sections[SectionId::Content];
    content.arrPages[0].strExtraInfo = L"a";
    AppendPage(doc, content, BookType::Comic);
    content.arrPages[1].strExtraInfo = L"b";
    // Counted after both pages exist; inserting another page of the same type has to reuse their
    // fonts.
    const size_t nFonts = doc.arrFonts.size();

    InsertPageAfter(doc, content, GetParam().nIndex, BookType::Comic);

    EXPECT_EQ(Marks(content), GetParam().marks);
    for (const BookPage& page : content.arrPages)
    {
        EXPECT_EQ(page.arrImageRect.size(), 2u); // every page a blank page of the type
        EXPECT_EQ(page.arrBoxRect.size(), 2u);
    }
    EXPECT_EQ(doc.arrFonts.size(), nFonts); // the blank page's fonts are there already
}

// Valid indices run from 0 to the page count less one. Index 2 equals the count and is refused, as
// are -1 and a very large value; the section then stays as it was.
INSTANTIATE_TEST_SUITE_P(Indices, InsertPageAfterTest,
                         ::testing::Values(InsertCase{0, {L"a", L"", L"b"}},
                                           InsertCase{1, {L"a", L"b", L""}}, // last: appends
                                           InsertCase{2, {L"a", L"b"}},
                                           InsertCase{-1, {L"a", L"b"}},
                                           InsertCase{1000000, {L"a", L"b"}}));

TEST(InsertPageAfterTest, AnEmptySectionTakesNoPage)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    BookSection section;
    // Even index 0 names no page here, so this call cannot give a section its first page.
    InsertPageAfter(doc, section, 0, BookType::Normal);
    EXPECT_TRUE(section.arrPages.empty());
}

TEST(AppendPageTest, AppendsABlankPageOfTheType)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    NewBook(doc, BookType::FlashCollection);
    BookSection& content = doc.sections[SectionId::Content];
    content.arrPages[0].strExtraInfo = L"first";
    AppendPage(doc, content, BookType::FlashCollection);
    ASSERT_EQ(content.arrPages.size(), 2u);
    EXPECT_STREQ(content.arrPages[0].strExtraInfo, L"first");
    // One movie slot shows that the appended page was built for the type passed in and is not just
    // an empty page.
    EXPECT_EQ(content.arrPages[1].arrFlash.size(), 1u);
}

TEST(AddBlankTextBoxTest, IndentAddsTwoSpacesBeforeTheLineEnd)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    BookPage page;
    // The odd width of 201 makes the halving truncate: 201 / 2 = 100, and less 6 that is 94.
    const RECT rc = {0, 0, 201, 30};
    // NewBook has not run, so the font table is empty and this call has to add the font itself.
    AddBlankTextBox(doc, page, 1, 30, 1, 700, 1, rc);
    ASSERT_EQ(page.arrBoxText.size(), 1u);
    const std::vector<CharItem>& text = page.arrBoxText[0];
    EXPECT_EQ(CharsOf(text), L"  \n");
    // From 201 / 2 - 6: the spaces as wide as the font measures them (as an opened book lays them
    // out), the line end 12 wide.
    HDC hdc = CreateCompatibleDC(nullptr);
    // The expected width is measured with the same font entry through a memory device context,
    // because it depends on the fonts of the machine and cannot be written as a number.
    const int nSpace = MeasureCharItem(hdc, doc.arrFonts, text[0]).cx;
    DeleteDC(hdc);
    EXPECT_GT(nSpace, 0);
    // A space narrower than 12 lets the loop tell a measured space from the fixed width of the
    // line end.
    EXPECT_LT(nSpace, 12);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const CharItem& item = text[i];
        // All three characters start at 94 and overlap; they are not yet laid out side by side.
        EXPECT_RECT(item.rcBox, 94, 0, 94 + (i < 2 ? nSpace : 12), 30);
        EXPECT_EQ(item.bCentered, 1);
        EXPECT_EQ(item.nFont, 0);
    }
    // The two spaces and the line end share one font entry, which is index 0 because it was the
    // first one added.
    ASSERT_EQ(doc.arrFonts.size(), 1u);
    EXPECT_EQ(doc.arrFonts[0].nSize, 30);
    EXPECT_EQ(doc.arrFonts[0].nWeight, 700);
}
}
