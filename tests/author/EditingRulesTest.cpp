// The editing tools' rules as plain functions: toolbar layout, catalog links, image elements,
// text import and link fitting.
#include <gtest/gtest.h>

#include <vector>

#include "author/CKwImageProcess.h"
#include "author/CKwSelTypeBtn.h"
#include "author/TextImport.h"
#include "author/ToolBarLayout.h"
#include "book/BookDocument.h"
#include "book/ImportedText.h"
#include "bookview/CHyperLink.h"
#include "bookview/CatalogLinkLayout.h"

namespace {

using Placed = std::vector<ToolBarPlacement>;

// The ids keep the order of placement, so comparing them with a list checks the order of the tools
// as well as which ones show.
std::vector<UINT> Ids(const Placed& placed) {
  std::vector<UINT> ids;
  for (const ToolBarPlacement& p : placed) ids.push_back(p.nId);
  return ids;
}

// Null when the tool is not laid out. The pointer leads into `placed`, so the layout must be held
// in a variable that outlives it.
const ToolBarPlacement* Find(const Placed& placed, UINT nId) {
  for (const ToolBarPlacement& p : placed)
    if (p.nId == nId) return &p;
  return nullptr;
}

TEST(ToolBarLayout, VisibleToolsOfEverySectionAndType) {
  const std::vector<UINT> format = {184, 185, 186, 191, 192, 204, 193, 206, 194, 195, 196, 208, 197};
  // Differs from `format` only in lacking 192, the size box; the cover and bottom cases expect
  // this list.
  const std::vector<UINT> formatNoSize = {184, 185, 186, 191, 204, 193, 206, 194, 195, 196, 208, 197};
  // `head` is taken by value, so each case extends its own copy and the shared tails stay as they
  // are.
  auto join = [](std::vector<UINT> head, const std::vector<UINT>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // Ids are listed from left to right. Section 5, which has no tools, must give an empty layout.
  struct Case {
    int nSection, nType;
    std::vector<UINT> ids;
  } cases[] = {
      {SectionId::Cover, BookType::Normal, join({198, 199}, formatNoSize)},
      {SectionId::Preface, BookType::Normal, join({198, 199}, format)},
      {SectionId::Catlog, BookType::Album, {198, 199, 200}},
      {SectionId::Content, BookType::Normal, join({198, 199, 182, 183, 181, 205}, format)},
      {SectionId::Content, BookType::Album, join({198, 199, 182, 183, 181, 201}, format)},
      {SectionId::Content, BookType::Comic, join({198, 199, 182, 183, 181, 201}, format)},
      {SectionId::Content, BookType::FlashCollection, join({198, 199, 182, 183, 181, 202}, format)},
      {SectionId::Content, BookType::MusicBox, {199}},
      {SectionId::Bottom, BookType::Comic, join({198, 199}, formatNoSize)},
      {SectionId::Cover, BookType::MusicBox, join({199}, formatNoSize)},
      {SectionId::Catlog, BookType::MusicBox, {199, 200}},
      {5, BookType::Normal, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.ids, Ids(LayoutToolBarItems(c.nSection, c.nType))) << c.nSection << "/" << c.nType;
}

TEST(ToolBarLayout, PlacesFromTwoByTableWidths) {
  const Placed album = LayoutToolBarItems(SectionId::Content, BookType::Album);
  // Each x is 2 plus the widths of the tools before it. Five tools of 21 put 201 at 2 + 105 = 107;
  // four more put the font box at 191, and its width of 100 puts the size box at 291.
  struct Case {
    UINT nId;
    int x, nWidth;
  } cases[] = {{198, 2, 21}, {201, 107, 21}, {191, 191, 100}, {192, 291, 55}, {204, 346, 55},
               {193, 401, 34}, {206, 435, 34}, {194, 469, 21}, {197, 553, 21}};
  for (const Case& c : cases) {
    const ToolBarPlacement* p = Find(album, c.nId);
    // Stops the test on a missing tool, before the pointer is read below.
    ASSERT_NE(nullptr, p) << c.nId;
    EXPECT_EQ(c.x, p->x) << c.nId;
    EXPECT_EQ(c.nWidth, p->nWidth) << c.nId;
  }
  // Without the size box the effect box follows the font box directly.
  const Placed cover = LayoutToolBarItems(SectionId::Cover, BookType::Normal);
  // Here five tools of 21 come before the font box: 2 + 105 = 107, and its 100 pixels put the
  // effect box at 207.
  EXPECT_EQ(107, Find(cover, 191)->x);
  EXPECT_EQ(207, Find(cover, 204)->x);
  EXPECT_EQ(2, LayoutToolBarItems(SectionId::Content, BookType::MusicBox)[0].x);
}

TEST(ToolBarLayout, BackgroundTitles) {
  EXPECT_STREQ(L"封面背景", SectionBackgroundTitle(SectionId::Cover));
  EXPECT_STREQ(L"序言背景", SectionBackgroundTitle(SectionId::Preface));
  EXPECT_STREQ(L"目录背景", SectionBackgroundTitle(SectionId::Catlog));
  EXPECT_STREQ(L"正文背景", SectionBackgroundTitle(SectionId::Content));
  EXPECT_STREQ(L"封底背景", SectionBackgroundTitle(SectionId::Bottom));
}

CString Dots(int n) {
  CString s;
  for (int i = 0; i < n; ++i) s += L'.';
  return s;
}

TEST(CatalogLinks, LabelsNumbersAndDots) {
  // No label gives page -1, so the checks below show that the call wrote the page.
  int nPage = -1;
  // The line holds a four-digit page, a two-digit title width and the title. Width 06 leaves 45 -
  // 6 = 39 dots, and index 0 is numbered 1.
  EXPECT_STREQ(L"1. 第一章" + Dots(39) + L"3", CatalogLinkLabel(0, L"000306第一章", nPage));
  EXPECT_EQ(3, nPage);
  // From the tenth entry on one dot fewer for the same title width.
  EXPECT_STREQ(L"10. 第一章" + Dots(38) + L"3", CatalogLinkLabel(9, L"000306第一章", nPage));
  // The dots follow the width field, not the title's real length: 50 is more than 45, so none are
  // left, although "Long" has only four characters.
  EXPECT_STREQ(L"2. Long" + CString(L"") + L"12", CatalogLinkLabel(1, L"001250Long", nPage));
  EXPECT_EQ(12, nPage);
  // A line too short for its fields names page 0 (an inert link).
  EXPECT_STREQ(L"4. " + Dots(45) + L"0", CatalogLinkLabel(3, L"ab", nPage));
  EXPECT_EQ(0, nPage);
}

TEST(CatalogLinks, RunDownTheLeftThenTheRightRectangle) {
  const RECT rcLeft = {100, 50, 400, 200};
  const RECT rcRight = {500, 50, 800, 200};
  const int pitch = 25, h = 16;
  CString strCatalog;
  // Twelve lines are more than the five places in each rectangle, so both the move to the right
  // and the restart there are reached.
  for (int k = 0; k < 12; ++k) strCatalog += L"000104目录\n";
  const std::vector<CatalogLinkItem> links = LayoutCatalogLinks(strCatalog, rcLeft, rcRight, pitch, h);
  ASSERT_EQ(12u, links.size());
  // y0 = 50 + 25: bottoms 98, 123, ... while bottom - 2 stays within 200.
  EXPECT_EQ(98, links[0].rc.bottom);
  // The top is the bottom less the height: 98 - 16 = 82.
  EXPECT_EQ(82, links[0].rc.top);
  EXPECT_EQ(100, links[0].rc.left);
  EXPECT_EQ(400, links[0].rc.right);
  // The fifth bottom is 98 + 4 * 25 = 198. A sixth would be 223, past the rectangle, so links[5]
  // moves to the right one.
  EXPECT_EQ(198, links[4].rc.bottom);
  EXPECT_EQ(500, links[5].rc.left);
  EXPECT_EQ(98, links[5].rc.bottom);
  // The right rectangle full: the next line starts again at its top.
  EXPECT_EQ(198, links[9].rc.bottom);
  EXPECT_EQ(500, links[10].rc.left);
  EXPECT_EQ(98, links[10].rc.bottom);
  EXPECT_TRUE(LayoutCatalogLinks(L"", rcLeft, rcRight, pitch, h).empty());
  EXPECT_TRUE(LayoutCatalogLinks(L"0\n", rcLeft, rcRight, pitch, h).empty());
}

TEST(ImageElements, FitScalesDownKeepingAspectOrCentresAtOwnSize) {
  const RECT area = {0, 0, 200, 100};
  // For 51 x 21 the left is (200 - 51) / 2 = 74 and the right 74 + 51 = 125, so the odd pixel
  // falls on the left margin's side of the centre. 400 x 100 halves to 200 x 50, leaving 25 rows
  // above and below.
  struct Case {
    int w, h;
    RECT expected;
  } cases[] = {
      {50, 20, {75, 40, 125, 60}},      // smaller: own size, centred
      {51, 21, {74, 39, 125, 60}},      // odd sizes truncate toward zero from the centre
      {400, 100, {0, 25, 200, 75}},     // wider: the area's width, centred vertically
      {100, 200, {75, 0, 125, 100}},    // taller: the area's height
      {200, 100, {0, 0, 200, 100}},     // exact fit
  };
  for (const Case& c : cases) {
    const CRect rc = FitImageRect(area, c.w, c.h);
    EXPECT_EQ(CRect(c.expected), rc) << c.w << "x" << c.h;
  }
}

TEST(ImageElements, PictureStoryCropAndBands) {
  // Already 4 : 3, so nothing is cut. In the last case below, 300 rows allow 400 columns, and the
  // 120 spare ones go 60 from each side.
  EXPECT_EQ(CRect(0, 0, 640, 480), StoryCropRect(640, 480));
  // 100 x 100 keeps rows 12 to 86: 12 cut at the top, 13 at the bottom.
  EXPECT_EQ(CRect(0, 12, 100, 87), StoryCropRect(100, 100));
  // Wider than 4 : 3: columns are cut.
  EXPECT_EQ(CRect(60, 0, 460, 300), StoryCropRect(520, 300));
  EXPECT_EQ(0, StoryBandRows(254, 1.0f));
  // Holds for zero or a negative count: an element lower than 254 rows gets no band.
  EXPECT_GE(0, StoryBandRows(200, 1.0f));
  // Half of what exceeds 254 rows: (300 - 254) / 2 = 23. The 254 grows with the scale, so at 1.2
  // it is about 305 and 343 rows leave 19.
  EXPECT_EQ(23, StoryBandRows(300, 1.0f));
  EXPECT_EQ(19, StoryBandRows(343, 1.2f));
}

TEST(ImageElements, AlbumPicturesStandTenPixelsInside) {
  const RECT rc = {100, 50, 300, 250};
  EXPECT_EQ(CRect(110, 60, 290, 240), ImagePictureArea(rc, BookType::Album));
  EXPECT_EQ(CRect(rc), ImagePictureArea(rc, BookType::Comic));
  // Both areas have their middle at x = 200, so x stays 150, while y keeps 95 below the top of the
  // area passed: 60 + 95 here, 50 + 95 in the next line.
  EXPECT_EQ(CPoint(150, 155), ImagePlaceholderPoint(ImagePictureArea(rc, BookType::Album), 200));
  EXPECT_EQ(CPoint(150, 145), ImagePlaceholderPoint(rc, 200));
}

// Boxes that take at most `capacity` characters each.
class FakeBoxes : public TextImportTarget {
 public:
  explicit FakeBoxes(int nCapacity, int nBoxes = 2) : capacity(nCapacity), boxes(nBoxes) {}
  int BoxCount() override { return boxes; }
  // Records the offer, takes the first `capacity` characters and returns the rest for the importer
  // to place. The page noted is the number of AddPage calls so far, so the first page is 0.
  CString FillBox(int nBox, const CString& strOffered) override {
    offered.push_back(strOffered.GetLength());
    filled.push_back({pages, nBox, std::min(capacity, strOffered.GetLength())});
    return strOffered.Mid(std::min(capacity, strOffered.GetLength()));
  }
  void AddPage() override { ++pages; }
  struct Fill {
    int page, box, taken;
    // Needed for comparing whole vectors of fills, which checks their order too.
    bool operator==(const Fill& o) const { return page == o.page && box == o.box && taken == o.taken; }
  };
  int capacity, boxes, pages = 0;
  std::vector<int> offered;
  std::vector<Fill> filled;
};

CString Text(int n) {
  CString s;
  for (int i = 0; i < n; ++i) s += static_cast<wchar_t>(L'a' + i % 26);
  return s;
}

TEST(TextImport, FillsBoxesWithAtMostAThousandOfferedEach) {
  FakeBoxes boxes(600);
  ImportText(Text(2500), false, boxes);
  using F = FakeBoxes::Fill;
  // The text left goes 2500, 1900, 1300, 700, 100, 0: what a box returns is offered again to the
  // next one, and the fifth fill needs a second new page.
  const std::vector<F> expected = {{0, 0, 600}, {0, 1, 600}, {1, 0, 600}, {1, 1, 600}, {2, 0, 100}};
  EXPECT_EQ(expected, boxes.filled);
  for (int n : boxes.offered) EXPECT_LE(n, kImportChunk);
  EXPECT_EQ(1000, boxes.offered[0]);
  EXPECT_EQ(2, boxes.pages);
}

TEST(TextImport, StartsAtTheActiveRightBoxThenNewPagesFromTheLeft) {
  FakeBoxes boxes(1000);
  ImportText(Text(2500), true, boxes);
  using F = FakeBoxes::Fill;
  // `true` starts at box 1, so box 0 of the first page is never offered text; the new page begins
  // at box 0 again.
  const std::vector<F> expected = {{0, 1, 1000}, {1, 0, 1000}, {1, 1, 500}};
  EXPECT_EQ(expected, boxes.filled);
}

TEST(TextImport, StopsWhenABoxTakesNothingOrAPageLacksBoxes) {
  // A box that takes nothing leaves the text as long as it was, so without this stop the import
  // would add pages for ever.
  FakeBoxes full(0);
  ImportText(Text(50), false, full);
  EXPECT_EQ(1u, full.filled.size());
  EXPECT_EQ(0, full.pages);
  // With a single box per page nothing is offered at all, not even to box 0.
  FakeBoxes one(1000, 1);
  ImportText(Text(50), false, one);
  EXPECT_TRUE(one.filled.empty());
}

TEST(TextImport, FirstLineStopsAtTheLineFeedOrAfterFiftyOneCharacters) {
  auto chars = [](const CString& text) {
    std::vector<CharItem> items;
    for (int i = 0; i < text.GetLength(); ++i) {
      CharItem item;
      item.ch = text[i];
      items.push_back(item);
    }
    return items;
  };
  EXPECT_STREQ(Text(51), FirstLineText(chars(Text(60))));
  // The line feed ends the line and is not part of the result, so a text that begins with one
  // gives an empty line.
  EXPECT_STREQ(L"abc", FirstLineText(chars(L"abc\ndef")));
  EXPECT_STREQ(L"", FirstLineText(chars(L"")));
  EXPECT_STREQ(L"", FirstLineText(chars(L"\nabc")));
}

TEST(TextImport, ReadsAnsiFilesAndNothingFromAFileThatDoesNotOpen) {
  wchar_t szDir[MAX_PATH];
  ::GetTempPathW(MAX_PATH, szDir);
  const CString strPath = CString(szDir) + L"i30-import.txt";
  const char bytes[] = "ab\xD6\xD0\xCE\xC4\r\nc";  // "ab中文", CRLF, "c" in code page 936
  HANDLE hFile = ::CreateFileW(strPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD n = 0;
  ::WriteFile(hFile, bytes, sizeof bytes - 1, &n, nullptr);
  ::CloseHandle(hFile);
  // The old value shows that a successful read replaces the text instead of adding to it, and
  // further down that a failed one leaves it untouched.
  CString strText = L"old";
  ASSERT_TRUE(ReadImportedTextFile(strPath, strText));
  EXPECT_STREQ(L"ab中文\r\nc", strText);
  strText = L"old";
  EXPECT_FALSE(ReadImportedTextFile(CString(szDir) + L"i30-no-such-file.txt", strText));
  EXPECT_STREQ(L"old", strText);
}

TEST(HyperLinkFit, MovesToTheTextByAlignment) {
  const CRect rc(10, 20, 210, 60);
  const CSize text(100, 16);
  // Centred, the left edge is 10 + (200 - 100) / 2 = 60. The result always has the text's size,
  // not the control's.
  EXPECT_EQ(CRect(10, 20, 110, 36), FitLinkRect(rc, SS_LEFT, text));
  EXPECT_EQ(CRect(60, 20, 160, 36), FitLinkRect(rc, SS_CENTER, text));
  EXPECT_EQ(CRect(110, 20, 210, 36), FitLinkRect(rc, SS_RIGHT, text));
  // SS_CENTERIMAGE centres vertically: 20 + (40 - 16) / 2 = 32. Without it the text stays at the
  // top.
  EXPECT_EQ(CRect(10, 32, 110, 48), FitLinkRect(rc, SS_LEFT | SS_CENTERIMAGE, text));
}

TEST(TypeButton, PictureAboveTheMiddle) {
  // The picture is 29 x 26, centred across, (53 - 29) / 2 = 12, and five pixels above the middle,
  // (56 - 26) / 2 - 5 = 10.
  EXPECT_EQ(CRect(12, 10, 41, 36), TypeIconRect(53, 56));
  EXPECT_EQ(CRect(85, 92, 114, 118), TypeIconRect(199, 220));
}

}  // namespace
