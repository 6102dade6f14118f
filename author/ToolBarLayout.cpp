/*
 * Decides which tools a section shows for a book type and where each one sits. The section's list
 * of table positions is built first, then turned into ids and x offsets by adding up widths from
 * the left, so a hidden tool leaves no gap.
 */
#include "author/ToolBarLayout.h"

#include "book/BookDocument.h"

namespace {

constexpr int kFirstX = 2;

// Table positions of the tools.
enum : int {
  // These index kToolBarItems, so reordering that table means renumbering here; the range kEffect
  // to kMiddle also takes in the unnamed positions 20 to 25.
  kBkAudio = 0, kBkImage = 1, kAddPage = 2, kDelPage = 3, kIndexEdit = 4, kIndexCreate = 5,
  kInsertText = 7, kInsertImage = 8, kInsertFlash = 9, kCut = 10, kCopy = 11, kPaste = 12,
  kFontName = 17, kFontSize = 18, kEffect = 19, kMiddle = 26
};

void AddRange(std::vector<int>& items, int first, int last) {
  for (int i = first; i <= last; ++i) items.push_back(i);
}

// Table positions of a section's visible tools, in order.
std::vector<int> VisibleItems(int nSection, int nBookType) {
  std::vector<int> items;
  const bool bMusicBox = nBookType == BookType::MusicBox;
  auto formatTools = [&](bool bSize) {
    AddRange(items, kCut, kPaste);
    items.push_back(kFontName);
    // Starting at kEffect skips only the font size tool, which lies just before it.
    AddRange(items, bSize ? kFontSize : kEffect, kMiddle);
  };
  switch (nSection) {
    case SectionId::Cover:
    case SectionId::Bottom:
      items = {kBkAudio, kBkImage};
      formatTools(false);
      break;
    case SectionId::Preface:
      items = {kBkAudio, kBkImage};
      formatTools(true);
      break;
    case SectionId::Catlog:
      items = {kBkAudio, kBkImage, kIndexEdit};
      break;
    case SectionId::Content:
      if (bMusicBox) return {kBkImage};
      items = {kBkAudio, kBkImage, kAddPage, kDelPage, kIndexCreate};
      if (nBookType == BookType::Normal)
        items.push_back(kInsertText);
      else if (nBookType == BookType::Album || nBookType == BookType::Comic)
        items.push_back(kInsertImage);
      else if (nBookType == BookType::FlashCollection)
        items.push_back(kInsertFlash);
      formatTools(true);
      break;
    default:
      break;
  }
  // Checking the front is enough: every non-empty list that gets here begins with kBkAudio.
  if (bMusicBox && !items.empty() && items.front() == kBkAudio) items.erase(items.begin());
  return items;
}

}  // namespace

const ToolBarItem kToolBarItems[kToolBarItemCount] = {
    {198, 21}, {199, 21}, {182, 21}, {183, 21}, {200, 21}, {181, 21}, {203, 21},
    {205, 21}, {201, 21}, {202, 21}, {184, 21}, {185, 21}, {186, 21}, {187, 21},
    {188, 21}, {189, 21}, {190, 21}, {191, 100}, {192, 55}, {204, 55}, {193, 34},
    {206, 34}, {194, 21}, {195, 21}, {196, 21}, {208, 21}, {197, 21}};

std::vector<ToolBarPlacement> LayoutToolBarItems(int nSection, int nBookType) {
  std::vector<ToolBarPlacement> placed;
  int x = kFirstX;
  for (int i : VisibleItems(nSection, nBookType)) {
    placed.push_back({kToolBarItems[i].nId, x, kToolBarItems[i].nWidth});
    // A catalog in a normal book gets 198 at 2, 199 at 23 and 200 at 44; in a music box 199 moves
    // to 2.
    x += kToolBarItems[i].nWidth;
  }
  return placed;
}

CString SectionBackgroundTitle(int nSection) {
  static const wchar_t* const kTitles[] = {L"封面背景", L"序言背景", L"目录背景", L"正文背景",
                                           L"封底背景"};
  // The bound is SectionId::Count, not the array's length, so a new section needs its title added
  // in id order.
  return nSection >= 0 && nSection < SectionId::Count ? kTitles[nSection] : L"";
}
