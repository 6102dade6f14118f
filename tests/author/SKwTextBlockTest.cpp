// The text block's editing, selection and formatting on characters of known sizes in a
// 200 x 200 multi-line box (lines at bottoms 23, 48, ...), and FillFromText on measured ones.
#include "author/SKwTextBlock.h"
#include "book/BookPage.h"
#include "tests/book/RectPrinting.h"
#include "tests/book/SizedChars.h"
#include "tests/book/TestBookHost.h"
#include <gtest/gtest.h>

namespace {

class SKwTextBlockTest : public ::testing::Test {
 protected:
  SKwTextBlockTest() : block(TextBlockEnv{&doc, &curFormat, 1.0f, 25}) {
    doc.arrFonts.resize(2);
    InitFontItem(doc.arrFonts[0]);
    InitFontItem(doc.arrFonts[1]);
    doc.arrFonts[1].nSize = doc.arrFonts[1].nHeight = 40;
    BuildLogFont(doc.arrFonts[1]);
  }

  void Load(const std::wstring& text, int nStyle = TextBoxStyle::MultiLine) {
    block.SetText(nStyle, TextOf(text), SectionId::Content, 0, RECT{0, 0, 200, 200});
  }

  // The caret point in front of character i.
  POINT At(size_t i) const { return POINT{block.chars[i].rcBox.left, block.chars[i].rcBox.top}; }

  size_t Hit(POINT pt) const {
    size_t n = 0;
    block.HitTest(pt, n);
    return n;
  }

  TestBookHost host;
  BookDocument doc;
  CharItem curFormat;
  SKwTextBlock block;
};

TEST_F(SKwTextBlockTest, HitTestNamesTheCharacterBeforeThePoint) {
  Load(L"abc\nde\n");
  struct Case {
    POINT pt;
    size_t nIndex;
  } cases[] = {
      {{0, 5}, 0},     // on 'a'
      {{14, 20}, 1},   // inside 'b': before it, no rounding
      {{150, 10}, 3},  // right of the first line: its line end
      {{5, 40}, 4},    // second line
      {{150, 40}, 6},  // right of the second line
      {{5, 190}, 6},   // below the text: the last character
  };
  for (const Case& c : cases) EXPECT_EQ(Hit(c.pt), c.nIndex) << c.pt.x << "," << c.pt.y;
  POINT pt = {14, 20};
  size_t n = 0;
  block.HitTest(pt, n);
  EXPECT_EQ(pt.x, 10);
  EXPECT_EQ(pt.y, 7);
}

// A centred line in a box narrower than its line end starts left of the box: nothing is a
// candidate, and the last character is named instead of none.
TEST_F(SKwTextBlockTest, HitTestWithoutCandidateNamesTheLastCharacter) {
  std::vector<CharItem> text = TextOf(L"\n");
  text[0].bCentered = 1;
  block.SetText(TextBoxStyle::MultiLine, text, SectionId::Content, 0, RECT{0, 0, 6, 50});
  ASSERT_LT(block.chars[0].rcBox.left, 0);
  EXPECT_EQ(Hit(POINT{3, 3}), 0u);
}

TEST_F(SKwTextBlockTest, CaretLoadsTheFormatOfTheCharacterBefore) {
  Load(L"ab\ncd\n");
  block.chars[0].nColor = 4;
  block.chars[3].nColor = 5;
  struct Case {
    size_t nIndex;
    int nColor;
  } cases[] = {{0, 4}, {1, 4}, {3, 5}, {4, 5}, {99, 0}};
  for (const Case& c : cases) {
    POINT pt = {};
    block.SetCaretToChar(c.nIndex, pt, true);
    EXPECT_EQ(curFormat.nColor, c.nColor) << c.nIndex;
  }
}

TEST_F(SKwTextBlockTest, CaretMovesStopAtTheEdges) {
  Load(L"ab\ncd\n");
  struct Case {
    size_t nFrom;
    void (SKwTextBlock::*move)(POINT&);
    size_t nTo;
  } cases[] = {
      {0, &SKwTextBlock::MoveCaretLeft, 0},   {1, &SKwTextBlock::MoveCaretLeft, 0},
      {4, &SKwTextBlock::MoveCaretRight, 5},  {5, &SKwTextBlock::MoveCaretRight, 5},
      {1, &SKwTextBlock::MoveCaretUp, 1},     {4, &SKwTextBlock::MoveCaretUp, 1},
      {1, &SKwTextBlock::MoveCaretDown, 4},   {4, &SKwTextBlock::MoveCaretDown, 4},
      {0, &SKwTextBlock::MoveCaretToLineEnd, 2}, {0, &SKwTextBlock::MoveCaretToTextEnd, 5},
  };
  for (const Case& c : cases) {
    POINT pt = At(c.nFrom);
    (block.*c.move)(pt);
    EXPECT_EQ(Hit(pt), c.nTo) << c.nFrom;
  }
}

TEST_F(SKwTextBlockTest, EnterAtAParagraphEndGivesItsLineEndTheCurrentFormat) {
  Load(L"ab\ncd\n");
  POINT pt = At(2);
  curFormat = block.chars[1];
  curFormat.bCentered = 1;
  curFormat.ch = L'\r';
  curFormat.rcBox = RECT{0, 0, 12, 16};
  block.InsertChar(pt, curFormat);
  EXPECT_EQ(CharsOf(block.chars), L"ab\n\ncd\n");
  EXPECT_EQ(block.chars[2].bCentered, 1);
  EXPECT_EQ(block.chars[3].bCentered, 1);
  EXPECT_EQ(block.chars[4].rcBox.bottom, 73);
  EXPECT_EQ(Hit(pt), 3u);
  EXPECT_EQ(doc.bModified, 1);
}

TEST_F(SKwTextBlockTest, PastingCarriageReturnsStoresLineEnds) {
  Load(L"x\n");
  POINT pt = At(0);
  block.InsertText(pt, L"a\r\nb");
  EXPECT_EQ(CharsOf(block.chars), L"a\n\nbx\n");
  EXPECT_EQ(block.chars[3].rcBox.bottom, 73);
  EXPECT_EQ(Hit(pt), 4u);
}

// A book file can bring a box without characters: typing and pasting go to index 0.
TEST_F(SKwTextBlockTest, EmptyTextTakesTypingAndPasting) {
  block.SetText(TextBoxStyle::MultiLine, {}, SectionId::Content, 0, RECT{0, 0, 200, 200});
  POINT pt = {50, 50};
  block.InsertChar(pt, Sized(L'a', 10));
  EXPECT_EQ(CharsOf(block.chars), L"a");
  block.chars.clear();
  block.InsertText(pt, L"bc");
  EXPECT_EQ(CharsOf(block.chars), L"bc");
  EXPECT_EQ(block.chars[1].rcBox.bottom, 23);
}

TEST_F(SKwTextBlockTest, DeletingKeepsTheFinalLineEnd) {
  struct Case {
    size_t nCaret;
    void (SKwTextBlock::*erase)(POINT&);
    const wchar_t* text;
    size_t nCaretAfter;
  } cases[] = {
      {0, &SKwTextBlock::DeleteBackward, L"ab\ncd\n", 0},
      {3, &SKwTextBlock::DeleteBackward, L"abcd\n", 2},  // joins the paragraphs
      {5, &SKwTextBlock::DeleteForward, L"ab\ncd\n", 5},
      {2, &SKwTextBlock::DeleteForward, L"abcd\n", 2},
  };
  for (const Case& c : cases) {
    Load(L"ab\ncd\n");
    POINT pt = At(c.nCaret);
    (block.*c.erase)(pt);
    EXPECT_EQ(CharsOf(block.chars), c.text) << c.nCaret;
    EXPECT_EQ(Hit(pt), c.nCaretAfter) << c.nCaret;
  }
}

TEST_F(SKwTextBlockTest, DeletingASelection) {
  struct Case {
    std::vector<size_t> selected;
    const wchar_t* text;
    size_t nCaret;
  } cases[] = {
      {{1, 2}, L"acd\n", 1},
      {{4, 5}, L"ab\nc", 3},  // to the end: no line end left, caret on the last character
      {{0, 1, 2, 3, 4, 5}, L"\n", 0},  // emptied: a line end in the text's format
  };
  RECT lineEnd = {};
  for (const Case& c : cases) {
    Load(L"ab\ncd\n");
    lineEnd = block.chars[2].rcBox;
    for (size_t i : c.selected) block.chars[i].bSelected = 1;
    POINT pt = At(0);
    block.DeleteSelection(pt);
    EXPECT_EQ(CharsOf(block.chars), c.text);
    EXPECT_EQ(Hit(pt), c.nCaret) << c.text;
  }
  // The emptied box's line end is measured in the format of the text it held.
  EXPECT_EQ(lineEnd.right - lineEnd.left, block.chars[0].rcBox.right - block.chars[0].rcBox.left);
  EXPECT_EQ(lineEnd.bottom - lineEnd.top, block.chars[0].rcBox.bottom - block.chars[0].rcBox.top);
  EXPECT_EQ(0, block.chars[0].rcBox.left);
}

TEST_F(SKwTextBlockTest, SelectionAddsInvertsAndReads) {
  Load(L"abc\nde\n");
  block.ExtendSelection(At(1), At(5));  // b c LF d
  block.ExtendSelection(At(5), At(2));  // dragging back keeps them
  EXPECT_EQ(block.GetSelectedText(), L"bc\nd");
  block.ToggleSelectAll();
  EXPECT_EQ(block.GetSelectedText(), L"ae\n");
  block.ClearSelection();
  EXPECT_FALSE(block.HasSelection());
  block.ToggleSelectAll();
  EXPECT_EQ(block.GetSelectedText(), L"abc\nde\n");
}

TEST_F(SKwTextBlockTest, FormatsGoToTheSelectionAndTheCurrentFormat) {
  Load(L"abc\n");
  block.chars[1].bSelected = 1;
  block.SetSelectionColor(3);
  block.SetSelectionOutlineColor(4);
  block.SetSelectionEffect(TextEffect::Shadow);
  EXPECT_EQ(curFormat.nColor, 3);
  EXPECT_EQ(curFormat.nOutlineColor, 4);
  EXPECT_EQ(curFormat.nEffect, TextEffect::Shadow);
  EXPECT_EQ(block.chars[1].nColor, 3);
  EXPECT_EQ(block.chars[1].nOutlineColor, 4);
  EXPECT_EQ(block.chars[1].nEffect, TextEffect::Shadow);
  EXPECT_EQ(block.chars[0].nColor, 0);
  EXPECT_EQ(block.chars[2].nEffect, TextEffect::Normal);
}

TEST_F(SKwTextBlockTest, FontWithoutSelectionChangesOnlyTheNextLineEnd) {
  Load(L"abc\nde\n");
  const std::vector<CharItem> before = block.chars;
  POINT pt = At(2);
  block.SetSelectionFont(pt, 1);
  EXPECT_EQ(curFormat.nFont, 1);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(block.chars[i].nFont, 0) << i;
    if (i != 3) {
      EXPECT_EQ(block.chars[i].rcBox, before[i].rcBox) << i;
    }
  }
  EXPECT_EQ(block.chars[3].rcBox.bottom - block.chars[3].rcBox.top, 40);
}

TEST_F(SKwTextBlockTest, FontOfASelectionMeasuresAgainAndReflows) {
  Load(L"abc\nde\n");
  block.chars[1].bSelected = 1;
  POINT pt = At(1);
  block.SetSelectionFont(pt, 1);
  EXPECT_EQ(block.chars[1].nFont, 1);
  EXPECT_GT(block.chars[1].rcBox.bottom - block.chars[1].rcBox.top, 30);
  EXPECT_EQ(block.chars[2].rcBox.left, block.chars[1].rcBox.right);
  EXPECT_EQ(doc.bModified, 1);
}

TEST_F(SKwTextBlockTest, CentringMarksTheParagraphThroughItsLineEnd) {
  Load(L"ab\ncd\nef\n");
  POINT pt = At(4);
  block.SetParagraphCentred(pt, 1);
  for (size_t i = 0; i < block.chars.size(); ++i)
    EXPECT_EQ(block.chars[i].bCentered, i >= 3 && i <= 5 ? 1 : 0) << i;
  EXPECT_EQ(block.chars[3].rcBox.left, (200 - 32) / 2);
  EXPECT_EQ(pt.x, block.chars[4].rcBox.left);
  EXPECT_EQ(curFormat.bCentered, 1);
}

TEST_F(SKwTextBlockTest, LineRegionsFollowTheLines) {
  Load(L"ab\n\ncde\n");
  ASSERT_EQ(block.lineRegions.size(), 7u);  // 25, 50, ... 175 below 200
  EXPECT_EQ(block.lineRegions[0].nStartX, 0);
  EXPECT_EQ(block.lineRegions[0].nEndX, 32);
  EXPECT_EQ(block.lineRegions[1].nEndX, 12);
  EXPECT_EQ(block.lineRegions[2].nEndX, 42);
  EXPECT_EQ(block.lineRegions[3].nEndX, 0);
  block.SetText(TextBoxStyle::MultiLine, TextOf(L"ab\n"), SectionId::Content, 0,
                RECT{0, 0, 200, 25});  // no taller than a pitch: no regions, nothing to update
  EXPECT_TRUE(block.lineRegions.empty());
  EXPECT_EQ(block.chars[2].rcBox.bottom, 23);
}

TEST_F(SKwTextBlockTest, FillFromTextHandsBackWhatDidNotFit) {
  struct Case {
    const wchar_t* text;
    int nHeight;
    const wchar_t* kept;
    const wchar_t* rest;
  } cases[] = {
      {L"ab\rcd", 200, L"ab\ncd\n", L""},
      // Cut after a line end: the rest starts with that line end again, so the next box starts
      // with an empty line.
      {L"ab\ncd\nef", 50, L"ab\n", L"\ncd\nef"},
  };
  for (const Case& c : cases) {
    block.SetText(TextBoxStyle::MultiLine, {}, SectionId::Content, 0, RECT{0, 0, 200, c.nHeight});
    CString strRest;
    block.FillFromText(c.text, strRest);
    EXPECT_EQ(std::wstring(strRest.GetString()), c.rest) << c.text;
    EXPECT_EQ(CharsOf(block.chars), c.kept);
    EXPECT_EQ(block.chars[2].rcBox.right - block.chars[2].rcBox.left, 12);
  }
}

TEST_F(SKwTextBlockTest, FillFromTextAppendsALineEndWhenItCutsMidLine) {
  block.SetText(TextBoxStyle::SingleLine, {}, SectionId::Content, 0, RECT{0, 0, 200, 30});
  CString strLong;
  for (int i = 0; i < 60; ++i) strLong += L'm';
  CString strRest;
  block.FillFromText(strLong, strRest);
  const int nKept = static_cast<int>(block.chars.size()) - 1;
  ASSERT_GT(nKept, 0);
  EXPECT_EQ(strRest.GetLength(), 60 - nKept);
  EXPECT_EQ(block.chars.back().ch, L'\n');
  EXPECT_EQ(block.chars.back().rcBox.left, block.chars[static_cast<size_t>(nKept - 1)].rcBox.right);
}

// What a line's old span leaves behind when its text changes: cleared, the ruled rows aside.
TEST(StaleLineSpans, ClearOnlyWhatTheNewSpanNoLongerCovers) {
  struct Case {
    SKwLineRegion now, before;
    std::vector<std::pair<int, int>> stale;
  } cases[] = {
      {{0, 30}, {0, 0}, {}},                  // the line was empty
      {{0, 30}, {0, 30}, {}},                 // unchanged
      {{0, 0}, {0, 30}, {{0, 30}}},           // the line emptied
      {{40, 60}, {0, 30}, {{0, 30}}},         // moved right, apart
      {{0, 10}, {20, 30}, {{20, 30}}},        // moved left, apart
      {{0, 22}, {0, 32}, {{22, 32}}},         // shorter from the same start
      {{0, 40}, {0, 32}, {}},                 // longer
      {{10, 20}, {0, 32}, {{0, 10}, {20, 32}}},  // a centred line narrowed
      {{10, 40}, {0, 32}, {{0, 10}}},         // started later, ends later
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> stale;
    for (const SKwLineRegion& span : StaleLineSpans(c.now, c.before))
      stale.emplace_back(span.nStartX, span.nEndX);
    EXPECT_EQ(c.stale, stale) << c.now.nStartX << "-" << c.now.nEndX << " over "
                              << c.before.nStartX << "-" << c.before.nEndX;
  }
}

// Every caret move hands the loaded format to whoever shows it.
TEST_F(SKwTextBlockTest, CaretMovesShowTheLoadedFormat) {
  static std::vector<int> shown;
  shown.clear();
  TextBlockEnv env{&doc, &curFormat, 1.0f, 25};
  env.pfnShowCharFormat = [](const CharItem& format) { shown.push_back(format.nColor); };
  SKwTextBlock shows(env);
  std::vector<CharItem> text = TextOf(L"ab\n");
  text[0].nColor = 4;
  shows.SetText(TextBoxStyle::MultiLine, text, SectionId::Content, 0, RECT{0, 0, 200, 200});
  POINT pt = {0, 7};
  shows.MoveCaretRight(pt);
  shows.MoveCaretToTextEnd(pt);
  EXPECT_EQ((std::vector<int>{4, 0}), shown);
}

}  // namespace
