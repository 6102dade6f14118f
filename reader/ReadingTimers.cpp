/*
 * Decides, tick by tick, when a page flips and when the reading line steps, and finds the line's
 * character. The counters belong to the caller and keep their value while a clock does not apply.
 */
#include "reader/ReadingTimers.h"

#include "book/BookDocument.h"

bool AutoFlipTick(int& nFlipTicks, int iAutoFlip, int iAutoFlipTime, int nBookType) {
  if (!iAutoFlip || (nBookType != BookType::Album && nBookType != BookType::Comic))
    return false;
  // With iAutoFlipTime 7, ticks 1 to 7 only count and the eighth flips.
  if (++nFlipTicks <= iAutoFlipTime) return false;
  nFlipTicks = 0;
  return true;
}

bool ReadingLineTick(int& nLineTicks, int iShowLine, int iShowLineWordNum, int nBookType,
                     int nSection) {
  if (!iShowLine || nBookType != BookType::Normal || nSection != SectionId::Content) return false;
  if (++nLineTicks < iShowLineWordNum) return false;
  nLineTicks = 0;
  return true;
}

const CharItem* ReadingLineChar(const ReaderBookPage& page, int nLineChar, POINT& ptOrigin) {
  // With boxes of 5 and 3 characters, nLineChar 6 becomes 1 in the second box.
  int i = nLineChar;
  for (size_t nBox = 0; nBox < 2; ++nBox) {
    if (nBox >= page.arrBoxText.size() || nBox >= page.arrBoxRect.size()) return nullptr;
    const std::vector<CharItem>& chars = page.arrBoxText[nBox];
    if (i < static_cast<int>(chars.size())) {
      ptOrigin = {page.arrBoxRect[nBox].left, page.arrBoxRect[nBox].top};
      return &chars[static_cast<size_t>(i)];
    }
    i -= static_cast<int>(chars.size());
  }
  return nullptr;
}

bool IsUnderlined(const CharItem& c) { return c.ch != 0 && c.ch != L'\n' && c.ch != 0x3000; }
