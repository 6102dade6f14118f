// Turning pages on the real main window: the section tabs, the navigation bar and the page-turn
// window, driven by the messages their controls send. The application object exists (as in the
// program, a global) but is never run; the test makes the main window modeless.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "author/CPagoraApp.h"
#include "author/CPagoraDlg.h"
#include "book/BookFile.h"
#include "book/BookStorage.h"
#include "book/CharPainter.h"
#include "book/NewBook.h"
#include "book/PageNavigation.h"
#include "bookview/CKwNavgDlg.h"
#include "bookview/PageTurnPainter.h"
#include "controls/CKwSysCtrlFace.h"
#include "resources/author/resource.h"
#include "tests/HangBound.h"
#include "tests/SamplesDir.h"
#include "tests/author/MainWindowFixture.h"
#include "tests/controls/Screenshot.h"
#include "tests/controls/TestCanvas.h"
#include "tests/platform/imagekit/TestPictures.h"

// The tests and the main window share this object's doc: a test edits the document directly, then
// sends a click or calls ShowPage so that the window acts on it.
CPagoraApp theApp;

// Lets gtest print a PagePosition in a failed comparison. It stands outside the unnamed namespace
// below because argument-dependent lookup from gtest's templates would not search there.
std::ostream& operator<<(std::ostream& os, const PagePosition& pos) {
  return os << "(section " << pos.nSection << ", page " << pos.nPage << ")";
}

namespace {

// The section numbers serve both as indexes into doc.sections and as the nSection of a
// PagePosition.
constexpr int kCover = SectionId::Cover;
constexpr int kPreface = SectionId::Preface;
constexpr int kCatalog = SectionId::Catlog;
constexpr int kContent = SectionId::Content;
constexpr int kBack = SectionId::Bottom;

// Gives EXPECT_EQ a std::wstring, so that labels are compared by their characters and not by the
// address of a literal.
std::wstring Text(const CString& s) { return static_cast<LPCWSTR>(s); }

// Pixels of a bitmap drawn by a callback on a memory DC.
class PixelCanvas {
 public:
  // Makes the bitmap, selects it into the memory DC and fills it with one colour, so that a test
  // can tell afterwards which pixels were drawn over.
  PixelCanvas(int width, int height, COLORREF back) : width_(width), height_(height) {
    HDC screen = ::GetDC(nullptr);
    dc_ = ::CreateCompatibleDC(screen);
    // Made to match the screen, not dc_: a new memory DC holds a monochrome bitmap of one pixel,
    // and a bitmap made to match that would have no colours.
    bitmap_ = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    // The DC's first bitmap is kept so that the destructor can select it back. A bitmap still
    // selected into a DC cannot be deleted, so the destructor must keep its order of select,
    // delete bitmap, delete DC.
    old_ = ::SelectObject(dc_, bitmap_);
    const RECT rc = {0, 0, width, height};
    HBRUSH brush = ::CreateSolidBrush(back);
    ::FillRect(dc_, &rc, brush);
    ::DeleteObject(brush);
  }
  ~PixelCanvas() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // Outside the bitmap GetPixel gives CLR_INVALID, which equals no RGB value. Such a point is
  // missed by Count and therefore counted by CountOther.
  COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }
  // How many pixels of the rectangle have the colour.
  int Count(COLORREF colour, const RECT& rc) const {
    // The right and bottom edges are left out, as in GDI: {0, 3, 35, 16} covers 35 columns and the
    // 13 rows from 3 to 15.
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x)
        if (At(x, y) == colour) ++n;
    return n;
  }
  int CountOther(COLORREF colour, const RECT& rc) const {
    return (rc.right - rc.left) * (rc.bottom - rc.top) - Count(colour, rc);
  }
  RECT All() const { return {0, 0, width_, height_}; }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A picture of one colour.
CRasterImage SolidPicture(int width, int height, COLORREF colour) {
  // The canvas serves only to paint the colour; its bitmap stays selected into its DC until the
  // function returns.
  PixelCanvas canvas(width, height, colour);
  HBITMAP bitmap = static_cast<HBITMAP>(::GetCurrentObject(canvas.dc(), OBJ_BITMAP));
  // Sizes of zero without LR_DEFAULTSIZE keep the source's size. The copy is selected into no DC,
  // unlike the canvas's own bitmap, which GDI allows in one DC at a time.
  HBITMAP copy = static_cast<HBITMAP>(::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
  CRasterImage picture;
  picture.CreateFromHBITMAP(copy);
  ::DeleteObject(copy);
  return picture;
}

int CountColour(const CRasterImage& image, COLORREF colour) {
  int n = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetPixelColor(x, y) == colour) ++n;
  return n;
}

// Opens the main window over a new book for each test. A test acts through Click or
// Canvas().ShowPage, reads the result with Shown, and lets ExpectInLine check that tabs, page
// buttons and windows agree with it.
class Navigation : public MainWindowFixture {
 protected:
  void SetUp() override { OpenMainWindowOverNewBook(); }

  CKwNavgDlg& Bar() { return main->m_scrollPanel.navBar; }
  CPagoraIndexDlg& Tabs() { return main->m_dlgIndex; }
  CPagoraAreaShowDlg& PageTurn() { return main->m_dlgAreaShow; }
  std::vector<BookPage>& Content() { return theApp.doc.sections[kContent].arrPages; }

  // Cuts the content section to its first page and appends fresh pages up to n; an n below 1 still
  // leaves one page. It changes the document alone, so the bar's buttons match the new count only
  // after a following page turn.
  void SetContentPages(int n) {
    BookSection& content = theApp.doc.sections[kContent];
    content.arrPages.resize(1);
    while (static_cast<int>(content.arrPages.size()) < n)
      AppendPage(theApp.doc, content, theApp.doc.nBookType);
  }
  PagePosition Shown() { return {Canvas().m_nSection, Canvas().m_nPage}; }
  // A control's click as the dialog hears it (the button reflects it first).
  void Click(CWnd& dialog, int id) {
    // The control's handle in lParam marks the command as a control's notification; with zero
    // there it would count as a menu or accelerator command. SendMessage returns after the handler
    // has run, so the outcome can be checked on the next line.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, id)));
  }
  int PressedTabs() {
    int n = 0;
    for (int s = 0; s < CPagoraIndexDlg::kTabs; ++s) n += Tabs().Tab(s).GetChecked() ? 1 : 0;
    return n;
  }
  int VisibleButtons() {
    int n = 0;
    // Reads the button's own style bit, because IsWindowVisible would also depend on whether the
    // windows above it are shown.
    for (CKwPageNumBtn& button : Bar().btnPages) n += (button.GetStyle() & WS_VISIBLE) ? 1 : 0;
    return n;
  }
  // The index of the only checked page button, or -1.
  int CheckedButton() {
    int k = -1;
    for (int j = 0; j < CKwNavgDlg::kPageButtons; ++j)
      if (Bar().btnPages[j].GetChecked()) {
        // Two checked buttons give -2, which no remainder of ten can equal, so ExpectInLine fails
        // on them just as it does on -1.
        if (k >= 0) return -2;
        k = j;
      }
    return k;
  }
  // The common end state of a turn: one pressed tab, one checked button, the canvas shown and the
  // page-turn window hidden again.
  void ExpectInLine(const PagePosition& pos) {
    EXPECT_EQ(1, PressedTabs());
    EXPECT_TRUE(Tabs().Tab(pos.nSection).GetChecked()) << pos.nSection;
    const int n = static_cast<int>(Content().size());
    // Pages are numbered through the whole book: cover 0, preface 1, catalog 2, content from 3,
    // back cover last. The last digit picks the button: content page 2 is number 5 on button 5,
    // content page 7 is number 10 on button 0.
    EXPECT_EQ(PageNumberOf(pos.nSection, pos.nPage, n) % 10, CheckedButton());
    EXPECT_TRUE(Canvas().IsWindowVisible());
    EXPECT_FALSE(PageTurn().IsWindowVisible());
  }

};

TEST_F(Navigation, StartsOnTheCoverWithItsTabAndButtonPressed) {
  EXPECT_EQ((PagePosition{kCover, 0}), Shown());
  ExpectInLine({kCover, 0});
  // The four beside the content are cover, preface, catalog and back cover. The sum holds only
  // while all pages fit into one group of ten, which means at most six content pages.
  EXPECT_EQ(static_cast<int>(Content().size()) + 4, VisibleButtons());
  EXPECT_EQ(L"封面", Text(Bar().btnPages[0].strLabel));
  EXPECT_EQ(L"1/1", Text(Bar().btnPages[0].strSubLabel));
}

TEST_F(Navigation, TabsShowPageZeroOfTheirSectionAndThePressedTabStays) {
  SetContentPages(8);
  Click(Tabs(), IDC_TAB_CONTENT);
  EXPECT_EQ((PagePosition{kContent, 0}), Shown());
  ExpectInLine({kContent, 0});

  // Page 5 is reached without the tab, so the following click hits the tab of the section already
  // shown. It must neither go back to page 0 nor let the tab pop out.
  Canvas().ShowPage(kContent, 5);
  Click(Tabs(), IDC_TAB_CONTENT);
  EXPECT_EQ((PagePosition{kContent, 5}), Shown());
  EXPECT_TRUE(Tabs().btnContent.GetChecked());
  ExpectInLine({kContent, 5});

  Click(Tabs(), IDC_TAB_CATALOG);
  EXPECT_EQ((PagePosition{kCatalog, 0}), Shown());
  ExpectInLine({kCatalog, 0});

  // This number must leave the tabs as they were: the catalog tab pressed, and no other.
  Tabs().SetSectionTabs(7);
  EXPECT_TRUE(Tabs().btnCatalog.GetChecked());
  EXPECT_EQ(1, PressedTabs());
}

TEST_F(Navigation, EnterAndEscOnTheTabsAreSwallowed) {
  // A dialog normally takes these keys as OK and Cancel, which would close it. The test calls
  // PreTranslateMessage itself because SendMessage would bypass it, and TRUE means that the key
  // goes no further.
  for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    MSG msg = {Tabs().btnCover.m_hWnd, WM_KEYDOWN, key, 0};
    EXPECT_TRUE(Tabs().PreTranslateMessage(&msg));
  }
  EXPECT_TRUE(main->IsWindowVisible());
}

TEST_F(Navigation, ArrowsWalkFromCoverToBackCoverAndBack) {
  SetContentPages(3);
  const PagePosition walk[] = {{kCover, 0},   {kPreface, 0}, {kCatalog, 0}, {kContent, 0},
                               {kContent, 1}, {kContent, 2}, {kBack, 0}};
  // Starts at 1 because the window already opens on walk[0], the cover.
  for (size_t i = 1; i < std::size(walk); ++i) {
    Click(Bar(), IDC_NAVG_NEXT);
    EXPECT_EQ(walk[i], Shown());
    ExpectInLine(walk[i]);
  }
  // Past the last page there is nothing to turn to, so the back cover stays.
  Click(Bar(), IDC_NAVG_NEXT);
  EXPECT_EQ((PagePosition{kBack, 0}), Shown());
  // The decrement in the condition makes the first round use index 5, the last content page, since
  // index 6 is the back cover now shown. The last round uses index 0.
  for (size_t i = std::size(walk) - 1; i-- > 0;) {
    Click(Bar(), IDC_NAVG_PREV);
    EXPECT_EQ(walk[i], Shown());
    ExpectInLine(walk[i]);
  }
  Click(Bar(), IDC_NAVG_PREV);
  EXPECT_EQ((PagePosition{kCover, 0}), Shown());
}

TEST_F(Navigation, ButtonsShowTheGroupOfTenAndTenPageMovesJumpGroups) {
  // One to six content pages make five to ten pages in all, so every page still has a button in
  // the first group.
  for (int n = 1; n <= 6; ++n) {
    SetContentPages(n);
    // Leaves the cover first, because a click on the tab of the shown section turns no page and
    // would leave the old count of buttons.
    Click(Tabs(), IDC_TAB_PREFACE);
    Click(Tabs(), IDC_TAB_COVER);
    EXPECT_EQ(n + 4, VisibleButtons()) << "N " << n;
  }

  // Seven content pages make eleven in all. The back cover is number 10 and stands alone in the
  // second group, hence one visible button.
  SetContentPages(7);
  Click(Tabs(), IDC_TAB_BOTTOM);
  EXPECT_EQ(1, VisibleButtons());
  EXPECT_EQ(L"封底", Text(Bar().btnPages[0].strLabel));
  Click(Bar(), IDC_NAVG_NEXTTEN);
  EXPECT_EQ((PagePosition{kBack, 0}), Shown());
  // From number 10 the move lands on number 0, the cover.
  Click(Bar(), IDC_NAVG_PREVTEN);
  EXPECT_EQ((PagePosition{kCover, 0}), Shown());
  ExpectInLine({kCover, 0});
  Click(Bar(), IDC_NAVG_PREVTEN);
  EXPECT_EQ((PagePosition{kCover, 0}), Shown());

  // With 17 content pages the back cover is number 20. The move back lands on number 10, which is
  // content page 7, shown as the eighth of 17 on button 0.
  SetContentPages(17);
  Click(Tabs(), IDC_TAB_BOTTOM);
  Click(Bar(), IDC_NAVG_PREVTEN);
  EXPECT_EQ((PagePosition{kContent, 7}), Shown());
  EXPECT_EQ(L"正文", Text(Bar().btnPages[0].strLabel));
  EXPECT_EQ(L"8/17", Text(Bar().btnPages[0].strSubLabel));
  ExpectInLine({kContent, 7});

  // Content page 6 is number 9. The forward move lands on number 10 and not on 19, so it goes to
  // the start of the next group instead of adding ten.
  Canvas().ShowPage(kContent, 6);
  Click(Bar(), IDC_NAVG_NEXTTEN);
  EXPECT_EQ((PagePosition{kContent, 7}), Shown());
}

TEST_F(Navigation, APageButtonShowsItsPageAndTheShownOneStays) {
  SetContentPages(12);
  Click(Tabs(), IDC_TAB_CONTENT);
  // Button 5 of the first group is page number 5; less the three pages before the content, that is
  // content page 2, labelled 3/12.
  Click(Bar(), IDC_NAVG_PAGE0 + 5);
  EXPECT_EQ((PagePosition{kContent, 2}), Shown());
  EXPECT_EQ(L"3/12", Text(Bar().btnPages[5].strSubLabel));
  ExpectInLine({kContent, 2});
  // A second click on the checked button must leave it checked and the page unchanged.
  Click(Bar(), IDC_NAVG_PAGE0 + 5);
  EXPECT_EQ((PagePosition{kContent, 2}), Shown());
  ExpectInLine({kContent, 2});
}

TEST_F(Navigation, PageUpAndPageDownInATextBoxTurnThePageOnceTheKeyIsHandled) {
  SetContentPages(3);
  Canvas().ShowPage(kContent, 1);
  ASSERT_FALSE(Canvas().m_arrTextBoxes.empty());
  struct Case {
    UINT key;
    // The cases run on from one another: content 1 goes back to content 0, then to the catalog;
    // from content 0, shown again at the end of that round, Page Down leads to content 1.
    PagePosition after;
  } cases[] = {{VK_PRIOR, {kContent, 0}}, {VK_PRIOR, {kCatalog, 0}}, {VK_NEXT, {kContent, 1}}};
  for (const Case& c : cases) {
    // Looked up anew in each round, because a page turn changes the set of text boxes and an
    // earlier handle may be gone.
    HWND box = Canvas().m_arrTextBoxes.front().pWnd->m_hWnd;
    const PagePosition before = Shown();
    ::SendMessageW(box, WM_KEYDOWN, c.key, 1);
    EXPECT_EQ(before, Shown()) << "the box's own handler turns nothing";
    // The turn waits in the message queue. No message loop runs in the test, so the queue is
    // emptied here before the new page is checked.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    EXPECT_EQ(c.after, Shown()) << c.key;
    ExpectInLine(c.after);
    if (Canvas().m_arrTextBoxes.empty()) Canvas().ShowPage(kContent, 0);  // the catalog has none
  }
}

TEST_F(Navigation, DeletingAPageRecountsTheButtons) {
  SetContentPages(5);
  Canvas().ShowPage(kContent, 3);
  // Removes the fourth of five pages. The page before it is shown, content page 2 on button 5, and
  // its label counts the four that remain.
  Canvas().DeletePage();
  EXPECT_EQ((PagePosition{kContent, 2}), Shown());
  EXPECT_EQ(4 + 4, VisibleButtons());
  EXPECT_EQ(L"3/4", Text(Bar().btnPages[5].strSubLabel));
  ExpectInLine({kContent, 2});
}

TEST_F(Navigation, BarControlsStandAtTheirPlacesAroundTheCentredBar) {
  // The bar is 519 wide. The widths put its left edge at 190, at 0 and at -59; in the last case it
  // reaches beyond both sides of the window, and the controls must keep their places in it.
  for (int width : {900, 519, 400}) {
    Bar().MoveWindow(0, 0, width, 46);
    const int x0 = (width - 519) / 2;
    const int y = (46 - 38) / 2;
    // Places are relative to the bar's left edge. Page buttons are 35 wide and 37 apart, so the
    // tenth starts at 75 + 333 = 408 and ends at 443, just before the next-page button at 447. The
    // status text starts to the right of the bar.
    struct Place {
      int id;
      int x;
      int w;
    } places[] = {{IDC_NAVG_PREVTEN, 2, 25}, {IDC_NAVG_PREV, 29, 42},     {IDC_NAVG_PAGE0, 75, 35},
                  {IDC_NAVG_PAGE0 + 9, 75 + 37 * 9, 35},                  {IDC_NAVG_NEXT, 447, 42},
                  {IDC_NAVG_NEXTTEN, 491, 25},   {IDC_NAVG_STATUS, 526, 300}};
    for (const Place& place : places) {
      CRect rc;
      ::GetWindowRect(::GetDlgItem(Bar().m_hWnd, place.id), &rc);
      Bar().ScreenToClient(&rc);
      EXPECT_EQ(CRect(x0 + place.x, y, x0 + place.x + place.w, y + 38), rc)
          << "id " << place.id << " width " << width;
    }
  }
  // The frame is taller than the buttons: 42 of the 46 rows, from 2 to 44, where the buttons take
  // 38, from 4 to 42.
  const NavigationLayout layout = LayOutNavigation(900, 46);
  EXPECT_EQ(CRect(190, 2, 709, 44), CRect(layout.bar));
}

TEST_F(Navigation, PageButtonsDrawTheirTwoLinesInTheColoursOfTheirState) {
  CrispFaceFont crisp(2);
  CKwPageNumBtn& button = Bar().btnPages[0];
  button.strLabel = L"正文";
  button.strSubLabel = L"8/17";
  struct Case {
    bool checked;
    COLORREF label;
    COLORREF subLabel;
  } cases[] = {{false, RGB(184, 225, 254), RGB(2, 60, 114)}, {true, RGB(41, 164, 235), RGB(255, 255, 255)}};
  for (const Case& c : cases) {
    button.SetCheck(c.checked, FALSE);
    // A colour that the button does not use, so that a pixel still having it afterwards was never
    // painted.
    PixelCanvas canvas(35, 38, RGB(1, 2, 3));
    // The item state is 0 in both cases, so the difference in colours has to come from SetCheck.
    // Drawing into a canvas also keeps the test independent of what covers the window.
    DRAWITEMSTRUCT dis = {ODT_BUTTON, IDC_NAVG_PAGE0, 0, ODA_DRAWENTIRE, 0, button.m_hWnd,
                          canvas.dc(), {0, 0, 35, 38}, 0};
    button.DrawItem(&dis);
    EXPECT_EQ(0, canvas.Count(RGB(1, 2, 3), canvas.All())) << "the bitmap fills the button";
    // The label belongs in rows 3 to 15 and the second line in rows 19 to 31. Finding none of the
    // label's colour in the lower band shows that the two lines stay apart.
    EXPECT_GT(canvas.Count(c.label, {0, 3, 35, 16}), 0) << c.checked;
    EXPECT_EQ(0, canvas.Count(c.label, {0, 19, 35, 32})) << c.checked;
    EXPECT_GT(canvas.Count(c.subLabel, {0, 19, 35, 32}), 0) << c.checked;
  }
}

TEST_F(Navigation, TheTurnRendersBothPagesIntoHalvesOfThePageTurnWindow) {
  SetContentPages(5);
  // Two calls, so that the last turn goes from content page 3 to page 4 and both its old and its
  // new halves are pages of the content.
  Canvas().ShowPage(kContent, 3);
  Canvas().ShowPage(kContent, 4);
  EXPECT_EQ(480, PageTurn().imgOldLeft.GetWidth());
  EXPECT_EQ(640, PageTurn().imgOldLeft.GetHeight());
  EXPECT_EQ(480, PageTurn().imgNewRight.GetWidth());
  EXPECT_EQ(640, PageTurn().imgNewRight.GetHeight());

  // Showing the shown page again renders nothing.
  PageTurn().imgNewLeft.Destroy();
  // The image just destroyed acts as a probe: a new rendering would make it valid again.
  Canvas().ShowPage(kContent, 4);
  EXPECT_FALSE(PageTurn().imgNewLeft.IsValid());
  // Nor does a page that does not exist.
  Canvas().ShowPage(kContent, 9);
  EXPECT_FALSE(PageTurn().imgNewLeft.IsValid());
  EXPECT_EQ((PagePosition{kContent, 4}), Shown());
}

TEST_F(Navigation, TextPageHalvesShowLineEndMarksAndTheSelection) {
  BookPage& cover = theApp.doc.sections[kCover].arrPages[0];
  ASSERT_FALSE(cover.arrBoxText.empty());
  std::vector<CharItem>& chars = cover.arrBoxText[0];
  ASSERT_FALSE(chars.empty());
  chars[0].bSelected = 1;
  chars[0].rcBox = {10, 10, 30, 35};
  // A copy of a real character keeps its remaining fields usable; only the character, its
  // selection and its place change. The box lies clear of the first one, so mark and selection do
  // not cover each other.
  CharItem lineEnd = chars[0];
  lineEnd.ch = L'\n';
  lineEnd.bSelected = 0;
  lineEnd.rcBox = {60, 10, 70, 35};
  chars.push_back(lineEnd);

  // The cover is shown from the start, and showing it again would render nothing, so another page
  // has to come between.
  Canvas().ShowPage(kPreface, 0);
  Canvas().ShowPage(kCover, 0);  // the cover is the new page of this turn
  // Both halves are added up, so the test does not depend on which of them carries the cover's
  // text.
  const int selected = CountColour(PageTurn().imgNewLeft, SelectionColor) +
                       CountColour(PageTurn().imgNewRight, SelectionColor);
  const int marks = CountColour(PageTurn().imgNewLeft, LineEndMarkColor) +
                    CountColour(PageTurn().imgNewRight, LineEndMarkColor);
  EXPECT_GT(selected, 0);
  EXPECT_GE(marks, 5 + 4 + 3 + 5);
}

TEST_F(Navigation, ContentHalvesCarryThePageNumberUnderBothTextRectangles) {
  // Replaces the document under the open window; the page turns below bring the canvas onto the
  // new book.
  NewBook(theApp.doc, BookType::Album);  // single page
  ASSERT_EQ(1, theApp.doc.bSinglePage);
  Canvas().ShowPage(kContent, 0);
  Canvas().ShowPage(kCatalog, 0);
  // This last turn leaves content page 0 in the new halves, which are the images examined below.
  Canvas().ShowPage(kContent, 0);
  const BookDocument& doc = theApp.doc;
  // Rows below each text rectangle: the footer text draws there and nowhere else changes.
  auto differs = [&](const RECT& text, const CRasterImage& half, int xOffset) {
    int n = 0;
    const COLORREF back = half.GetPixelColor(text.left - xOffset + 2, text.bottom + 1);
    for (int y = text.bottom; y < text.bottom + doc.nMarginBottom - 2; ++y)
      for (int x = text.left; x < text.right; ++x)
        if (half.GetPixelColor(x - xOffset, y) != back) ++n;
    return n;
  };
  EXPECT_GT(differs(doc.rcLeftText, PageTurn().imgNewLeft, 0), 0);
  EXPECT_GT(differs(doc.rcRightText, PageTurn().imgNewRight, 480), 0);
}

TEST(PageImages, DrawNothingWithoutPictureAndThePlaceholderForOnePixel) {
  const RECT rc = {20, 20, 220, 170};
  PixelCanvas empty(240, 200, RGB(255, 255, 255));
  // An album page would get frames around a picture, so an untouched canvas shows that these are
  // left out too when there is none.
  DrawPageImage(empty.dc(), BookType::Album, CRasterImage(), rc);
  EXPECT_EQ(0, empty.CountOther(RGB(255, 255, 255), empty.All()));

  const CRasterImage dot = SolidPicture(1, 1, RGB(0, 0, 0));
  ASSERT_TRUE(dot.IsValid());
  PixelCanvas placeholder(240, 200, RGB(255, 255, 255));
  // The rectangle's centre is (120, 95), so the text starts at (70, 90). The rows above 85 must
  // stay white.
  DrawPageImage(placeholder.dc(), BookType::Normal, dot, rc);
  // The text starts 50 left of the centre, 5 above it.
  EXPECT_GT(placeholder.CountOther(RGB(255, 255, 255), {70, 90, 170, 115}), 0);
  EXPECT_EQ(0, placeholder.CountOther(RGB(255, 255, 255), {0, 0, 240, 85}));
}

TEST(PageImages, AlbumFramesShrinkThePictureRectangle) {
  const RECT rc = {20, 20, 220, 170};
  const CRasterImage picture = SolidPicture(400, 300, RGB(0, 0, 0));
  PixelCanvas album(240, 200, RGB(255, 255, 255));
  DrawPageImage(album.dc(), BookType::Album, picture, rc);
  // The rectangle starts at x = 20, where the frame's pen is. The picture fits into an area 10
  // further in, from x = 30, so x = 28 still shows the fill.
  EXPECT_EQ(PictureFramePen, album.At(20, 100));   // the first frame's left edge
  EXPECT_EQ(PictureFrameFill, album.At(28, 100));  // inside the frames, outside the picture
  EXPECT_EQ(RGB(0, 0, 0), album.At(120, 95));      // the (black) picture
  EXPECT_EQ(0, album.CountOther(RGB(255, 255, 255), {0, 0, 19, 200}));
}

// A picture that fits keeps its size; a larger one is scaled until one side fits. For 100 x 400 in
// 300 x 200 the height becomes 200 and the width 50, so it starts at (300 - 50) / 2 = 125.
TEST(PageImages, PicturesFitByTheirRatioOrStayAtTheirSizeCentred) {
  struct Case {
    int iw, ih;
    RECT rc;
    RECT placed;
  } cases[] = {
      {40, 30, {0, 0, 200, 100}, {80, 35, 120, 65}},       // small: native size, centred
      {100, 400, {0, 0, 300, 200}, {125, 0, 175, 200}},    // tall in wide: full height
      {400, 100, {0, 0, 200, 200}, {0, 75, 200, 125}},     // wide in square: full width
      {200, 100, {10, 10, 110, 110}, {10, 35, 110, 85}},
  };
  for (const Case& c : cases) {
    const RECT placed = PlacePicture(c.iw, c.ih, c.rc);
    EXPECT_EQ(CRect(c.placed), CRect(placed)) << c.iw << " x " << c.ih;
  }
  // A side of one pixel, in the picture or in the rectangle, is too small; two pixels are enough.
  EXPECT_TRUE(PictureTooSmall(1, 50, {0, 0, 100, 100}));
  EXPECT_TRUE(PictureTooSmall(50, 50, {0, 0, 100, 1}));
  EXPECT_FALSE(PictureTooSmall(2, 2, {0, 0, 2, 2}));
}

// A stand-in sound that counts its starts and plays until the test lets it end. Its bound only
// keeps a thread from hanging on should the test never get there: it lies far beyond what two
// turns take on a loaded machine, where a sound ending early would fail the test.
LONG g_soundsStarted = 0;
// Changed by the sound threads and read by the test, hence the interlocked increments.
LONG g_soundsEnded = 0;
HANDLE g_soundMayEnd = nullptr;
// Has the form of an MFC thread function, which is what pfnFlipSound takes. It counts its start
// before it waits, so the test can see that a sound runs while it is held.
UINT __cdecl HeldSound(LPVOID) {
  ::InterlockedIncrement(&g_soundsStarted);
  ::WaitForSingleObject(g_soundMayEnd, 120000);
  ::InterlockedIncrement(&g_soundsEnded);
  return 0;
}

TEST_F(Navigation, TheLastForwardFrameOutlinesTheArrivingHalfFromTheLeftEdge) {
  SetContentPages(5);
  Canvas().ShowPage(kContent, 3);
  Canvas().ShowPage(kContent, 4);  // fills the four images
  // The window must be visible, because the test reads the frames back through its client DC.
  PageTurn().ShowWindow(SW_SHOW);
  const BookDocument& doc = theApp.doc;
  // The text rectangle widened by the margins gives the upper and lower edge of the page.
  const int top = doc.rcLeftText.top - doc.nMarginTop;
  const int bottom = doc.rcLeftText.bottom + doc.nMarginBottom;
  // A manual-reset event, so that a single SetEvent releases both waiting sounds. It must exist
  // before the first turn starts a thread that waits on it.
  g_soundMayEnd = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  PageTurn().pfnFlipSound = HeldSound;
  for (BOOL forward : {TRUE, FALSE}) {
    PageTurn().AnimatePageTurn(forward);
    CClientDC dc(&PageTurn());
    const COLORREF black = RGB(0, 0, 0);
    // The left edge (forward) or the top edge over the right half (backward) of the last frame.
    EXPECT_EQ(forward, dc.GetPixel(0, (top + bottom) / 2) == black);
    // The window is two halves of 480 wide, so x = 100 lies in the left half and x = 700 in the
    // right one. Forward, the black outline must be on the left only; backward, on the right only.
    EXPECT_EQ(forward, dc.GetPixel(100, top) == black);
    EXPECT_EQ(!forward, dc.GetPixel(700, top) == black);
  }
  // One sound per turn, both still playing: the turn never waits for its sound.
  for (const DWORD start = ::GetTickCount(); g_soundsStarted < 2 && ::GetTickCount() - start < kHangMs;)
    ::Sleep(10);
  EXPECT_EQ(2, g_soundsStarted);
  // Must be read before the event is set. Neither sound can have ended yet, so both turns returned
  // while their sounds were still held.
  EXPECT_EQ(0, g_soundsEnded);
  ::SetEvent(g_soundMayEnd);
  PageTurn().pfnFlipSound = PlayFlipSound;
  PageTurn().ShowWindow(SW_HIDE);
}

// An album of 36 photos of 8000 x 4000: 4.6 GB of pixels, more than any 32-bit process can hold.
// It opens, every page shows its photo where the page painter places a picture of that stored
// size, and the decoded pictures stay within the cache's bound while every page is visited.
TEST_F(Navigation, AnAlbumBeyondTheProcessOpensAndEveryPageShowsItsPhotoWithinTheCache) {
  constexpr int kPages = 36, kWidth = 8000, kHeight = 4000;
  {
    // This block frees the encoded photo and the album it builds before the pages are visited, so
    // that only the loaded book remains. One encoded photo serves all the pages, each getting its
    // own copy of the bytes.
    const std::vector<BYTE> jpeg = SolidJpeg(kWidth, kHeight, RGB(255, 0, 0));
    BookDocument album;
    NewBook(album, BookType::Album);
    BookSection& content = album.sections[kContent];
    while (content.arrPages.size() < static_cast<size_t>(kPages))
      AppendPage(album, content, BookType::Album);
    for (BookPage& page : content.arrPages)
      ASSERT_TRUE(page.arrImage.at(0).KeepEncoded(std::vector<BYTE>(jpeg), ImageFormatJpeg));
    wchar_t szTemp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, szTemp);
    const std::wstring path = std::wstring(szTemp) + L"camera-album.efx";
    // The album goes through a file so that the pages come from LoadBook, as for a book that a
    // user opens, and not from the objects built here.
    ASSERT_TRUE(WriteScrambledBookFile(album, path.c_str()));
    ASSERT_EQ(1, LoadBook(theApp.doc, path.c_str()));
    ::DeleteFileW(path.c_str());
  }
  ASSERT_EQ(static_cast<size_t>(kPages), Content().size());
  // A reference to the shared cache, so each later call of Bytes reads its current size.
  const DecodedPictureCache<ImagePixels>& cache = CRasterImage::DecodedPictures();
  for (int p = 0; p < kPages; ++p) {
    SCOPED_TRACE(p);
    Canvas().ShowPage(kContent, p);
    ASSERT_EQ((PagePosition{kContent, p}), Shown());
    const CRasterImage& image = Content()[p].arrImage.at(0);
    EXPECT_TRUE(image.IsStored());
    ASSERT_EQ(kWidth, image.GetWidth());
    const RECT& rc = Content()[p].arrImageRect.at(0);
    // Album frames take 10 pixels on each side, so the photo is fitted into the rectangle that
    // remains.
    const RECT inner = {rc.left + 10, rc.top + 10, rc.right - 10, rc.bottom - 10};
    const RECT placed = PlacePicture(kWidth, kHeight, inner);
    CRect client;
    PageTurn().GetClientRect(&client);
    // Reads a point of the page-turn window from the half that holds it: with a width of 960, x =
    // 500 is column 20 of the right image.
    auto pixel = [&](int x, int y) {
      const int m = client.right / 2;
      return x < m ? PageTurn().imgNewLeft.GetPixelColor(x, y)
                   : PageTurn().imgNewRight.GetPixelColor(x - m, y);
    };
    const int cx = (placed.left + placed.right) / 2, cy = (placed.top + placed.bottom) / 2;
    // Two opposite corners and the centre are red, while the pixel just beyond each of the four
    // sides is not, which fixes the photo's place to the pixel. Right and bottom lie outside the
    // rectangle, hence the -1. JPEG coding and scaling may shift the colour, so it is not compared
    // exactly.
    EXPECT_TRUE(Reddish(pixel(placed.left, placed.top)));
    EXPECT_TRUE(Reddish(pixel(placed.right - 1, placed.bottom - 1)));
    EXPECT_TRUE(Reddish(pixel(cx, cy)));
    EXPECT_FALSE(Reddish(pixel(placed.left - 1, cy)));
    EXPECT_FALSE(Reddish(pixel(placed.right, cy)));
    EXPECT_FALSE(Reddish(pixel(cx, placed.top - 1)));
    EXPECT_FALSE(Reddish(pixel(cx, placed.bottom)));
    // Checked after every page, since the bound has to hold during the visit and not only at its
    // end.
    EXPECT_LE(cache.Bytes(), cache.Bound());
    if (p == 0 || p == kPages - 1) {
      // Paints what is still pending, because the screenshot is taken from the screen and no
      // message loop runs to do it.
      Canvas().UpdateWindow();
      CRect screen;
      Canvas().GetWindowRect(&screen);
      EXPECT_TRUE(SaveSampleScreenshot(screen, p == 0 ? L"camera-album-editor-first.bmp"
                                                      : L"camera-album-editor-last.bmp"));
    }
  }
}

// What the window shows in its client area.
std::unique_ptr<PixelCanvas> ShotOf(CWnd& wnd) {
  CRect rc;
  wnd.GetClientRect(&rc);
  // Handed out by pointer because the canvas owns its GDI handles and frees them in its
  // destructor.
  auto shot = std::make_unique<PixelCanvas>(rc.Width(), rc.Height(), RGB(1, 2, 3));
  CClientDC dc(&wnd);
  ::BitBlt(shot->dc(), 0, 0, rc.Width(), rc.Height(), dc.m_hDC, 0, 0, SRCCOPY);
  return shot;
}

// The child's rectangle in its parent's client coordinates.
CRect PlaceOf(CWnd& parent, HWND child) {
  CRect rc;
  ::GetWindowRect(child, &rc);
  parent.ScreenToClient(&rc);
  return rc;
}

// The bar as a user sees it on the window: the shown page's button in the pressed colours among
// buttons in the plain ones, the pressed section tab apart from its unpressed look, and the status
// text (1042) shown over the bar once it is set. With PAGORA_SAMPLES_DIR set the bar and the tabs
// are left there for a person to look at.
TEST_F(Navigation, ScreenshotOfTheBar) {
  CrispFaceFont crisp(2);
  SetContentPages(12);
  Click(Tabs(), IDC_TAB_CONTENT);
  Click(Bar(), IDC_NAVG_PAGE0 + 5);
  // Paints the whole window at once; without a message loop the copies below could otherwise show
  // an earlier state.
  main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const std::unique_ptr<PixelCanvas> bar = ShotOf(Bar());
  const std::unique_ptr<PixelCanvas> tabs = ShotOf(Tabs());
  const std::wstring folder = SamplesDir();
  if (!folder.empty()) {
    // The window is needed only for the size of the area to save; the pixels come from the copies
    // already taken.
    for (const auto& [shot, wnd, name] : {std::make_tuple(bar.get(), static_cast<CWnd*>(&Bar()), L"navigation-bar.bmp"),
                                          std::make_tuple(tabs.get(), static_cast<CWnd*>(&Tabs()), L"section-tabs.bmp")}) {
      CRect rc;
      wnd->GetClientRect(&rc);
      EXPECT_TRUE(SaveDcArea(shot->dc(), rc, folder + name));
    }
  }

  const COLORREF pressedLabel = RGB(41, 164, 235), plainLabel = RGB(184, 225, 254);
  // Button 5 is the shown page, content page 2. Its neighbours on both sides must have the plain
  // label colour and none of the pressed one.
  for (int k : {4, 5, 6}) {
    const CRect button = PlaceOf(Bar(), Bar().btnPages[k].m_hWnd);
    EXPECT_EQ(k == 5, bar->Count(pressedLabel, button) > 0) << k;
    EXPECT_EQ(k != 5, bar->Count(plainLabel, button) > 0) << k;
  }
  // The bar's light blue frame around the buttons.
  const NavigationLayout layout = LayOutNavigation(bar->All().right, bar->All().bottom);
  EXPECT_EQ(RGB(140, 178, 231), bar->At(layout.bar.left, (layout.bar.top + layout.bar.bottom) / 2));

  // The pressed tab looks otherwise than when another is pressed.
  const CRect contentTab = PlaceOf(Tabs(), Tabs().Tab(kContent).m_hWnd);
  // Both lists are filled row by row over the same rectangle, so the comparison is pixel against
  // pixel.
  std::vector<COLORREF> pressed, plain;
  for (int y = contentTab.top; y < contentTab.bottom; ++y)
    for (int x = contentTab.left; x < contentTab.right; ++x) pressed.push_back(tabs->At(x, y));
  Click(Tabs(), IDC_TAB_COVER);
  Tabs().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const std::unique_ptr<PixelCanvas> tabsAfter = ShotOf(Tabs());
  for (int y = contentTab.top; y < contentTab.bottom; ++y)
    for (int x = contentTab.left; x < contentTab.right; ++x) plain.push_back(tabsAfter->At(x, y));
  EXPECT_NE(pressed, plain);

  // The status text: the static's text, the whole bar marked for painting, and then shown.
  HWND status = ::GetDlgItem(Bar().m_hWnd, IDC_NAVG_STATUS);
  ASSERT_NE(nullptr, status);
  const CRect statusPlace = PlaceOf(Bar(), status);
  // Updates without invalidating, so only areas already marked get painted. The second call
  // therefore shows the text only if SetStatusText itself marked the bar.
  auto statusPixels = [&] {
    Bar().RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::unique_ptr<PixelCanvas> shot = ShotOf(Bar());
    std::vector<COLORREF> pixels;
    for (int y = statusPlace.top; y < statusPlace.bottom; ++y)
      for (int x = statusPlace.left; x < std::min<LONG>(statusPlace.right, shot->All().right); ++x)
        pixels.push_back(shot->At(x, y));
    return pixels;
  };
  Bar().Invalidate();
  const std::vector<COLORREF> withoutText = statusPixels();
  Bar().SetStatusText(L"正在保存第3页");
  wchar_t text[64] = L"";
  ::GetWindowTextW(status, text, 64);
  EXPECT_STREQ(L"正在保存第3页", text);
  CRect update, client;
  // Has to come before the next statusPixels, whose painting empties the update region.
  EXPECT_TRUE(::GetUpdateRect(Bar().m_hWnd, &update, FALSE));
  Bar().GetClientRect(&client);
  EXPECT_EQ(client, update);
  const std::vector<COLORREF> withText = statusPixels();
  ASSERT_EQ(withoutText.size(), withText.size());
  int changed = 0;
  for (size_t i = 0; i < withText.size(); ++i) changed += withText[i] != withoutText[i] ? 1 : 0;
  EXPECT_GT(changed, 20);
}

// What a window shows now: its client area read back through its DC, one value a pixel.
std::vector<DWORD> ShownClient(HWND hWnd) {
  RECT rc;
  ::GetClientRect(hWnd, &rc);
  BITMAPINFO info = {};
  // The negative height puts the top row first, and 32 bits a pixel leave no padding between rows,
  // so pixel (x, y) is at y * width + x.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), rc.right, -rc.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pBits = nullptr;
  HDC hScreen = ::GetDC(nullptr);
  HBITMAP hDib = ::CreateDIBSection(hScreen, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  HDC hMemory = ::CreateCompatibleDC(hScreen);
  HGDIOBJ hOld = ::SelectObject(hMemory, hDib);
  HDC hdc = ::GetDC(hWnd);
  ::BitBlt(hMemory, 0, 0, rc.right, rc.bottom, hdc, 0, 0, SRCCOPY);
  ::ReleaseDC(hWnd, hdc);
  ::GdiFlush();
  const DWORD* pFirst = static_cast<const DWORD*>(pBits);
  // Copied out while the bitmap exists: pBits points into its memory, which goes away with it. The
  // GdiFlush above makes sure that the BitBlt has reached that memory.
  std::vector<DWORD> pixels(pFirst, pFirst + static_cast<size_t>(rc.right) * rc.bottom);
  ::SelectObject(hMemory, hOld);
  ::DeleteDC(hMemory);
  ::DeleteObject(hDib);
  ::ReleaseDC(nullptr, hScreen);
  return pixels;
}

// Handles what is queued, pending paints included, and returns as soon as nothing is left, without
// waiting for more.
void PumpAll() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// How many pixels of the window differ from what painting all of it again shows.
int PixelsMissingFromAFullRepaint(HWND hWnd) {
  // Lets ordinary painting finish first, so that only pixels which would have stayed wrong are
  // counted and not those still waiting for their paint.
  PumpAll();
  const std::vector<DWORD> shown = ShownClient(hWnd);
  ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpAll();
  const std::vector<DWORD> repainted = ShownClient(hWnd);
  int n = 0;
  for (size_t i = 0; i < shown.size() && i < repainted.size(); ++i) n += shown[i] != repainted[i];
  return n;
}

TEST_F(Navigation, EveryToolOfTheEditingBarIsDrawnAfterASectionChange) {
  PumpAll();
  // Each section differs from the one before it, starting from the cover shown at first, so every
  // step is a real change of section.
  for (int nSection : {kContent, kCover, kCatalog, kPreface, kContent, kBack}) {
    SCOPED_TRACE(nSection);
    Canvas().ShowPage(nSection, 0);
    EXPECT_EQ(0, PixelsMissingFromAFullRepaint(main->m_dlgToolBar.m_hWnd));
  }
  // What the bar's own surface shows (the main window may lie under others on the screen).
  if (!SamplesDir().empty()) {
    RECT rc;
    main->m_dlgToolBar.GetClientRect(&rc);
    HDC hdc = ::GetDC(main->m_dlgToolBar.m_hWnd);
    EXPECT_TRUE(SaveDcArea(hdc, rc, SamplesDir() + L"toolbar-after-section-change.bmp"));
    ::ReleaseDC(main->m_dlgToolBar.m_hWnd, hdc);
  }
}

// In the restored 800 x 600 window a click on the scroll bar's arrow leaves the text boxes'
// text on screen.
TEST_F(Navigation, ScrollingKeepsTheTextOfTheTextBoxes) {
  main->ShowWindow(SW_RESTORE);
  main->MoveWindow(0, 0, 800, 600);
  ASSERT_FALSE(Canvas().m_arrTextBoxes.empty());
  CWnd* pBox = Canvas().m_arrTextBoxes.front().pWnd;
  // Sent straight to the box, so the text arrives whether or not the box has the focus.
  for (wchar_t ch : std::wstring(L"WWWWWW")) pBox->SendMessage(WM_CHAR, ch, 1);
  PumpAll();
  ::HideCaret(nullptr);  // a blinking caret is no fault
  CKwScrollPanel& panel = main->m_scrollPanel;
  // Two clicks on the arrow, so the second one scrolls a page that has already moved.
  for (int nBar = 0; nBar < 2; ++nBar) {
    // The scroll bar's handle in lParam names the control the message comes from, as in a real
    // click on its arrow.
    panel.SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(panel.pVertBar->m_hWnd));
    EXPECT_EQ(0, PixelsMissingFromAFullRepaint(Canvas().m_hWnd)) << nBar;
  }
  RECT rc;
  main->GetWindowRect(&rc);
  EXPECT_TRUE(SaveSampleScreenshot(rc, L"scrolled-text-boxes.bmp"));
  ::ShowCaret(nullptr);
}

}  // namespace
