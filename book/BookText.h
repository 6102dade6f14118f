// The tagged book text: everything of a book except its media, as one wide string (head strings,
// font and colour tables, and per section its background and its pages with their text boxes).
// The book file stores it as bytes of BookTextCodePage; images, Flash and audio travel beside it.
//
// Text the user typed (head strings, box texts, extra texts) is written with every "<" that would
// start one of the format's tags escaped (TagEscape.h), and each element is searched after the
// one the format puts before it, so no typed text changes what the parser reads.
//
// The parser never fails as a whole: a missing tag ends the part of the text it guards, a number
// that does not read is 0, a malformed page is left out. Font and colour indices of the character
// runs are kept exactly as stored, in range or not, so that a book survives being written again;
// whoever draws with them checks them (FontOfIndex, ColorOfIndex).
#pragma once
#include "platform/framework/Framework.h"
#include "book/BookDocument.h"
#include <vector>

// The book text is written and read in this code page on every machine. The programs are Chinese
// programs; tying the bytes to the machine's own code pages would lose Chinese text elsewhere.
constexpr UINT BookTextCodePage = 936;

// ---- Writer

// The whole text: title, head, font table, colour table and the five sections.
CString WriteBookText(const BookDocument& doc);

// Append "<FT>...</FT>" and "<CLT>...</CLT>": one entry per table row, each ended by ";".
void WriteFontTable(CString& strOut, const BookDocument& doc);
void WriteColorTable(CString& strOut, const BookDocument& doc);

// Appends the five sections in SectionId order under their element names.
void WriteSections(CString& strOut, const BookDocument& doc);
void WriteSection(CString& strOut, const BookSection& section, const CString& strName);

// "use,red,green,blue,image,stretch,lines," of a section's background.
CString FormatPageBackground(const BookSection& section);

// Appends "<TR>" box rectangles "</TR><TD>" box texts "</TD><ExtraInfo>" ... "</ExtraInfo>".
// Rectangles are written in book-file units at the host's scale (RectToUnits).
void WritePage(const BookPage& page, CString& strOut);

// The characters of one box, each run of equal formatting led by its run header; "|" and "*"
// are written "&1" and "&2", and a typed "&" before a typed "1" or "2" is followed by the run
// header once more. Items of a kind other than 0 leave only their run header.
CString WriteCharRuns(const std::vector<CharItem>& items);
CString FormatRunHeader(const CharItem& item);

// ---- Parser. It appends to the document and removes nothing: give it one emptied by ClearBook.
// It reads both programs' documents.

// Reads head strings, fonts, colours and sections as far as the text holds them together. The
// book it leaves has at least one font and one colour, so index 0 always exists.
template <class P>
void ParseBookText(BasicBookDocument<P>& doc, const CString& strText);

// Append every ";"-ended entry of a table block, in stored order, never merged.
template <class P>
void ParseFontTable(BasicBookDocument<P>& doc, const CString& strBlock);
template <class P>
void ParseColorTable(BasicBookDocument<P>& doc, const CString& strBlock);
void ParseFontItem(FontItem& item, const CString& strEntry, float fScale);
void ParseColorItem(COLORREF& color, const CString& strEntry);

// The five section elements after the colour table; the first one missing ends the reading.
template <class P>
void ParseSections(BasicBookDocument<P>& doc, const CString& strText);
template <class P>
void ReadSection(BasicBookSection<P>& section, const CString& strBlock);
template <class P>
void ParsePageBackground(BasicBookSection<P>& section, const CString& strEntry);

// One box rectangle "left,right,top,bottom,style" in book-file units, scaled to pixels by the
// host's scale. Any other number of values gives (0,0,0,0) and style 0.
RECT ParseBoxRect(const CString& strEntry, int& nStyle);
// The same rectangle as the units stored.
RECT ParseBoxUnits(const CString& strEntry, int& nStyle);

// Appends the characters of one box text; ParseRunHeader sets the formatting template that the
// characters after a run header copy.
void ParseCharRuns(std::vector<CharItem>& items, const CString& strBoxText);
void ParseRunHeader(const CString& strHeader, CharItem& tmpl);

// ---- Use of stored indices

// What a character's stored index names: the table entry when the index is in range, otherwise
// entry 0 (every parsed or new book has a colour 0, every parsed book a font 0), and only for an
// empty table the default font record or black.
// The same over a table alone.
FontItem FontOfTable(const std::vector<FontItem>& arrFonts, int nFont);
COLORREF ColorOfTable(const std::vector<COLORREF>& arrColors, int nColor);
template <class P>
FontItem FontOfIndex(const BasicBookDocument<P>& doc, int nFont);
template <class P>
COLORREF ColorOfIndex(const BasicBookDocument<P>& doc, int nColor);

// ---- Bytes of the book file

// The text in BookTextCodePage with its terminating NUL. Characters the code page lacks are
// replaced by the code page's default character; NUL characters are left out, so the text is
// never cut short.
std::vector<char> BookTextToBytes(const CString& strText);

// The characters of a text that BookTextToBytes replaces: each once, in the order they first
// appear (a character beyond the basic plane as its surrogate pair), and how often they occur.
struct LostCharacters
{
    std::vector<CString> arrDistinct;
    size_t nCount = 0;
};
LostCharacters FindLostCharacters(const CString& strText);

// The text of `nCount` bytes in BookTextCodePage, up to the first NUL or the end of the bytes,
// whichever comes first; nothing past `nCount` is read.
CString BookTextFromBytes(const char* pBytes, size_t nCount);
