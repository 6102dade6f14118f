// The catalog text of a book: one line per entry, "<page><width><title>\n", where page is the
// 1-based content page in four zero-padded digits and width the title's display width in two
// characters. Every reader of the text takes the width from the fifth and sixth characters and
// the title from the seventh on, so the width field never grows beyond two characters.
#pragma once
#include <vector>

#include "book/BookDocument.h"
#include "platform/framework/Framework.h"

// The two-character width field of a title: a tab counts 4, a character below U+0100 1, any
// other 2; "0%d" below 10, "%d" otherwise, and "99" for a width of 100 or more.
CString CatalogTitleWidth(const CString& strTitle);
// One catalog line with its "\n".
CString CatalogLine(int nPage, const CString& strTitle);

// What a catalog line says, read leniently: the number its first four characters start with (0
// when none) and everything after the sixth character.
struct CatalogEntry {
  int nPage;
  CString strTitle;
};
CatalogEntry ParseCatalogLine(const CString& strLine);
// The entries of a catalog text in their order; a text of two characters or fewer has none.
std::vector<CatalogEntry> ParseCatalogText(const CString& strText);

// The catalog text with one more entry, all lines sorted (so by page, then width, then title).
CString AddCatalogEntry(const CString& strText, int nPage, const CString& strTitle);

// Sorts arr[first..last] by plain comparison of UTF-16 code units.
void SortStringArray(CStringArray& arr, int nFirst, int nLast);

// The catalog text is the extra string of the catalog section's first page (which always exists).
CString& CatalogTextOf(BookDocument& doc);
