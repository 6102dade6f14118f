/*
 * Tests the text form of a book in both directions: what the writer puts out, what the parser
 * makes of sound and broken text, and whether a document comes back equal after both. The helpers
 * build characters, boxes and pages by hand; W and Summary turn results into wide strings that can
 * be compared and printed. Where pixels matter, a test makes its TestBookHost before writing or
 * parsing, because the host's scale converts between stored units and pixels. Documents are
 * emptied with ClearBook before parsing, since the parser adds to the tables it finds. The later
 * tests cover typed text that looks like tags, indices without an entry, and the code page 936
 * bytes.
 */
#include "book/BookText.h"
#include "book/NewBook.h"
#include "book/TagEscape.h"
#include "tests/book/RectPrinting.h"
#include "tests/book/SizedChars.h"
#include "tests/book/TestBookHost.h"
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Takes the length from the CString instead of looking for a terminator, so a NUL inside the text
// stays in the copy and makes a comparison fail instead of hiding what follows it.
std::wstring W(const CString& str)
{
    return std::wstring(str.GetString(), str.GetLength());
}

// Fields not set here keep the values CharItem starts with. The plain header expected below,
// |0|0|0|-1|0|..., shows them: the first reserved value is -1 and the others written are 0.
CharItem Char(wchar_t ch, int nFont = 0, int nColor = 0)
{
    CharItem item;
    item.ch = ch;
    item.nFont = nFont;
    item.nColor = nColor;
    return item;
}

// Stops at the first NUL, so a test that needs a NUL character has to add it with Char.
std::vector<CharItem> Chars(const wchar_t* psz, int nFont = 0)
{
    std::vector<CharItem> items;
    for (; *psz; ++psz)
        items.push_back(Char(*psz, nFont));
    return items;
}

// The three arrays run in parallel: entry j of each describes box j. They have to grow together,
// because a page whose rectangles and texts differ in number is dropped when read.
void AddBox(BookPage& page, const RECT& rc, int nStyle, const std::vector<CharItem>& items)
{
    page.arrBoxRect.push_back(rc);
    page.arrBoxStyle.push_back(nStyle);
    page.arrBoxText.push_back(items);
}

// The boxes share one rectangle, which at scale 1 is written as 10,100,10,50,1. An empty outer
// list gives a page without boxes; a list holding one empty list gives a page with one empty box.
BookPage PageWithBoxes(const std::vector<std::vector<CharItem>>& boxes)
{
    BookPage page;
    for (const auto& items : boxes)
        AddBox(page, RECT{10, 10, 100, 50}, TextBoxStyle::MultiLine, items);
    return page;
}

CString WrittenPage(const BookPage& page)
{
    CString str;
    WritePage(page, str);
    return str;
}

// A written book, its text taken through the book file's bytes, parsed into an emptied document.
BookDocument WrittenAndParsed(const BookDocument& doc)
{
    // Going through the bytes puts the code page conversion under test as well, so a document used
    // here may hold only characters that code page 936 has.
    const std::vector<char> bytes = BookTextToBytes(WriteBookText(doc));
    BookDocument parsed;
    // The parser appends fonts and colours to those present. Without the clearing, anything
    // already in the tables would come first and shift the indices that the characters name.
    ClearBook(parsed);
    ParseBookText(parsed, BookTextFromBytes(bytes.data(), bytes.size()));
    return parsed;
}

// The book text of a document whose content section holds exactly the given pages.
CString TextWithContentPages(const std::vector<BookPage>& pages)
{
    // The font table stays empty, and the parser fills in one default font for it. That is why the
    // summaries of texts made here read fonts=1 colors=1.
    BookDocument doc;
    ClearBook(doc);
    doc.arrColors.push_back(0);
    doc.sections[SectionId::Content].arrPages = pages;
    return WriteBookText(doc);
}

// ------------------------------------------------------------------ written text, exactly

TEST(BookTextWriter, FontAndColourTables)
{
    TestBookHost host;
    BookDocument doc;
    ClearBook(doc);
    FontItem font;
    InitFontItem(font);
    doc.arrFonts.push_back(font);
    doc.arrColors = {RGB(0, 0, 0), RGB(255, 0, 0)};
    CString str;
    WriteFontTable(str, doc);
    WriteColorTable(str, doc);
    // A font entry is face, size, weight, italic, underline, strikeout; a colour entry is red,
    // green, blue. Each entry ends with its own semicolon, the last one too.
    EXPECT_EQ(W(str), L"<FT>\u5B8B\u4F53,16,400,0,0,0;</FT><CLT>0,0,0;255,0,0;</CLT>");
}

TEST(BookTextWriter, BackgroundOfTheDefaultBackCover)
{
    TestBookHost host;
    BookDocument doc;
    NewBook(doc, BookType::Normal);
    // The order is use colour, red, green, blue, has image, stretch, show lines. The comma after
    // the last value is needed: the parser reads a value without one as 0.
    EXPECT_EQ(W(FormatPageBackground(doc.sections[SectionId::Bottom])), L"1,223,236,206,0,0,0,");
}

// The flags 5, -1 and 2 come out as 1, but the stretch value 7 stays 7. The parser does no such
// reduction, so a flag of 7 in a file is held as 7 until the next save.
TEST(BookTextWriter, BackgroundFlagsAsZeroOrOneButStretchAsHeld)
{
    BookSection section;
    section.bUseColor = 5;
    section.crColor = RGB(1, 2, 3);
    section.bHasImage = -1;
    section.bStretch = 7;
    section.bShowLines = 2;
    EXPECT_EQ(W(FormatPageBackground(section)), L"1,1,2,3,1,7,1,");
}

// "a" and "b" share a format and so share one header. "c" has font 1, which calls for a header of
// its own, and "*" closes the box. A header is twelve values between bars, the last four written
// as 0.
TEST(BookTextWriter, RunHeadersStartWhereTheFormatChanges)
{
    TestBookHost host;
    std::vector<CharItem> box = Chars(L"ab");
    box.push_back(Char(L'c', 1));
    EXPECT_EQ(W(WrittenPage(PageWithBoxes({box}))),
              L"<TR>10,100,10,50,1;</TR>"
              L"<TD>|0|0|0|-1|0|0|0|0|0|0|0|0|ab|1|0|0|-1|0|0|0|0|0|0|0|0|c*</TD>"
              L"<ExtraInfo></ExtraInfo>");
}

TEST(BookTextWriter, EveryHeaderFieldStartsARunAndTakesItsPlace)
{
    // Header order: font, colour, centred, reserved 1, outline colour, kind, effect, reserved 2.
    struct Change
    {
        // Lambdas without captures convert to a plain function pointer, so each row can carry its
        // own small change to one character.
        void (*apply)(CharItem&);
        const wchar_t* pszHeader;
    };
    // The kind, sixth in the header, has no row here: an item of another kind writes no character,
    // which the test of such items covers.
    const Change changes[] = {
        {[](CharItem& c) { c.nFont = 3; }, L"|3|0|0|-1|0|0|0|0|0|0|0|0|"},
        {[](CharItem& c) { c.nColor = 4; }, L"|0|4|0|-1|0|0|0|0|0|0|0|0|"},
        {[](CharItem& c) { c.bCentered = 1; }, L"|0|0|1|-1|0|0|0|0|0|0|0|0|"},
        {[](CharItem& c) { c.nReserved1 = 9; }, L"|0|0|0|9|0|0|0|0|0|0|0|0|"},
        {[](CharItem& c) { c.nOutlineColor = 5; }, L"|0|0|0|-1|5|0|0|0|0|0|0|0|"},
        {[](CharItem& c) { c.nEffect = TextEffect::Shadow; }, L"|0|0|0|-1|0|0|2|0|0|0|0|0|"},
        {[](CharItem& c) { c.nReserved2 = -7; }, L"|0|0|0|-1|0|0|0|-7|0|0|0|0|"},
    };
    const std::wstring plain = L"|0|0|0|-1|0|0|0|0|0|0|0|0|";
    for (const Change& change : changes)
    {
        // Only "y" is changed. "x" keeps the plain header, so the second header must come from the
        // one altered field, and its place shows where that field is stored.
        std::vector<CharItem> box = Chars(L"xy");
        change.apply(box[1]);
        EXPECT_EQ(W(WriteCharRuns(box)), plain + L"x" + change.pszHeader + L"y");
    }
}

// The selection and the laid-out rectangle are not part of the stored format. If they started a
// run, selecting text or laying it out again would change the file.
TEST(BookTextWriter, SelectionAndLaidOutBoxStartNoRun)
{
    std::vector<CharItem> box = Chars(L"xy");
    box[1].bSelected = 1;
    box[1].rcBox = RECT{1, 2, 3, 4};
    EXPECT_EQ(W(WriteCharRuns(box)), L"|0|0|0|-1|0|0|0|0|0|0|0|0|xy");
}

// The item of kind 2 leaves a header with 2 in the sixth place, and its "Q" is not written. "b"
// then needs the plain header again, because the header in force is that of the item before it.
TEST(BookTextWriter, ItemOfAnotherKindLeavesOnlyItsHeader)
{
    std::vector<CharItem> box = Chars(L"ab");
    box.insert(box.begin() + 1, Char(L'Q'));
    box[1].nKind = 2;
    EXPECT_EQ(W(WriteCharRuns(box)), L"|0|0|0|-1|0|0|0|0|0|0|0|0|a"
                                     L"|0|0|0|-1|0|2|0|0|0|0|0|0|"
                                     L"|0|0|0|-1|0|0|0|0|0|0|0|0|b");
}

// "|" becomes &1 and "*" becomes &2, as either would otherwise end a header value or a box. The
// "&" is followed by a line end, so nothing has to part them. The NUL item leaves nothing in the
// text; W would keep it and the comparison would fail.
TEST(BookTextWriter, SeparatorsAreEscapedOtherCharactersWrittenAsTheyAre)
{
    std::vector<CharItem> box = Chars(L"|*&\n<");
    box.push_back(Char(L'\0'));
    EXPECT_EQ(W(WriteCharRuns(box)), L"|0|0|0|-1|0|0|0|0|0|0|0|0|&1&2&\n<");
}

// A typed "&" before a typed "1" or "2" is kept apart from it by the run header repeated; files
// written before hold no such header, and every reader takes it as the formatting in force.
TEST(BookTextWriter, AmpersandBeforeOneOrTwoIsFollowedByTheRunHeaderAgain)
{
    // Written side by side, a typed "&" and "1" would read back as "|". In "&&2" only the second
    // "&" touches the digit, so the header comes after both. "&|" gives &&1, where the first "&"
    // is followed by another "&" and stays plain, and the rest reads as "|". In "&3 1&" no "&"
    // stands directly before 1 or 2.
    const CString strHeader = L"|0|0|0|-1|0|0|0|0|0|0|0|0|";
    struct Case
    {
        const wchar_t* pszTyped;
        CString strWritten;
    };
    const Case cases[] = {
        {L"&1", strHeader + L"&" + strHeader + L"1"},
        {L"&&2", strHeader + L"&&" + strHeader + L"2"},
        {L"&|", strHeader + L"&&1"},
        {L"&3 1&", strHeader + L"&3 1&"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszTyped);
        const CString strWritten = WriteCharRuns(Chars(c.pszTyped));
        EXPECT_EQ(W(strWritten), W(c.strWritten));
        std::vector<CharItem> items;
        // Reading back proves that the repeated header adds no character: it only sets the same
        // format once more.
        ParseCharRuns(items, strWritten);
        EXPECT_EQ(CharsOf(items), c.pszTyped);
    }
}

// The star has to be there even for no text. The parser matches texts to rectangles by number, and
// without it the page would hold one rectangle and no text and be dropped.
TEST(BookTextWriter, EmptyBoxWritesOnlyItsEndButKeepsItsRectangle)
{
    TestBookHost host;
    EXPECT_EQ(W(WrittenPage(PageWithBoxes({{}}))),
              L"<TR>10,100,10,50,1;</TR><TD>*</TD><ExtraInfo></ExtraInfo>");
}

// Each pixel is stored as the unit count that reads back as it: 31 and 46 as 21 and 31 (the
// plain quotients 20 and 30 read back as 30 and 45), 100 as 67; no count reads back as 200
// (133 gives 199, 134 gives 201), which keeps its quotient.
TEST(BookTextWriter, RectanglesInBookUnitsLeftRightTopBottom)
{
    TestBookHost host(1.5f);
    BookPage page;
    // A RECT lists left, top, right, bottom, but the text holds left, right, top, bottom, so 46
    // and 200 change places on the way out.
    AddBox(page, RECT{31, 46, 200, 100}, TextBoxStyle::MultiLine, {});
    EXPECT_EQ(W(WrittenPage(page)), L"<TR>21,133,31,67,1;</TR><TD>*</TD><ExtraInfo></ExtraInfo>");
}

TEST(BookTextWriter, WholeTextOfASmallBook)
{
    TestBookHost host;
    BookDocument doc;
    ClearBook(doc);
    doc.strAuthor = L"\u5F20\u4E09";
    doc.strDept = L"D";
    doc.strEMail = L"a@b";
    doc.strPwd = L"pw";
    FontItem font;
    InitFontItem(font);
    font.nWeight = 700;
    doc.arrFonts.push_back(font);
    doc.arrColors.push_back(RGB(0, 0, 255));
    BookPage page;
    AddBox(page, RECT{1, 2, 3, 4}, TextBoxStyle::SingleLine, Chars(L"h"));
    page.strExtraInfo = L"x";
    doc.sections[SectionId::Catlog].arrPages.push_back(page);
    // Switches the lines off in this section only, so its background ends in 0 where the others
    // end in 1. A writer that mixed up the sections would show here.
    doc.sections[SectionId::Catlog].bShowLines = 0;

    // The background ClearBook leaves in a section: colour on, 234,246,255, no image, no stretch,
    // lines shown. Four of the five sections below use it unchanged.
    const std::wstring bk = L"<PageBkImage>1,234,246,255,0,0,1,</PageBkImage>";
    EXPECT_EQ(W(WriteBookText(doc)),
              L"<Title>Brinwick Book v1.7</Title>"
              L"<KwHead><KwHeadVersion>1.7</KwHeadVersion><KwHeadAuthor>\u5F20\u4E09</KwHeadAuthor>"
              L"<KwHeadDept>D</KwHeadDept><KwHeadEMail>a@b</KwHeadEMail>"
              L"<KwHeadPwd>pw</KwHeadPwd></KwHead>"
              L"<TextData><FT>\u5B8B\u4F53,16,700,0,0,0;</FT><CLT>0,0,255;</CLT>"
              L"<CoverData>" + bk + L"</CoverData>"
              L"<PrefaceData>" + bk + L"</PrefaceData>"
              L"<CatlogData><PageBkImage>1,234,246,255,0,0,0,</PageBkImage>"
              L"<PageNum><TR>1,3,2,4,0;</TR><TD>|0|0|0|-1|0|0|0|0|0|0|0|0|h*</TD>"
              L"<ExtraInfo>x</ExtraInfo></PageNum></CatlogData>"
              L"<ContentData>" + bk + L"</ContentData>"
              L"<BottomData>" + bk + L"</BottomData></TextData>");
}

// ------------------------------------------------------------------ write, then parse

void ExpectSameFonts(const std::vector<FontItem>& a, const std::vector<FontItem>& b)
{
    // A failed ASSERT leaves only this helper, not the test that called it. That is enough to keep
    // the loop from indexing b beyond its end.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].nSize, b[i].nSize);
        EXPECT_EQ(a[i].nHeight, b[i].nHeight);
        EXPECT_EQ(a[i].nWeight, b[i].nWeight);
        EXPECT_EQ(a[i].bItalic, b[i].bItalic);
        EXPECT_EQ(a[i].bUnderline, b[i].bUnderline);
        EXPECT_EQ(a[i].bStrikeOut, b[i].bStrikeOut);
        EXPECT_STREQ(a[i].szFaceName, b[i].szFaceName);
        // Compares the whole structure byte by byte, including the characters behind the end of
        // the face name. Both sides therefore have to fill the unused part of the name alike.
        EXPECT_EQ(0, memcmp(&a[i].lf, &b[i].lf, sizeof(LOGFONTW)));
    }
}

void ExpectSameChars(const std::vector<CharItem>& a, const std::vector<CharItem>& b)
{
    // Comparing the text first gives a readable message and ends the helper before the fields are
    // compared by index. The selection and the laid-out rectangle are left out below, because the
    // text does not store them.
    ASSERT_EQ(CharsOf(a), CharsOf(b));
    for (size_t i = 0; i < a.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].nKind, b[i].nKind);
        EXPECT_EQ(a[i].nEffect, b[i].nEffect);
        EXPECT_EQ(a[i].nFont, b[i].nFont);
        EXPECT_EQ(a[i].nColor, b[i].nColor);
        EXPECT_EQ(a[i].nOutlineColor, b[i].nOutlineColor);
        EXPECT_EQ(a[i].nReserved1, b[i].nReserved1);
        EXPECT_EQ(a[i].bCentered, b[i].bCentered);
        EXPECT_EQ(a[i].nReserved2, b[i].nReserved2);
    }
}

// Everything the book text carries: head, tables, backgrounds (not the image) and the text side
// of every page (not images, Flash or audio).
void ExpectSameBookText(const BookDocument& a, const BookDocument& b)
{
    EXPECT_EQ(W(a.strVersion), W(b.strVersion));
    EXPECT_EQ(W(a.strAuthor), W(b.strAuthor));
    EXPECT_EQ(W(a.strDept), W(b.strDept));
    EXPECT_EQ(W(a.strEMail), W(b.strEMail));
    EXPECT_EQ(W(a.strPwd), W(b.strPwd));
    ExpectSameFonts(a.arrFonts, b.arrFonts);
    EXPECT_EQ(a.arrColors, b.arrColors);
    for (int s = 0; s < SectionId::Count; ++s)
    {
        SCOPED_TRACE(testing::Message() << "section " << s);
        const BookSection& x = a.sections[s];
        const BookSection& y = b.sections[s];
        EXPECT_EQ(x.bUseColor, y.bUseColor);
        EXPECT_EQ(x.crColor, y.crColor);
        EXPECT_EQ(x.bHasImage, y.bHasImage);
        EXPECT_EQ(x.bStretch, y.bStretch);
        EXPECT_EQ(x.bShowLines, y.bShowLines);
        // Page and box counts are asserted, not just expected, because the loops after them index
        // both documents by the count of the first.
        ASSERT_EQ(x.arrPages.size(), y.arrPages.size());
        for (size_t p = 0; p < x.arrPages.size(); ++p)
        {
            SCOPED_TRACE(testing::Message() << "page " << p);
            const BookPage& px = x.arrPages[p];
            const BookPage& py = y.arrPages[p];
            EXPECT_EQ(px.arrBoxStyle, py.arrBoxStyle);
            EXPECT_EQ(px.arrBoxRect, py.arrBoxRect);
            ASSERT_EQ(px.arrBoxText.size(), py.arrBoxText.size());
            for (size_t j = 0; j < px.arrBoxText.size(); ++j)
                ExpectSameChars(px.arrBoxText[j], py.arrBoxText[j]);
            EXPECT_EQ(W(px.strExtraInfo), W(py.strExtraInfo));
        }
    }
}

// A page that uses every formatting field: Chinese and Latin text, each effect, a centred run,
// outline colours, the separators, line ends, reserved values and indices that name no entry.
BookPage RichPage(int nBoldFont)
{
    // The caller passes the index of its bold font, while the colours 1 and 2 are fixed here. That
    // works whatever the colour table holds, since indices are stored and read without a check
    // against it.
    BookPage page;
    std::vector<CharItem> box = Chars(L"\u4E2D\u6587\u4E66 Latin\n");
    const int effects[] = {TextEffect::Normal, TextEffect::Hollow, TextEffect::Shadow};
    for (int effect : effects)
    {
        // The character is the digit of its effect's number, so a failure message shows which
        // effect was lost. Each of these items differs from the one before it and so starts a new
        // run.
        CharItem item = Char(L'0' + effect, nBoldFont, 1);
        item.nEffect = effect;
        item.nOutlineColor = 2;
        box.push_back(item);
    }
    for (wchar_t ch : std::wstring(L"\u5C45\u4E2D|*&x"))
    {
        CharItem item = Char(ch);
        item.bCentered = 1;
        box.push_back(item);
    }
    // Font 99 and colour -3 name no entry. They still have to come back unchanged, because the
    // fallback to entry zero happens when an index is used, not when it is read. INT_MAX is the
    // largest number a header can give back.
    CharItem odd = Char(L'z', 99, -3);
    odd.nOutlineColor = INT_MAX;
    odd.nReserved1 = 12;
    odd.nReserved2 = -5;
    box.push_back(odd);
    AddBox(page, RECT{40, 60, 420, 300}, TextBoxStyle::MultiLine, box);
    AddBox(page, RECT{40, 320, 420, 350}, TextBoxStyle::SingleLine, {});
    // A left edge below zero and a rectangle of zeros are legal values and must not make the
    // parser drop the box.
    AddBox(page, RECT{-5, 0, 0, 10}, 3, Chars(L"\u5C3E"));
    AddBox(page, RECT{0, 0, 0, 0}, TextBoxStyle::MultiLineNoFrame, {});
    // Extra info may hold line ends and tags of its own. It has to come back whole, as one string,
    // with the audio tags still in it.
    page.strExtraInfo = L"\u76EE\u5F55\n<PageAudio><AudioNum>x</AudioNum></PageAudio>";
    return page;
}

// The parameter is the book type handed to NewBook. Tests declared with plain TEST under the same
// name run once, without a parameter; the instances appear under the prefix EveryBookType.
class BookTextRoundTrip : public ::testing::TestWithParam<int>
{
};

TEST_P(BookTextRoundTrip, GivesBackTheSameBook)
{
    // At scale 1 a stored unit is one pixel, so the rectangles can be expected back exactly. At
    // 1.5 some pixels, such as 200, have no unit count that returns them.
    TestBookHost host;
    BookDocument doc;
    NewBook(doc, GetParam());
    doc.strAuthor = L"\u674E\u56DB";
    doc.strDept = L"\u7F16\u8F91\u90E8";
    doc.strEMail = L"li@example.org";
    doc.strPwd = L"\u5BC6 \u7801";
    FontItem bold;
    InitFontItem(bold);
    bold.nSize = 24;
    bold.nWeight = 700;
    bold.bItalic = 1;
    bold.bUnderline = 1;
    bold.bStrikeOut = 1;
    CopyFaceName(bold.szFaceName, L"\u9ED1\u4F53");
    const int nBold = FindOrAddFont(doc, bold);
    FindOrAddColor(doc, RGB(200, 10, 30));
    FindOrAddColor(doc, RGB(1, 2, 3));

    BookSection& content = doc.sections[SectionId::Content];
    // These four flags are the opposite of what ClearBook leaves in the document that is parsed
    // into. A flag the parser failed to set would therefore differ instead of matching by chance.
    content.bUseColor = 0;
    content.bHasImage = 1;
    content.bStretch = 1;
    content.bShowLines = 0;
    content.arrPages.push_back(RichPage(nBold));
    // A page without boxes must come back as a page. Dropping it would change the page count and
    // move the pages after it.
    content.arrPages.push_back(BookPage());
    doc.sections[SectionId::Cover].arrPages.push_back(RichPage(nBold));

    ExpectSameBookText(doc, WrittenAndParsed(doc));
}

INSTANTIATE_TEST_SUITE_P(EveryBookType, BookTextRoundTrip,
                         ::testing::Values(BookType::Normal, BookType::Album, BookType::Comic,
                                           BookType::FlashCollection, BookType::MusicBox));

TEST(BookTextRoundTrip, ScaledRectangleReadsBackAsFarAsUnitsReach)
{
    TestBookHost host(1.5f);
    BookPage page;
    AddBox(page, RECT{31, 46, 200, 100}, TextBoxStyle::MultiLine, {});
    BookDocument parsed;
    ClearBook(parsed);
    ParseBookText(parsed, TextWithContentPages({page}));
    const BookPage& back = parsed.sections[SectionId::Content].arrPages.at(0);
    // Only the right edge changes, from 200 to 199. The loss does not grow with further saves: 199
    // is stored as 133 again, and 133 units read back as 199.
    EXPECT_EQ(back.arrBoxRect, (std::vector<RECT>{RECT{31, 46, 199, 100}}));
    EXPECT_EQ(back.arrBoxStyle, std::vector<int>{TextBoxStyle::MultiLine});
}

TEST(BookTextRoundTrip, StoredFontHeightFollowsThisScreen)
{
    TestBookHost host(1.5f);
    BookDocument parsed;
    ClearBook(parsed);
    ParseBookText(parsed, L"<FT>\u5B8B\u4F53,16,400,0,0,0;x,-3,700,1,0,1;</FT>");
    ASSERT_EQ(parsed.arrFonts.size(), 2u);
    EXPECT_EQ(parsed.arrFonts[0].nHeight, 24);
    EXPECT_EQ(parsed.arrFonts[0].lf.lfHeight, 24);
    EXPECT_STREQ(parsed.arrFonts[0].lf.lfFaceName, L"\u5B8B\u4F53");
    // The product is cut towards zero: -3 times 1.5 is -4.5, which gives -4 and not -5. The stored
    // size does not depend on the screen; the height is worked out anew on each reading.
    EXPECT_EQ(parsed.arrFonts[1].nHeight, -4);
    EXPECT_EQ(parsed.arrFonts[1].lf.lfWeight, 700);
    EXPECT_EQ(parsed.arrFonts[1].lf.lfItalic, 1);
    EXPECT_EQ(parsed.arrFonts[1].lf.lfStrikeOut, 1);
}

// ------------------------------------------------------------------ parsing single pieces

TEST(BookTextParser, SeparatorsReadBackFromTheirEscapes)
{
    std::vector<CharItem> items;
    ParseCharRuns(items, WriteCharRuns(Chars(L"|*")));
    EXPECT_EQ(CharsOf(items), L"|*");
}

TEST(BookTextParser, CharRunTable)
{
    struct Case
    {
        const wchar_t* pszText;
        const wchar_t* pszChars;
        // The row without characters has no last item to look at, and -1 marks that the font is
        // not checked.
        int nFontOfLast;
    };
    // A header that breaks off is passed over to the end of the text, so its digits and bars do
    // not turn up as characters: "ab" followed by eleven values gives just "ab". Letters in place
    // of numbers read as 0, and numbers too large for an int stop at INT_MAX.
    const Case cases[] = {
        {L"", L"", -1},
        {L"ab", L"ab", 0},                                           // no header: template
        {L"|3|0|0|-1|0|0|0|0|0|0|0|0|ab", L"ab", 3},
        {L"a|3|0|0|-1|0|0|0|0|0|0|0|0|b", L"ab", 3},
        {L"&1&2&3&", L"|*&3&", 0},                                   // only &1 and &2 are escapes
        {L"ab|3|0|0|-1|0|0|0|0|0|0|0", L"ab", 0},                    // header cut short
        {L"|x|y|0|0|0|0|0|0|0|0|0|0|ab", L"ab", 0},                  // unreadable numbers are 0
        {L"|99999999999|0|0|0|0|0|0|0|0|0|0|0|a", L"a", INT_MAX},    // saturated like _wtoi
        {L"|-2147483648|0|0|0|0|0|0|0|0|0|0|0|a", L"a", INT_MIN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszText);
        std::vector<CharItem> items;
        ParseCharRuns(items, c.pszText);
        EXPECT_EQ(CharsOf(items), c.pszChars);
        if (c.nFontOfLast != -1 && !items.empty())
        {
            EXPECT_EQ(items.back().nFont, c.nFontOfLast);
        }
    }
}

// The character before the first header takes the template, with reserved value -1 and a box of 16
// by 16. "b" takes the header value by value: font 1, colour 2, centred 1, reserved 7, outline 3,
// kind 0, effect 2, reserved 9. Its box becomes all zeros.
TEST(BookTextParser, TemplateBeforeAndAfterTheFirstHeader)
{
    std::vector<CharItem> items;
    ParseCharRuns(items, L"a|1|2|1|7|3|0|2|9|0|0|0|0|b");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].nReserved1, -1);
    EXPECT_EQ(items[0].rcBox, (RECT{0, 0, 16, 16}));
    const CharItem& b = items[1];
    EXPECT_EQ(b.nFont, 1);
    EXPECT_EQ(b.nColor, 2);
    EXPECT_EQ(b.bCentered, 1);
    EXPECT_EQ(b.nReserved1, 7);
    EXPECT_EQ(b.nOutlineColor, 3);
    EXPECT_EQ(b.nKind, 0);
    EXPECT_EQ(b.nEffect, 2);
    EXPECT_EQ(b.nReserved2, 9);
    EXPECT_EQ(b.rcBox, (RECT{0, 0, 0, 0}));
}

// The header is passed without its opening bar but with its closing one. Eleven or thirteen values
// leave the template as it was. The two refused headers come first, while font 5 is still there to
// show that nothing was taken over.
TEST(BookTextParser, RunHeaderNeedsExactlyTwelveValues)
{
    CharItem tmpl;
    tmpl.nFont = 5;
    ParseRunHeader(L"1|2|3|4|5|6|7|8|9|10|11|", tmpl);
    EXPECT_EQ(tmpl.nFont, 5);
    ParseRunHeader(L"1|2|3|4|5|6|7|8|9|10|11|12|13|", tmpl);
    EXPECT_EQ(tmpl.nFont, 5);
    ParseRunHeader(L"1|2|3|4|5|6|7|8|9|10|11|12|", tmpl);
    EXPECT_EQ(tmpl.nFont, 1);
}

// Entries hold left, right, top, bottom, style, and anything but five values gives zeros
// throughout, though one comma at the end is allowed. Scaling cuts towards zero: 133 at 1.5 is
// 199.5 and gives 199, -1 gives -1. In the last row 2147483647 becomes 2147483648 as a float, so
// half of it is 1073741824. Products too large for an int stop at its limits.
TEST(BookTextParser, BoxRectangleTable)
{
    struct Case
    {
        float fScale;
        const wchar_t* pszEntry;
        RECT rc;
        int nStyle;
    };
    const Case cases[] = {
        {1.0f, L"1,2,3,4,5", {1, 3, 2, 4}, 5},
        {1.5f, L"20,133,30,66,1", {30, 45, 199, 99}, 1},
        {1.5f, L"-20,-1,0,1,2", {-30, 0, -1, 1}, 2},
        {1.0f, L"1,2,3,4", {0, 0, 0, 0}, 0},
        {1.0f, L"1,2,3,4,5,6", {0, 0, 0, 0}, 0},
        {1.0f, L"1,2,3,4,5,", {1, 3, 2, 4}, 5},
        {1.0f, L"", {0, 0, 0, 0}, 0},
        {1.5f, L"99999999999,-99999999999,2147483647,-2147483648,7",
         {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, 7},
        {0.5f, L"2147483647,a,-7,3,b", {1073741824, -3, 0, 1}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszEntry << " at " << c.fScale);
        TestBookHost host(c.fScale);
        // Starts at a value no row expects, so a refused entry has to set the style to 0 itself to
        // pass.
        int nStyle = -1;
        const RECT rc = ParseBoxRect(c.pszEntry, nStyle);
        EXPECT_EQ(rc, c.rc);
        EXPECT_EQ(nStyle, c.nStyle);
    }
}

// The sixth field takes whatever is left of the entry. "Arial,12" therefore puts 12 into strikeout
// and leaves size and weight 0, and "Arial" alone goes to strikeout as well, reads as 0 there and
// leaves the face empty. Style values keep their low byte: 257 gives 1, 511 and -1 give 255. The
// face is cut to 31 characters because LOGFONTW has room for 32 with the terminator.
TEST(BookTextParser, FontEntryTable)
{
    struct Case
    {
        const wchar_t* pszEntry;
        const wchar_t* pszFace;
        int nSize, nWeight;
        BYTE bItalic, bUnderline, bStrikeOut;
    };
    const Case cases[] = {
        {L"Arial,12,700,1,0,1", L"Arial", 12, 700, 1, 0, 1},
        {L"Arial,12,700,1,0,1,9", L"Arial", 12, 700, 1, 0, 1},  // sixth value: all that is left
        {L"Arial,12", L"Arial", 0, 0, 0, 0, 12},               // cut short: the rest is the last
        {L"Arial", L"", 0, 0, 0, 0, 0},
        {L",,,,,", L"", 0, 0, 0, 0, 0},
        {L"A,-8,-1,257,511,-1", L"A", -8, -1, 1, 255, 255},     // style values as bytes
        {L"0123456789012345678901234567890123456789,1,2,3,4,5",
         L"0123456789012345678901234567890", 1, 2, 3, 4, 5},   // face cut to 31 characters
        {L"\t\r Arial ,1,2,3,4,5", L"Arial ", 1, 2, 3, 4, 5},      // front white space: gone as a save drops it
        {L"\n ,1,2,3,4,5", L"", 1, 2, 3, 4, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszEntry);
        FontItem item;
        InitFontItem(item);
        ParseFontItem(item, c.pszEntry, 1.0f);
        EXPECT_STREQ(item.szFaceName, c.pszFace);
        EXPECT_STREQ(item.lf.lfFaceName, c.pszFace);
        EXPECT_EQ(item.nSize, c.nSize);
        // The scale passed in is 1, so height and size have to be equal in each row, the negative
        // one included.
        EXPECT_EQ(item.nHeight, c.nSize);
        EXPECT_EQ(item.nWeight, c.nWeight);
        EXPECT_EQ(item.bItalic, c.bItalic);
        EXPECT_EQ(item.bUnderline, c.bUnderline);
        EXPECT_EQ(item.bStrikeOut, c.bStrikeOut);
    }
}

// The number saturates twice: once when it is read as an int, and again when 1.5 times INT_MAX
// would no longer fit. An overflow could turn the height negative, which means something else to
// Windows.
TEST(BookTextParser, HugeFontSizeSaturatesItsHeight)
{
    FontItem item;
    InitFontItem(item);
    ParseFontItem(item, L"A,99999999999,400,0,0,0", 1.5f);
    EXPECT_EQ(item.nSize, INT_MAX);
    EXPECT_EQ(item.nHeight, INT_MAX);
}

// Each part keeps its low byte, so 256 gives 0 while -1 and 511 give 255. As with fonts, the last
// part takes the rest: in "1,2" the 2 becomes blue and green stays 0, and in "1,2,3,4" the rest
// "3,4" reads as 3.
TEST(BookTextParser, ColourEntryTable)
{
    const struct
    {
        const wchar_t* pszEntry;
        COLORREF color;
    } cases[] = {
        {L"255,0,0", RGB(255, 0, 0)},
        {L"1,2,3", RGB(1, 2, 3)},
        {L"256,-1,511", RGB(0, 255, 255)},
        {L"1,2", RGB(1, 0, 2)},  // the last value is whatever is left
        {L"1,2,3,4", RGB(1, 2, 3)},
        {L"", RGB(0, 0, 0)},
        {L"x,y,z", RGB(0, 0, 0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszEntry);
        // A start value with all bits set shows whether an empty or unreadable entry really writes
        // black instead of leaving the colour alone.
        COLORREF color = 0xFFFFFFFF;
        ParseColorItem(color, c.pszEntry);
        EXPECT_EQ(color, c.color);
    }
}

// Unlike fonts and colours, a value counts here only if a comma follows it. In "1,2,3" the 3 is
// lost and the colour is 2,0,0; in the row of seven numbers without a final comma the lines flag
// is 0. Colour parts keep their low byte, so 300 gives 44, but flags are held as read.
TEST(BookTextParser, BackgroundEntryTable)
{
    const struct
    {
        const wchar_t* pszEntry;
        int bUseColor;
        COLORREF crColor;
        int bHasImage, bStretch, bShowLines;
    } cases[] = {
        {L"1,223,236,206,0,0,0,", 1, RGB(223, 236, 206), 0, 0, 0},
        {L"0,1,2,3,1,1,1,", 0, RGB(1, 2, 3), 1, 1, 1},
        {L"7,300,-1,0,9,-4,2,", 7, RGB(44, 255, 0), 9, -4, 2},  // stored as read
        {L"1,2,3", 1, RGB(2, 0, 0), 0, 0, 0},                   // a value without "," is 0
        {L"1,2,3,4,5,6,7", 1, RGB(2, 3, 4), 5, 6, 0},
        {L"", 0, RGB(0, 0, 0), 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszEntry);
        BookSection section;
        ParsePageBackground(section, c.pszEntry);
        EXPECT_EQ(section.bUseColor, c.bUseColor);
        EXPECT_EQ(section.crColor, c.crColor);
        EXPECT_EQ(section.bHasImage, c.bHasImage);
        EXPECT_EQ(section.bStretch, c.bStretch);
        EXPECT_EQ(section.bShowLines, c.bShowLines);
    }
}

// ------------------------------------------------------------------ malformed book texts

// What a parsed book holds, in a form the table below can state.
std::wstring Summary(const BookDocument& doc)
{
    // Commas part the sections, brackets enclose a page and slashes part its boxes.
    // "[one],,,[one][a/b],[one]" is a cover with one page, two empty sections, two content pages
    // and a back cover with one.
    std::wostringstream out;
    out << L"author=" << W(doc.strAuthor) << L" fonts=" << doc.arrFonts.size()
        << L" colors=" << doc.arrColors.size() << L" pages=";
    for (int s = 0; s < SectionId::Count; ++s)
    {
        out << (s ? L"," : L"");
        for (const BookPage& page : doc.sections[s].arrPages)
        {
            out << L"[";
            for (size_t j = 0; j < page.arrBoxText.size(); ++j)
                out << (j ? L"/" : L"") << CharsOf(page.arrBoxText[j]);
            out << L"]";
        }
    }
    return out.str();
}

const wchar_t kHead[] = L"<KwHead><KwHeadAuthor>A</KwHeadAuthor></KwHead>";
// Two entries in each table, so that a table really read can be told from the single default entry
// the parser puts in when there is none.
const wchar_t kTables[] = L"<FT>x,16,400,0,0,0;y,20,400,0,0,0;</FT><CLT>0,0,0;9,9,9;</CLT>";
const wchar_t kPage1[] =
    L"<PageNum><TR>1,2,3,4,1;</TR><TD>one*</TD><ExtraInfo></ExtraInfo></PageNum>";
const wchar_t kPage2[] =
    L"<PageNum><TR>1,2,3,4,1;5,6,7,8,0;</TR><TD>a*b*</TD><ExtraInfo>e</ExtraInfo></PageNum>";

// Puts a background before the pages, as the writer does. The parser passes over the first
// thirteen characters of a section, so a page placed right at its start would be missed.
std::wstring Section(const wchar_t* pszName, const std::wstring& body)
{
    return std::wstring(L"<") + pszName + L"><PageBkImage>1,2,3,4,0,0,1,</PageBkImage>" + body +
           L"</" + pszName + L">";
}

// Puts the sections in the order the parser looks for them. The back cover after the content has a
// page of its own, so each summary shows whether reading went on past a broken content section.
std::wstring Sections(const std::wstring& content)
{
    return Section(L"CoverData", kPage1) + Section(L"PrefaceData", L"") +
           Section(L"CatlogData", L"") + Section(L"ContentData", content) +
           Section(L"BottomData", kPage1);
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct MalformedCase
{
    const char* pszName;
    std::wstring text;
    std::wstring summary;
};

class MalformedBookText : public ::testing::TestWithParam<MalformedCase>
{
};

// Damage to a table ends the reading. Without the end of the font table both tables get their
// default entry and no section is read. Without the end of the colour table the two fonts stay,
// one default colour is added, and again no section is read. Tables that are there but empty get
// the defaults too, yet the pages after them are read.
TEST_P(MalformedBookText, ParsesToWhatTheRulesSay)
{
    TestBookHost host;
    BookDocument doc;
    ClearBook(doc);
    ParseBookText(doc, GetParam().text.c_str());
    EXPECT_EQ(Summary(doc), GetParam().summary);
}

// Sound head and tables, for the cases where the damage lies in the sections. These are searched
// one after another: if one is missing, unfinished or out of its place, it and those behind it
// stay empty, while those before it are kept.
const std::wstring kWell = std::wstring(kHead) + kTables;

// A damaged page is dropped alone; the pages and sections around it are still read. Texts must
// match rectangles in number. With two rectangles "x*y" gives two texts, the last one without its
// star, but with one rectangle a lone "x" without a star does not count and the page goes. A page
// with neither rectangles nor texts is sound and stays. A head field without its end tag is left
// empty and does not stop the tables.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedBookText,
    ::testing::Values(
        MalformedCase{"WellFormed", kWell + Sections(std::wstring(kPage1) + kPage2),
                      L"author=A fonts=2 colors=2 pages=[one],,,[one][a/b],[one]"},
        MalformedCase{"Empty", L"", L"author= fonts=1 colors=1 pages=,,,,"},
        MalformedCase{"HeadOnly", kHead, L"author=A fonts=1 colors=1 pages=,,,,"},
        MalformedCase{"HeadFieldWithoutEnd", L"<KwHeadAuthor>A" + std::wstring(kTables),
                      L"author= fonts=2 colors=2 pages=,,,,"},
        MalformedCase{"NoFontTableEnd",
                      kHead + std::wstring(L"<FT>x,1,1,0,0,0;<CLT>0,0,0;</CLT>") +
                          Sections(kPage1),
                      L"author=A fonts=1 colors=1 pages=,,,,"},
        MalformedCase{"NoColourTableEnd",
                      kHead + std::wstring(L"<FT>x,1,1,0,0,0;y,1,1,0,0,0;</FT><CLT>1,1,1;") +
                          Sections(kPage1),
                      L"author=A fonts=2 colors=1 pages=,,,,"},
        MalformedCase{"EmptyTables", kHead + std::wstring(L"<FT></FT><CLT></CLT>") +
                                         Sections(kPage1),
                      L"author=A fonts=1 colors=1 pages=[one],,,[one],[one]"},
        MalformedCase{"TableEntriesWithoutSemicolon",
                      kHead + std::wstring(L"<FT>x,1,1,0,0,0</FT><CLT>1,1,1</CLT>"),
                      L"author=A fonts=1 colors=1 pages=,,,,"},
        MalformedCase{"PrefaceMissing",
                      kWell + Section(L"CoverData", kPage1) + Section(L"CatlogData", L"") +
                          Section(L"ContentData", kPage1),
                      L"author=A fonts=2 colors=2 pages=[one],,,,"},
        MalformedCase{"CatalogWithoutEnd",
                      kWell + Section(L"CoverData", kPage1) + Section(L"PrefaceData", kPage1) +
                          L"<CatlogData>" + Section(L"ContentData", kPage1),
                      L"author=A fonts=2 colors=2 pages=[one],[one],,,"},
        MalformedCase{"SectionsOutOfOrder",
                      kWell + Section(L"PrefaceData", kPage1) + Section(L"CoverData", kPage1) +
                          Section(L"CatlogData", L"") + Section(L"ContentData", L"") +
                          Section(L"BottomData", L""),
                      L"author=A fonts=2 colors=2 pages=[one],,,,"},
        MalformedCase{"PageWithoutRectangleEnd",
                      kWell + Sections(L"<PageNum><TR>1,2,3,4,1;<TD>x*</TD>"
                                       L"<ExtraInfo></ExtraInfo></PageNum>" +
                                       std::wstring(kPage2)),
                      L"author=A fonts=2 colors=2 pages=[one],,,[a/b],[one]"},
        MalformedCase{"PageWithoutTextEnd",
                      kWell + Sections(L"<PageNum><TR>1,2,3,4,1;</TR><TD>x*"
                                       L"<ExtraInfo></ExtraInfo></PageNum>" +
                                       std::wstring(kPage2)),
                      L"author=A fonts=2 colors=2 pages=[one],,,[a/b],[one]"},
        MalformedCase{"PageWithoutExtraInfo",
                      kWell + Sections(L"<PageNum><TR>1,2,3,4,1;</TR><TD>x*</TD></PageNum>" +
                                       std::wstring(kPage2)),
                      L"author=A fonts=2 colors=2 pages=[one],,,[a/b],[one]"},
        MalformedCase{"PageWithoutEnd",
                      kWell + Sections(std::wstring(kPage2) +
                                       L"<PageNum><TR>1,2,3,4,1;</TR><TD>x*</TD>"
                                       L"<ExtraInfo></ExtraInfo>"),
                      L"author=A fonts=2 colors=2 pages=[one],,,[a/b],[one]"},
        MalformedCase{"MoreRectanglesThanTexts",
                      kWell + Sections(L"<PageNum><TR>1,2,3,4,1;1,2,3,4,1;</TR><TD>x*</TD>"
                                       L"<ExtraInfo></ExtraInfo></PageNum>" +
                                       std::wstring(kPage1)),
                      L"author=A fonts=2 colors=2 pages=[one],,,[one],[one]"},
        MalformedCase{"MoreTextsThanRectangles",
                      kWell + Sections(L"<PageNum><TR>1,2,3,4,1;</TR><TD>x*y*</TD>"
                                       L"<ExtraInfo></ExtraInfo></PageNum>"),
                      L"author=A fonts=2 colors=2 pages=[one],,,,[one]"},
        MalformedCase{"TextsWithoutFinalStar",
                      kWell + Sections(L"<PageNum><TR>1,2,3,4,1;1,2,3,4,1;</TR><TD>x*y</TD>"
                                       L"<ExtraInfo></ExtraInfo></PageNum>"),
                      L"author=A fonts=2 colors=2 pages=[one],,,[x/y],[one]"},
        MalformedCase{"SingleTextWithoutStar",
                      kWell + Sections(L"<PageNum><TR>1,2,3,4,1;</TR><TD>x</TD>"
                                       L"<ExtraInfo></ExtraInfo></PageNum>"),
                      L"author=A fonts=2 colors=2 pages=[one],,,,[one]"},
        MalformedCase{"PageWithoutBoxes",
                      kWell + Sections(L"<PageNum><TR></TR><TD></TD>"
                                       L"<ExtraInfo></ExtraInfo></PageNum>"),
                      L"author=A fonts=2 colors=2 pages=[one],,,[],[one]"},
        MalformedCase{"RunHeaderCutShort",
                      kWell + Sections(L"<PageNum><TR>1,2,3,4,1;</TR><TD>ab|1|2|3*</TD>"
                                       L"<ExtraInfo></ExtraInfo></PageNum>"),
                      L"author=A fonts=2 colors=2 pages=[one],,,[ab],[one]"},
        MalformedCase{"HugeAndNegativeNumbers",
                      kHead + std::wstring(L"<FT>x,99999999999,-400,-1,0,0;</FT>"
                                           L"<CLT>-1,99999999999,-99999999999;</CLT>") +
                          Sections(L"<PageNum><TR>99999999999,-5,0,-99999999999,-1;</TR>"
                                   L"<TD>|99999999999|-99999999999|-1|0|-1|0|-1|0|0|0|0|0|q*</TD>"
                                   L"<ExtraInfo></ExtraInfo></PageNum>"),
                      L"author=A fonts=1 colors=1 pages=[one],,,[q],[one]"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.pszName; });

TEST(BookTextParser, SectionWithoutBackgroundGetsZerosAndPagesFromItsFourteenthCharacter)
{
    TestBookHost host;
    BookDocument doc;
    ClearBook(doc);
    // Thirteen characters of the cover block are passed over; a page starting inside them is
    // not found.
    ParseBookText(doc, (std::wstring(kTables) + L"<CoverData>0123456789abc" + kPage1 +
                        L"</CoverData>").c_str());
    // ClearBook had left this section with a colour and its lines on, so the zeros must come from
    // the parser: a missing background is read like an empty one. Thirteen is also the length of
    // the <PageBkImage> tag, so a section that starts with it loses no page.
    const BookSection& cover = doc.sections[SectionId::Cover];
    EXPECT_EQ(cover.bUseColor, 0);
    EXPECT_EQ(cover.crColor, RGB(0, 0, 0));
    EXPECT_EQ(cover.bShowLines, 0);
    EXPECT_EQ(cover.arrPages.size(), 1u);

    // One character fewer puts the "<" of the page tag in thirteenth place, inside the part passed
    // over. The tag is no longer found, and the page with it.
    BookDocument cut;
    ClearBook(cut);
    ParseBookText(cut, (std::wstring(kTables) + L"<CoverData>0123456789ab" + kPage1 +
                        L"</CoverData>").c_str());
    EXPECT_EQ(cut.sections[SectionId::Cover].arrPages.size(), 0u);
}

// The version has both its tags and is replaced. The password lacks its end tag, so the old value
// stays; the text after the opening tag is not taken as far as it goes.
TEST(BookTextParser, HeadFieldsKeepTheirValueWhenTheirPairIsMissing)
{
    TestBookHost host;
    BookDocument doc;
    ClearBook(doc);
    doc.strPwd = L"old";
    ParseBookText(doc, L"<KwHeadVersion>2.0</KwHeadVersion><KwHeadPwd>new");
    EXPECT_EQ(W(doc.strVersion), L"2.0");
    EXPECT_EQ(W(doc.strPwd), L"old");
}

// Characters name fonts and colours by position. Merging the two equal entries would move those
// after them down by one, and the stored indices would point at the wrong entry.
TEST(BookTextParser, TablesAreAppendedInStoredOrderWithoutMerging)
{
    TestBookHost host;
    BookDocument doc;
    ClearBook(doc);
    ParseBookText(doc, L"<FT>x,1,1,0,0,0;x,1,1,0,0,0;</FT><CLT>5,5,5;5,5,5;0,0,0;</CLT>");
    EXPECT_EQ(doc.arrFonts.size(), 2u);
    EXPECT_EQ(doc.arrColors, (std::vector<COLORREF>{RGB(5, 5, 5), RGB(5, 5, 5), 0}));
}

// An empty text still has to give a usable book, with a font and a colour at index 0. The default
// font goes through the same scaling as a stored one: size 16 at 1.5 gives height 24.
TEST(BookTextParser, DefaultFontOfABookWithoutFontsIsTheDefaultRecordAtThisScale)
{
    TestBookHost host(1.5f);
    BookDocument doc;
    ClearBook(doc);
    ParseBookText(doc, L"");
    ASSERT_EQ(doc.arrFonts.size(), 1u);
    EXPECT_EQ(doc.arrFonts[0].nSize, 16);
    EXPECT_EQ(doc.arrFonts[0].nHeight, 24);
    EXPECT_EQ(doc.arrFonts[0].lf.lfHeight, 24);
    EXPECT_STREQ(doc.arrFonts[0].szFaceName, DefaultFaceName);
    EXPECT_EQ(doc.arrColors, std::vector<COLORREF>{RGB(0, 0, 0)});
}

// Setting a bad index to 0 while reading would lose it at the next save. Kept as it is, the box is
// written again with the same text.
TEST(BookTextParser, OutOfRangeIndicesAreKeptAsStored)
{
    TestBookHost host;
    std::vector<CharItem> box = Chars(L"ab");
    box[0].nFont = 7;
    box[0].nColor = -2;
    box[1].nOutlineColor = 1000;
    BookDocument parsed;
    ClearBook(parsed);
    ParseBookText(parsed, TextWithContentPages({PageWithBoxes({box})}));
    const std::vector<CharItem>& back =
        parsed.sections[SectionId::Content].arrPages.at(0).arrBoxText.at(0);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].nFont, 7);
    EXPECT_EQ(back[0].nColor, -2);
    EXPECT_EQ(back[1].nOutlineColor, 1000);
    EXPECT_EQ(W(WriteCharRuns(back)), W(WriteCharRuns(box)));
}

// ------------------------------------------------------------------ typed text that looks like the format

// Text a user types into a box, written and read back. "|" and "*" are escaped, and a "<" that
// starts one of the format's tags; "&" is not.
TEST(BookTextTypedTags, WhatABoxHoldingFormatTextReadsBackAs)
{
    // A "</TD>" left plain would end the text block early, and a "</PageNum>" the page. "<&/TD>"
    // is typed text that already looks like an escape, so it needs one "&" more to come back
    // unchanged.
    struct Case
    {
        const wchar_t* pszTyped;
        const wchar_t* pszOtherBox; // a second box after it, or null for a page of one box
        const wchar_t* pszPages;    // Summary's content-section part after reading
    };
    const Case cases[] = {
        {L"a<TD>b", nullptr, L"[a<TD>b]"},
        {L"a<TD>b", L"c", L"[a<TD>b/c]"},
        {L"|*", nullptr, L"[|*]"},
        {L"a</TD>b", nullptr, L"[a</TD>b]"},
        {L"c", L"a</TD>b", L"[c/a</TD>b]"},
        {L"a</TD>b", L"c", L"[a</TD>b/c]"},
        {L"</PageNum></ContentData><PageNum>", nullptr, L"[</PageNum></ContentData><PageNum>]"},
        {L"<&/TD><&&ExtraInfo>", nullptr, L"[<&/TD><&&ExtraInfo>]"},
        {L"&1&2", nullptr, L"[&1&2]"},
        {L"&&1&|", nullptr, L"[&&1&|]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszTyped);
        TestBookHost host;
        std::vector<std::vector<CharItem>> boxes = {Chars(c.pszTyped)};
        if (c.pszOtherBox)
            boxes.push_back(Chars(c.pszOtherBox));
        BookDocument parsed;
        ClearBook(parsed);
        // The empty page after the typed one has to appear as "[]" in the summary. It shows that
        // the typed tags did not swallow or cut off what follows them.
        ParseBookText(parsed, TextWithContentPages({PageWithBoxes(boxes), PageWithBoxes({})}));
        EXPECT_EQ(Summary(parsed), std::wstring(L"author= fonts=1 colors=1 pages=,,,") +
                                       c.pszPages + L"[],");
    }
}

// Head fields holding tags in a file written before typed tags were escaped: each element is
// searched after the one the format puts before it, so the tables and pages still read.
TEST(BookTextTypedTags, UnescapedTagsInHeadFieldsOfEarlierFiles)
{
    const wchar_t* const typed[] = {L"<CLT>", L"</FT>", L"<FT>", L"</CLT>", L"<ContentData>",
                                    L"</KwHead>"};
    // The typed tag stands ahead of the real tables. A search from the start of the text would
    // take the <CLT> or <ContentData> in the department field for the real one, and the counts or
    // pages in the summary would differ.
    for (const wchar_t* pszTyped : typed)
    {
        SCOPED_TRACE(testing::Message() << pszTyped);
        TestBookHost host;
        BookDocument doc;
        ClearBook(doc);
        ParseBookText(doc, (L"<KwHead><KwHeadAuthor>A</KwHeadAuthor><KwHeadDept>" +
                            std::wstring(pszTyped) + L"</KwHeadDept></KwHead>" + kTables +
                            Sections(std::wstring(kPage1) + kPage2))
                               .c_str());
        EXPECT_EQ(Summary(doc), L"author=A fonts=2 colors=2 pages=[one],,,[one][a/b],[one]");
        EXPECT_EQ(W(doc.strDept), pszTyped);
    }
}

// The escape of a "<" that would start a tag: one "&" more, for a "<" followed by "&"s and a tag
// as well, so that reading gives back exactly what was typed; nothing else changes.
TEST(BookTextTypedTags, EscapeTable)
{
    // The tag names are given without brackets or slash, and the list ends at the null pointer.
    const wchar_t* const names[] = {L"TD", L"PageNum", nullptr};
    const struct
    {
        const wchar_t* pszTyped;
        const wchar_t* pszStored;
    } cases[] = {
        {L"", L""},
        {L"a < b <TDx> <TD <> </ TD>", L"a < b <TDx> <TD <> </ TD>"},
        {L"<TD></TD>", L"<&TD><&/TD>"},
        {L"<&TD><&&/PageNum>", L"<&&TD><&&&/PageNum>"},
        {L"<<TD>", L"<<&TD>"},
        {L"x<&y<TD", L"x<&y<TD"},
        {L"<PageNum>", L"<&PageNum>"},
        {L"<&>", L"<&>"},
    };
    // Only a complete tag with a listed name is touched. "<TDx>", "</ TD>" and an unfinished "<TD"
    // stay as they are, and in "<<TD>" only the second "<" starts a tag. Taking one "&" away on
    // reading undoes the step exactly, however many were typed.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszTyped);
        EXPECT_EQ(W(EscapeTagStarts(c.pszTyped, names)), c.pszStored);
        EXPECT_EQ(W(UnescapeTagStarts(c.pszStored, names)), c.pszTyped);
    }
}

// ------------------------------------------------------------------ checked use of indices

TEST(BookTextIndices, OutOfRangeFallsBackOnEntryZero)
{
    TestBookHost host;
    BookDocument doc;
    ClearBook(doc);
    // The tables are still empty here, so there is no entry zero to fall back on. The functions
    // then answer with black and a font of size 16, the same defaults the parser puts in.
    EXPECT_EQ(ColorOfIndex(doc, 0), RGB(0, 0, 0));
    EXPECT_EQ(FontOfIndex(doc, 3).nSize, 16);

    FontItem a, b;
    InitFontItem(a);
    InitFontItem(b);
    // Gives the second font a size of its own, so that the result tells which entry was returned.
    // Index 2, the first one past the end, must already give entry zero.
    b.nSize = 30;
    doc.arrFonts = {a, b};
    doc.arrColors = {RGB(1, 1, 1), RGB(2, 2, 2)};
    const struct
    {
        int nIndex;
        int nSize;
        COLORREF color;
    } cases[] = {{0, 16, RGB(1, 1, 1)},  {1, 30, RGB(2, 2, 2)},      {2, 16, RGB(1, 1, 1)},
                 {-1, 16, RGB(1, 1, 1)}, {INT_MAX, 16, RGB(1, 1, 1)}, {INT_MIN, 16, RGB(1, 1, 1)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nIndex);
        EXPECT_EQ(FontOfIndex(doc, c.nIndex).nSize, c.nSize);
        EXPECT_EQ(ColorOfIndex(doc, c.nIndex), c.color);
    }
}

// ------------------------------------------------------------------ bytes

TEST(BookTextBytes, ChineseTextInCodePage936WithItsTerminator)
{
    const std::vector<char> bytes = BookTextToBytes(L"<FT>\u5B8B\u4F53,16;");
    // A hex escape runs on as long as hex digits follow, so the character behind E5 matters: the
    // comma ends it. sizeof counts the literal's own NUL, which puts the terminator into the
    // comparison.
    const char expected[] = "<FT>\xCB\xCE\xCC\xE5,16;";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(expected, sizeof expected));
}

TEST(BookTextBytes, CharacterTheCodePageLacksIsReplacedNotDropped)
{
    const std::vector<char> bytes = BookTextToBytes(L"a\u0E01b");
    // Three characters and the terminator: the missing one is replaced by a single byte. It must
    // not be NUL, because readers stop there and "b" would be lost.
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_NE(bytes[1], '\0');
    EXPECT_EQ(bytes[2], 'b');
    EXPECT_EQ(bytes[3], '\0');
}

// A NUL ends the text for every reader: the writer leaves it out rather than lose the rest.
TEST(BookTextBytes, NulCharactersAreLeftOutAndNothingAfterThemIsLost)
{
    const wchar_t text[] = L"\0a\0\u5B8B\0</TextData>\0";
    // The length is given because a CString made from the pointer alone would stop at the first
    // NUL and come out empty. The 1 taken off is the literal's own terminator; the NULs written in
    // the text stay in.
    const std::vector<char> bytes = BookTextToBytes(CString(text, sizeof text / sizeof *text - 1));
    const char expected[] = "a\xCB\xCE</TextData>";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(expected, sizeof expected));
    // A text of nothing but a NUL gives the same bytes as an empty one, just the terminator.
    EXPECT_EQ(BookTextToBytes(CString(L"\0", 1)), std::vector<char>(1, '\0'));
}

// What a save would replace, named before it: each character once, in order of appearance, and
// how many there are in all; a character beyond the basic plane is one character.
TEST(BookTextBytes, LostCharactersAreNamedOnceAndCountedInAll)
{
    struct Case
    {
        const wchar_t* pszText;
        std::vector<std::wstring> distinct;
        size_t nCount;
    };
    const Case cases[] = {
        {L"\u5B8B\u4F53 ascii ?\u00B7\u2014\uFF01", {}, 0},
        {L"\u00A9a\u00AE\u00A9\u00BD\u2022\u00A0",
         {L"\u00A9", L"\u00AE", L"\u00BD", L"\u2022", L"\u00A0"}, 6},
        {L"\uD55C\uAD6D\U0001F600x\U0001F600", {L"\uD55C", L"\uAD6D", L"\U0001F600"}, 4},
        {L"", {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << W(c.pszText).size());
        const LostCharacters lost = FindLostCharacters(c.pszText);
        std::vector<std::wstring> distinct;
        for (const CString& str : lost.arrDistinct)
            distinct.push_back(W(str));
        EXPECT_EQ(distinct, c.distinct);
        EXPECT_EQ(lost.nCount, c.nCount);
    }
}

// The size counts bytes, so 4 covers two Chinese characters and no terminator is needed within it.
// "tail" lies behind the NUL and is not read although the size includes it. A null pointer gives
// an empty text whatever size is passed with it.
TEST(BookTextBytes, ReadingStopsAtTheFirstNulOrTheEndOfTheBytes)
{
    const char bytes[] = "\xCB\xCE\xCC\xE5x\0tail";
    EXPECT_EQ(W(BookTextFromBytes(bytes, sizeof bytes)), L"\u5B8B\u4F53x");
    EXPECT_EQ(W(BookTextFromBytes(bytes, 4)), L"\u5B8B\u4F53");
    EXPECT_EQ(W(BookTextFromBytes(bytes, 0)), L"");
    EXPECT_EQ(W(BookTextFromBytes(nullptr, 10)), L"");
}

}  // namespace
