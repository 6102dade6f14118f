/*
 * Builds an empty book of one type inside a document. NewBook clears the document, SetBookGeometry
 * turns the type's table row and the host's scale and canvas into layout rectangles, and
 * SectionDefaults gives each section its background and first page. Pages copy their rectangles
 * from the document when they are made, so the geometry has to be set before any page is built.
 * Later content pages come from AppendPage and InsertPageAfter, which share MakeBlankPage with the
 * first one.
 */
#include "book/NewBook.h"
#include "book/ReaderBook.h"
#include "book/BookHost.h"
#include "book/ScaledUnits.h"
#include "book/TextBoxLayout.h"
#include <utility>

namespace
{
// One row of the layout table. Sizes and margins are unscaled here; SetBookGeometry multiplies
// them by the host's scale, while a canvas size taken in place of a 0 is used as it is.
struct TypeGeometry
{
    int bSinglePage;
    int nWidthUnits;  // 0: the canvas width
    int nHeightUnits; // 0: the canvas height
    int nLeft, nTop, nRight, nBottom; // margins in book-file units
};

// Indexed by BookType.
const TypeGeometry kGeometry[] = {
    {0, 0, 0, 20, 20, 20, 20},   // Normal
    {1, 0, 0, 20, 20, 20, 20},   // Album
    {0, 0, 435, 15, 15, 15, 15}, // Comic
    {1, 840, 0, 20, 25, 20, 15}, // FlashCollection
    {1, 0, 0, 20, 20, 20, 20},   // MusicBox
};

// Cover and back-cover colours, indexed by BookType.
const COLORREF kCoverColor[] = {
    RGB(223, 236, 206), RGB(226, 216, 243), RGB(237, 219, 201), RGB(236, 236, 236),
    RGB(243, 216, 216),
};

// Background of the preface, contents and content sections, the same for every book type.
const COLORREF kPageColor = RGB(234, 246, 255);

// Guards the indexing of kGeometry and kCoverColor, so a new type needs a row in both tables as
// well as a wider range here.
bool IsKnownType(int nBookType)
{
    return nBookType >= BookType::Normal && nBookType <= BookType::MusicBox;
}

// Appends the measured characters of one text; centred text is placed around the middle of a box
// of that width, and the characters are set side by side from there.
void AppendMeasuredText(std::vector<FontItem>& arrFonts, std::vector<CharItem>& items,
                        const CString& strText, int nSize, int bCentered, int nWeight,
                        int nBoxWidth)
{
    // Returning here means an empty text registers no font and adds no characters.
    if (strText.IsEmpty())
        return;
    // Only the characters from here on belong to this text; those of an earlier text in the same
    // box keep their places.
    const size_t first = items.size();
    GetBookHost().BuildCharItems(arrFonts, items, strText, nSize, bCentered, nWeight);
    int nWidth = 0;
    for (size_t i = first; i < items.size(); ++i)
        nWidth += items[i].rcBox.right - items[i].rcBox.left;
    // Text 100 wide in a box of 400 starts at 200 - 50 = 150. Text wider than its box starts left
    // of it: 140 in 100 gives 50 - 70 = -20.
    int x = bCentered ? nBoxWidth / 2 - nWidth / 2 : 0;
    for (size_t i = first; i < items.size(); ++i)
    {
        RECT& rc = items[i].rcBox;
        const int nCharWidth = rc.right - rc.left;
        rc.left = x;
        rc.right = x + nCharWidth;
        x = rc.right;
    }
}

// The character's width in its font, measured as the layout of an opened book measures it.
int MeasuredWidth(const std::vector<FontItem>& arrFonts, const CharItem& item)
{
    // A memory DC compatible with the screen serves for measuring, so no window is needed; it
    // lives for this one call.
    HDC hdc = CreateCompatibleDC(nullptr);
    const SIZE size = MeasureCharItem(hdc, arrFonts, item);
    DeleteDC(hdc);
    return size.cx;
}

// The cover lies on the right half of the spread, so its four boxes are placed in the right text
// area. Three hang from its top edge and the last from its bottom edge, which keeps that one at
// the foot whatever the page height.
template <class P>
void AddCoverPage(BasicBookDocument<P>& doc, BasicBookSection<P>& section, float s)
{
    const RECT& rt = doc.rcRightText;
    struct TitleBox
    {
        int nSize;
        int nTopBase;
        float fTopUnits;
        float fHeightUnits;
    };
    // Size, anchor edge, offset from it and height. At scale 1 the first three boxes cover 25 to
    // 65, 68 to 108 and 115 to 142 below the top; the last runs from 60 to 33 above the bottom.
    const TitleBox boxes[] = {
        {36, rt.top, 25, 40},
        {36, rt.top, 68, 40},
        {23, rt.top, 115, 27},
        {21, rt.bottom, -60, 27},
    };
    BasicBookPage<P> page;
    for (const TitleBox& box : boxes)
    {
        RECT rc;
        rc.left = OffsetByUnits(rt.left, 3, s);
        rc.right = OffsetByUnits(rt.right, -3, s);
        rc.top = OffsetByUnits(box.nTopBase, box.fTopUnits, s);
        rc.bottom = OffsetByUnits(rc.top, box.fHeightUnits, s);
        AddBlankTextBox(doc, page, 1, box.nSize, 0, FW_NORMAL, TextBoxStyle::SingleLine, rc);
    }
    section.arrPages.push_back(std::move(page));
}

// One page with two boxes, filling the left and right text areas. Each heading ends in its own
// line break, so the second text, a lone line break in size 16, forms an empty line of body text
// below it.
template <class P>
void AddPrefacePage(BasicBookDocument<P>& doc, BasicBookSection<P>& section)
{
    // The preface boxes carry style 3, a value of their own that the book file keeps.
    const int nPrefaceStyle = 3;
    BasicBookPage<P> page;
    AddTextBox(doc, page, L"\u5E8F\u8A00\n", 18, 1, FW_BOLD, L"\n", 16, 0, FW_NORMAL,
               nPrefaceStyle, doc.rcLeftText);
    AddTextBox(doc, page, L"\u5185\u5BB9\u63D0\u8981\n", 18, 1, FW_BOLD, L"\n", 16, 0, FW_NORMAL,
               nPrefaceStyle, doc.rcRightText);
    section.arrPages.push_back(std::move(page));
}

// The mirror of the cover: a single box in the left text area, at the same height above the bottom
// as the cover's last box but inset by 5 units instead of 3.
template <class P>
void AddBackCoverPage(BasicBookDocument<P>& doc, BasicBookSection<P>& section, float s)
{
    const RECT& lt = doc.rcLeftText;
    RECT rc;
    rc.left = OffsetByUnits(lt.left, 5, s);
    rc.right = OffsetByUnits(lt.right, -5, s);
    rc.top = OffsetByUnits(lt.bottom, -60, s);
    rc.bottom = OffsetByUnits(rc.top, 27, s);
    BasicBookPage<P> page;
    AddBlankTextBox(doc, page, 1, 25, 0, FW_NORMAL, TextBoxStyle::SingleLine, rc);
    section.arrPages.push_back(std::move(page));
}

// Rectangle and picture share an index in their two arrays, so both are added together.
template <class P>
void AddImageElement(BasicBookPage<P>& page, const RECT& rc)
{
    page.arrImageRect.push_back(rc);
    page.arrImage.push_back(P::NewPageImage());
}
}

// Works on a document in any state, since the old content is dropped first. The order matters from
// SetBookGeometry on: the section loop reads the rectangles it computes.
template <class P>
int NewBook(BasicBookDocument<P>& doc, int nBookType)
{
    ClearBook(doc);
    // A section background the book no longer shows may still hold a picture of the previous
    // book, and with it that book's private copy: the new book keeps none.
    for (BasicBookSection<P>& section : doc.sections)
        section.imgBack = typename P::SectionImage();
    doc.strPath.Empty();
    doc.bModified = 0;
    doc.nBookType = nBookType;
    SetBookGeometry(doc, nBookType);
    doc.arrColors.push_back(RGB(0, 0, 0)); // colour index 0 is black
    for (int id = 0; id < SectionId::Count; ++id)
        SectionDefaults(doc, doc.sections[id], nBookType, id);
    return 1;
}

// Writes only the document's own fields; boxes already on pages keep the rectangles they were made
// with.
template <class P>
void SetBookGeometry(BasicBookDocument<P>& doc, int nBookType)
{
    const BookHost& host = GetBookHost();
    const float s = host.GetScale();
    const int nCanvasWidth = host.GetCanvasWidth();
    const int nCanvasHeight = host.GetCanvasHeight();
    if (IsKnownType(nBookType))
    {
        // For a flash collection on a canvas 1000 wide at scale 1, the page is 840 wide, so dx =
        // 80, hw = 420 and cx = 500. The left page spans 80 to 500 and the right one 500 to 920;
        // with margins of 20 the text areas span 100 to 480 and 520 to 900.
        const TypeGeometry& g = kGeometry[nBookType];
        doc.bSinglePage = g.bSinglePage;
        doc.nPageWidth = g.nWidthUnits ? UnitsToPixels(g.nWidthUnits, s) : nCanvasWidth;
        doc.nPageHeight = g.nHeightUnits ? UnitsToPixels(g.nHeightUnits, s) : nCanvasHeight;
        doc.nMarginLeft = UnitsToPixels(g.nLeft, s);
        doc.nMarginTop = UnitsToPixels(g.nTop, s);
        doc.nMarginRight = UnitsToPixels(g.nRight, s);
        doc.nMarginBottom = UnitsToPixels(g.nBottom, s);
    }
    const int w = doc.nPageWidth;
    const int h = doc.nPageHeight;
    // Signed halving: a page wider than the canvas (only possible with fields of an unknown
    // type) then sits left of the canvas instead of at an absurd offset.
    const int dx = (nCanvasWidth - w) / 2;
    const int dy = (nCanvasHeight - h) / 2;
    const int hw = w / 2;
    const int cx = nCanvasWidth / 2;
    doc.rcLeftText = RECT{doc.nMarginLeft + dx, doc.nMarginTop + dy, hw + dx - doc.nMarginRight,
                          dy + h - doc.nMarginBottom};
    doc.rcRightText = RECT{doc.nMarginLeft + cx, doc.nMarginTop + dy, cx + hw - doc.nMarginRight,
                           dy + h - doc.nMarginBottom};
    doc.rcLeftPage = RECT{dx, dy, dx + hw, dy + h};
    doc.rcRightPage = RECT{cx, dy, cx + hw, dy + h};
}

// Adds its default page to those the section already has, so it expects a section without pages.
// An unknown section id gets only the two background flags.
template <class P>
void SectionDefaults(BasicBookDocument<P>& doc, BasicBookSection<P>& section, int nBookType,
                     int nSectionId)
{
    const float s = GetBookHost().GetScale();
    section.bUseColor = 1;
    section.bHasImage = 0;
    switch (nSectionId)
    {
    case SectionId::Cover:
    case SectionId::Bottom:
        section.bShowLines = 0;
        // With an unknown type the section keeps the colour it had, as there is no table entry to
        // read.
        if (IsKnownType(nBookType))
            section.crColor = kCoverColor[nBookType];
        if (nSectionId == SectionId::Cover)
            AddCoverPage(doc, section, s);
        else
            AddBackCoverPage(doc, section, s);
        break;
    case SectionId::Preface:
    case SectionId::Catlog:
    case SectionId::Content:
        section.bShowLines = 1;
        section.crColor = kPageColor;
        if (nSectionId == SectionId::Preface)
            AddPrefacePage(doc, section);
        else if (nSectionId == SectionId::Catlog)
            section.arrPages.emplace_back();
        else
            AppendPage(doc, section, nBookType);
        break;
    default:
        break;
    }
}

// Adds to whatever the page already holds. Positions come from the text areas in the document, and
// the boxes' fonts may be added to its font table.
template <class P>
void MakeBlankPage(BasicBookDocument<P>& doc, BasicBookPage<P>& page, int nBookType)
{
    const float s = GetBookHost().GetScale();
    const RECT lt = doc.rcLeftText;
    const RECT rt = doc.rcRightText;
    switch (nBookType)
    {
    case BookType::Normal:
        AddBlankTextBox(doc, page, 0, 16, 0, FW_NORMAL, TextBoxStyle::MultiLineNoFrame, lt);
        AddBlankTextBox(doc, page, 0, 16, 0, FW_NORMAL, TextBoxStyle::MultiLineNoFrame, rt);
        break;
    case BookType::Album:
    {
        // The 3 is in pixels and does not scale. With the text area's top at 20, the title ends at
        // 43 at scale 1 and the picture starts at 50; at scale 2 these are 69 and 80.
        const RECT title = {lt.left, lt.top, OffsetByUnits(lt.left, 650, s),
                            TruncateScaled(lt.top + 26 * s - 3)};
        AddBlankTextBox(doc, page, 1, 20, 0, FW_BOLD, TextBoxStyle::SingleLine, title);
        const RECT image = {lt.left, OffsetByUnits(lt.top, 30, s), OffsetByUnits(lt.left, 650, s),
                            lt.bottom};
        AddImageElement(page, image);
        // The text takes what the picture leaves, up to the right edge of the right text area, so
        // its width varies with the canvas while the picture's is fixed at 650 units.
        const RECT text = {OffsetByUnits(image.right, 3, s), image.top, rt.right, lt.bottom};
        AddBlankTextBox(doc, page, 0, 16, 1, FW_NORMAL, TextBoxStyle::MultiLine, text);
        break;
    }
    case BookType::Comic:
        // One picture with a caption below it per half, the left half first, so index 0 is the
        // left one in the box and picture arrays alike.
        for (const RECT& x : {lt, rt})
        {
            // The caption takes the lowest 107 units and the picture stops 3 pixels above it: with
            // the bottom at 420 and scale 1, the picture ends at 310 and the caption starts at
            // 313.
            const int nImageBottom = TruncateScaled(x.bottom - 107 * s - 3);
            AddImageElement(page, RECT{x.left, x.top, x.right, nImageBottom});
            const RECT caption = {x.left, OffsetByUnits(x.bottom, -107, s), x.right, x.bottom};
            AddBlankTextBox(doc, page, 0, 16, 1, FW_NORMAL, TextBoxStyle::MultiLine, caption);
        }
        break;
    case BookType::FlashCollection:
    {
        // The title sits in the top margin, above the text area. That margin is 25 units for this
        // type, so a title 20 units high starts 5 units below the page's top edge.
        RECT title;
        title.left = OffsetByUnits(lt.left, 50, s);
        title.top = OffsetByUnits(lt.top, -20, s);
        title.right = OffsetByUnits(rt.right, -50, s);
        title.bottom = OffsetByUnits(title.top, 20, s);
        AddBlankTextBox(doc, page, 1, 16, 0, FW_BOLD, TextBoxStyle::SingleLine, title);
        // The film spans both text areas and the gap between them.
        page.arrFlashRect.push_back(RECT{lt.left, lt.top, rt.right, lt.bottom});
        page.arrFlash.emplace_back();
        break;
    }
    default: // a music box keeps its songs as page audio; its pages start empty
        break;
    }
}

template <class P>
void AppendPage(BasicBookDocument<P>& doc, BasicBookSection<P>& section, int nBookType)
{
    BasicBookPage<P> page;
    MakeBlankPage(doc, page, nBookType);
    section.arrPages.push_back(std::move(page));
}

// The last index appends at the end. No index puts a page in front of the first one, and an empty
// section stays empty.
template <class P>
void InsertPageAfter(BasicBookDocument<P>& doc, BasicBookSection<P>& section, int nIndex,
                     int nBookType)
{
    // Checked before the page is made, so a rejected index leaves the document's font table alone
    // too.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= section.arrPages.size())
        return;
    BasicBookPage<P> page;
    MakeBlankPage(doc, page, nBookType);
    section.arrPages.insert(section.arrPages.begin() + nIndex + 1, std::move(page));
}

// Style, rectangle and text go into three arrays that share an index, so each box must add exactly
// one entry to all of them. The text is never empty: it ends in a line break that carries the font
// for what is typed.
template <class P>
void AddBlankTextBox(BasicBookDocument<P>& doc, BasicBookPage<P>& page, int bCentered, int nSize,
                     int bIndent, int nWeight, int nStyle, const RECT& rc)
{
    page.arrBoxStyle.push_back(nStyle);
    page.arrBoxRect.push_back(rc);

    // Every character shares one provisional box; the canvas lays them out when it shows them.
    CharItem tmpl;
    // The font has to be in the table before the indent is measured, because MeasuredWidth looks
    // it up there through the item.
    tmpl.nFont = FindOrAddSizedFont(doc, nSize, nWeight);
    tmpl.rcBox.top = 0;
    tmpl.rcBox.bottom = UnitsToPixels(nSize, GetBookHost().GetScale());
    if (bCentered)
    {
        tmpl.bCentered = bCentered;
        // A box 12 wide around the middle: in a rectangle 644 wide it runs from 316 to 328.
        tmpl.rcBox.left = (rc.right - rc.left) / 2 - 6;
        tmpl.rcBox.right = tmpl.rcBox.left + 12;
    }
    else
    {
        tmpl.rcBox.left = 0;
        tmpl.rcBox.right = 12;
    }
    std::vector<CharItem> text;
    if (bIndent)
    {
        // The indent is as wide as its spaces are in the font: the layout of an opened book
        // measures them, and the first line must stand there while the author types too.
        CharItem space = tmpl;
        space.ch = L' ';
        space.rcBox.right = space.rcBox.left + MeasuredWidth(doc.arrFonts, space);
        text.assign(2, space);
    }
    text.push_back(tmpl);
    text.back().ch = L'\n';
    page.arrBoxText.push_back(std::move(text));
}

// Keeps the same three arrays in step as AddBlankTextBox, but its characters are measured and set
// in place at once. Both texts are centred against the full width of rc, each on its own.
template <class P>
void AddTextBox(BasicBookDocument<P>& doc, BasicBookPage<P>& page, const CString& strText1,
                int nSize1, int bCentered1, int nWeight1, const CString& strText2, int nSize2,
                int bCentered2, int nWeight2, int nStyle, const RECT& rc)
{
    page.arrBoxStyle.push_back(nStyle);
    page.arrBoxRect.push_back(rc);
    const int nBoxWidth = rc.right - rc.left;
    std::vector<CharItem> text;
    AppendMeasuredText(doc.arrFonts, text, strText1, nSize1, bCentered1, nWeight1, nBoxWidth);
    AppendMeasuredText(doc.arrFonts, text, strText2, nSize2, bCentered2, nWeight2, nBoxWidth);
    page.arrBoxText.push_back(std::move(text));
}

// Both programs' books are made by the code above.
#define INSTANTIATE_NEW_BOOK(P)                                                                    \
    template int NewBook(BasicBookDocument<P>&, int);                                              \
    template void SetBookGeometry(BasicBookDocument<P>&, int);                                     \
    template void SectionDefaults(BasicBookDocument<P>&, BasicBookSection<P>&, int, int);          \
    template void MakeBlankPage(BasicBookDocument<P>&, BasicBookPage<P>&, int);                    \
    template void AppendPage(BasicBookDocument<P>&, BasicBookSection<P>&, int);                    \
    template void InsertPageAfter(BasicBookDocument<P>&, BasicBookSection<P>&, int, int);          \
    template void AddBlankTextBox(BasicBookDocument<P>&, BasicBookPage<P>&, int, int, int, int,    \
                                  int, const RECT&);                                               \
    template void AddTextBox(BasicBookDocument<P>&, BasicBookPage<P>&, const CString&, int, int,   \
                             int, const CString&, int, int, int, int, const RECT&);
// The templates are defined in this source file, so other files can link only to the instances
// made here. A function added to the header needs a line in the macro, and a further picture
// policy needs a line below.
INSTANTIATE_NEW_BOOK(BookPictures)
INSTANTIATE_NEW_BOOK(ReaderPictures)
