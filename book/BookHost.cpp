#include "book/BookHost.h"
#include "book/BookDocument.h"

namespace
{
BookHost* g_pHost = nullptr;
}

void SetBookHost(BookHost* pHost)
{
    g_pHost = pHost;
}

BookHost& GetBookHost()
{
    if (!g_pHost)
        AfxThrowInvalidArgException();
    return *g_pHost;
}

void MeasureCharItems(std::vector<FontItem>& arrFonts, std::vector<CharItem>& items,
                      const CString& strText, int nSize, int bCentered, int nWeight,
                      LineEndWidth lineEnds)
{
    const int nFont = FindOrAddSizedFont(arrFonts, nSize, nWeight);

    // The table entry's LOGFONT carries the scaled height, so the boxes are measured in the font
    // the text is drawn with.
    HDC hdc = CreateCompatibleDC(nullptr);
    HFONT hFont = CreateFontIndirectW(&arrFonts[nFont].lf);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    const int nLen = strText.GetLength();
    for (int i = 0; i < nLen; ++i)
    {
        CharItem item;
        item.ch = strText[i];
        SIZE size = {0, 0};
        GetTextExtentPoint32W(hdc, &item.ch, 1, &size);
        // Fonts give control characters arbitrary widths; line ends get a fixed one instead.
        if (lineEnds == LineEndWidth::Fixed && (item.ch == L'\r' || item.ch == L'\n'))
            size.cx = 12;
        item.nFont = nFont;
        item.bCentered = bCentered;
        item.rcBox = RECT{0, 0, size.cx, size.cy};
        items.push_back(item);
    }
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
    DeleteDC(hdc);
}
