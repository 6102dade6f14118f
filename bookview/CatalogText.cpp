/*
 * Writes the catalog text and reads it back by the same fixed offsets: four characters of page,
 * two of width, then the title. AddCatalogEntry has CatalogLine format the new line, with its
 * width field from CatalogTitleWidth, and sorts it in among the lines already there. In the other
 * direction ParseCatalogText splits the text and hands each line to ParseCatalogLine.
 */
#include "bookview/CatalogText.h"

#include <algorithm>
#include <cwchar>

#include "book/StringHelpers.h"

namespace {

int DisplayWidth(const CString& strTitle) {
  int nWidth = 0;
  for (int i = 0; i < strTitle.GetLength(); ++i) {
    const wchar_t ch = strTitle[i];
    // A title of one Latin letter, a tab and one Chinese character comes to 1 + 4 + 2 = 7, written
    // as "07".
    nWidth += ch == L'\t' ? 4 : ch < 0x100 ? 1 : 2;
  }
  return nWidth;
}

}  // namespace

CString CatalogTitleWidth(const CString& strTitle) {
  const int nWidth = std::min(DisplayWidth(strTitle), 99);
  CString strField;
  strField.Format(nWidth < 10 ? L"0%d" : L"%d", nWidth);
  return strField;
}

CString CatalogLine(int nPage, const CString& strTitle) {
  CString strLine;
  strLine.Format(L"%04d", nPage);
  return strLine + CatalogTitleWidth(strTitle) + strTitle + L"\n";
}

CatalogEntry ParseCatalogLine(const CString& strLine) {
  const CString strPage = strLine.Left(4);
  const int nPage = static_cast<int>(std::wcstol(strPage.GetString(), nullptr, 10));
  // A line with nothing after the width field, such as "000305", gives page 3 and an empty title.
  return {nPage, strLine.GetLength() > 6 ? strLine.Mid(6) : CString()};
}

std::vector<CatalogEntry> ParseCatalogText(const CString& strText) {
  std::vector<CatalogEntry> entries;
  if (strText.GetLength() <= 2) return entries;
  CStringArray lines;
  SplitString(L"\n", strText, lines);
  for (int i = 0; i < lines.GetSize(); ++i) entries.push_back(ParseCatalogLine(lines[i]));
  return entries;
}

CString AddCatalogEntry(const CString& strText, int nPage, const CString& strTitle) {
  CStringArray lines;
  SplitString(L"\n", strText, lines);
  CString strLine = CatalogLine(nPage, strTitle);
  // The line break is cut off here because the joining loop below puts one after each line.
  lines.Add(strLine.Left(strLine.GetLength() - 1));
  SortStringArray(lines, 0, static_cast<int>(lines.GetSize()) - 1);
  CString strResult;
  for (int i = 0; i < lines.GetSize(); ++i) strResult += lines[i] + L"\n";
  return strResult;
}

void SortStringArray(CStringArray& arr, int nFirst, int nLast) {
  // An empty or one-line array leaves here, before the address of an element is taken.
  if (nFirst < 0 || nLast >= arr.GetSize() || nFirst >= nLast) return;
  CString* pBegin = &arr[nFirst];
  std::sort(pBegin, pBegin + (nLast - nFirst + 1), [](const CString& a, const CString& b) {
    return std::wcscmp(a.GetString(), b.GetString()) < 0;
  });
}

CString& CatalogTextOf(BookDocument& doc) { return doc.sections[SectionId::Catlog].arrPages[0].strExtraInfo; }
