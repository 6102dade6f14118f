// The plain rules behind the book dialogs: catalog lines, the palette's cells, the background
// preview and the picker's file types and thumbnails.
#include <gtest/gtest.h>

#include "author/CKwColorBtn.h"
#include "author/CKwColorDlg.h"
#include "author/PageBackPreview.h"
#include "author/PickerRules.h"
#include "bookview/CatalogText.h"

namespace {

CStringArray Strings(std::initializer_list<const wchar_t*> items) {
  CStringArray arr;
  for (const wchar_t* item : items) arr.Add(item);
  return arr;
}

// Ends every item with a bar, so an empty item still shows and an empty array gives an empty
// string.
CString Joined(const CStringArray& arr) {
  CString all;
  for (int i = 0; i < arr.GetSize(); ++i) all += arr[i] + L"|";
  return all;
}

}  // namespace

// The width counts 1 for a character up to U+00FF, 2 for one above it and 4 for a tab, written as
// two digits and capped at 99. The mixed title adds up as 6 for the three wide characters, 1 for
// the space, 5 for "Intro" and 4 for the tab: 16.
TEST(CatalogText, TitleWidthCountsTabsNarrowAndWideCharacters) {
  const CString kHundred(L'a', 100);
  const struct {
    CString title;
    const wchar_t* width;
  } cases[] = {
      {L"", L"00"},
      {L"abc", L"03"},
      {L"\t", L"04"},
      {L"第一章", L"06"},
      {L"\u00FF\u0100", L"03"},      // the last narrow and the first wide character
      {L"Chapter 1", L"09"},
      {L"Chapter 10", L"10"},
      {L"第一章 Intro\t", L"16"},
      {CString(L'a', 99), L"99"},
      {kHundred, L"99"},             // wider titles keep the two-character field
      {CString(L'中', 80), L"99"},
  };
  for (const auto& c : cases) EXPECT_EQ(CString(c.width), CatalogTitleWidth(c.title)) << c.title.GetString();
}

// A line is four digits of page, two of width, the title and a newline, so page 3 with a title 6
// wide starts "000306".
TEST(CatalogText, LinesPadThePageAndEveryReaderFindsTheTitleAtTheSeventhCharacter) {
  EXPECT_EQ(CString(L"000306第一章\n"), CatalogLine(3, L"第一章"));
  EXPECT_EQ(CString(L"123403abc\n"), CatalogLine(1234, L"abc"));
  const CString wide = CatalogLine(7, CString(L'x', 120));
  EXPECT_EQ(CString(L"000799"), wide.Left(6));
  // The newline is cut off before parsing. The title is read from its position to the end of the
  // line, not by the width field: 120 characters come back although the field says 99.
  const CatalogEntry back = ParseCatalogLine(wide.Left(wide.GetLength() - 1));
  EXPECT_EQ(7, back.nPage);
  EXPECT_EQ(CString(L'x', 120), back.strTitle);
}

// A page field that is no number reads as 0, leading blanks are skipped, and a line that ends
// before the seventh character has an empty title.
TEST(CatalogText, LinesAreReadLeniently) {
  const struct {
    const wchar_t* line;
    int page;
    const wchar_t* title;
  } cases[] = {
      {L"000306第一章", 3, L"第一章"}, {L"001203abc", 12, L"abc"}, {L"  1203abc", 12, L"abc"},
      {L"abcdefTitle", 0, L"Title"},  {L"0003", 3, L""},           {L"000306", 3, L""},
      {L"", 0, L""},
  };
  for (const auto& c : cases) {
    const CatalogEntry entry = ParseCatalogLine(c.line);
    EXPECT_EQ(c.page, entry.nPage) << c.line;
    EXPECT_EQ(CString(c.title), entry.strTitle) << c.line;
  }
  EXPECT_TRUE(ParseCatalogText(L"").empty());
  EXPECT_TRUE(ParseCatalogText(L"\n\n").empty());
  const std::vector<CatalogEntry> entries = ParseCatalogText(L"000103One\n000503Two\n");
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ(5, entries[1].nPage);
  EXPECT_EQ(CString(L"Two"), entries[1].strTitle);
}

// The expected order is also that of the whole lines compared as text, because page and width have
// fixed digits: "000202" falls between "000201" and "000203".
TEST(CatalogText, AnEntryIsMergedInPageOrder) {
  EXPECT_EQ(CString(L"000306第一章\n"), AddCatalogEntry(L"", 3, L"第一章"));
  EXPECT_EQ(CString(L"000103One\n000205Two 2\n000503Two\n"),
            AddCatalogEntry(L"000103One\n000503Two\n", 2, L"Two 2"));
  // Same page: by width, then by title.
  EXPECT_EQ(CString(L"000201b\n000202aa\n000203aaa\n"),
            AddCatalogEntry(L"000201b\n000203aaa\n", 2, L"aa"));
}

// Both bounds are inclusive indexes: 0 to 5 covers six items, 1 to 2 leaves the first and last of
// four alone, and 0 to -1 is an empty range.
TEST(CatalogText, SortStringArrayComparesCodeUnitsWithoutCaseFolding) {
  CStringArray arr = Strings({L"b", L"B", L"a", L"中", L"A", L"ab"});
  SortStringArray(arr, 0, 5);
  EXPECT_EQ(CString(L"A|B|a|ab|b|中|"), Joined(arr));
  CStringArray part = Strings({L"z", L"c", L"b", L"a"});
  SortStringArray(part, 1, 2);
  EXPECT_EQ(CString(L"z|b|c|a|"), Joined(part));
  CStringArray none;
  SortStringArray(none, 0, -1);
  EXPECT_EQ(0, none.GetSize());
}

// Cells are 21 pixels square, ten to a row, with columns 23 apart: cell 9 starts at 10 + 9 * 23 =
// 217. Row tops are 21 apart except for gaps after the first row, the sixth and the eighth, so
// cell 10 starts at 41 and cell 60 at 156.
TEST(ColorPaletteRules, CellsStandInTheirRowsAndTheCustomCellBelow) {
  const struct {
    int cell;
    RECT rect;
  } cases[] = {
      {0, {10, 10, 31, 31}},    {9, {217, 10, 238, 31}},   {10, {10, 41, 31, 62}},
      {25, {125, 62, 146, 83}}, {59, {217, 125, 238, 146}}, {60, {10, 156, 31, 177}},
      {79, {217, 177, 238, 198}}, {80, {10, 210, 31, 231}},
  };
  for (const auto& c : cases) {
    const RECT rc = ColorCellRect(c.cell);
    EXPECT_EQ(c.rect.left, rc.left) << c.cell;
    EXPECT_EQ(c.rect.top, rc.top) << c.cell;
    EXPECT_EQ(c.rect.right, rc.right) << c.cell;
    EXPECT_EQ(c.rect.bottom, rc.bottom) << c.cell;
  }
  EXPECT_EQ(0xFFF6EAu, kPaletteColors[70]);
  EXPECT_EQ(0xFFF2CCu, kPaletteColors[79]);
}

// Disabled wins over pressed, and pressed over hover. A COLORREF holds red in its low byte, so
// 0x0000FF is red and 0x00FFFF yellow.
TEST(ColorPaletteRules, FrameColoursFollowTheCellState) {
  const struct {
    BOOL disabled, pressed, hover;
    COLORREF outer, inner;
  } cases[] = {
      {FALSE, FALSE, FALSE, 0xC5C5C5, 0x123456}, {TRUE, TRUE, TRUE, 0xC5C5C5, 0x123456},
      {FALSE, TRUE, TRUE, 0x0000FF, 0xFFFFFF},   {FALSE, FALSE, TRUE, 0x00FFFF, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    const ColorCellFrame frame = ColorCellFrameOf(0x123456, c.disabled, c.pressed, c.hover);
    EXPECT_EQ(c.outer, frame.crOuter);
    EXPECT_EQ(c.inner, frame.crInner);
  }
}

// The spread is 960 wide, so one page is 480: 480 / 2.2 gives 218 and 640 / 2.2 gives 290,
// fractions dropped. At scale 0.8 the sizes 768 and 512 stand for the same page and give the same
// rectangle.
TEST(PageBackPreview, OnePageAtATwoPointTwoFoldReduction) {
  const RECT text = PagePreviewRect(960, 640, 1.0f);
  EXPECT_EQ(35, text.left);
  EXPECT_EQ(55, text.top);
  EXPECT_EQ(253, text.right);
  EXPECT_EQ(345, text.bottom);
  const RECT small = PagePreviewRect(768, 512, 0.8f);
  EXPECT_EQ(35 + 218, small.right);
  EXPECT_EQ(55 + 290, small.bottom);
  EXPECT_EQ(27, PreviewMargin(60, 1.0f));
}

// 230 / 2.2 is cut to 104, while 2 / 2.2 would be cut to 0 and is raised to 1.
TEST(PageBackPreview, TilesNeverShrinkBelowOnePixel) {
  const struct {
    int w, h;
    float scale;
    LONG cx, cy;
  } cases[] = {{230, 120, 1.0f, 104, 54}, {1, 1, 1.0f, 1, 1}, {2, 500, 1.0f, 1, 227}, {0, 0, 1.0f, 1, 1}};
  for (const auto& c : cases) {
    const SIZE tile = PreviewTileSize(c.w, c.h, c.scale);
    EXPECT_EQ(c.cx, tile.cx) << c.w << "x" << c.h;
    EXPECT_EQ(c.cy, tile.cy) << c.w << "x" << c.h;
  }
}

// Only the ending counts, in either case and without needing a dot: "bmp" alone matches, but an
// extension on a folder in the middle of the path does not.
TEST(PickerRules, ImageTypesByTheEndOfThePath) {
  const struct {
    const wchar_t* path;
    int type;
  } cases[] = {
      {L"a.bmp", 1},  {L"a.GIF", 2},  {L"a.jpg", 3},  {L"Photo.JPEG", 3}, {L"a.png", 4},
      {L"a.ico", 5},  {L"a.tif", 6},  {L"a.TIFF", 6}, {L"a.tga", 7},      {L"a.pcx", 8},
      {L"a.wbmp", 9}, {L"a.wmf", 10}, {L"a.emf", 10}, {L"a.j2k", 11},     {L"a.jp2", 11},
      {L"a.j2c", 12}, {L"a.jpc", 12}, {L"a.pgx", 13}, {L"a.pnm", 14},     {L"a.pgm", 14},
      {L"a.ppm", 14}, {L"a.ras", 15}, {L"readme.txt", 0}, {L"", 0},       {L"bmp", 1},
      {L"c:\\pics.jpg\\note", 0},     {L"a.jpe", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.type, ImageTypeOfFile(c.path)) << c.path;
}

// The frame is 120 x 90. A picture of 200 x 300 is scaled by 0.3 to 60 x 90 and starts at (120 -
// 60) / 2 = 30. Very thin pictures may end with no width, and a zero dimension gives an empty
// rectangle.
TEST(PickerRules, ThumbnailsFitTheirFrameAndAreCentred) {
  const struct {
    int w, h;
    RECT rect;
  } cases[] = {
      {200, 300, {30, 0, 90, 90}},   {400, 100, {0, 30, 120, 60}}, {120, 90, {0, 0, 120, 90}},
      {1000, 10, {0, 44, 120, 45}},  {1, 1000, {60, 0, 60, 90}},   {0, 50, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const RECT rc = ThumbnailRect(c.w, c.h);
    EXPECT_EQ(c.rect.left, rc.left) << c.w << "x" << c.h;
    EXPECT_EQ(c.rect.top, rc.top) << c.w << "x" << c.h;
    EXPECT_EQ(c.rect.right, rc.right) << c.w << "x" << c.h;
    EXPECT_EQ(c.rect.bottom, rc.bottom) << c.w << "x" << c.h;
  }
}
