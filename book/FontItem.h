// One entry of the document font table and the helpers that keep its LOGFONT in step with the
// plain fields. The plain fields are the key and what the book file stores; the LOGFONT is only
// ever derived from them, so every routine that fills a record rebuilds it.
#pragma once
#include <windows.h>

// Face of every freshly initialised font record ("宋体"). A constant array rather than a string
// object: it is usable from any static constructor, whatever the order of initialisation.
inline constexpr wchar_t DefaultFaceName[] = L"\u5B8B\u4F53";

struct FontItem
{
    int nSize = 0;            // size as stored in the book file
    int nHeight = 0;          // nSize x screen scale, truncated: the cell height in pixels
    int nWeight = 0;          // 400 normal, 700 bold
    BYTE bItalic = 0;
    BYTE bUnderline = 0;
    BYTE bStrikeOut = 0;
    wchar_t szFaceName[LF_FACESIZE] = {}; // NUL-terminated, at most 31 characters
    LOGFONTW lf = {};         // derived by BuildLogFont
};

// The default record: size and height 16, weight 400, no styles, DefaultFaceName.
FontItem& InitFontItem(FontItem& item);

// Copies the plain fields and the face name and rebuilds the destination's LOGFONT from them, so
// a LOGFONT that disagrees with its fields never travels with a copy.
FontItem& CopyFontItem(const FontItem& source, FontItem& dest);

// Writes the derived LOGFONT fields; escapement, orientation and precisions are left alone.
void BuildLogFont(FontItem& item);

// Copies a face name into a fixed LF_FACESIZE buffer, cut to 31 characters and terminated.
void CopyFaceName(wchar_t (&dest)[LF_FACESIZE], const wchar_t* source);
