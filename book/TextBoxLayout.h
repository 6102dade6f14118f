// Line layout of a text box: how characters with measured sizes are broken into lines and placed
// on common baselines. The editing box reflows with it after every edit and a loaded book is laid
// out with it once, so a page looks the same in a box and on a page-turn image.
//
// Rectangles are relative to the box's top-left corner; a line's characters share the line's
// bottom y. Widths and heights stay as measured: the layout only moves rectangles.
#pragma once
#include "book/BookDocument.h"
#include "book/CharItem.h"
#include "book/FontItem.h"
#include <cstddef>
#include <vector>

// Width of a line end in every font; fonts give control characters arbitrary widths.
constexpr int LineEndCharWidth = 12;

// Bottom of the first line and the advance from one line's bottom to the next.
struct TextLineMetrics
{
    int nFirstBottom = 0;
    int nAdvance = 0;
};

// Multi-line boxes use the page's ruled lines; a single-line box (style 0) fits its one line to
// the box height.
TextLineMetrics TextLineMetricsFor(int nStyle, int nBoxHeight, float fScale);

// One line from `nFirst` (which must name a character): the index of its last character, the
// summed width (line end included) and whether its line end centres it. A line end always stays
// on its line; a character wider than the box gets a line of its own so that layout advances.
struct TextLineBreak
{
    size_t nLast = 0;
    int nWidth = 0;
    bool bCentered = false;
};
TextLineBreak BreakTextLine(const std::vector<CharItem>& chars, size_t nFirst, int nBoxWidth);

// A placed line: its bottom and the left of its first and the right of its last character.
struct PlacedTextLine
{
    int nBottom = 0;
    int nStartX = 0;
    int nEndX = 0;
};

struct TextPlacement
{
    bool bFits = true;        // false: the text was cut after the placed characters
    size_t nPlacedEnd = 0;    // one past the last placed character
    std::vector<PlacedTextLine> lines;
};

// Places the lines from `nFirst` on (0, or the first character of a paragraph: a later line
// stands one advance below the character before it). A line that does not fit the box (any line
// after the first in a single-line box, or one whose bottom reaches 5 x scale above the box's
// bottom) is cut with everything after it, and a line end is appended when the remaining text
// does not end in one.
TextPlacement PlaceTextLines(std::vector<CharItem>& chars, size_t nFirst, int nStyle,
                             int nBoxWidth, int nBoxHeight, float fScale);

// The line end appended after `last`, in its format, when a cut leaves the text without one.
CharItem LineEndAfter(const CharItem& last);

// The size of one character in its font measured on `hdc`; CR and LF are LineEndCharWidth wide.
// An index outside the table measures in the table's first font.
SIZE MeasureCharItem(HDC hdc, const std::vector<FontItem>& arrFonts, const CharItem& item);

// Measures, on `hdc`, each character whose rectangle is still empty (a loaded character) in its
// font; the rectangle becomes (0, 0, width, height), line ends LineEndCharWidth wide. Indices
// outside the table measure in the table's first font.
void MeasureUnplacedChars(HDC hdc, const std::vector<FontItem>& arrFonts,
                          std::vector<CharItem>& chars);

// A loaded box (rectangle in page pixels): measure what has no size and place all from index 0.
// Returns FALSE when the text was cut.
BOOL LayoutTextBox(std::vector<CharItem>& chars, const std::vector<FontItem>& arrFonts,
                   int nStyle, const RECT& rcBox, float fScale);

// Every text box of every page, in order; returns the number of pages.
template <class Pictures>
int LayoutSectionText(std::vector<BasicBookPage<Pictures>>& pages,
                      const std::vector<FontItem>& arrFonts, float fScale)
{
    for (BasicBookPage<Pictures>& page : pages)
        for (size_t i = 0; i < page.arrBoxText.size() && i < page.arrBoxRect.size(); ++i)
        {
            const int nStyle = i < page.arrBoxStyle.size() ? page.arrBoxStyle[i] : 0;
            LayoutTextBox(page.arrBoxText[i], arrFonts, nStyle, page.arrBoxRect[i], fScale);
        }
    return static_cast<int>(pages.size());
}

// A book just read stores no places: lay out the sections that have text boxes (the catalog's
// page has none).
template <class Pictures>
void LayoutBookText(BasicBookDocument<Pictures>& doc, float fScale)
{
    for (int nSection : {SectionId::Cover, SectionId::Preface, SectionId::Content,
                         SectionId::Bottom})
        LayoutSectionText(doc.sections[static_cast<size_t>(nSection)].arrPages, doc.arrFonts,
                          fScale);
}
