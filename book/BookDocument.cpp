#include "book/BookDocument.h"
#include "book/BookHost.h"
#include "book/ScaledUnits.h"
#include <cwchar>

int ClearBook(BookDocument& doc)
{
    doc.strVersion = L"1.7";
    doc.strAuthor.Empty();
    doc.strDept.Empty();
    doc.strEMail.Empty();
    doc.strPwd.Empty();
    doc.arrFonts.clear();
    doc.arrColors.clear();
    doc.arrMusic.clear();
    for (BookSection& section : doc.sections)
        section.arrPages.clear();
    doc.strTargetPath.Empty();
    doc.strTempPath.Empty();
    return 1;
}

namespace
{
bool SameFontKey(const FontItem& a, const FontItem& b)
{
    return a.nSize == b.nSize && a.nWeight == b.nWeight && a.bItalic == b.bItalic &&
           a.bUnderline == b.bUnderline && a.bStrikeOut == b.bStrikeOut &&
           wcsncmp(a.szFaceName, b.szFaceName, LF_FACESIZE) == 0;
}
}

int FindOrAddFont(BookDocument& doc, FontItem item)
{
    for (size_t i = 0; i < doc.arrFonts.size(); ++i)
        if (SameFontKey(doc.arrFonts[i], item))
            return static_cast<int>(i);
    item.nHeight = UnitsToPixels(item.nSize, GetBookHost().GetScale());
    // LOGFONT rebuilt at the scaled height: measuring and drawing both create the font from it.
    FontItem entry;
    doc.arrFonts.push_back(CopyFontItem(item, entry));
    return static_cast<int>(doc.arrFonts.size() - 1);
}

int FindOrAddSizedFont(BookDocument& doc, int nSize, int nWeight)
{
    FontItem font;
    InitFontItem(font);
    font.nSize = nSize;
    font.nWeight = nWeight;
    return FindOrAddFont(doc, font);
}

int FindOrAddColor(BookDocument& doc, COLORREF color)
{
    for (size_t i = 0; i < doc.arrColors.size(); ++i)
        if (doc.arrColors[i] == color)
            return static_cast<int>(i);
    doc.arrColors.push_back(color);
    return static_cast<int>(doc.arrColors.size() - 1);
}
