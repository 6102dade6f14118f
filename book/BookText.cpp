#include "book/BookText.h"
#include "book/ReaderBook.h"
#include "book/BookHost.h"
#include "book/ScaledUnits.h"
#include "book/StringHelpers.h"
#include "book/TagEscape.h"
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>

namespace
{

const wchar_t kTitle[] = L"<Title>Brinwick Book v1.7</Title>";

struct HeadField
{
    const wchar_t* pszName;
    CString BookHead::*pField;
};

const HeadField kHeadFields[] = {
    {L"KwHeadVersion", &BookHead::strVersion}, {L"KwHeadAuthor", &BookHead::strAuthor},
    {L"KwHeadDept", &BookHead::strDept},       {L"KwHeadEMail", &BookHead::strEMail},
    {L"KwHeadPwd", &BookHead::strPwd},
};

const wchar_t* const kSectionNames[SectionId::Count] = {L"CoverData", L"PrefaceData",
                                                         L"CatlogData", L"ContentData",
                                                         L"BottomData"};

// A run header carries twelve values: eight fields of the item and four zeros kept for a later
// version of the format.
const int kRunHeaderValues = 12;

const wchar_t kBackgroundEnd[] = L"</PageBkImage>";

// Every element of the book text; typed text never carries one of them unescaped.
const wchar_t* const kBookTags[] = {
    L"Title",       L"KwHead",      L"KwHeadVersion", L"KwHeadAuthor", L"KwHeadDept",
    L"KwHeadEMail", L"KwHeadPwd",   L"TextData",      L"FT",           L"CLT",
    L"CoverData",   L"PrefaceData", L"CatlogData",    L"ContentData",  L"BottomData",
    L"PageBkImage", L"PageNum",     L"TR",            L"TD",           L"ExtraInfo",
    nullptr};

CString EscapeTyped(const CString& strText)
{
    return EscapeTagStarts(strText, kBookTags);
}

CString UnescapeTyped(const CString& strText)
{
    return UnescapeTagStarts(strText, kBookTags);
}

CString StartTag(const CString& strName)
{
    return L"<" + strName + L">";
}

CString EndTag(const CString& strName)
{
    return L"</" + strName + L">";
}

void AppendElement(CString& strOut, const CString& strName, const CString& strValue)
{
    strOut += StartTag(strName);
    strOut += strValue;
    strOut += EndTag(strName);
}

// The text between the first start tag at or after nFrom and the first end tag after it; nFrom
// then moves past the end tag, where the format puts the next element. False when either is
// missing, and nFrom stays.
bool FindBetween(const CString& strText, const CString& strStart, const CString& strEnd,
                 CString& strInner, int& nFrom)
{
    const int s = strText.Find(strStart, nFrom);
    if (s < 0)
        return false;
    const int first = s + strStart.GetLength();
    const int e = strText.Find(strEnd, first);
    if (e < 0)
        return false;
    strInner = strText.Mid(first, e - first);
    nFrom = e + strEnd.GetLength();
    return true;
}

bool FindBetween(const CString& strText, const CString& strStart, const CString& strEnd,
                 CString& strInner)
{
    int nFrom = 0;
    return FindBetween(strText, strStart, strEnd, strInner, nFrom);
}

// Cuts the next ","-ended value off the front of strRest. Without a "," left the value is empty
// and strRest stays whole, so the last value of an entry is whatever remains.
CString CutValue(CString& strRest)
{
    const int p = strRest.Find(L',');
    if (p < 0)
        return CString();
    CString strValue = strRest.Left(p);
    strRest = strRest.Mid(p + 1);
    return strValue;
}

int ReadInt(const CString& strValue)
{
    return _wtoi(strValue);
}

BYTE LowByte(int nValue)
{
    return static_cast<BYTE>(nValue & 0xFF);
}

// The font record a book falls back on when its text brought none: the default record at the
// height of this screen.
FontItem DefaultTableFont()
{
    FontItem item;
    InitFontItem(item);
    item.nHeight = UnitsToPixels(item.nSize, GetBookHost().GetScale());
    BuildLogFont(item);
    return item;
}

// Fields that a run header carries; a change in any of them starts a new run.
bool SameRun(const CharItem& a, const CharItem& b)
{
    return a.nKind == b.nKind && a.nEffect == b.nEffect && a.nFont == b.nFont &&
           a.nColor == b.nColor && a.nOutlineColor == b.nOutlineColor &&
           a.nReserved1 == b.nReserved1 && a.bCentered == b.bCentered &&
           a.nReserved2 == b.nReserved2;
}

void AppendCharacter(CString& strOut, wchar_t ch)
{
    // "|" opens a run header and "*" ends a box, so typed ones travel escaped.
    if (ch == L'|')
        strOut += L"&1";
    else if (ch == L'*')
        strOut += L"&2";
    else if (ch != L'\0')
        strOut += ch;
}

// A typed "&" right before a typed "1" or "2" would read back as an escaped "|" or "*". The run
// header of the formatting in force, repeated between them, keeps them apart: every reader, this
// one and those of files written before, reads the two characters as typed, and a writer that
// starts runs only where the formatting changes never wrote such a header.
bool FollowsTypedAmpersand(const CString& strOut, const CharItem& item)
{
    const int n = strOut.GetLength();
    return item.nKind == 0 && (item.ch == L'1' || item.ch == L'2') && n > 0 &&
           strOut[n - 1] == L'&';
}

// The tables and sections follow the head (from nFrom on), each after the one before.
template <class P>
void ParseTablesAndSections(BasicBookDocument<P>& doc, const CString& strText, int nFrom)
{
    CString strBlock;
    if (!FindBetween(strText, L"<FT>", L"</FT>", strBlock, nFrom))
        return;
    ParseFontTable(doc, strBlock);
    if (!FindBetween(strText, L"<CLT>", L"</CLT>", strBlock, nFrom))
        return;
    ParseColorTable(doc, strBlock);
    ParseSections(doc, strText.Mid(nFrom));
}

// A page's text boxes from its "<TR>" and "<TD>" lists and its extra text; false when a list or
// the extra text is missing or the lists disagree in length, and the page is then left out.
template <class P>
bool ParsePage(const CString& strPageText, BasicBookPage<P>& page)
{
    CString strRects, strTexts;
    int nFrom = 0;
    if (!FindBetween(strPageText, L"<TR>", L"</TR>", strRects, nFrom))
        return false;
    if (!FindBetween(strPageText, L"<TD>", L"</TD>", strTexts, nFrom))
        return false;
    strTexts = UnescapeTyped(strTexts);
    CStringArray arrRects, arrTexts;
    SplitString(L";", strRects, arrRects);
    SplitString(L"*", strTexts, arrTexts);
    if (arrRects.GetSize() != arrTexts.GetSize())
        return false;
    for (INT_PTR j = 0; j < arrRects.GetSize(); ++j)
    {
        int nStyle = 0;
        const RECT rcUnits = ParseBoxUnits(arrRects[j], nStyle);
        page.arrBoxRect.push_back(RectToPixels(rcUnits, GetBookHost().GetScale()));
        page.arrBoxRead.push_back(StoredRect{rcUnits, page.arrBoxRect.back()});
        page.arrBoxStyle.push_back(nStyle);
        page.arrBoxText.emplace_back();
        ParseCharRuns(page.arrBoxText.back(), arrTexts[j]);
    }
    if (!FindBetween(strPageText, L"<ExtraInfo>", L"</ExtraInfo>", page.strExtraInfo, nFrom))
        return false;
    page.strExtraInfo = UnescapeTyped(page.strExtraInfo);
    return true;
}

}  // namespace

// ------------------------------------------------------------------------------------ writer

CString WriteBookText(const BookDocument& doc)
{
    CString strOut = kTitle;
    strOut += L"<KwHead>";
    for (const HeadField& field : kHeadFields)
        AppendElement(strOut, field.pszName, EscapeTyped(doc.*field.pField));
    strOut += L"</KwHead>";
    strOut += L"<TextData>";
    WriteFontTable(strOut, doc);
    WriteColorTable(strOut, doc);
    WriteSections(strOut, doc);
    strOut += L"</TextData>";
    return strOut;
}

void WriteFontTable(CString& strOut, const BookDocument& doc)
{
    strOut += L"<FT>";
    for (const FontItem& font : doc.arrFonts)
    {
        CString strEntry;
        strEntry.Format(L"%s,%d,%d,%d,%d,%d", font.szFaceName, font.nSize, font.nWeight,
                        font.bItalic, font.bUnderline, font.bStrikeOut);
        strOut += strEntry.Trim();
        strOut += L";";
    }
    strOut += L"</FT>";
}

void WriteColorTable(CString& strOut, const BookDocument& doc)
{
    strOut += L"<CLT>";
    for (COLORREF color : doc.arrColors)
    {
        CString strEntry;
        strEntry.Format(L"%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color));
        strOut += strEntry.Trim();
        strOut += L";";
    }
    strOut += L"</CLT>";
}

void WriteSections(CString& strOut, const BookDocument& doc)
{
    for (int i = 0; i < SectionId::Count; ++i)
        WriteSection(strOut, doc.sections[i], kSectionNames[i]);
}

void WriteSection(CString& strOut, const BookSection& section, const CString& strName)
{
    strOut += StartTag(strName);
    AppendElement(strOut, L"PageBkImage", FormatPageBackground(section));
    for (const BookPage& page : section.arrPages)
    {
        strOut += L"<PageNum>";
        WritePage(page, strOut);
        strOut += L"</PageNum>";
    }
    strOut += EndTag(strName);
}

CString FormatPageBackground(const BookSection& section)
{
    CString strEntry;
    strEntry.Format(L"%d,%d,%d,%d,%d,%d,%d,", section.bUseColor ? 1 : 0,
                    GetRValue(section.crColor), GetGValue(section.crColor),
                    GetBValue(section.crColor), section.bHasImage ? 1 : 0, section.bStretch,
                    section.bShowLines ? 1 : 0);
    return strEntry;
}

void WritePage(const BookPage& page, CString& strOut)
{
    const float fScale = GetBookHost().GetScale();
    strOut += L"<TR>";
    for (size_t j = 0; j < page.arrBoxRect.size(); ++j)
    {
        const RECT rc = RectToUnits(page.arrBoxRect[j], fScale, page.arrBoxRead, j);
        CString strEntry;
        strEntry.Format(L"%d,%d,%d,%d,%d;", rc.left, rc.right, rc.top, rc.bottom,
                        j < page.arrBoxStyle.size() ? page.arrBoxStyle[j] : 0);
        strOut += strEntry.Trim();
    }
    strOut += L"</TR><TD>";
    for (size_t j = 0; j < page.arrBoxRect.size(); ++j)
    {
        if (j < page.arrBoxText.size())
            strOut += EscapeTyped(WriteCharRuns(page.arrBoxText[j]));
        strOut += L"*";
    }
    strOut += L"</TD>";
    AppendElement(strOut, L"ExtraInfo", EscapeTyped(page.strExtraInfo));
}

CString WriteCharRuns(const std::vector<CharItem>& items)
{
    CString strOut;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const CharItem& item = items[i];
        if (i == 0 || !SameRun(items[i - 1], item) || FollowsTypedAmpersand(strOut, item))
            strOut += FormatRunHeader(item);
        if (item.nKind == 0)
            AppendCharacter(strOut, item.ch);
    }
    return strOut;
}

CString FormatRunHeader(const CharItem& item)
{
    CString strHeader;
    strHeader.Format(L"|%d|%d|%d|%d|%d|%d|%d|%d|0|0|0|0|", item.nFont, item.nColor,
                     item.bCentered, item.nReserved1, item.nOutlineColor, item.nKind,
                     item.nEffect, item.nReserved2);
    return strHeader;
}

// ------------------------------------------------------------------------------------ parser

template <class P>
void ParseBookText(BasicBookDocument<P>& doc, const CString& strText)
{
    // Each head field follows the one before; the tables follow the last one found.
    int nFrom = 0;
    for (const HeadField& field : kHeadFields)
    {
        CString strValue;
        if (FindBetween(strText, StartTag(field.pszName), EndTag(field.pszName), strValue, nFrom))
            doc.*field.pField = UnescapeTyped(strValue);
    }
    ParseTablesAndSections(doc, strText, nFrom);
    // Index 0 of both tables is what an out-of-range index falls back on.
    if (doc.arrFonts.empty())
        doc.arrFonts.push_back(DefaultTableFont());
    if (doc.arrColors.empty())
        doc.arrColors.push_back(RGB(0, 0, 0));
}

template <class P>
void ParseFontTable(BasicBookDocument<P>& doc, const CString& strBlock)
{
    const float fScale = GetBookHost().GetScale();
    CStringArray arrEntries;
    SplitString(L";", strBlock, arrEntries);
    for (INT_PTR i = 0; i < arrEntries.GetSize(); ++i)
    {
        FontItem item;
        InitFontItem(item);
        ParseFontItem(item, arrEntries[i], fScale);
        doc.arrFonts.push_back(item);
    }
}

template <class P>
void ParseColorTable(BasicBookDocument<P>& doc, const CString& strBlock)
{
    CStringArray arrEntries;
    SplitString(L";", strBlock, arrEntries);
    for (INT_PTR i = 0; i < arrEntries.GetSize(); ++i)
    {
        COLORREF color = 0;
        ParseColorItem(color, arrEntries[i]);
        doc.arrColors.push_back(color);
    }
}

void ParseFontItem(FontItem& item, const CString& strEntry, float fScale)
{
    CString strRest = strEntry;
    // A save trims white space off the front of the entry, which is the face name's front: read
    // the name as a save would write it, so saving never changes a font.
    CString strFace = CutValue(strRest);
    strFace.TrimLeft();
    CopyFaceName(item.szFaceName, strFace);
    item.nSize = ReadInt(CutValue(strRest));
    item.nHeight = UnitsToPixels(item.nSize, fScale);
    item.nWeight = ReadInt(CutValue(strRest));
    item.bItalic = LowByte(ReadInt(CutValue(strRest)));
    item.bUnderline = LowByte(ReadInt(CutValue(strRest)));
    item.bStrikeOut = LowByte(ReadInt(strRest));
    item.lf = LOGFONTW{};
    BuildLogFont(item);
}

void ParseColorItem(COLORREF& color, const CString& strEntry)
{
    CString strRest = strEntry;
    const BYTE red = LowByte(ReadInt(CutValue(strRest)));
    const BYTE green = LowByte(ReadInt(CutValue(strRest)));
    const BYTE blue = LowByte(ReadInt(strRest));
    color = RGB(red, green, blue);
}

template <class P>
void ParseSections(BasicBookDocument<P>& doc, const CString& strText)
{
    int nFrom = 0;
    for (int i = 0; i < SectionId::Count; ++i)
    {
        CString strBlock;
        if (!FindBetween(strText, StartTag(kSectionNames[i]), EndTag(kSectionNames[i]), strBlock,
                         nFrom))
            return;
        ReadSection(doc.sections[i], strBlock);
    }
}

template <class P>
void ReadSection(BasicBookSection<P>& section, const CString& strBlock)
{
    CString strEntry;
    FindBetween(strBlock, L"<PageBkImage>", kBackgroundEnd, strEntry);
    ParsePageBackground(section, strEntry);

    // Pages follow the background's end tag; without one, the search starts as far in as the
    // end tag would have reached from position -1.
    const int nPagesAt = strBlock.Find(kBackgroundEnd) + static_cast<int>(wcslen(kBackgroundEnd));
    CStringArray arrPages;
    ExtractBetween(arrPages, L"<PageNum>", L"</PageNum>", strBlock.Mid(nPagesAt));
    for (INT_PTR i = 0; i < arrPages.GetSize(); ++i)
    {
        BasicBookPage<P> page;
        if (ParsePage(arrPages[i], page))
            section.arrPages.push_back(page);
    }
}

template <class P>
void ParsePageBackground(BasicBookSection<P>& section, const CString& strEntry)
{
    CString strRest = strEntry;
    section.bUseColor = ReadInt(CutValue(strRest));
    const BYTE red = LowByte(ReadInt(CutValue(strRest)));
    const BYTE green = LowByte(ReadInt(CutValue(strRest)));
    const BYTE blue = LowByte(ReadInt(CutValue(strRest)));
    section.crColor = RGB(red, green, blue);
    section.bHasImage = ReadInt(CutValue(strRest));
    section.bStretch = ReadInt(CutValue(strRest));
    section.bShowLines = ReadInt(CutValue(strRest));
}

RECT ParseBoxUnits(const CString& strEntry, int& nStyle)
{
    CStringArray arrValues;
    SplitString(L",", strEntry, arrValues);
    if (arrValues.GetSize() != 5)
    {
        nStyle = 0;
        return RECT{0, 0, 0, 0};
    }
    RECT rc;
    rc.left = ReadInt(arrValues[0]);
    rc.right = ReadInt(arrValues[1]);
    rc.top = ReadInt(arrValues[2]);
    rc.bottom = ReadInt(arrValues[3]);
    nStyle = ReadInt(arrValues[4]);
    return rc;
}

RECT ParseBoxRect(const CString& strEntry, int& nStyle)
{
    return RectToPixels(ParseBoxUnits(strEntry, nStyle), GetBookHost().GetScale());
}

void ParseCharRuns(std::vector<CharItem>& items, const CString& strBoxText)
{
    CharItem tmpl;
    tmpl.rcBox = RECT{0, 0, 16, 16};
    const int nLength = strBoxText.GetLength();
    int i = 0;
    while (i < nLength)
    {
        const wchar_t ch = strBoxText[i];
        if (ch == L'|')
        {
            int nEnd = i;
            for (int n = 0; n < kRunHeaderValues && nEnd >= 0; ++n)
                nEnd = strBoxText.Find(L'|', nEnd + 1);
            if (nEnd < 0)
                return; // a header cut short: nothing after it can be placed
            ParseRunHeader(strBoxText.Mid(i + 1, nEnd - i), tmpl);
            i = nEnd + 1;
            continue;
        }
        CharItem item = tmpl;
        item.ch = ch;
        if (ch == L'&' && i + 1 < nLength &&
            (strBoxText[i + 1] == L'1' || strBoxText[i + 1] == L'2'))
        {
            item.ch = strBoxText[i + 1] == L'1' ? L'|' : L'*';
            ++i;
        }
        items.push_back(item);
        ++i;
    }
}

void ParseRunHeader(const CString& strHeader, CharItem& tmpl)
{
    CStringArray arrValues;
    SplitString(L"|", strHeader, arrValues);
    if (arrValues.GetSize() != kRunHeaderValues)
        return;
    tmpl.nFont = ReadInt(arrValues[0]);
    tmpl.nColor = ReadInt(arrValues[1]);
    tmpl.bCentered = ReadInt(arrValues[2]);
    tmpl.nReserved1 = ReadInt(arrValues[3]);
    tmpl.nOutlineColor = ReadInt(arrValues[4]);
    tmpl.nKind = ReadInt(arrValues[5]);
    tmpl.nEffect = ReadInt(arrValues[6]);
    tmpl.nReserved2 = ReadInt(arrValues[7]);
    tmpl.rcBox = RECT{0, 0, 0, 0};
}

// ------------------------------------------------------------------------ use of stored indices

FontItem FontOfTable(const std::vector<FontItem>& arrFonts, int nFont)
{
    if (arrFonts.empty())
        return DefaultTableFont();
    const bool bInRange = nFont >= 0 && static_cast<size_t>(nFont) < arrFonts.size();
    // A damaged index draws in the book's first font instead of reading past the table.
    return arrFonts[bInRange ? nFont : 0];
}

COLORREF ColorOfTable(const std::vector<COLORREF>& arrColors, int nColor)
{
    if (arrColors.empty())
        return RGB(0, 0, 0);
    const bool bInRange = nColor >= 0 && static_cast<size_t>(nColor) < arrColors.size();
    // A damaged index draws in the book's first colour instead of reading past the table.
    return arrColors[bInRange ? nColor : 0];
}

template <class P>
FontItem FontOfIndex(const BasicBookDocument<P>& doc, int nFont)
{
    return FontOfTable(doc.arrFonts, nFont);
}

template <class P>
COLORREF ColorOfIndex(const BasicBookDocument<P>& doc, int nColor)
{
    return ColorOfTable(doc.arrColors, nColor);
}

// ------------------------------------------------------------------------------------ bytes

std::vector<char> BookTextToBytes(const CString& strText)
{
    // A NUL would end the text for every reader: whatever follows it would be lost.
    CString strStored = strText;
    strStored.Remove(L'\0');
    const int nChars = strStored.GetLength();
    const int nBytes = nChars == 0 ? 0
                                   : WideCharToMultiByte(BookTextCodePage, 0, strStored, nChars,
                                                         nullptr, 0, nullptr, nullptr);
    std::vector<char> bytes(static_cast<size_t>(nBytes > 0 ? nBytes : 0) + 1, '\0');
    if (nBytes > 0)
        WideCharToMultiByte(BookTextCodePage, 0, strStored, nChars, bytes.data(), nBytes,
                            nullptr, nullptr);
    return bytes;
}

namespace
{

// Whether the character (one UTF-16 unit, or a surrogate pair) comes back from the book's bytes.
bool StoresUnchanged(const wchar_t* pChar, int nUnits)
{
    char bytes[8];
    const int nBytes =
        WideCharToMultiByte(BookTextCodePage, 0, pChar, nUnits, bytes, sizeof bytes, nullptr,
                            nullptr);
    wchar_t back[4];
    const int nBack = nBytes > 0 ? MultiByteToWideChar(BookTextCodePage, 0, bytes, nBytes, back, 4)
                                 : 0;
    return nBack == nUnits && wmemcmp(back, pChar, static_cast<size_t>(nUnits)) == 0;
}

}  // namespace

LostCharacters FindLostCharacters(const CString& strText)
{
    LostCharacters lost;
    std::map<std::wstring, bool> known;  // character -> stored unchanged
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength;)
    {
        const bool bPair = IS_HIGH_SURROGATE(strText[i]) && i + 1 < nLength &&
                           IS_LOW_SURROGATE(strText[i + 1]);
        const int nUnits = bPair ? 2 : 1;
        const CString strChar = strText.Mid(i, nUnits);
        i += nUnits;
        if (strChar[0] == L'\0')
            continue;
        const std::wstring key(static_cast<LPCWSTR>(strChar), static_cast<size_t>(nUnits));
        auto found = known.find(key);
        if (found == known.end())
        {
            found = known.emplace(key, StoresUnchanged(strChar, nUnits)).first;
            if (!found->second)
                lost.arrDistinct.push_back(strChar);
        }
        if (!found->second)
            ++lost.nCount;
    }
    return lost;
}

CString BookTextFromBytes(const char* pBytes, size_t nCount)
{
    if (!pBytes)
        return CString();
    size_t nLength = 0;
    while (nLength < nCount && pBytes[nLength] != '\0')
        ++nLength;
    if (nLength == 0 || nLength > static_cast<size_t>(INT_MAX))
        return CString();
    const int nBytes = static_cast<int>(nLength);
    const int nChars = MultiByteToWideChar(BookTextCodePage, 0, pBytes, nBytes, nullptr, 0);
    if (nChars <= 0)
        return CString();
    CString strText;
    MultiByteToWideChar(BookTextCodePage, 0, pBytes, nBytes, strText.GetBufferSetLength(nChars),
                        nChars);
    strText.ReleaseBuffer(nChars);
    return strText;
}

// Both programs' books are read by the parser above.
#define INSTANTIATE_BOOK_TEXT_PARSER(P)                                                            \
    template void ParseBookText(BasicBookDocument<P>&, const CString&);                            \
    template void ParseFontTable(BasicBookDocument<P>&, const CString&);                           \
    template void ParseColorTable(BasicBookDocument<P>&, const CString&);                          \
    template void ParseSections(BasicBookDocument<P>&, const CString&);                            \
    template void ReadSection(BasicBookSection<P>&, const CString&);                               \
    template void ParsePageBackground(BasicBookSection<P>&, const CString&);                       \
    template FontItem FontOfIndex(const BasicBookDocument<P>&, int);                               \
    template COLORREF ColorOfIndex(const BasicBookDocument<P>&, int);
INSTANTIATE_BOOK_TEXT_PARSER(BookPictures)
INSTANTIATE_BOOK_TEXT_PARSER(ReaderPictures)
