// Every scaled number of the book model against the float formula of FloatFormula.h, on screens
// 1024, 800, 600, 1050 and 1080 pixels high (scales that are no binary fractions) and 768 high
// (scale 1): box rectangles and font heights of the book text and element rectangles of the book
// file, both ways; the page geometry and the default layout of every book type. Then books of
// every type saved and reopened ten times on each of those screens.
#include <gtest/gtest.h>

#include "book/BookFile.h"
#include "book/BookText.h"
#include "book/NewBook.h"
#include "tests/book/BookEquality.h"
#include "tests/book/FloatFormula.h"
#include "tests/book/RectPrinting.h"
#include "tests/book/SampleBooks.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"

#include <cstring>
#include <cwchar>
#include <sstream>

namespace {

// Pixels and units every conversion is tried with: from a little left of the canvas to past the
// right edge of the widest one.
constexpr int kFirstValue = -60;
constexpr int kLastValue = 1500;

// The values whose conversion differs from the formula, listed in one failure.
class Mismatches {
 public:
  // Counts each difference but spells out only the first 20: a wrong conversion could otherwise
  // print thousands of lines, as the rectangle loops make 1561 x 4 comparisons.
  void Check(const char* pszWhat, int nInput, int nExpected, int nActual) {
    if (nExpected == nActual) return;
    if (++count_ <= 20)
      text_ << pszWhat << " of " << nInput << ": " << nActual << ", the formula gives "
            << nExpected << "\n";
  }
  // The messages do not name the edge. They come in the order left, top, right, bottom under the
  // same input value.
  void CheckRect(const char* pszWhat, int nInput, const RECT& expected, const RECT& actual) {
    Check(pszWhat, nInput, expected.left, actual.left);
    Check(pszWhat, nInput, expected.top, actual.top);
    Check(pszWhat, nInput, expected.right, actual.right);
    Check(pszWhat, nInput, expected.bottom, actual.bottom);
  }
  // Reports when the object goes out of scope, so the differences gathered so far are also shown
  // when an ASSERT leaves the test early.
  ~Mismatches() { EXPECT_EQ(0, count_) << text_.str(); }

 private:
  int count_ = 0;
  std::ostringstream text_;
};

// Pixel rectangle p: left p, top p + 1, right p + 2, bottom p + 3, so every field is checked.
RECT StairRect(int p) { return RECT{p, p + 1, p + 2, p + 3}; }

// Pixels to stored units, each edge converted on its own; width and height are never converted, so
// they may change by rounding.
RECT FloatStoredRect(const RECT& rc, float s) {
  return RECT{FloatStored(rc.left, s), FloatStored(rc.top, s), FloatStored(rc.right, s),
              FloatStored(rc.bottom, s)};
}

// The other direction, stored units to pixels, again edge by edge.
RECT FloatTimesRect(const RECT& rc, float s) {
  return RECT{FloatTimes(rc.left, s), FloatTimes(rc.top, s), FloatTimes(rc.right, s),
              FloatTimes(rc.bottom, s)};
}

// trunc(base + units x s - 3), each step rounded to a float.
int FloatPlusLess3(int nBase, int nUnits, float s) {
  // The explicit rounding keeps wider intermediate precision from changing the result. The 3 comes
  // off before the cut to a whole number, which matters near zero: a sum of 2.5 gives -0.5 and so
  // 0, while cutting first would give -1. At scale 1, base 20 and 26 units give 43.
  return static_cast<int>(RoundToFloat(
      RoundToFloat(static_cast<float>(nBase) + RoundToFloat(static_cast<float>(nUnits) * s)) -
      3));
}

class ScaledConversion : public testing::TestWithParam<int> {
 protected:
  ScaledConversion() : s(FloatScale(GetParam())), host(s) {
    // The canvas is 960 by 640 units, turned into pixels with the same formula that the expected
    // values use.
    host.nCanvasWidth = FloatTimes(960, s);
    host.nCanvasHeight = FloatTimes(640, s);
    host.strTempDir = (folder.Path() + L"temp\\").c_str();
    // CreateDirectoryW makes only the last folder of a path, so the scratch folder has to exist by
    // now; as a member it is built before this body runs.
    CreateDirectoryW(host.strTempDir, nullptr);
  }

  // Members are built in the order declared: the host takes s, so s must stay above it. In
  // reverse, the host goes before the folder that holds its temporary directory.
  const float s;
  ScratchFolder folder;
  TestBookHost host;
};

}  // namespace

// One page carries a box for each tried pixel value and is written once; its entries are then read
// back from the text in the same order. The second half feeds hand-made entries to the parser, so
// an error in writing cannot hide one in reading.
TEST_P(ScaledConversion, BookTextRectanglesBothWays) {
  BookPage page;
  for (int p = kFirstValue; p <= kLastValue; ++p) {
    page.arrBoxStyle.push_back(TextBoxStyle::MultiLine);
    page.arrBoxRect.push_back(StairRect(p));
    page.arrBoxText.emplace_back();
  }
  CString strPage;
  WritePage(page, strPage);
  const wchar_t* pEntry = wcsstr(strPage, L"<TR>") + 4;
  Mismatches mismatches;
  for (int p = kFirstValue; p <= kLastValue; ++p) {
    RECT stored;
    int nStyle = -1;
    // The text keeps left and right together, then top and bottom, unlike the field order of RECT;
    // the scan targets are arranged to match.
    ASSERT_EQ(5, swscanf(pEntry, L"%ld,%ld,%ld,%ld,%d;", &stored.left, &stored.right,
                         &stored.top, &stored.bottom, &nStyle));
    pEntry = wcschr(pEntry, L';') + 1;
    mismatches.CheckRect("written box", p, FloatStoredRect(StairRect(p), s), stored);
  }

  for (int u = kFirstValue; u <= kLastValue; ++u) {
    CString strEntry;
    // For u = 10 this is "10,12,11,13,1", which must come back as the scaled form of RECT{10, 11,
    // 12, 13}. Swapped edges would show, as all four numbers differ.
    strEntry.Format(L"%d,%d,%d,%d,1", u, u + 2, u + 1, u + 3);
    int nStyle = 0;
    mismatches.CheckRect("read box", u, FloatTimesRect(StairRect(u), s),
                         ParseBoxRect(strEntry, nStyle));
  }
}

// Three ways for a font size to become a height must agree: parsing a stored font entry, adding a
// font to the document, and the character box of a blank line.
TEST_P(ScaledConversion, FontAndCharacterHeights) {
  Mismatches mismatches;
  BookDocument doc;
  for (int nSize = 1; nSize <= 300; ++nSize) {
    CString strEntry;
    strEntry.Format(L"\u5B8B\u4F53,%d,400,0,0,0", nSize);
    FontItem item;
    InitFontItem(item);
    ParseFontItem(item, strEntry, s);
    mismatches.Check("height of a stored font", nSize, FloatTimes(nSize, s), item.nHeight);
    mismatches.Check("its LOGFONT", nSize, FloatTimes(nSize, s), item.lf.lfHeight);

    // The reference points into arrFonts, so it is used up before AddBlankTextBox gets the
    // document: a vector that grows may move its elements.
    const FontItem& added = doc.arrFonts[FindOrAddSizedFont(doc, nSize, FW_NORMAL)];
    mismatches.Check("height of an added font", nSize, FloatTimes(nSize, s), added.nHeight);

    // A fresh page on each pass makes box 0, character 0 the one just added. Its box rectangle is
    // empty, so the height checked has to come from the font.
    BookPage page;
    AddBlankTextBox(doc, page, 0, nSize, 0, FW_NORMAL, TextBoxStyle::SingleLine, RECT{});
    mismatches.Check("character box of a blank line", nSize, FloatTimes(nSize, s),
                     page.arrBoxText[0][0].rcBox.bottom);
  }
}

TEST_P(ScaledConversion, BookFileRectanglesBothWays) {
  BookDocument doc;
  NewBook(doc, BookType::MusicBox);  // its content page starts without elements
  BookPage& page = doc.sections[SectionId::Content].arrPages[0];
  // A step of 2 still reaches all values between the four edges: p = 0 gives 0, 1, 2, 3 and p = 2
  // gives 2, 3, 4, 5. Left and right see the even values, top and bottom the odd ones.
  for (int p = kFirstValue; p <= kLastValue; p += 2) {
    page.arrImageRect.push_back(StairRect(p));
    page.arrImage.emplace_back();
  }
  const std::wstring path = folder.File(L"book.efx");
  ASSERT_TRUE(WriteBookFile(doc, path.c_str()));
  const std::vector<BYTE> file = ScratchFolder::ReadBytes(path);
  BookFileHeader header;
  memcpy(&header, file.data(), sizeof(header));
  // Images without a picture get directory entries too. The count matches only because this book
  // has no other media, and the loop below relies on that to pair entry i with image i.
  ASSERT_EQ(page.arrImageRect.size(), header.dwEntryCount);

  BookDocument read;
  ASSERT_EQ(1, ReadBookFile(read, path.c_str()));
  const std::vector<RECT>& readRects = read.sections[SectionId::Content].arrPages[0].arrImageRect;
  ASSERT_EQ(page.arrImageRect.size(), readRects.size());
  Mismatches mismatches;
  for (size_t i = 0; i < page.arrImageRect.size(); ++i) {
    MediaEntry entry;
    // Copied out of the byte buffer instead of cast in place, so nothing depends on how the entry
    // is aligned there.
    memcpy(&entry, file.data() + header.dwDirOffset + i * sizeof(entry), sizeof(entry));
    const RECT stored = {entry.nLeft, entry.nTop, entry.nRight, entry.nBottom};
    const int p = page.arrImageRect[i].left;
    mismatches.CheckRect("stored element", p, FloatStoredRect(page.arrImageRect[i], s), stored);
    // Expected from the units found in the file, not from the original pixels: rounding on the way
    // out may already have moved the edge, and that step is checked separately above.
    mismatches.CheckRect("element read back", p, FloatTimesRect(stored, s), readRects[i]);
  }
}

namespace {

struct TypeGeometry {
  int bSinglePage, nWidthUnits, nHeightUnits;  // 0: the canvas size
  int nLeft, nTop, nRight, nBottom;
};

// Page size and margins of each book type, in units.
const TypeGeometry kTypeGeometry[] = {
    {0, 0, 0, 20, 20, 20, 20},   {1, 0, 0, 20, 20, 20, 20},   {0, 0, 435, 15, 15, 15, 15},
    {1, 840, 0, 20, 25, 20, 15}, {1, 0, 0, 20, 20, 20, 20},
};

// The size check stops this helper before it indexes past the shorter list, but the calling test
// goes on, so one run can report several lists.
void ExpectRects(const std::vector<RECT>& expected, const std::vector<RECT>& actual,
                 const char* pszWhat) {
  SCOPED_TRACE(pszWhat);
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], actual[i]) << "#" << i;
}

}  // namespace

// Recomputes the layout of a new book from the units in the table and compares it with what
// NewBook produced. The order matters: page size first, then the centring offsets, then the text
// areas from which the boxes are measured.
TEST_P(ScaledConversion, GeometryAndDefaultLayoutOfEveryType) {
  const int nCanvasWidth = host.nCanvasWidth;
  const int nCanvasHeight = host.nCanvasHeight;
  for (int nType = BookType::Normal; nType <= BookType::MusicBox; ++nType) {
    SCOPED_TRACE(testing::Message() << "type " << nType);
    BookDocument doc;
    NewBook(doc, nType);

    // The type number is the row number, so the rows must stay in the order of the BookType
    // values, and a new type needs its own row.
    const TypeGeometry& g = kTypeGeometry[nType];
    const int w = g.nWidthUnits ? FloatTimes(g.nWidthUnits, s) : nCanvasWidth;
    const int h = g.nHeightUnits ? FloatTimes(g.nHeightUnits, s) : nCanvasHeight;
    const int mL = FloatTimes(g.nLeft, s), mT = FloatTimes(g.nTop, s);
    const int mR = FloatTimes(g.nRight, s), mB = FloatTimes(g.nBottom, s);
    // Pages smaller than the canvas are centred, with whole-number halves. At scale 1 the row with
    // 840 units gives dx = (960 - 840) / 2 = 60, and the one with 435 gives dy = (640 - 435) / 2 =
    // 102.
    const int dx = (nCanvasWidth - w) / 2, dy = (nCanvasHeight - h) / 2;
    const int hw = w / 2, cx = nCanvasWidth / 2;
    // Both pages use the same left and right margins, not mirrored ones. For the 840-unit row at
    // scale 1 the left text area runs from 80 to 460 and the right one from 500 to 880.
    const RECT lt = {mL + dx, mT + dy, hw + dx - mR, dy + h - mB};
    const RECT rt = {mL + cx, mT + dy, cx + hw - mR, dy + h - mB};
    EXPECT_EQ(g.bSinglePage, doc.bSinglePage);
    EXPECT_EQ(w, doc.nPageWidth);
    EXPECT_EQ(h, doc.nPageHeight);
    EXPECT_EQ(mL, doc.nMarginLeft);
    EXPECT_EQ(mT, doc.nMarginTop);
    EXPECT_EQ(mR, doc.nMarginRight);
    EXPECT_EQ(mB, doc.nMarginBottom);
    EXPECT_EQ(lt, doc.rcLeftText);
    EXPECT_EQ(rt, doc.rcRightText);
    EXPECT_EQ((RECT{dx, dy, dx + hw, dy + h}), doc.rcLeftPage);
    EXPECT_EQ((RECT{cx, dy, cx + hw, dy + h}), doc.rcRightPage);

    // The first three boxes are measured down from the top of the right text area, the last one up
    // from its bottom, hence the negative offset.
    struct {
      int nBase, nTopUnits, nHeightUnits;
    } const coverBoxes[] = {
        {rt.top, 25, 40}, {rt.top, 68, 40}, {rt.top, 115, 27}, {rt.bottom, -60, 27}};
    std::vector<RECT> cover;
    for (const auto& box : coverBoxes) {
      const int nTop = FloatPlus(box.nBase, box.nTopUnits, s);
      // The bottom builds on nTop, which is already a whole pixel, so rounding happens in two
      // steps. Adding both unit counts to the base at once could land a pixel off.
      cover.push_back(RECT{FloatPlus(rt.left, 3, s), nTop, FloatPlus(rt.right, -3, s),
                           FloatPlus(nTop, box.nHeightUnits, s)});
    }
    ExpectRects(cover, doc.sections[SectionId::Cover].arrPages[0].arrBoxRect, "cover");

    const int nBackTop = FloatPlus(lt.bottom, -60, s);
    ExpectRects({RECT{FloatPlus(lt.left, 5, s), nBackTop, FloatPlus(lt.right, -5, s),
                      FloatPlus(nBackTop, 27, s)}},
                doc.sections[SectionId::Bottom].arrPages[0].arrBoxRect, "back cover");

    // These stay empty for anything the switch does not fill, so a music box is expected to start
    // with no boxes, images or Flash on its content page.
    std::vector<RECT> boxes, images, flashes;
    switch (nType) {
      case BookType::Normal:
        boxes = {lt, rt};
        break;
      case BookType::Album: {
        const RECT image = {lt.left, FloatPlus(lt.top, 30, s), FloatPlus(lt.left, 650, s),
                            lt.bottom};
        // The title sits above the image, and the text box fills the space from the image to the
        // right edge of the right page. With a 960 by 640 canvas, margins of 20 and scale 1: title
        // {20, 20, 670, 43}, image {20, 50, 670, 620}, text {673, 50, 940, 620}.
        boxes = {RECT{lt.left, lt.top, FloatPlus(lt.left, 650, s), FloatPlusLess3(lt.top, 26, s)},
                 RECT{FloatPlus(image.right, 3, s), image.top, rt.right, lt.bottom}};
        images = {image};
        break;
      }
      case BookType::Comic:
        for (const RECT& x : {lt, rt}) {
          // The image ends 3 pixels above its text box, at any scale, since the 3 is not scaled.
          // With a text area ending at 522 and scale 1, the box starts at 415 and the image ends
          // at 412.
          images.push_back(RECT{x.left, x.top, x.right, FloatPlusLess3(x.bottom, -107, s)});
          boxes.push_back(RECT{x.left, FloatPlus(x.bottom, -107, s), x.right, x.bottom});
        }
        break;
      case BookType::FlashCollection: {
        // The only box here lies above the text area, leaving that area to the movie, which spans
        // both pages.
        const int nTop = FloatPlus(lt.top, -20, s);
        boxes = {RECT{FloatPlus(lt.left, 50, s), nTop, FloatPlus(rt.right, -50, s),
                      FloatPlus(nTop, 20, s)}};
        flashes = {RECT{lt.left, lt.top, rt.right, lt.bottom}};
        break;
      }
      default:
        break;
    }
    const BookPage& content = doc.sections[SectionId::Content].arrPages[0];
    ExpectRects(boxes, content.arrBoxRect, "content boxes");
    ExpectRects(images, content.arrImageRect, "content images");
    ExpectRects(flashes, content.arrFlashRect, "content Flash");

    for (const FontItem& font : doc.arrFonts)
      EXPECT_EQ(FloatTimes(font.nSize, s), font.nHeight) << "font of size " << font.nSize;
    // Each character box is compared with the font its own index names, so an index that points to
    // a font of another size fails as well.
    for (int id : {SectionId::Cover, SectionId::Content, SectionId::Bottom})
      for (const std::vector<CharItem>& text : doc.sections[id].arrPages[0].arrBoxText)
        for (const CharItem& item : text)
          EXPECT_EQ(FloatTimes(doc.arrFonts[item.nFont].nSize, s), item.rcBox.bottom);
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenHeights, ScaledConversion,
                         testing::Values(1024, 800, 600, 768, 1050, 1080),
                         [](const testing::TestParamInfo<int>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names.
                           return "Height" + std::to_string(info.param);
                         });

// ---- Saved and reopened again and again

namespace {

// Walks sections, pages and then boxes, images and Flash in a fixed order, so equal books give
// equal lists. The number in a failure therefore counts through the whole book.
std::vector<RECT> AllRects(const BookDocument& doc) {
  std::vector<RECT> rects;
  for (const BookSection& section : doc.sections)
    for (const BookPage& page : section.arrPages)
      for (const std::vector<RECT>* pList :
           {&page.arrBoxRect, &page.arrImageRect, &page.arrFlashRect})
        rects.insert(rects.end(), pList->begin(), pList->end());
  return rects;
}

// The first parameter is the book type, the second the screen height.
class RepeatedSaves : public testing::TestWithParam<std::tuple<int, int>> {
 protected:
  RepeatedSaves() : s(FloatScale(std::get<1>(GetParam()))), host(s) {
    host.nCanvasWidth = FloatTimes(960, s);
    host.nCanvasHeight = FloatTimes(640, s);
    host.strTempDir = (folder.Path() + L"temp\\").c_str();
    CreateDirectoryW(host.strTempDir, nullptr);
    CreateDirectoryW(SourceDir().c_str(), nullptr);
  }
  std::wstring SourceDir() const { return folder.Path() + L"src\\"; }

  const float s;
  ScratchFolder folder;
  TestBookHost host;
};

// Boxes, picture-less images and movie-less Flash elements on a content page, at every pixel of
// a stretch of the canvas and round its far edge, and at negative positions.
void AddElementsEverywhere(BookPage& page, int nCanvasWidth) {
  // Single pixels near both edges, strides of 37 between. For a canvas of 960 pixels: -9 to 41 one
  // by one, then 78, 115 and so on to 892, then 929 to 969 one by one.
  for (int p = -9; p <= nCanvasWidth + 9; p += (p > 40 && p < nCanvasWidth - 40) ? 37 : 1) {
    const RECT rc = {p, p + 1, p + 2, p + 3};
    page.arrBoxRect.push_back(rc);
    page.arrBoxStyle.push_back(TextBoxStyle::MultiLine);
    page.arrBoxText.emplace_back();
    page.arrImageRect.push_back(rc);
    page.arrImage.emplace_back();
    page.arrFlashRect.push_back(rc);
    page.arrFlash.emplace_back();
  }
}

// Gives names such as Type0Height600, unique for each combination, which GoogleTest requires.
std::string HeightName(const testing::TestParamInfo<std::tuple<int, int>>& info) {
  return "Type" + std::to_string(std::get<0>(info.param)) + "Height" +
         std::to_string(std::get<1>(info.param));
}

}  // namespace

// A book opened and saved without an edit is written as it was read, at every screen height:
// the first save of a new book settles each position on one that units can give back, and from
// then on every save writes the same bytes and every open gives the same book.
TEST_P(RepeatedSaves, TenTimesWriteTheSameBytesAndReadTheSameBook) {
  const int nType = std::get<0>(GetParam());
  MediaKinds media = MediaKindsOfType(nType);
  // Switched on whatever the type, so picture-less and movie-less entries take part in each run.
  media.bPageImages = media.bFlash = media.bWithoutData = true;
  BookDocument doc;
  BuildSampleBook(doc, nType, media, SourceDir());
  // Appends to lists the sample has already filled, so it has to follow BuildSampleBook, which
  // also creates the page.
  AddElementsEverywhere(doc.sections[SectionId::Content].arrPages[0], host.nCanvasWidth);
  const std::wstring path = folder.File(L"book.efx");
  ASSERT_TRUE(WriteBookFile(doc, path.c_str()));
  const std::vector<BYTE> firstSave = ScratchFolder::ReadBytes(path);
  BookDocument firstRead;
  ASSERT_EQ(1, ReadBookFile(firstRead, path.c_str()));
  // Exact rectangles are not demanded here: the new book's positions may still shift by rounding
  // in its first save. They are compared from the second save on.
  ExpectSameBook(doc, firstRead, s);

  // A copy, since firstRead stays the reference for all later rounds.
  BookDocument current = firstRead;
  for (int nSave = 2; nSave <= 10; ++nSave) {
    SCOPED_TRACE(testing::Message() << "save " << nSave);
    ASSERT_TRUE(WriteBookFile(current, path.c_str()));
    // Compared inside ASSERT_TRUE, so a difference does not print two whole files.
    ASSERT_TRUE(ScratchFolder::ReadBytes(path) == firstSave);
    BookDocument read;
    ASSERT_EQ(1, ReadBookFile(read, path.c_str()));
    ExpectSameBook(firstRead, read, s);
    ExpectRects(AllRects(firstRead), AllRects(read), "every rectangle");
    // The next round saves what this one read, so small drifts would add up over the ten saves
    // instead of starting afresh from firstRead each time.
    current = std::move(read);
  }
}

// Five types on six screen heights make 30 runs of ten saves each.
INSTANTIATE_TEST_SUITE_P(EveryTypeAndScreen, RepeatedSaves,
                         testing::Combine(testing::Values(0, 1, 2, 3, 4),
                                          testing::Values(600, 768, 800, 1024, 1050, 1080)),
                         HeightName);
