// The in-memory book: layout, head strings, the font and colour tables, the background-music
// list and the five sections. It owns everything inside, so a copy of a document (the save and
// publish snapshot) is a book of its own. The document is written once for both programs:
// `BookDocument` holds the authoring program's pictures, the reader's document (ReaderBook.h)
// its own.
#pragma once
#include "platform/framework/Framework.h"
#include "book/AudioItem.h"
#include "book/BookPictures.h"
#include "book/BookSection.h"
#include "book/FontItem.h"
#include <array>
#include <vector>

// Values of BookDocument::nBookType.
struct BookType
{
    enum : int { Normal = 0, Album = 1, Comic = 2, FlashCollection = 3, MusicBox = 4 };
};

// Indices of BookDocument::sections; the sections always stand in this order.
struct SectionId
{
    enum : int { Cover = 0, Preface = 1, Catlog = 2, Content = 3, Bottom = 4, Count = 5 };
};

// The five head strings of the book text.
struct BookHead
{
    CString strVersion = L"1.7";
    CString strAuthor;
    CString strDept;
    CString strEMail;
    CString strPwd;         // stored with the book and read back, never asked for
};

template <class Pictures>
struct BasicBookDocument : BookHead
{
    CString strPath;        // book file; "" while the book is untitled
    int bModified = 0;      // unsaved changes (the reader never sets it)
    int nBookType = BookType::Normal;

    // Page layout, derived from the type and the screen scale by SetBookGeometry (not stored).
    int bSinglePage = 0;    // 1 = one page fills the canvas, 0 = two-page spread
    int nPageWidth = 0;
    int nPageHeight = 0;
    int nMarginLeft = 0;
    int nMarginTop = 0;
    int nMarginRight = 0;
    int nMarginBottom = 0;
    RECT rcLeftText = {0, 0, 0, 0};
    RECT rcRightText = {0, 0, 0, 0};
    RECT rcLeftPage = {0, 0, 0, 0};
    RECT rcRightPage = {0, 0, 0, 0};

    std::vector<FontItem> arrFonts;  // CharItem::nFont indexes it
    std::vector<COLORREF> arrColors; // CharItem::nColor and nOutlineColor index it
    std::vector<AudioItem> arrMusic; // background music, in playing order
    std::array<BasicBookSection<Pictures>, SectionId::Count> sections;

    // Authoring program only.
    int bBusy = 0;          // a save, publish or open is running
    CString strTargetPath;  // program file being published
    CString strTempPath;    // temporary book file written while publishing
};

using BookPage = BasicBookPage<BookPictures>;
using BookSection = BasicBookSection<BookPictures>;
using BookDocument = BasicBookDocument<BookPictures>;

// Empties the book's content: head strings (the version back to "1.7"), tables, music list, the
// pages of every section and the publish paths. The path, the modified and busy flags, the type,
// the layout and the section backgrounds stay. Returns 1.
template <class Pictures>
int ClearBook(BasicBookDocument<Pictures>& doc)
{
    static_cast<BookHead&>(doc) = BookHead();
    doc.arrFonts.clear();
    doc.arrColors.clear();
    doc.arrMusic.clear();
    for (BasicBookSection<Pictures>& section : doc.sections)
        section.arrPages.clear();
    doc.strTargetPath.Empty();
    doc.strTempPath.Empty();
    return 1;
}

// Index of the first font whose size, weight, style flags and face name (case-sensitive) equal
// the item's; height and LOGFONT are not part of the key. A missing font is appended with its
// height scaled from its size and its LOGFONT rebuilt, so the entry draws at the size it
// measures at.
int FindOrAddFont(std::vector<FontItem>& arrFonts, FontItem item);
template <class Pictures>
int FindOrAddFont(BasicBookDocument<Pictures>& doc, const FontItem& item)
{
    return FindOrAddFont(doc.arrFonts, item);
}

// FindOrAddFont of the default record (InitFontItem) with that size and weight: the font of
// every text that the program itself puts on a page.
int FindOrAddSizedFont(std::vector<FontItem>& arrFonts, int nSize, int nWeight);
template <class Pictures>
int FindOrAddSizedFont(BasicBookDocument<Pictures>& doc, int nSize, int nWeight)
{
    return FindOrAddSizedFont(doc.arrFonts, nSize, nWeight);
}

// Index of the first equal colour; a missing colour is appended.
int FindOrAddColor(std::vector<COLORREF>& arrColors, COLORREF color);
template <class Pictures>
int FindOrAddColor(BasicBookDocument<Pictures>& doc, COLORREF color)
{
    return FindOrAddColor(doc.arrColors, color);
}
