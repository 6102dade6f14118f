// The character painter against a plain GDI drawing of the same text, face and pixel size: every
// stroke the plain drawing shows has ink of the painter at its place, and letters the plain
// drawing keeps apart stay apart. At the sizes the editor offers and beyond, regular and bold,
// Latin and Chinese.
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book/CharPainter.h"
#include "book/TextBoxLayout.h"
#include "tests/SamplesDir.h"
#include "tests/book/TestBookHost.h"
#include "tests/controls/Screenshot.h"

namespace {

constexpr int kMargin = 16;
// A plain pixel this dark is part of a stroke; the painter has ink where its darkness reaches
// the other threshold.
constexpr int kStroke = 128, kInk = 40;

// A white 32-bit picture to draw on, read back by pixel as darkness (0 white, 255 black).
class Picture {
 public:
  Picture(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight) {
    m_hdc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), nWidth, -nHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    m_hBitmap = CreateDIBSection(m_hdc, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_pBits = static_cast<const UINT32*>(pBits);
    m_hOld = SelectObject(m_hdc, m_hBitmap);
    const RECT rc = {0, 0, nWidth, nHeight};
    FillRect(m_hdc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Picture() {
    SelectObject(m_hdc, m_hOld);
    DeleteObject(m_hBitmap);
    DeleteDC(m_hdc);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  HDC Dc() const { return m_hdc; }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  // Outside the picture: white.
  int Darkness(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
    const UINT32 c = m_pBits[static_cast<size_t>(y) * m_nWidth + x];
    return 255 - static_cast<int>(((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3);
  }
  // The columns holding ink of at least this darkness; {1, 0} when there is none.
  std::pair<int, int> InkColumns(int nDarkness) const {
    int nLeft = m_nWidth, nRight = -1;
    for (int y = 0; y < m_nHeight; ++y)
      for (int x = 0; x < m_nWidth; ++x)
        if (Darkness(x, y) >= nDarkness) {
          nLeft = std::min(nLeft, x);
          nRight = std::max(nRight, x);
        }
    return nLeft <= nRight ? std::make_pair(nLeft, nRight) : std::make_pair(1, 0);
  }
  // Left as a PNG in the samples folder when one is set, for a person to look at.
  void Keep(const std::wstring& name) const {
    const std::wstring dir = SamplesDir();
    if (dir.empty()) return;
    GdiFlush();
    Gdiplus::Bitmap bitmap(m_hBitmap, nullptr);
    SaveGdiplusBitmap(bitmap, dir + name + L".png", L"image/png");
  }

 private:
  int m_nWidth, m_nHeight;
  HDC m_hdc = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  const UINT32* m_pBits = nullptr;
};

struct StrokeCase {
  const wchar_t* pszText;
  int nSize;
  int nWeight;
};

class CharStrokesTest : public ::testing::Test {
 protected:
  CharStrokesTest() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
  }
  ~CharStrokesTest() override { Gdiplus::GdiplusShutdown(token); }

  // The text laid out in one line as a text box places it: each character in a cell of its
  // measured size, the next one at the right edge of the one before.
  void LayOut(const StrokeCase& c) {
    FontItem font;
    InitFontItem(font);
    font.nSize = font.nHeight = c.nSize;
    font.nWeight = c.nWeight;
    BuildLogFont(font);
    fonts = {font};
    chars.clear();
    HDC hdc = CreateCompatibleDC(nullptr);
    int x = kMargin;
    for (const wchar_t* p = c.pszText; *p; ++p) {
      CharItem item;
      item.ch = *p;
      const SIZE size = MeasureCharItem(hdc, fonts, item);
      item.rcBox = RECT{x, kMargin, x + size.cx, kMargin + size.cy};
      x += size.cx;
      chars.push_back(item);
    }
    DeleteDC(hdc);
    nWidth = x + 2 * kMargin;
    nHeight = c.nSize * 2 + 2 * kMargin;
  }

  // Characters [first, last) drawn by the painter.
  void Paint(Picture& picture, size_t first, size_t last) const {
    for (size_t i = first; i < last; ++i) DrawCharItem(chars[i], picture.Dc(), tables);
    GdiFlush();
  }

  // Characters [first, last) drawn by GDI in the font their cells were measured in, smoothed,
  // each at its cell's top left corner moved by the shift.
  void PaintPlain(Picture& picture, size_t first, size_t last, POINT shift) const {
    LOGFONTW lf = fonts[0].lf;
    lf.lfQuality = ANTIALIASED_QUALITY;
    HFONT hFont = CreateFontIndirectW(&lf);
    HGDIOBJ hOld = SelectObject(picture.Dc(), hFont);
    SetBkMode(picture.Dc(), TRANSPARENT);
    SetTextColor(picture.Dc(), RGB(0, 0, 0));
    for (size_t i = first; i < last; ++i)
      TextOutW(picture.Dc(), chars[i].rcBox.left + shift.x, chars[i].rcBox.top + shift.y,
               &chars[i].ch, 1);
    SelectObject(picture.Dc(), hOld);
    DeleteObject(hFont);
    GdiFlush();
  }

  // The stroke pixels of the plain drawing moved by the shift that have no ink of the painter
  // within a pixel across or up and down; the number of stroke pixels in `nStrokes`.
  int MissingStrokes(const Picture& painted, POINT shift, int& nStrokes) const {
    Picture plain(nWidth, nHeight);
    PaintPlain(plain, 0, chars.size(), shift);
    int nMissing = 0;
    nStrokes = 0;
    for (int y = 0; y < nHeight; ++y)
      for (int x = 0; x < nWidth; ++x) {
        if (plain.Darkness(x, y) < kStroke) continue;
        ++nStrokes;
        int nNear = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (dx == 0 || dy == 0) nNear = std::max(nNear, painted.Darkness(x + dx, y + dy));
        if (nNear < kInk) ++nMissing;
      }
    return nMissing;
  }

  ULONG_PTR token = 0;
  TestBookHost host;
  std::vector<FontItem> fonts;
  std::vector<COLORREF> colors = {RGB(0, 0, 0)};
  CharTables tables{&fonts, &colors};
  std::vector<CharItem> chars;
  int nWidth = 0, nHeight = 0;
};

std::vector<StrokeCase> StrokeCases() {
  std::vector<StrokeCase> cases;
  for (const wchar_t* pszText : {L"abc Chapter WWide CWygpQaesoc", L"\u5185\u5BB9\u63D0\u8981"})
    for (int nSize : {9, 10, 11, 12, 13, 14, 16, 18, 20, 23, 28, 36})
      for (int nWeight : {FW_NORMAL, FW_BOLD}) cases.push_back({pszText, nSize, nWeight});
  return cases;
}

TEST_F(CharStrokesTest, EveryStrokeOfThePlainDrawingHasInk) {
  for (const StrokeCase& c : StrokeCases()) {
    SCOPED_TRACE(::testing::Message() << "size " << c.nSize << " weight " << c.nWeight << " "
                                      << (c.pszText[0] == L'a' ? "Latin" : "Chinese"));
    LayOut(c);
    Picture painted(nWidth, nHeight);
    Paint(painted, 0, chars.size());
    // The painter sets its glyphs in their cells, up to a pixel right of where the plain drawing
    // has them (whole pixels): the plain drawing is compared where it fits best within a pixel.
    POINT best = {0, 0};
    int nStrokes = 0, nMissing = -1;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int nCount = 0;
        const int n = MissingStrokes(painted, POINT{dx, dy}, nCount);
        if (nMissing >= 0 && n >= nMissing) continue;
        nMissing = n;
        nStrokes = nCount;
        best = POINT{dx, dy};
      }
    EXPECT_GT(nStrokes, 0);
    EXPECT_EQ(0, nMissing) << "of " << nStrokes << " stroke pixels, the plain drawing moved by "
                           << best.x << ", " << best.y;
    if (c.nSize == 12 || c.nSize == 16 || c.nSize == 36 || nMissing) {
      const std::wstring name = std::wstring(L"painter-") + (c.pszText[0] == L'a' ? L"latin-" : L"chinese-") +
                                std::to_wstring(c.nSize) + (c.nWeight == FW_BOLD ? L"-bold" : L"");
      painted.Keep(name);
      Picture plain(nWidth, nHeight);
      PaintPlain(plain, 0, chars.size(), best);
      plain.Keep(name + L"-plain");
    }
  }
}

TEST_F(CharStrokesTest, LettersThePlainDrawingKeepsApartStayApart) {
  for (const StrokeCase& c : StrokeCases()) {
    SCOPED_TRACE(::testing::Message() << "size " << c.nSize << " weight " << c.nWeight);
    LayOut(c);
    for (size_t i = 0; i + 1 < chars.size(); ++i) {
      if (chars[i].ch == L' ' || chars[i + 1].ch == L' ') continue;
      Picture left(nWidth, nHeight), right(nWidth, nHeight);
      PaintPlain(left, i, i + 1, POINT{0, 0});
      PaintPlain(right, i + 1, i + 2, POINT{0, 0});
      if (left.InkColumns(kStroke).second + 1 >= right.InkColumns(kStroke).first) continue;
      Picture paintedLeft(nWidth, nHeight), paintedRight(nWidth, nHeight);
      Paint(paintedLeft, i, i + 1);
      Paint(paintedRight, i + 1, i + 2);
      EXPECT_LT(paintedLeft.InkColumns(kStroke).second, paintedRight.InkColumns(kStroke).first)
          << "letters " << i << " and " << i + 1;
    }
  }
}

}  // namespace
