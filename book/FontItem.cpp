#include "book/FontItem.h"
#include <cwchar>

void CopyFaceName(wchar_t (&dest)[LF_FACESIZE], const wchar_t* source)
{
    // A source that is not terminated within the buffer size (a corrupt record) must not run
    // past it: copy at most LF_FACESIZE - 1 characters and always terminate.
    size_t n = 0;
    if (source)
        while (n < LF_FACESIZE - 1 && source[n] != L'\0')
        {
            dest[n] = source[n];
            ++n;
        }
    dest[n] = L'\0';
}

void BuildLogFont(FontItem& item)
{
    LOGFONTW& lf = item.lf;
    lf.lfHeight = item.nHeight; // positive: a cell height, as the layout measures lines by it
    lf.lfWidth = 0;
    lf.lfWeight = item.nWeight;
    lf.lfItalic = item.bItalic;
    lf.lfUnderline = item.bUnderline;
    lf.lfStrikeOut = item.bStrikeOut;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = 0;
    CopyFaceName(lf.lfFaceName, item.szFaceName);
}

FontItem& InitFontItem(FontItem& item)
{
    item.nSize = 16;
    item.nHeight = 16;
    item.nWeight = FW_NORMAL;
    item.bItalic = 0;
    item.bUnderline = 0;
    item.bStrikeOut = 0;
    CopyFaceName(item.szFaceName, DefaultFaceName);
    item.lf = LOGFONTW{};
    BuildLogFont(item);
    return item;
}

FontItem& CopyFontItem(const FontItem& source, FontItem& dest)
{
    dest.nSize = source.nSize;
    dest.nHeight = source.nHeight;
    dest.nWeight = source.nWeight;
    dest.bItalic = source.bItalic;
    dest.bUnderline = source.bUnderline;
    dest.bStrikeOut = source.bStrikeOut;
    CopyFaceName(dest.szFaceName, source.szFaceName);
    dest.lf = LOGFONTW{};
    BuildLogFont(dest);
    return dest;
}
