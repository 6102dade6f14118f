/*
 * Turns the catalog text into placed, labelled links, one per line, filling the left rectangle and
 * then the right.
 */
#include "bookview/CatalogLinkLayout.h"

#include <cwchar>

#include "book/StringHelpers.h"
#include "bookview/CatalogText.h"

namespace {
constexpr int kDottedWidth = 45;

int NumberIn(const CString& strDigits) {
  return static_cast<int>(std::wcstol(static_cast<LPCWSTR>(strDigits), nullptr, 10));
}
}  // namespace

CString CatalogLinkLabel(int k, const CString& strLine, int& nPage) {
  const CatalogEntry entry = ParseCatalogLine(strLine);
  nPage = entry.nPage;
  CString strLabel;
  strLabel.Format(L"%d. ", k + 1);
  strLabel += entry.strTitle;
  // The stored title width sets the dots: "000306第一章" has width 6 and gets 39. From the tenth line
  // on, the longer number costs one dot.
  int w = NumberIn(strLine.Mid(4, 2));
  if (k + 1 >= 10) ++w;
  for (int i = w; i < kDottedWidth; ++i) strLabel += L'.';
  CString strPage;
  strPage.Format(L"%d", nPage);
  return strLabel + strPage;
}

std::vector<CatalogLinkItem> LayoutCatalogLinks(const CString& strCatalog, const RECT& rcLeft,
                                                const RECT& rcRight, int nLinePitch, int h) {
  std::vector<CatalogLinkItem> links;
  if (strCatalog.GetLength() <= 2) return links;
  CStringArray lines;
  SplitString(L"\n", strCatalog, lines);
  RECT R = rcLeft;
  int y0 = R.top + nLinePitch;
  int first = 0;
  for (int k = 0; k < static_cast<int>(lines.GetSize()); ++k) {
    // With a top of 100 and a pitch of 20, y0 is 120 and the first two bottoms are 138 and 158.
    int bottom = (k - first + 1) * nLinePitch + y0 - 2;
    if (bottom - 2 > R.bottom) {
      y0 = R.top + nLinePitch;
      R = rcRight;
      // The line that did not fit becomes row 0 of the new column, so its bottom is worked out
      // again.
      first = k;
      bottom = (k - first + 1) * nLinePitch + y0 - 2;
    }
    CatalogLinkItem item;
    item.strLabel = CatalogLinkLabel(k, lines[k], item.nPage);
    item.rc = {R.left, bottom - h, R.right, bottom};
    links.push_back(item);
  }
  return links;
}
