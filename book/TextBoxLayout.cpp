/*
 * Breaks a box's characters into lines, gives each line a common bottom and cuts the text where
 * the box is full. LayoutTextBox first measures characters whose rectangles are still all zero,
 * then PlaceTextLines alternates between BreakTextLine, which picks a line's range, and MoveTo,
 * which shifts its rectangles. The rectangles are the shared state: their widths drive the
 * breaking, and the bottom of the character before a line sets where that line goes. Sizes must
 * therefore be measured before anything is placed.
 */
#include "book/TextBoxLayout.h"
#include "book/BookPage.h"
#include "book/BookText.h"

namespace
{
bool IsLineEnd(const CharItem& item)
{
    return item.ch == L'\n';
}

int WidthOf(const CharItem& item)
{
    return item.rcBox.right - item.rcBox.left;
}

// Anchors the item by its bottom, so characters of different font heights in one line share a
// baseline position and differ only in their tops.
void MoveTo(CharItem& item, int nLeft, int nBottom)
{
    const int nWidth = WidthOf(item);
    const int nHeight = item.rcBox.bottom - item.rcBox.top;
    item.rcBox = RECT{nLeft, nBottom - nHeight, nLeft + nWidth, nBottom};
}

// A later line must end above the last 5 x scale pixels of the box; compared in floating point
// so that a fractional scale does not round a line into or out of the box.
bool LineFits(int nStyle, int nBottom, int nBoxHeight, float fScale)
{
    if (nStyle == TextBoxStyle::SingleLine)
        return false;
    return static_cast<float>(nBoxHeight) - 5.0f * fScale > static_cast<float>(nBottom);
}

// Keeps the characters before nFrom. A line end is added only when some text is left and does not
// already end in one, so an emptied text stays empty.
void CutText(std::vector<CharItem>& chars, size_t nFrom)
{
    chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(nFrom), chars.end());
    if (nFrom > 0 && !IsLineEnd(chars[nFrom - 1]))
        chars.push_back(LineEndAfter(chars[nFrom - 1]));
}
} // namespace

TextLineMetrics TextLineMetricsFor(int nStyle, int nBoxHeight, float fScale)
{
    TextLineMetrics metrics;
    if (nStyle != TextBoxStyle::SingleLine)
    {
        // Both values are truncated once and then added as whole pixels: at scale 1.5 they are 34
        // and 37, so the lines end at 34, 71 and 108.
        metrics.nFirstBottom = static_cast<int>(23.0f * fScale);
        metrics.nAdvance = static_cast<int>(25.0f * fScale);
        return metrics;
    }
    // A taller single line leaves more room below the baseline for descenders.
    const float fHeight = static_cast<float>(nBoxHeight);
    // At scale 1 a box 30 high puts the bottom at 26, and one 40 high puts it at 34.
    const float fBelow = fHeight > 38.0f * fScale ? 6.0f : 4.0f;
    metrics.nFirstBottom = static_cast<int>(fHeight - fBelow * fScale);
    metrics.nAdvance = static_cast<int>(fHeight - 2.0f * fScale);
    return metrics;
}

TextLineBreak BreakTextLine(const std::vector<CharItem>& chars, size_t nFirst, int nBoxWidth)
{
    TextLineBreak line;
    line.nLast = nFirst;
    for (size_t i = nFirst; i < chars.size(); ++i)
    {
        const int nWidth = line.nWidth + WidthOf(chars[i]);
        // Tested before the width, so a line end never wraps to the next line even when its own
        // width pushes the sum past the box.
        if (IsLineEnd(chars[i]))
        {
            line.nLast = i;
            line.nWidth = nWidth;
            line.bCentered = chars[i].bCentered == 1;
            return line;
        }
        // The first character always stays: a character wider than the box would otherwise
        // leave an empty line and the layout would never advance.
        if (nWidth > nBoxWidth && i > nFirst)
            return line;
        line.nLast = i;
        line.nWidth = nWidth;
    }
    // Text that runs out without a line end comes here with bCentered still false, so such a line
    // is placed from the left edge.
    return line;
}

TextPlacement PlaceTextLines(std::vector<CharItem>& chars, size_t nFirst, int nStyle,
                             int nBoxWidth, int nBoxHeight, float fScale)
{
    const TextLineMetrics metrics = TextLineMetricsFor(nStyle, nBoxHeight, fScale);
    TextPlacement placement;
    placement.nPlacedEnd = nFirst;
    size_t k = nFirst;
    while (k < chars.size())
    {
        const TextLineBreak line = BreakTextLine(chars, k, nBoxWidth);
        int nBottom = metrics.nFirstBottom;
        // Only the line at index 0 skips the fit test, so it stays even in a box too low for it. A
        // start further on reads the preceding character's bottom, which must already be placed.
        // At scale 1 in a box 100 high, bottoms 23, 48 and 73 pass the limit of 95 and 98 is cut.
        if (k > 0)
        {
            nBottom = chars[k - 1].rcBox.bottom + metrics.nAdvance;
            if (!LineFits(nStyle, nBottom, nBoxHeight, fScale))
            {
                CutText(chars, k);
                placement.bFits = false;
                return placement;
            }
        }
        // The line end's width counts too: with a box of 100 and text of 48 plus 12, the line
        // starts at 20.
        int x = line.bCentered ? (nBoxWidth - line.nWidth) / 2 : 0;
        for (size_t i = k; i <= line.nLast; ++i)
        {
            MoveTo(chars[i], x, nBottom);
            x = chars[i].rcBox.right;
        }
        placement.lines.push_back(PlacedTextLine{nBottom, chars[k].rcBox.left, x});
        k = line.nLast + 1;
        placement.nPlacedEnd = k;
    }
    return placement;
}

CharItem LineEndAfter(const CharItem& last)
{
    // In the format of the text it ends, so that what is typed at it comes out alike.
    CharItem lineEnd = last;
    lineEnd.nKind = 0;
    lineEnd.bSelected = 0;
    lineEnd.ch = L'\n';
    lineEnd.rcBox = RECT{last.rcBox.right, last.rcBox.top, last.rcBox.right + LineEndCharWidth,
                         last.rcBox.bottom};
    return lineEnd;
}

SIZE MeasureCharItem(HDC hdc, const std::vector<FontItem>& arrFonts, const CharItem& item)
{
    const FontItem font = FontOfTable(arrFonts, item.nFont);
    HFONT hFont = CreateFontIndirectW(&font.lf);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(hdc, &item.ch, 1, &size);
    // GDI cannot properly delete a font that is still selected, so the old one goes back first.
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
    // Only the width is replaced; the height stays that of the font, so an empty line keeps its
    // format's height.
    if (item.ch == L'\r' || item.ch == L'\n')
        size.cx = LineEndCharWidth;
    return size;
}

void MeasureUnplacedChars(HDC hdc, const std::vector<FontItem>& arrFonts,
                          std::vector<CharItem>& chars)
{
    for (CharItem& item : chars)
    {
        const RECT& rc = item.rcBox;
        if (rc.left != 0 || rc.top != 0 || rc.right != 0 || rc.bottom != 0)
            continue;
        const SIZE size = MeasureCharItem(hdc, arrFonts, item);
        item.rcBox = RECT{0, 0, size.cx, size.cy};
    }
}

BOOL LayoutTextBox(std::vector<CharItem>& chars, const std::vector<FontItem>& arrFonts,
                   int nStyle, const RECT& rcBox, float fScale)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    MeasureUnplacedChars(hdc, arrFonts, chars);
    DeleteDC(hdc);
    // Placing needs only the rectangles, so the device context is already released.
    return PlaceTextLines(chars, 0, nStyle, rcBox.right - rcBox.left, rcBox.bottom - rcBox.top,
                          fScale)
               .bFits;
}
