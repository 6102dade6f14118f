// The messages that list what could not be read or written, one a line: a book may hold
// thousands, so beyond the first ten they say how many there are in all, and the box still fits
// the screen.
#pragma once
#include "platform/framework/Framework.h"

#include <vector>

// strHead, then the first ten items, each on a line of its own; beyond them a last line made with
// pszTotalFormat, whose one %d is the number of items.
CString ListedMessage(const CString& strHead, const std::vector<CString>& items,
                      LPCWSTR pszTotalFormat);
