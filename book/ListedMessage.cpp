/*
 * Builds a message from a heading and at most ten items, one a line: 10 items give ten lines, 12
 * add the total.
 */
#include "book/ListedMessage.h"

namespace {

constexpr size_t kNamedItems = 10;

}  // namespace

CString ListedMessage(const CString& strHead, const std::vector<CString>& items,
                      LPCWSTR pszTotalFormat) {
  CString strText = strHead;
  for (size_t i = 0; i < items.size() && i < kNamedItems; ++i) strText += L"\n" + items[i];
  if (items.size() > kNamedItems) {
    CString strTotal;
    strTotal.Format(pszTotalFormat, static_cast<int>(items.size()));
    strText += L"\n" + strTotal;
  }
  return strText;
}
