// The page painter on a memory bitmap at scale 1: the pixels a text book's pages get.
#include <gtest/gtest.h>

#include "book/NewBook.h"
#include "bookview/BookPainter.h"
#include "tests/book/TestBookHost.h"

namespace {

// A COLORREF holds blue in its high byte, so this is RGB(207, 224, 246).
constexpr COLORREF kBack = 0xF6E0CF;
constexpr COLORREF kFrame = RGB(150, 179, 209);

// Renders one page in the constructor and keeps the bitmap selected, so that tests can read pixels
// for as long as the object lives.
class PaintedPage {
 public:
  PaintedPage(BookDocument& doc, int nSection, int nPage) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 960;
    // A negative height makes the bitmap top-down, with its first row in memory at the top.
    info.bmiHeader.biHeight = -640;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    dc_.CreateCompatibleDC(nullptr);
    // The bitmap selected before is kept, since a bitmap cannot be deleted while a DC holds it:
    // the destructor selects the old one back first.
    old_ = ::SelectObject(dc_, bitmap_);
    const BookPaintView view = {&doc, nSection, nPage, 960, 640, 25, kBack};
    RenderBookPage(&dc_, view);
  }
  ~PaintedPage() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(bitmap_);
  }
  COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }
  int DarkPixels(const RECT& rc) const {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) {
        const COLORREF c = At(x, y);
        // Dark means a channel sum below 300: RGB(99, 99, 99) counts with 297, RGB(100, 100, 100)
        // does not.
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) ++n;
      }
    return n;
  }

 private:
  CDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

class BookPainter : public ::testing::Test {
 protected:
  BookPainter() { NewBook(doc, BookType::Normal); }
  // Declared before doc, so the host exists before the document is made and outlives it.
  TestBookHost host{1.0f};
  BookDocument doc;
};

TEST_F(BookPainter, CoverFrameAndTheLightenedBandByTheSpine) {
  doc.sections[SectionId::Cover].bUseColor = 1;
  doc.sections[SectionId::Cover].crColor = RGB(255, 255, 255);
  PaintedPage page(doc, SectionId::Cover, 0);
  const RECT& rc = doc.rcRightPage;
  const int y = (rc.top + rc.bottom) / 2;
  EXPECT_EQ(kFrame, page.At(rc.left, y));
  EXPECT_EQ(RGB(255, 255, 255), page.At(rc.left + 1, y));       // lightening saturates
  // 255 * 0.90 is 229.5, expected cut to 229.
  EXPECT_EQ(RGB(229, 229, 229), page.At(rc.left + 1 + 10, y));  // factor 0.90
  EXPECT_EQ(kBack, page.At(2, 2));
}

TEST_F(BookPainter, PrefaceBackgroundReadingLineAndCropMark) {
  PaintedPage page(doc, SectionId::Preface, 0);
  EXPECT_EQ(RGB(234, 246, 255), page.At(100, 44));
  EXPECT_EQ(RGB(198, 209, 216), page.At(100, 45));
  EXPECT_EQ(kFrame, page.At(15, 20));
}

TEST_F(BookPainter, ReadingLinesOnlyForTextBooks) {
  NewBook(doc, BookType::Album);
  // The lines are switched on, so only the book type can keep them from being drawn.
  doc.sections[SectionId::Preface].bShowLines = 1;
  PaintedPage page(doc, SectionId::Preface, 0);
  const RECT& rc = doc.rcLeftPage;
  const int y = rc.top + doc.nMarginTop + 25;
  EXPECT_EQ(doc.sections[SectionId::Preface].crColor, page.At(rc.left + doc.nMarginLeft + 50, y));
}

TEST_F(BookPainter, PageStacksOfTheOnlyContentPage) {
  ASSERT_EQ(1u, doc.sections[SectionId::Content].arrPages.size());
  PaintedPage page(doc, SectionId::Content, 0);
  // Columns 1 and 958 mirror each other in the 960-pixel width, as 2 and 957 do, so both stacks
  // must look the same.
  EXPECT_EQ(RGB(182, 182, 182), page.At(1, 300));
  EXPECT_EQ(RGB(182, 182, 182), page.At(958, 300));
  EXPECT_EQ(RGB(219, 219, 219), page.At(2, 300));
  EXPECT_EQ(RGB(219, 219, 219), page.At(957, 300));
}

TEST_F(BookPainter, CatalogTitleAtTheTopOfTheLeftTextRectangle) {
  PaintedPage page(doc, SectionId::Catlog, 0);
  const RECT& lt = doc.rcLeftText;
  const RECT title = {lt.left, lt.top, lt.right, lt.top + 24};
  EXPECT_GT(page.DarkPixels(title), 40);
  const RECT below = {lt.left, lt.top + 40, lt.right, lt.top + 80};
  EXPECT_EQ(0, page.DarkPixels(below));
  // The same rectangle on another section has no dark pixel, which shows that those counted above
  // come from the catalog's title.
  PaintedPage preface(doc, SectionId::Preface, 0);
  EXPECT_EQ(0, preface.DarkPixels(title));
}

// A spread that does not start at x = 0 (the Flash collection's 60..900): its halves meet at the
// spine, so an image with a colour frames a coloured area on each side of the spine.
TEST_F(BookPainter, SpreadHalvesMeetAtTheSpineWhereverTheSpreadStarts) {
  NewBook(doc, BookType::FlashCollection);
  const int xMid = (doc.rcLeftPage.left + doc.rcRightPage.right) / 2;
  // The case only tells something if half the right edge is not the spine: for 60..900 the spine
  // is at 480, half the right edge at 450.
  ASSERT_NE(doc.rcRightPage.right / 2, xMid);
  // The samples 12 pixels from the spine must lie in the image strip, which ends where the
  // coloured area begins, one margin away.
  ASSERT_GT(doc.nMarginLeft, 12);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and would
  // give a one-bit bitmap without red.
  HBITMAP red = ::CreateCompatibleBitmap(screen, 20, 20);
  HGDIOBJ old = ::SelectObject(dc, red);
  // With ETO_OPAQUE and no text, ExtTextOut just fills this rectangle with the background colour.
  const RECT all = {0, 0, 20, 20};
  ::SetBkColor(dc, RGB(255, 0, 0));
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  BookSection& preface = doc.sections[SectionId::Preface];
  ASSERT_TRUE(preface.imgBack.CreateFromHBITMAP(red));
  ::DeleteObject(red);
  preface.bHasImage = 1;
  preface.bStretch = 1;
  preface.bUseColor = 1;
  preface.crColor = RGB(0, 0, 255);
  PaintedPage page(doc, SectionId::Preface, 0);
  const int y = (doc.rcLeftPage.top + doc.rcLeftPage.bottom) / 2;
  EXPECT_EQ(RGB(255, 0, 0), page.At(xMid - 12, y));
  EXPECT_EQ(RGB(255, 0, 0), page.At(xMid + 12, y));
  EXPECT_EQ(RGB(0, 0, 255), page.At(xMid - doc.nMarginLeft - 3, y));
  EXPECT_EQ(RGB(0, 0, 255), page.At(xMid + doc.nMarginLeft + 3, y));
}

TEST(PageStackLines, GrowByOneForEachDoubling) {
  // Up to 3 the result stays 3; 4 gives 4, and each doubling adds one until 64 gives 8. 40 lies
  // between 32 and 64 and gives 7, and 1000 shows that 8 is the cap.
  const int cases[][2] = {{0, 3}, {3, 3}, {4, 4}, {7, 4}, {8, 5}, {16, 6}, {40, 7}, {64, 8}, {1000, 8}};
  for (const auto& c : cases) EXPECT_EQ(c[1], PageStackLines(c[0])) << c[0];
}

}  // namespace
