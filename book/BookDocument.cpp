/*
 * Looks up fonts and colours in the book's tables by linear search and appends those not found.
 * Entries are never moved or removed here, so indices already held by characters stay valid.
 */
#include "book/BookDocument.h"
#include "book/BookHost.h"
#include "book/ScaledUnits.h"
#include <cwchar>

namespace
{
bool SameFontKey(const FontItem& a, const FontItem& b)
{
    // The face name comparison stops at the terminating NUL, so leftover characters behind it do
    // not make two fonts differ.
    return a.nSize == b.nSize && a.nWeight == b.nWeight && a.bItalic == b.bItalic &&
           a.bUnderline == b.bUnderline && a.bStrikeOut == b.bStrikeOut &&
           wcsncmp(a.szFaceName, b.szFaceName, LF_FACESIZE) == 0;
}
}

int FindOrAddFont(std::vector<FontItem>& arrFonts, FontItem item)
{
    for (size_t i = 0; i < arrFonts.size(); ++i)
        if (SameFontKey(arrFonts[i], item))
            return static_cast<int>(i);
    // The height is derived only for a new entry; a match keeps the height it was stored with.
    item.nHeight = UnitsToPixels(item.nSize, GetBookHost().GetScale());
    // LOGFONT rebuilt at the scaled height: measuring and drawing both create the font from it.
    FontItem entry;
    arrFonts.push_back(CopyFontItem(item, entry));
    return static_cast<int>(arrFonts.size() - 1);
}

int FindOrAddSizedFont(std::vector<FontItem>& arrFonts, int nSize, int nWeight)
{
    FontItem font;
    // The defaults go in first, so that the size and weight set next are not overwritten.
    InitFontItem(font);
    font.nSize = nSize;
    font.nWeight = nWeight;
    return FindOrAddFont(arrFonts, font);
}

int FindOrAddColor(std::vector<COLORREF>& arrColors, COLORREF color)
{
    for (size_t i = 0; i < arrColors.size(); ++i)
        if (arrColors[i] == color)
            return static_cast<int>(i);
    arrColors.push_back(color);
    return static_cast<int>(arrColors.size() - 1);
}
