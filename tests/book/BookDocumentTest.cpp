/*
 * Checks the in-memory book: the defaults of new records, the lookups that add fonts and colours,
 * what clearing keeps, and that copies share nothing with their source. The font tests need a
 * TestBookHost alive, since its scale gives a new font its height and a lookup without a host
 * throws. The copy tests work as a chain: FilledPage builds a page with one of each element,
 * ChangeEverything alters a copy of it, and ExpectUnchanged checks the source against the values
 * FilledPage gave it, so these three helpers must change together.
 */
#include "book/BookDocument.h"
#include "tests/book/RectPrinting.h"
#include "tests/book/TestBookHost.h"
#include <gtest/gtest.h>
#include <cwchar>
#include <functional>

namespace
{
// These defaults are what a section shows before anything is set: a plain colour, text lines on,
// no picture and no page. Pages are added by whoever makes or reads a book, not by the
// constructor.
TEST(BookDocumentTest, ConstructionGivesAnEmptyBookWithDefaultSections)
{
    BookDocument doc;
    EXPECT_STREQ(doc.strVersion, L"1.7");
    EXPECT_TRUE(doc.strPath.IsEmpty());
    EXPECT_TRUE(doc.strAuthor.IsEmpty());
    EXPECT_TRUE(doc.arrFonts.empty());
    EXPECT_TRUE(doc.arrColors.empty());
    EXPECT_TRUE(doc.arrMusic.empty());
    EXPECT_EQ(doc.bBusy, 0);
    for (const BookSection& section : doc.sections)
    {
        EXPECT_EQ(section.bUseColor, 1);
        EXPECT_EQ(section.crColor, RGB(234, 246, 255));
        EXPECT_EQ(section.bHasImage, 0);
        EXPECT_FALSE(section.imgBack.IsValid());
        EXPECT_EQ(section.bStretch, 0);
        EXPECT_EQ(section.bShowLines, 1);
        EXPECT_TRUE(section.arrPages.empty());
    }
}

TEST(BookDocumentTest, NewRecordsStartEmpty)
{
    const AudioItem audio;
    EXPECT_EQ(audio.nSize, 0u);
    EXPECT_TRUE(audio.strWorkPath.IsEmpty());
    EXPECT_TRUE(audio.strName.IsEmpty());
    EXPECT_TRUE(audio.lyric.arrLines.empty());
    const LyricLine line;
    EXPECT_EQ(line.nTime, 0);
    EXPECT_TRUE(line.strTag.IsEmpty());
    const FlashItem flash;
    EXPECT_EQ(flash.nSize, 0u);
    const CharItem item;
    // The two reserved fields start at different values, -1 and 0, so zeroing a whole CharItem
    // would not give a new one.
    EXPECT_EQ(item.nReserved1, -1);
    EXPECT_EQ(item.nReserved2, 0);
}

TEST(BookDocumentTest, NoHostIsAnErrorNotACrash)
{
    // No TestBookHost is made here, which is the point of the test.
    BookDocument doc;
    FontItem font;
    InitFontItem(font);
    bool bThrown = false;
    try
    {
        FindOrAddFont(doc, font);
    }
    catch (CInvalidArgException* e)
    {
        bThrown = true;
        // MFC exceptions are caught by pointer and freed through Delete, not with the delete
        // operator.
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    // The throw comes before the table is touched, so a failed lookup leaves no half-made entry.
    EXPECT_TRUE(doc.arrFonts.empty());
}

// ---------------------------------------------------------------- font and colour tables

FontItem BaseFont()
{
    // The common starting point of the font tests: each case changes one thing of it, so a
    // difference in the result comes from that one change.
    FontItem font;
    InitFontItem(font);
    font.nSize = 20;
    return font;
}

// One change to the base font and whether the changed font must still find the base font's entry.
struct FontKeyCase
{
    const char* name;
    // Applied to a fresh BaseFont after the unchanged one has been added as entry 0.
    std::function<void(FontItem&)> change;
    bool bSameEntry;
};

class FindOrAddFontTest : public ::testing::TestWithParam<FontKeyCase>
{
};

// The unchanged font takes index 0. A changed font that matches gives 0 again and the table stays
// at one entry; one that differs is appended as index 1 and the table holds two. The height and
// the LOGFONT are worked out from the other fields, so they are not part of the key.
TEST_P(FindOrAddFontTest, MatchesOnSizeWeightStylesAndFace)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    FindOrAddColor(doc, 0); // tables are independent
    EXPECT_EQ(FindOrAddFont(doc, BaseFont()), 0);
    FontItem other = BaseFont();
    GetParam().change(other);
    EXPECT_EQ(FindOrAddFont(doc, other), GetParam().bSameEntry ? 0 : 1);
    EXPECT_EQ(doc.arrFonts.size(), GetParam().bSameEntry ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FindOrAddFontTest,
    ::testing::Values(
        FontKeyCase{"height", [](FontItem& f) { f.nHeight = 99; }, true},
        FontKeyCase{"logfont", [](FontItem& f) { f.lf.lfHeight = -5; f.lf.lfWeight = 900; }, true},
        FontKeyCase{"size", [](FontItem& f) { f.nSize = 21; }, false},
        FontKeyCase{"weight", [](FontItem& f) { f.nWeight = 700; }, false},
        FontKeyCase{"italic", [](FontItem& f) { f.bItalic = 1; }, false},
        FontKeyCase{"underline", [](FontItem& f) { f.bUnderline = 1; }, false},
        FontKeyCase{"strikeout", [](FontItem& f) { f.bStrikeOut = 1; }, false},
        FontKeyCase{"face", [](FontItem& f) { wcscpy(f.szFaceName, L"Arial"); }, false}),
    [](const ::testing::TestParamInfo<FontKeyCase>& info) {
        // Test names may hold only letters, digits and underscores, so a space in a case's name is
        // replaced.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

// A face that differs only in letter case is another font, in both directions.
TEST(FindOrAddFontTest, FaceCaseMatters)
{
    TestBookHost host(1.0f);
    BookDocument doc;
    FontItem lower = BaseFont();
    wcscpy(lower.szFaceName, L"arial");
    FontItem upper = BaseFont();
    wcscpy(upper.szFaceName, L"Arial");
    EXPECT_EQ(FindOrAddFont(doc, lower), 0);
    EXPECT_EQ(FindOrAddFont(doc, upper), 1);
    // The second pair of lookups shows that each spelling finds its own entry whichever was added
    // first.
    EXPECT_EQ(FindOrAddFont(doc, lower), 0);
    EXPECT_EQ(FindOrAddFont(doc, upper), 1);
}

TEST(FindOrAddFontTest, ANewEntryGetsTheScaledHeightInFieldAndLogFont)
{
    // A scale other than 1 shows that the height is computed from the size, and the odd size 21
    // shows how it is rounded.
    TestBookHost host(1.5f);
    BookDocument doc;
    FontItem font = BaseFont();
    font.nSize = 21;
    font.nWeight = 700;
    font.bItalic = 1;
    wcscpy(font.szFaceName, L"Arial");
    // The caller's LOGFONT still describes the default record (height 16, regular).
    EXPECT_EQ(FindOrAddFont(doc, font), 0);
    const FontItem& entry = doc.arrFonts[0];
    EXPECT_EQ(entry.nSize, 21);
    EXPECT_EQ(entry.nHeight, 31); // 21 x 1.5 = 31.5, truncated
    EXPECT_EQ(entry.lf.lfHeight, 31);
    EXPECT_EQ(entry.lf.lfWeight, 700);
    EXPECT_EQ(entry.lf.lfItalic, 1);
    EXPECT_STREQ(entry.lf.lfFaceName, L"Arial");
    // A later lookup of the same key keeps the first entry as it is.
    font.nHeight = 5;
    // The caller's height of 5 differs from the stored 31, but height is no part of the key: entry
    // 0 answers and is not rewritten.
    EXPECT_EQ(FindOrAddFont(doc, font), 0);
    EXPECT_EQ(doc.arrFonts[0].nHeight, 31);
}

TEST(FindOrAddColorTest, ReturnsTheFirstEqualEntryOrAppends)
{
    BookDocument doc;
    // Returned indexes are positions in arrColors: the first colour gets 0 and the second 1, and
    // asking again in either order adds nothing.
    EXPECT_EQ(FindOrAddColor(doc, RGB(10, 20, 30)), 0);
    EXPECT_EQ(doc.arrColors.size(), 1u);
    EXPECT_EQ(FindOrAddColor(doc, RGB(0, 0, 0)), 1);
    EXPECT_EQ(FindOrAddColor(doc, RGB(10, 20, 30)), 0);
    EXPECT_EQ(FindOrAddColor(doc, RGB(0, 0, 0)), 1);
    // A table read from a book file may hold duplicates; the first one answers.
    doc.arrColors.push_back(RGB(10, 20, 30));
    EXPECT_EQ(FindOrAddColor(doc, RGB(10, 20, 30)), 0);
    // The table now holds three entries, the duplicate at index 2 included, so a new colour lands
    // at index 3.
    EXPECT_EQ(FindOrAddColor(doc, RGB(255, 255, 255)), 3);
    EXPECT_EQ(doc.arrColors.size(), 4u);
}

// ---------------------------------------------------------------- ClearBook

TEST(ClearBookTest, EmptiesContentAndKeepsPathFlagsLayoutAndBackgrounds)
{
    // Needed by the FindOrAddFont call below, which throws without a host.
    TestBookHost host(1.0f);
    BookDocument doc;
    // The fields are given values other than their defaults; otherwise one that was wrongly reset,
    // or wrongly kept, could not be told from one handled as it should be.
    doc.strPath = L"C:\\book.efx";
    doc.bModified = 1;
    doc.nBookType = BookType::Comic;
    doc.bSinglePage = 1;
    doc.nPageWidth = 700;
    doc.nMarginTop = 9;
    doc.rcLeftText = RECT{1, 2, 3, 4};
    doc.rcRightPage = RECT{5, 6, 7, 8};
    doc.strVersion = L"9.9";
    doc.strAuthor = L"a";
    doc.strDept = L"d";
    doc.strEMail = L"e";
    doc.strPwd = L"p";
    FindOrAddFont(doc, BaseFont());
    FindOrAddColor(doc, RGB(1, 1, 1));
    doc.arrMusic.emplace_back();
    doc.bBusy = 1;
    doc.strTargetPath = L"C:\\out.exe";
    doc.strTempPath = L"C:\\PagoraTemp.efx";
    for (BookSection& section : doc.sections)
    {
        section.bUseColor = 0;
        section.crColor = RGB(9, 8, 7);
        section.bHasImage = 1;
        section.bStretch = 1;
        section.bShowLines = 0;
        section.arrPages.resize(3);
    }

    EXPECT_EQ(ClearBook(doc), 1);

    // The version goes back to its default text and not to an empty string, unlike the other head
    // strings.
    EXPECT_STREQ(doc.strVersion, L"1.7");
    EXPECT_TRUE(doc.strAuthor.IsEmpty());
    EXPECT_TRUE(doc.strDept.IsEmpty());
    EXPECT_TRUE(doc.strEMail.IsEmpty());
    EXPECT_TRUE(doc.strPwd.IsEmpty());
    EXPECT_TRUE(doc.arrFonts.empty());
    EXPECT_TRUE(doc.arrColors.empty());
    EXPECT_TRUE(doc.arrMusic.empty());
    EXPECT_TRUE(doc.strTargetPath.IsEmpty());
    EXPECT_TRUE(doc.strTempPath.IsEmpty());

    EXPECT_STREQ(doc.strPath, L"C:\\book.efx");
    EXPECT_EQ(doc.bModified, 1);
    EXPECT_EQ(doc.nBookType, BookType::Comic);
    EXPECT_EQ(doc.bSinglePage, 1);
    EXPECT_EQ(doc.nPageWidth, 700);
    EXPECT_EQ(doc.nMarginTop, 9);
    EXPECT_RECT(doc.rcLeftText, 1, 2, 3, 4);
    EXPECT_RECT(doc.rcRightPage, 5, 6, 7, 8);
    // The busy flag survives the clearing, so clearing a book does not end whatever set it.
    EXPECT_EQ(doc.bBusy, 1);
    for (const BookSection& section : doc.sections)
    {
        // Pages go although the background settings around them stay.
        EXPECT_TRUE(section.arrPages.empty());
        EXPECT_EQ(section.bUseColor, 0);
        EXPECT_EQ(section.crColor, RGB(9, 8, 7));
        EXPECT_EQ(section.bHasImage, 1);
        EXPECT_EQ(section.bStretch, 1);
        EXPECT_EQ(section.bShowLines, 0);
    }
}

TEST(BookPageTest, ClearEmptiesTheElementsAndKeepsTheExtraText)
{
    BookPage page;
    page.arrBoxStyle.push_back(1);
    page.arrBoxRect.push_back(RECT{});
    // A box text of two characters, so that the list of boxes is not empty and neither is the box.
    page.arrBoxText.emplace_back(2);
    page.arrImageRect.push_back(RECT{});
    page.arrImage.emplace_back();
    page.arrFlashRect.push_back(RECT{});
    page.arrFlash.emplace_back();
    page.arrAudio.emplace_back();
    // Kept by Clear: code that wants a truly blank page has to empty the extra text itself.
    page.strExtraInfo = L"<PageAudio>";
    page.Clear();
    EXPECT_TRUE(page.arrBoxStyle.empty());
    EXPECT_TRUE(page.arrBoxRect.empty());
    EXPECT_TRUE(page.arrBoxText.empty());
    EXPECT_TRUE(page.arrImageRect.empty());
    EXPECT_TRUE(page.arrImage.empty());
    EXPECT_TRUE(page.arrFlashRect.empty());
    EXPECT_TRUE(page.arrFlash.empty());
    EXPECT_TRUE(page.arrAudio.empty());
    EXPECT_STREQ(page.strExtraInfo, L"<PageAudio>");
}

// ---------------------------------------------------------------- deep copies

CRasterImage SmallImage(COLORREF cr)
{
    // Paints a 2 x 2 bitmap in one colour through a memory device context and hands it to the
    // image, so no picture file or decoder is needed and each pixel has a known colour.
    CRasterImage image;
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hbm = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    HBRUSH hBrush = CreateSolidBrush(cr);
    const RECT rc = {0, 0, 2, 2};
    FillRect(hdc, &rc, hBrush);
    // The bitmap has to leave the device context before it is read into the image and before it is
    // deleted.
    SelectObject(hdc, hOld);
    // The bitmap is deleted just below, so the image must hold pixels of its own from here on.
    EXPECT_TRUE(image.CreateFromHBITMAP(hbm));
    DeleteObject(hBrush);
    DeleteObject(hbm);
    DeleteDC(hdc);
    return image;
}

BookPage FilledPage()
{
    // One element of each kind, so that index 0 is valid in ChangeEverything and ExpectUnchanged.
    BookPage page;
    page.arrBoxStyle.push_back(TextBoxStyle::MultiLine);
    page.arrBoxRect.push_back(RECT{1, 2, 3, 4});
    // Two characters left at their defaults; ExpectUnchanged relies on the character code being 0.
    page.arrBoxText.push_back(std::vector<CharItem>(2));
    page.arrImageRect.push_back(RECT{5, 6, 7, 8});
    page.arrImage.push_back(SmallImage(RGB(255, 0, 0)));
    page.arrFlashRect.push_back(RECT{9, 10, 11, 12});
    FlashItem flash;
    flash.nSize = 100;
    // Only the text of the path matters here; these tests open no such file.
    flash.strWorkPath = L"C:\\KwFlashTemp0.swf";
    page.arrFlash.push_back(flash);
    AudioItem audio;
    audio.strName = L"song.mp3";
    audio.lyric.arrLines.push_back(LyricLine{L"[00:01.00]", 1000, L"la"});
    page.arrAudio.push_back(audio);
    page.strExtraInfo = L"extra";
    return page;
}

// Changes every member of a page that a shallow copy would share with its source.
void ChangeEverything(BookPage& page)
{
    // Each value written here must differ from FilledPage's, or a shared member would go
    // unnoticed.
    page.arrBoxStyle[0] = TextBoxStyle::SingleLine;
    page.arrBoxRect[0].left = 100;
    page.arrBoxText[0][0].ch = L'x';
    page.arrImageRect[0].left = 100;
    page.arrImage[0].SetPixelColor(0, 0, RGB(0, 0, 255));
    page.arrFlash[0].strWorkPath = L"other.swf";
    page.arrAudio[0].lyric.arrLines[0].strText = L"changed";
    page.strExtraInfo = L"changed";
}

void ExpectUnchanged(const BookPage& page)
{
    EXPECT_EQ(page.arrBoxStyle[0], TextBoxStyle::MultiLine);
    EXPECT_EQ(page.arrBoxRect[0].left, 1);
    EXPECT_EQ(page.arrBoxText[0][0].ch, 0);
    EXPECT_EQ(page.arrImageRect[0].left, 5);
    // A failed ASSERT leaves this helper only, not the test that called it; it keeps the pixel
    // from being read out of an empty image.
    ASSERT_TRUE(page.arrImage[0].IsValid());
    EXPECT_EQ(page.arrImage[0].GetPixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_STREQ(page.arrFlash[0].strWorkPath, L"C:\\KwFlashTemp0.swf");
    EXPECT_STREQ(page.arrAudio[0].lyric.arrLines[0].strText, L"la");
    EXPECT_STREQ(page.strExtraInfo, L"extra");
}

TEST(DeepCopyTest, ACopiedPageIsIndependentOfItsSource)
{
    // Const, so the source can change only through something it shares with a copy.
    const BookPage source = FilledPage();
    BookPage copy(source);
    ASSERT_EQ(copy.arrImage.size(), 1u);
    EXPECT_EQ(copy.arrImage[0].GetPixelColor(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(copy.arrFlash[0].nSize, 100u);
    EXPECT_STREQ(copy.arrAudio[0].strName, L"song.mp3");
    ChangeEverything(copy);
    ExpectUnchanged(source);
    // Shows that the change did reach the copy: an unchanged source would prove nothing if
    // SetPixelColor had had no effect.
    EXPECT_EQ(copy.arrImage[0].GetPixelColor(0, 0), RGB(0, 0, 255));

    // Assignment is checked apart from the copy constructor, because either could be written or
    // generated differently.
    BookPage assigned;
    assigned = source;
    ChangeEverything(assigned);
    ExpectUnchanged(source);
}

TEST(DeepCopyTest, ACopiedSectionOrDocumentIsIndependentOfItsSource)
{
    BookDocument source;
    // A reference into the source document, so the checks at the end look at the source itself.
    BookSection& section = source.sections[SectionId::Content];
    section.imgBack = SmallImage(RGB(0, 255, 0));
    section.bHasImage = 1;
    section.arrPages.push_back(FilledPage());
    source.arrMusic.emplace_back();
    source.arrMusic[0].strName = L"music.mp3";

    BookSection sectionCopy(section);
    sectionCopy.imgBack.SetPixelColor(0, 0, RGB(0, 0, 0));
    ChangeEverything(sectionCopy.arrPages[0]);

    BookDocument docCopy(source); // the snapshot a save works from
    // Pixel (1, 1) here and pixel (0, 0) through the section copy: a failed check below then tells
    // which of the two copies shares its background with the source.
    docCopy.sections[SectionId::Content].imgBack.SetPixelColor(1, 1, RGB(0, 0, 0));
    ChangeEverything(docCopy.sections[SectionId::Content].arrPages[0]);
    docCopy.arrMusic[0].strName = L"other.mp3";

    EXPECT_EQ(section.imgBack.GetPixelColor(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(section.imgBack.GetPixelColor(1, 1), RGB(0, 255, 0));
    ExpectUnchanged(section.arrPages[0]);
    EXPECT_STREQ(source.arrMusic[0].strName, L"music.mp3");
}
}
