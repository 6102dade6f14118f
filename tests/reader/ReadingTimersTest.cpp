// The page area's two clocks, tick by tick.
#include <gtest/gtest.h>

#include "reader/ReadingTimers.h"

namespace {

// The ticks (from 1) on which a flip comes, over the first n ticks.
std::vector<int> FlipTicks(int iAutoFlip, int iAutoFlipTime, int nBookType, int n) {
  std::vector<int> flips;
  // One counter lives through the whole run, so what a tick leaves in it reaches the next; each
  // call of this helper starts again from 0.
  int nCounter = 0;
  for (int i = 1; i <= n; ++i)
    if (AutoFlipTick(nCounter, iAutoFlip, iAutoFlipTime, nBookType)) flips.push_back(i);
  return flips;
}

TEST(ReadingTimers, AutomaticFlipEveryFlipTimePlusOneSecondsForPictureBooksOnly) {
  // A flip time of 7 gives a period of 8, and the count starts over after each flip: 8, 16, 24.
  EXPECT_EQ((std::vector<int>{8, 16, 24}), FlipTicks(1, 7, BookType::Album, 24));
  // With 15 the period is 16; 31 ticks stop one short of the second flip at 32, so a period
  // shorter by one would show up as an extra entry.
  EXPECT_EQ((std::vector<int>{16}), FlipTicks(1, 15, BookType::Comic, 31));
  for (int nType : {BookType::Normal, BookType::FlashCollection, BookType::MusicBox})
    EXPECT_TRUE(FlipTicks(1, 7, nType, 40).empty()) << nType;
  EXPECT_TRUE(FlipTicks(0, 7, BookType::Album, 40).empty());
}

// The ticks (from 1) on which the reading line steps, over the first n ticks.
std::vector<int> LineTicks(int iShowLine, int iWordNum, int nBookType, int nSection, int n) {
  std::vector<int> steps;
  int nCounter = 0;
  for (int i = 1; i <= n; ++i)
    if (ReadingLineTick(nCounter, iShowLine, iWordNum, nBookType, nSection)) steps.push_back(i);
  return steps;
}

TEST(ReadingTimers, ReadingLineStepsEveryWordNumTicksOnContentPagesOfTextBooksOnly) {
  // Unlike the flip, the period here is the number itself: 3 steps on 3, 6 and 9, and the tenth
  // tick only begins the next round.
  EXPECT_EQ((std::vector<int>{3, 6, 9}), LineTicks(1, 3, BookType::Normal, SectionId::Content, 10));
  EXPECT_EQ((std::vector<int>{1, 2, 3}), LineTicks(1, 1, BookType::Normal, SectionId::Content, 3));
  // This and the next three cases each change one argument of the first, so a failure points to
  // the condition that was not honoured.
  EXPECT_TRUE(LineTicks(1, 3, BookType::Album, SectionId::Content, 10).empty());
  EXPECT_TRUE(LineTicks(1, 3, BookType::Comic, SectionId::Content, 10).empty());
  EXPECT_TRUE(LineTicks(1, 3, BookType::Normal, SectionId::Preface, 10).empty());
  EXPECT_TRUE(LineTicks(0, 3, BookType::Normal, SectionId::Content, 10).empty());
}

CharItem Char(wchar_t ch) {
  CharItem c;
  c.ch = ch;
  return c;
}

TEST(ReadingTimers, TheLineReadsBoxZeroThenBoxOneAndAMissingBoxAsEmpty) {
  ReaderBookPage page;
  page.arrBoxRect = {RECT{10, 20, 100, 200}, RECT{300, 40, 400, 200}};
  // The index runs on across boxes: box zero holds indices 0 and 1, so index 2 is the first
  // character of box one and 3 is past the end. The point expected is the left top corner of the
  // box, not of the character, hence 10, 20 for both a and b.
  page.arrBoxText = {{Char(L'a'), Char(L'b')}, {Char(L'c')}};
  const struct {
    int nIndex;
    wchar_t ch;  // 0: none
    POINT pt;
  } cases[] = {{0, L'a', {10, 20}}, {1, L'b', {10, 20}}, {2, L'c', {300, 40}}, {3, 0, {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nIndex);
    POINT pt = {0, 0};
    const CharItem* p = ReadingLineChar(page, c.nIndex, pt);
    // This must stop the test on a mismatch, because the character is dereferenced below.
    ASSERT_EQ(c.ch == 0, p == nullptr);
    if (!p) continue;
    EXPECT_EQ(c.ch, p->ch);
    EXPECT_EQ(c.pt.x, pt.x);
    EXPECT_EQ(c.pt.y, pt.y);
  }
  // Both rectangles stay, so index 2 must give null from the shorter text list alone.
  page.arrBoxText.resize(1);  // the second box's text is missing
  POINT pt = {0, 0};
  EXPECT_EQ(nullptr, ReadingLineChar(page, 2, pt));
  page.arrBoxText.clear();
  EXPECT_EQ(nullptr, ReadingLineChar(page, 0, pt));
}

TEST(ReadingTimers, NoLineUnderNulLineFeedOrIdeographicSpace) {
  for (wchar_t ch : {L'\0', L'\n', L'\x3000'}) EXPECT_FALSE(IsUnderlined(Char(ch))) << int(ch);
  for (wchar_t ch : {L'a', L' ', L'\r', L'\x4E2D'}) EXPECT_TRUE(IsUnderlined(Char(ch))) << int(ch);
}

}  // namespace
