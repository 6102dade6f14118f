// How an imported text is spread over the text boxes of the shown page and of new pages: each box
// is offered at most 1000 characters at a time and takes what fits; what it does not take goes on
// to the next box, on new pages as long as text is left.
#pragma once
#include <vector>

#include "book/CharItem.h"
#include "platform/framework/Framework.h"

constexpr int kImportChunk = 1000;

// The boxes an import fills: those of the shown page, then of each page it adds.
class TextImportTarget {
 public:
  virtual ~TextImportTarget() = default;
  virtual int BoxCount() = 0;
  // Box nBox takes as much of the offered text as fits (replacing its text); returns the rest.
  virtual CString FillBox(int nBox, const CString& strOffered) = 0;
  // A new page after the shown one, shown.
  virtual void AddPage() = 0;
};

// Fills the shown page's first and second box (only the second when bStartSecond), then new pages.
// It stops on a page with fewer than two boxes and when a box takes no character.
void ImportText(const CString& strText, bool bStartSecond, TextImportTarget& target);

// A box's first line as the catalog entry dialog proposes it: from the first character, at most
// 51 characters, up to the first line feed.
CString FirstLineText(const std::vector<CharItem>& chars);
