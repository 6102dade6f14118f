// What the canvas of the real main window shows while the author works: letters as the toolbar's
// reflow leaves them, the format of imported text and of what is typed after it, where a new
// caption's first line stands, the cover's subtitle, and the page a turn arrives at. Pixels are
// read back from the canvas, or from the page-turn window's images.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "author/CKwTextEditWnd.h"
#include "author/CKwToolBarDlg.h"
#include "author/CPagoraApp.h"
#include "author/CPagoraAreaDlg.h"
#include "author/CPagoraDlg.h"
#include "book/BookFile.h"
#include "book/BookStorage.h"
#include "book/BookText.h"
#include "book/NewBook.h"
#include "bookview/CPagoraAreaShowDlg.h"
#include "resources/author/resource.h"
#include "tests/PendingPaint.h"
#include "tests/SamplesDir.h"
#include "tests/author/MainWindowFixture.h"
#include "tests/controls/Screenshot.h"

CPagoraApp theApp;

namespace {

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

std::wstring TempPath(const wchar_t* pszName) {
  wchar_t szDir[MAX_PATH];
  ::GetTempPathW(MAX_PATH, szDir);
  return std::wstring(szDir) + pszName;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE hFile = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD n = 0;
  ::WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  ::CloseHandle(hFile);
}

// Anti-aliased letters on a light page: a pixel of a letter is darker than any page colour.
bool IsInk(COLORREF cr) { return GetRValue(cr) + GetGValue(cr) + GetBValue(cr) < 3 * 160; }

// The pixels of a rectangle of a DC, row by row.
std::vector<COLORREF> PixelsOf(HDC hdc, const RECT& rc) {
  std::vector<COLORREF> pixels;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) pixels.push_back(::GetPixel(hdc, x, y));
  return pixels;
}

// The leftmost column of the rectangle holding ink, or -1.
int FirstInkColumn(HDC hdc, const RECT& rc) {
  for (int x = rc.left; x < rc.right; ++x)
    for (int y = rc.top; y < rc.bottom; ++y)
      if (IsInk(::GetPixel(hdc, x, y))) return x;
  return -1;
}

class MainWindowPainting : public MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ShowNewBooksContentPage());
    Pump();
  }
  CKwToolBarDlg& Tools() { return main->m_dlgToolBar; }
  CKwTextEditWnd& Box(size_t j) { return *static_cast<CKwTextEditWnd*>(Canvas().m_arrTextBoxes.at(j).pWnd); }
  std::vector<CharItem>& Chars(size_t j) { return Box(j).m_block.chars; }
  void Type(size_t j, const wchar_t* pszText) {
    for (; *pszText; ++pszText) Box(j).SendMessage(WM_CHAR, *pszText, 1);
    Pump();
  }
  int SizeOf(const CharItem& item) { return FontOfIndex(theApp.doc, item.nFont).nSize; }
  // A character's rectangle on the canvas.
  RECT OnCanvas(size_t j, const CharItem& item) {
    RECT rc = item.rcBox;
    ::OffsetRect(&rc, Box(j).m_block.boxRect.left, Box(j).m_block.boxRect.top);
    return rc;
  }
  // A new book of the type on the canvas, its first content page shown.
  void ShowNewBook(int nBookType) {
    Canvas().ShowPage(SectionId::Cover, 0);
    NewBook(theApp.doc, nBookType);
    Canvas().ShowPage(SectionId::Content, 0);
    Pump();
  }
  // The book written to a file and read again, as the author's Save and Open do, then the page.
  void Reopen(const wchar_t* pszName, int nSection) {
    theApp.doc.bModified = 1;
    Canvas().FlushPage();
    const std::wstring path = TempPath(pszName);
    ASSERT_TRUE(WriteScrambledBookFile(theApp.doc, path.c_str()));
    Canvas().ShowPage(SectionId::Cover, 0);
    ASSERT_TRUE(LoadBook(theApp.doc, path.c_str()));
    Canvas().ShowPage(nSection, 0);
    Pump();
  }
  // The canvas as it shows now, saved in the samples folder.
  void Shoot(const wchar_t* pszName) {
    const std::wstring dir = SamplesDir();
    if (dir.empty()) return;
    RECT rc;
    Canvas().GetClientRect(&rc);
    HDC hdc = ::GetDC(Canvas().m_hWnd);
    EXPECT_TRUE(SaveDcArea(hdc, rc, dir + pszName));
    ::ReleaseDC(Canvas().m_hWnd, hdc);
  }
  // The canvas's pixels as it shows them now, its boxes' caret hidden.
  std::vector<COLORREF> CanvasPixels() {
    RECT rc;
    Canvas().GetClientRect(&rc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = rc.right;
    info.bmiHeader.biHeight = -rc.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hMem = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    HDC hdc = ::GetDC(Canvas().m_hWnd);
    ::HideCaret(nullptr);
    ::BitBlt(hMem, 0, 0, rc.right, rc.bottom, hdc, 0, 0, SRCCOPY);
    ::ShowCaret(nullptr);
    ::ReleaseDC(Canvas().m_hWnd, hdc);
    const COLORREF* pPixels = static_cast<const COLORREF*>(pBits);
    std::vector<COLORREF> pixels(pPixels, pPixels + static_cast<size_t>(rc.right) * rc.bottom);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::DeleteObject(hBitmap);
    return pixels;
  }
  // What the canvas shows equals what it shows once it painted all of itself again; both saved
  // as "<name>-shown.bmp" and "<name>-repainted.bmp".
  void ExpectAsRepainted(const std::wstring& name) {
    const std::vector<COLORREF> shown = CanvasPixels();
    Shoot((name + L"-shown.bmp").c_str());
    Canvas().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    const std::vector<COLORREF> repainted = CanvasPixels();
    Shoot((name + L"-repainted.bmp").c_str());
    ASSERT_EQ(shown.size(), repainted.size());
    int nChanged = 0;
    for (size_t k = 0; k < shown.size(); ++k) nChanged += shown[k] != repainted[k] ? 1 : 0;
    EXPECT_EQ(0, nChanged) << "pixels a whole repaint changed";
  }
};

// A format button reflows the box from its first character: every letter whose pixels the reflow
// filled is drawn again, so the line reads as it did (the second letter's left edge reaches into
// the first one's cell).
TEST_F(MainWindowPainting, AFormatButtonLeavesEveryLetterItDidNotChangeAsItWas) {
  Type(0, L"Chapter one\rWWide line");
  size_t nLineEnd = 0;
  while (Chars(0).at(nLineEnd).ch != L'\n') ++nLineEnd;
  RECT rcLine = OnCanvas(0, Chars(0)[0]);
  for (size_t i = 1; i < nLineEnd; ++i) {
    const RECT rc = OnCanvas(0, Chars(0)[i]);
    ::UnionRect(&rcLine, &rcLine, &rc);
  }
  ::InflateRect(&rcLine, 6, 0);
  HDC hdc = ::GetDC(Canvas().m_hWnd);
  const std::vector<COLORREF> before = PixelsOf(hdc, rcLine);
  Shoot(L"format-button-before.bmp");
  Tools().GetDlgItem(IDC_CHK_BOLD)->SendMessage(BM_CLICK);
  Pump();
  const std::vector<COLORREF> after = PixelsOf(hdc, rcLine);
  Shoot(L"format-button-after.bmp");
  ::ReleaseDC(Canvas().m_hWnd, hdc);
  int nChanged = 0;
  for (size_t k = 0; k < before.size(); ++k) nChanged += before[k] != after[k] ? 1 : 0;
  EXPECT_EQ(0, nChanged);
  EXPECT_GT(std::count_if(after.begin(), after.end(), IsInk), 50);
}

// Letters as typing and then a format button leave them are as the whole canvas painted again
// shows them: a glyph reaches beyond its cell, into its neighbours', left of the box and below
// its line (the first letter of each line, the descenders of "p" and "y").
TEST_F(MainWindowPainting, TypedLettersShowAsTheWholeCanvasPaintedAgainShowsThem) {
  Type(1, L"typed");
  Type(0, L"Chapter one\rWWide line");
  ASSERT_NO_FATAL_FAILURE(ExpectAsRepainted(L"letters-typed"));
  Tools().GetDlgItem(IDC_CHK_BOLD)->SendMessage(BM_CLICK);
  Pump();
  ASSERT_NO_FATAL_FAILURE(ExpectAsRepainted(L"letters-formatted"));
}

// Imported text takes the format of the box it fills, its line end too: what is typed after it
// comes out in that size, also once the book was saved and opened again.
TEST_F(MainWindowPainting, ImportedTextAndWhatIsTypedAfterItCarryTheBoxsFormat) {
  const int nBoxSize = SizeOf(Chars(0).back());
  ASSERT_NE(SizeOf(theApp.doc.sections[SectionId::Cover].arrPages[0].arrBoxText[0].back()), nBoxSize)
      << "the cover's font differs from the box's";
  const std::wstring path = TempPath(L"import-format.txt");
  WriteFileBytes(path, "Imported line\r\n");
  Canvas().ImportTextFile(path.c_str());
  Canvas().ShowPage(SectionId::Content, 0);
  Box(0).MoveCaretToEnd();
  Type(0, L"typed");
  Shoot(L"import-typed.bmp");
  for (const CharItem& item : Chars(0)) EXPECT_EQ(nBoxSize, SizeOf(item)) << static_cast<int>(item.ch);

  Reopen(L"import-format.efx", SectionId::Content);
  Box(0).MoveCaretToEnd();
  Type(0, L"more");
  Shoot(L"import-reopened-typed.bmp");
  EXPECT_EQ(nBoxSize, FontOfIndex(theApp.doc, theApp.curFormat.nFont).nSize);
  for (const CharItem& item : Chars(0)) EXPECT_EQ(nBoxSize, SizeOf(item)) << static_cast<int>(item.ch);
}

// An import paints each box it fills once, as it fills it: the box's old letters are gone and its
// new ones shown when the import returns, with nothing left to paint again (each letter is a
// filled outline, slow to draw; a box painted once more after its fill made a long import half as
// long again).
TEST_F(MainWindowPainting, AnImportPaintsTheBoxItFillsOnceAndLeavesNoOldLetters) {
  Type(0, L"Old letters WWW\rsecond old line");
  const std::wstring path = TempPath(L"import-painted.txt");
  WriteFileBytes(path, "New text");
  Canvas().ImportTextFile(path.c_str());
  EXPECT_FALSE(HasUnpainted(Canvas().m_hWnd)) << "a part of the canvas was left to paint again";
  ASSERT_NO_FATAL_FAILURE(ExpectAsRepainted(L"import-painted"));
}

// The boxes that open with an indent: a picture story's caption and an album's side box.
struct IndentedBox {
  int nBookType;
  size_t nBox;
  const wchar_t* pszName;
};
const IndentedBox kIndentedBoxes[] = {{BookType::Comic, 0, L"comic"}, {BookType::Album, 1, L"album"}};

// A new picture story's caption and an album's side box start with an indent: the first letter
// stands where it is stored, while typing and after the book was opened again (the e-book lays
// the text out as the opened book does).
TEST_F(MainWindowPainting, ANewCaptionsFirstLineStandsAtTheSameXWhileTypingAndAfterReopening) {
  for (const IndentedBox& c : kIndentedBoxes) {
    SCOPED_TRACE(c.nBookType);
    const std::wstring name = L"caption-" + std::wstring(c.pszName);
    ShowNewBook(c.nBookType);
    Box(c.nBox).MoveCaretToEnd();
    Type(c.nBox, L"Hello");
    const size_t nFirst = 2;  // after the indent
    ASSERT_EQ(L'H', Chars(c.nBox).at(nFirst).ch);
    const RECT rcTyped = OnCanvas(c.nBox, Chars(c.nBox)[nFirst]);
    RECT rcLine = Box(c.nBox).m_block.boxRect;
    rcLine.bottom = rcTyped.bottom;
    rcLine.top = rcTyped.top;
    HDC hdc = ::GetDC(Canvas().m_hWnd);
    const int xTyped = FirstInkColumn(hdc, rcLine);
    ::ReleaseDC(Canvas().m_hWnd, hdc);
    Shoot((name + L"-typed.bmp").c_str());

    Reopen((name + L".efx").c_str(), SectionId::Content);
    const RECT rcOpened = OnCanvas(c.nBox, Chars(c.nBox).at(nFirst));
    EXPECT_EQ(rcTyped.left, rcOpened.left);
    hdc = ::GetDC(Canvas().m_hWnd);
    EXPECT_EQ(xTyped, FirstInkColumn(hdc, rcLine));
    ::ReleaseDC(Canvas().m_hWnd, hdc);
    Shoot((name + L"-reopened.bmp").c_str());
  }
}

// Text stays inside its box: the second line of a picture story's caption and of an album's side
// box starts right of the dotted frame, and the cover subtitle's descenders end above the frame's
// bottom line.
TEST_F(MainWindowPainting, LettersStayInsideTheFramesOfCaptionsAndTheSubtitle) {
  for (const IndentedBox& c : kIndentedBoxes) {
    SCOPED_TRACE(c.nBookType);
    ShowNewBook(c.nBookType);
    Box(c.nBox).MoveCaretToEnd();
    Type(c.nBox, L"Hello\rWWide");
    const std::vector<CharItem>& chars = Chars(c.nBox);
    const auto second = std::find_if(chars.begin(), chars.end(), [](const CharItem& item) { return item.ch == L'W'; });
    ASSERT_NE(chars.end(), second);
    const RECT& rcBox = Box(c.nBox).m_block.boxRect;
    const RECT rcFirst = OnCanvas(c.nBox, *second);
    const RECT rcEdge = {rcBox.left - 6, rcFirst.top, rcFirst.right, rcFirst.bottom};
    HDC hdc = ::GetDC(Canvas().m_hWnd);
    EXPECT_GT(FirstInkColumn(hdc, rcEdge), rcBox.left);
    ::ReleaseDC(Canvas().m_hWnd, hdc);
    Shoot((L"lines-" + std::wstring(c.pszName) + L".bmp").c_str());
  }
  Canvas().ShowPage(SectionId::Cover, 0);
  Pump();
  const size_t nSubtitle = 2;
  Box(nSubtitle).MoveCaretToEnd();
  Type(nSubtitle, L"Typography gjpqy");
  const RECT& rcBox = Box(nSubtitle).m_block.boxRect;
  const RECT rcFrameLine = {rcBox.left + 1, rcBox.bottom - 1, rcBox.right - 1, rcBox.bottom + 1};
  HDC hdc = ::GetDC(Canvas().m_hWnd);
  const std::vector<COLORREF> line = PixelsOf(hdc, rcFrameLine);
  ::ReleaseDC(Canvas().m_hWnd, hdc);
  EXPECT_EQ(0, std::count_if(line.begin(), line.end(), IsInk));
  Shoot(L"subtitle-frame.bmp");
}

// The cover's subtitle shows whole while it is typed, its descenders too: the rows of the box and
// below it are as the whole page painted again shows them.
TEST_F(MainWindowPainting, TheCoverSubtitleShowsItsDescendersWholeWhileTyped) {
  Canvas().ShowPage(SectionId::Cover, 0);
  Pump();
  const size_t nSubtitle = 2;
  Box(nSubtitle).MoveCaretToEnd();
  Type(nSubtitle, L"Typography gjpqy");
  Shoot(L"cover-subtitle-typed.bmp");
  RECT rcArea = Box(nSubtitle).m_block.boxRect;
  rcArea.bottom += 16;
  HDC hdc = ::GetDC(Canvas().m_hWnd);
  const std::vector<COLORREF> typed = PixelsOf(hdc, rcArea);
  Canvas().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  const std::vector<COLORREF> repainted = PixelsOf(hdc, rcArea);
  ::ReleaseDC(Canvas().m_hWnd, hdc);
  Shoot(L"cover-subtitle-repainted.bmp");
  int nChanged = 0;
  for (size_t k = 0; k < typed.size(); ++k) nChanged += typed[k] != repainted[k] ? 1 : 0;
  EXPECT_EQ(0, nChanged);
  EXPECT_GT(std::count_if(repainted.begin(), repainted.end(), IsInk), 100);
}

// Once a turn has ended, the page it arrived at shows only its own text: the page-turn window's
// image of the new page holds none of the page left.
TEST_F(MainWindowPainting, TheNewPagesImageOfATurnHoldsNoTextOfThePageLeft) {
  BookSection& content = theApp.doc.sections[SectionId::Content];
  AppendPage(theApp.doc, content, BookType::Normal);
  Type(1, L"Old page text");
  // Past the first letters: the new page's own line end stands there.
  RECT rcOld = OnCanvas(1, Chars(1)[2]);
  const RECT rcLast = OnCanvas(1, Chars(1)[Chars(1).size() - 2]);
  ::UnionRect(&rcOld, &rcOld, &rcLast);
  Canvas().ShowPage(SectionId::Content, 1);
  Pump();
  CPagoraAreaShowDlg& turn = main->m_dlgAreaShow;
  const int xHalf = turn.imgNewLeft.GetWidth();
  int nInk = 0;
  for (int y = rcOld.top; y < rcOld.bottom; ++y)
    for (int x = rcOld.left; x < rcOld.right; ++x)
      nInk += IsInk(turn.imgNewRight.GetPixelColor(x - xHalf, y)) ? 1 : 0;
  EXPECT_EQ(0, nInk);
  // The frame the turn ended with.
  RECT rc;
  turn.GetClientRect(&rc);
  HDC hdc = ::GetDC(turn.m_hWnd);
  HDC hMem = ::CreateCompatibleDC(hdc);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hdc, rc.right, rc.bottom);
  HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  turn.DrawTurnFrame(hMem, TRUE, 1, 6, rc, theApp.doc.rcLeftText.top, theApp.doc.rcLeftText.bottom);
  const std::wstring dir = SamplesDir();
  if (!dir.empty()) {
    EXPECT_TRUE(SaveDcArea(hMem, rc, dir + L"turn-last-frame.bmp"));
  }
  ::SelectObject(hMem, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hMem);
  ::ReleaseDC(turn.m_hWnd, hdc);
}

}  // namespace

