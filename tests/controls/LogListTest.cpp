// The list control: its rules, model, layout and pixels, mouse and keyboard, in-place editing and
// row drag and drop, driven by messages with the owner's notifications recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "controls/CKwComboBox.h"
#include "controls/CKwEdit.h"
#include "controls/CKwScrollBar.h"
#include "controls/CLogListCtrl.h"
#include "controls/KwMessages.h"
#include "tests/controls/ControlTestSupport.h"

using namespace NS_KwWinCtrl;

namespace {

// ---------------------------------------------------------------------------------------------
// Rules

TEST(LogListRules, GridCellsOfTheDefaultSettings) {
  // One metrics object serves all cases, with only the label flag changed in the loop. Switching
  // the labels off takes 11 pixels from the height of icon and thumbnail cells (72 to 61, 88 to
  // 77) and leaves their width alone. The list view answers a width of 0, so a caller must not
  // divide by it.
  SKwListMetrics m = {20, 5, 5, {75, 60}, {70, 50}, {50, 50}, TRUE};
  struct Case {
    int view;
    BOOL labels;
    SIZE cell;
  } cases[] = {
      {kViewIcon, TRUE, {111, 72}},      {kViewIcon, FALSE, {111, 61}},
      {kViewThumbnail, TRUE, {86, 88}},  {kViewThumbnail, FALSE, {86, 77}},
      {kViewTile, TRUE, {161, 61}},      {kViewList, TRUE, {0, 55}},
  };
  for (const Case& c : cases) {
    m.bShowLabels = c.labels;
    const SIZE cell = ListGridCell(c.view, m);
    EXPECT_EQ(cell.cx, c.cell.cx) << c.view;
    EXPECT_EQ(cell.cy, c.cell.cy) << c.view;
  }
}

TEST(LogListRules, ThumbnailsFitTheirImageArea) {
  const RECT image = {10, 20, 85, 80};  // 75 x 60
  struct Case {
    int w, h;
    RECT fitted;
  } cases[] = {
      {150, 60, {10, 35, 85, 65}},   // 75 x 30, centred vertically
      {30, 60, {33, 20, 63, 80}},    // 30 x 60, centred horizontally (22.5 rounds away from 0)
      {75, 60, {10, 20, 85, 80}},
  };
  // The picture keeps its proportions and takes the smaller of the two scales. For 150 x 60 in 75
  // x 60 that is 75/150, giving 75 x 30, and the spare 30 pixels are split so that the top lands
  // at 20 + 15 = 35. The 30 x 60 picture already fills the height and is not enlarged.
  for (const Case& c : cases) {
    const RECT r = FitThumbnail(image, c.w, c.h);
    EXPECT_EQ(r.left, c.fitted.left) << c.w << "x" << c.h;
    EXPECT_EQ(r.top, c.fitted.top) << c.w << "x" << c.h;
    EXPECT_EQ(r.right, c.fitted.right) << c.w << "x" << c.h;
    EXPECT_EQ(r.bottom, c.fitted.bottom) << c.w << "x" << c.h;
  }
}

// Fills the list with 0 to count - 1 before the move, so the value found at a position afterwards
// is the row's old index. The result can therefore be read as the new order, and an unchanged 0,
// 1, 2... means that nothing moved.
std::vector<int> Moved(int count, std::vector<int> selected, int target, BOOL* moved = nullptr) {
  CArray<int, int> rows, sel;
  for (int i = 0; i < count; ++i) rows.Add(i);
  for (int s : selected) sel.Add(s);
  const BOOL result = MoveSelectedEntries(rows, sel, target);
  if (moved) *moved = result;
  std::vector<int> out;
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) out.push_back(rows[i]);
  return out;
}

// The target is a gap in the numbering before the move: rows 2 and 3 dropped at 7 land in front of
// old row 7, which puts them at positions 5 and 6 once their own places have closed up. A target
// equal to the count, here 10, appends, while 11 is refused. Rows that were apart, such as 1 and
// 4, end up side by side.
TEST(LogListRules, DroppedRowsMoveAsABlockKeepingTheirOrder) {
  struct Case {
    std::vector<int> selected;
    int target;
    std::vector<int> order;
  } cases[] = {
      {{2, 3}, 7, {0, 1, 4, 5, 6, 2, 3, 7, 8, 9}},
      {{2, 3}, 0, {2, 3, 0, 1, 4, 5, 6, 7, 8, 9}},
      {{2, 3}, 10, {0, 1, 4, 5, 6, 7, 8, 9, 2, 3}},
      {{1, 4}, 0, {1, 4, 0, 2, 3, 5, 6, 7, 8, 9}},
      {{1, 4}, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},   // inside the span: nothing moves
      {{1, 4}, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {{2}, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},     // past the end
  };
  for (const Case& c : cases) EXPECT_EQ(Moved(10, c.selected, c.target), c.order) << c.target;
}

TEST(LogListRules, ReportBarsAppearWhenTheContentDoesNotFit) {
  // Client 300 x 200, row header 1, header 19, bars 15.
  SKwReportSizes s = {300, 200, 298, 100, 1, 19, TRUE, 15, 15};
  BOOL v = FALSE, h = FALSE;
  // The columns have 300 - 1 - 1 = 298 pixels: the client less one pixel and the row header. A
  // content of 298 therefore still fits and 299 does not.
  ReportBars(s, v, h);
  EXPECT_FALSE(h);
  EXPECT_FALSE(v);
  s.nContentWidth = 299;
  ReportBars(s, v, h);
  EXPECT_TRUE(h);
  // The rows have 200 - 19 - 1 = 180 pixels. The horizontal bar is already showing here because
  // the content is 299 wide, yet 180 still fits, so its 15 pixels are not taken off the height.
  s.nContentHeight = 180;  // exactly fills the rows' part of the client
  ReportBars(s, v, h);
  EXPECT_FALSE(v);
  s.nContentHeight = 181;
  ReportBars(s, v, h);
  EXPECT_TRUE(v);
  // With the vertical bar shown the columns have 298 - 15 = 283 pixels left, so the width of 298
  // that fitted in the first step no longer does.
  s.nContentWidth = 298;   // the vertical bar alone brings the horizontal one back
  ReportBars(s, v, h);
  EXPECT_TRUE(v);
  EXPECT_TRUE(h);
}

// The function answers whether the first text is greater than or equal to the second, so equal
// texts give TRUE. Capitals are folded to small letters before comparing, which is why '_' comes
// before 'a' (0x61). The order is that of the character codes and not of a language: 0xE4 comes
// after 'z' (0x7A), where a dictionary order would put it near 'a'.
TEST(LogListRules, TextComparesFoldingOnlyLatinCapitals) {
  EXPECT_TRUE(ListTextNotLess(L"abc", L"ABC"));
  EXPECT_TRUE(ListTextNotLess(L"ABD", L"abc"));
  EXPECT_FALSE(ListTextNotLess(L"ab", L"abc"));
  EXPECT_FALSE(ListTextNotLess(L"_", L"a"));          // '_' (0x5F) sorts below 'a', above 'A'
  EXPECT_TRUE(ListTextNotLess(L"\u00e4", L"z"));
}

TEST(LogListRules, LabelsWrapIntoRunsThatFit) {
  HDC dc = CreateCompatibleDC(nullptr);
  InitSkinFaces();
  HGDIOBJ old = SelectObject(dc, GetDefaultFace()->hFont[0]);
  // The wrap width is measured with the same font as the calls under test, so the test holds for
  // whatever font the skin uses. Four letters fill one line exactly, eight fill two, and the ninth
  // needs a third.
  SIZE one = {};
  GetTextExtentPoint32W(dc, L"WWWW", 4, &one);
  EXPECT_EQ(WrappedLineCount(dc, L"WWWW", one.cx), 1);
  EXPECT_EQ(WrappedLineCount(dc, L"WWWWWWWW", one.cx), 2);
  EXPECT_EQ(WrappedLineCount(dc, L"WWWWWWWWW", one.cx), 3);
  EXPECT_EQ(WrappedLineCount(dc, L"WW", 1), 2);   // at least one character per line
  // The rectangle passed in is only 2 pixels high. The result keeps the top at 10 and sets the
  // bottom from the line count, so the given bottom does not limit the label.
  const RECT r = WrappedLabelRect(dc, L"WWWWWWWW", {0, 10, one.cx, 12});
  EXPECT_EQ(r.bottom, 10 + 2 * one.cy);
  SelectObject(dc, old);
  DeleteDC(dc);
}

// ---------------------------------------------------------------------------------------------
// Model without a window

std::vector<int> SelectedRows(const CLogListCtrl& list, BOOL byTime = FALSE) {
  // The rows come back in row order, or with byTime in ascending order of their selection time.
  // Copying them into a vector lets the tests compare a whole selection in one expectation.
  CArray<int, int> rows;
  list.GetSelectedItems(rows, byTime);
  std::vector<int> out;
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) out.push_back(rows[i]);
  return out;
}

class LogListModel : public ::testing::Test {
 protected:
  // The tests of this fixture construct their list in the test body, which runs after SetUp, so
  // the skin's faces exist by then. A list held as a member would be constructed too early for
  // this.
  void SetUp() override { InitSkinFaces(); }
};

TEST_F(LogListModel, RowsBeforeColumnsAndColumnsOnFilledRows) {
  CLogListCtrl list;
  // A row inserted while there are no columns has no cell to hold its text, so the text is dropped
  // but the row stays. Columns inserted later give existing rows an empty cell, which is how row 0
  // reaches two cells by the end.
  EXPECT_EQ(list.InsertItem(0, L"lost", 0, FALSE), 0);
  EXPECT_EQ(list.GetItem(0)->arrCells.GetSize(), 0);
  EXPECT_EQ(list.GetItemText(0, 0), L"");
  list.InsertColumn(0, L"A", 50, 0);
  list.InsertItem(1, L"a1", 0, FALSE);
  // Inserting at index 0 shifts the existing cells along with their column, so "a1" is now found
  // in column 1.
  list.InsertColumn(0, L"Z", 50, 0);   // every row gets an empty cell in front
  EXPECT_EQ(list.GetItemText(1, 0), L"");
  EXPECT_EQ(list.GetItemText(1, 1), L"a1");
  EXPECT_EQ(list.GetColumnText(0), L"Z");
  EXPECT_EQ(list.GetItem(0)->arrCells.GetSize(), 2);
}

TEST_F(LogListModel, OutOfRangeRequestsAnswerFalseMinusOneOrEmpty) {
  CLogListCtrl list;
  list.InsertColumn(0, L"A", 50, 0);
  list.InsertItem(0, L"a", 0, FALSE);
  // The 7 is a value that GetCheck would not write. It is still there at the end, which shows that
  // a refused request leaves the output argument untouched.
  int checked = 7;
  EXPECT_FALSE(list.SetItemText(1, 0, L"x", 0));
  EXPECT_FALSE(list.SetItemText(-1, 0, L"x", 0));
  EXPECT_FALSE(list.DeleteItem(1));
  EXPECT_EQ(list.GetItemText(5, 0), L"");
  EXPECT_EQ(list.GetItemText(0, 3), L"");
  EXPECT_EQ(list.GetColumnText(4), L"");
  EXPECT_EQ(list.GetCheck(0, 3, checked), -1);
  EXPECT_EQ(list.GetCheck(2, 0, checked), -1);
  EXPECT_EQ(list.GetCheck(0, 0, checked), -1);   // not a check-box column
  EXPECT_EQ(checked, 7);
  EXPECT_FALSE(list.EditItem(0, 4));
  EXPECT_FALSE(list.EditItem(3, 0));
  // Column -1 addresses a text that belongs to the row itself and is stored apart from the cells,
  // so it is accepted where other columns out of range are refused, and cell 0 keeps its "a".
  EXPECT_TRUE(list.SetItemText(0, -1, L"row text", 0));
  EXPECT_EQ(list.GetItemText(0, -1), L"row text");
  EXPECT_EQ(list.GetItemText(0, 0), L"a");
}

TEST_F(LogListModel, SelectItemEdgesAndSelectionByTime) {
  CLogListCtrl list;
  list.InsertColumn(0, L"A", 50, 0);
  for (int i = 0; i < 5; ++i) list.InsertItem(i, L"r", 0, FALSE);
  // With five rows the last index is 4, so 5 is ignored. The index -1 is not an error here: it
  // selects every row.
  list.SelectItem(5);
  EXPECT_EQ(SelectedRows(list), std::vector<int>());
  list.SelectItem(3);
  list.SelectItem(2);   // keeps row 3
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{2, 3}));
  EXPECT_EQ(list.GetFirstSelectedItem(), 2);
  list.SelectItem(-1);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{0, 1, 2, 3, 4}));
  list.ClearSelection();
  // The times are written straight into the rows, since selections made within one test could get
  // equal clock values. Rows 0, 2 and 4 carry 30, 10 and 20, so the order by time is 2, 4, 0.
  const DWORD times[] = {30, 0, 10, 0, 20};
  for (int i : {0, 2, 4}) {
    list.GetItem(i)->bSelected = TRUE;
    list.GetItem(i)->dwSelectTime = times[i];
  }
  EXPECT_EQ(SelectedRows(list, TRUE), (std::vector<int>{2, 4, 0}));
  EXPECT_EQ(SelectedRows(list, FALSE), (std::vector<int>{0, 2, 4}));
  // The ends may come in either order and are cut to the existing rows: 7 to 3 becomes 3 to 4. The
  // range also replaces the former selection, as rows 0 and 2 are no longer in it.
  list.SelectRange(7, 3);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{3, 4}));
}

TEST_F(LogListModel, CheckCellsHoldM) {
  CLogListCtrl list;
  list.InsertColumn(0, L"A", 50, 0);
  list.InsertColumn(1, L"Check", 50, 0);
  list.GetColumn(1)->nEditor = kEditorCheck;
  list.InsertItem(0, L"a", 0, FALSE);
  list.SetCheck(0, 0, TRUE);   // not a check-box column: nothing
  EXPECT_EQ(list.GetItemText(0, 0), L"a");
  // The state is stored as the cell's text, "m" for checked. GetCheck keeps success and state
  // apart: it returns 0 when the cell can be asked and -1 when it cannot, and the state itself
  // comes back through the argument. Testing the return value for the state would be wrong.
  list.SetCheck(0, 1, TRUE);
  EXPECT_EQ(list.GetItemText(0, 1), L"m");
  int checked = 0;
  EXPECT_EQ(list.GetCheck(0, 1, checked), 0);
  EXPECT_EQ(checked, 1);
  list.SetCheck(0, 1, FALSE);
  EXPECT_EQ(list.GetCheck(0, 1, checked), 0);
  EXPECT_EQ(checked, 0);
}

// A compare function answers "first not less than second", the same sense as ListTextNotLess, so
// equal lengths give TRUE. It reads column 0 whichever column is being sorted.
BOOL CALLBACK ByLength(_tagKwListCtrlColumn*, _tagKwListCtrlItem* i, _tagKwListCtrlItem* j) {
  return i->GetText(0).GetLength() >= j->GetText(0).GetLength();
}

std::vector<std::wstring> Column(const CLogListCtrl& list, int column) {
  std::vector<std::wstring> out;
  for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(static_cast<LPCWSTR>(list.GetItemText(i, column)));
  return out;
}

TEST_F(LogListModel, SortingFollowsTheCompareFunctionAlone) {
  CLogListCtrl list;
  list.InsertColumn(0, L"A", 50, 0);
  for (const wchar_t* text : {L"ccc", L"a", L"BB", L"dddd"}) list.InsertItem(list.GetItemCount(), text, 0, FALSE);
  list.SortItems(0, TRUE);
  EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"a", L"BB", L"ccc", L"dddd"}));
  list.SortItems(0, FALSE);
  EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"dddd", L"ccc", L"BB", L"a"}));
  // By text "zz" would come last, but by length it ties with "BB", so its place shows which rule
  // was used. It enters in front of "BB" and comes out behind it: the sort does not keep the order
  // of equal rows, and callers cannot rely on that.
  list.InsertItem(0, L"zz", 0, FALSE);
  list.GetColumn(0)->pfnCompare = &ByLength;
  list.SortItems(0, TRUE);
  // By length only (equal lengths land as the exchange leaves them), not by text.
  EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"a", L"BB", L"zz", L"ccc", L"dddd"}));
}

// The delete function receives the row and no context pointer, so the count has to be a global. A
// test sets it to zero before it starts counting.
int g_deleted = 0;
void CALLBACK CountDelete(_tagKwListCtrlItem*) { ++g_deleted; }

TEST_F(LogListModel, DeleteFunctionRunsOncePerRow) {
  CLogListCtrl list;
  list.m_pfnDeleteItem = &CountDelete;
  list.InsertColumn(0, L"A", 50, 0);
  for (int i = 0; i < 4; ++i) list.InsertItem(i, L"r", 0, FALSE);
  g_deleted = 0;
  EXPECT_TRUE(list.DeleteItem(1));
  EXPECT_EQ(g_deleted, 1);
  // One row is gone already, so clearing the list adds the remaining three and makes 4. A row
  // reported twice would push the count above that.
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(g_deleted, 4);
  EXPECT_EQ(list.GetItemCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// On a window

// An owner that records the list's notifications (with the edited cell's text at that moment)
// and answers them as told.
class ListOwner {
 public:
  // One notification as it arrived. The structures behind the message's pointers are copied while
  // the message is being handled, so a test can look at them after the list has moved on. The
  // parts that a message does not use stay empty.
  struct Record {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    _tagLogListHitInfo hit;       // ITEMDOWN, ITEMDBLCLK, HEADER*, RBUTTONDOWN
    _tagLogListEditInfo edit;     // EDITCELL
    std::vector<int> rows;        // DROPQUERY, ITEMSDROPPED
  };
  // The window is first created with its own procedure and then subclassed, because the list wants
  // a CWnd as its parent. Messages that the CWnd does not handle are passed on to Proc, so the
  // notifications still get there. Registering the class again for a later owner fails without
  // harm, as the first registration lasts as long as the process.
  ListOwner(int width = 420, int height = 320) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &ListOwner::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LogListTestOwner";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"owner", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                           0, 0, width, height, nullptr, nullptr, wc.hInstance, this);
    SetForegroundWindow(hwnd);
    frame.SubclassWindow(hwnd);
  }
  ~ListOwner() {
    // The CWnd gives the window back before it is destroyed, so that frame no longer holds the
    // handle and Proc is the window's procedure again.
    frame.UnsubclassWindow();
    DestroyWindow(hwnd);
  }
  // Returns copies in order of arrival, so a result stays usable after the records are cleared.
  std::vector<Record> Of(UINT message) const {
    std::vector<Record> out;
    for (const Record& r : records)
      if (r.message == message) out.push_back(r);
    return out;
  }
  HWND hwnd = nullptr;
  CWnd frame;
  std::vector<Record> records;
  // An answer stays in force for every later message with its id until it is removed. Messages
  // without an entry are answered with 0.
  std::map<UINT, LRESULT> replies;

 private:
  static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pointer handed to CreateWindowExW is stored at WM_NCCREATE. Messages that arrive earlier
    // find no owner and take the default path. WM_NCCREATE goes on to DefWindowProcW as well,
    // since the window is not created unless it is answered with TRUE.
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(hWnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<ListOwner*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    // Relies on the ids of the notifications lying together, with ITEMDOWN the lowest and
    // RBUTTONDOWN the highest. A notification numbered outside this range would not be recorded
    // and would not get its reply.
    if (self && message >= WM_LOGLIST_ITEMDOWN && message <= WM_LOGLIST_RBUTTONDOWN) {
      Record r = {message, wParam, lParam, {}, {}, {}};
      switch (message) {
        case WM_LOGLIST_ITEMDOWN:
        case WM_LOGLIST_ITEMDBLCLK:
        case WM_LOGLIST_HEADERDOWN:
        case WM_LOGLIST_HEADERCLICK:
        case WM_LOGLIST_RBUTTONDOWN:
          // Values of 0 and 1 are not taken for pointers, so a message sent with such a value
          // leaves an empty hit record.
          if (wParam > 1) r.hit = *reinterpret_cast<_tagLogListHitInfo*>(wParam);
          break;
        case WM_LOGLIST_EDITCELL:
          r.edit = *reinterpret_cast<_tagLogListEditInfo*>(lParam);
          break;
        case WM_LOGLIST_DROPQUERY:
        case WM_LOGLIST_ITEMSDROPPED: {
          auto* rows = reinterpret_cast<CArray<int, int>*>(lParam);
          for (INT_PTR i = 0; i < rows->GetSize(); ++i) r.rows.push_back((*rows)[i]);
          break;
        }
        default:
          break;
      }
      // Recording comes before the reply is looked up, so a request that the owner refuses is
      // recorded too.
      self->records.push_back(r);
      auto reply = self->replies.find(message);
      return reply == self->replies.end() ? 0 : reply->second;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
  }
};

// Changes the key table of the calling thread, which GetKeyState reads; the top bit, 0x80, means
// held down. The table is read first so that other keys keep their state. The MK_ flags in a mouse
// message do not touch it, so tests of Ctrl or Shift set both.
void SetKeys(bool ctrl, bool shift) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = ctrl ? 0x80 : 0;
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
}

// The skin's faces made before the fixture's windows are constructed (before SetUp), so a test
// also runs on its own.
struct SkinFacesFirst {
  SkinFacesFirst() { InitSkinFaces(); }
};

class LogListWindow : public ::testing::Test, private SkinFacesFirst {
 protected:
  void SetUp() override {
    SetKeys(false, false);
  }
  // The key table belongs to the thread and outlives the window, so a Ctrl left down here would
  // change the clicks of the next test.
  void TearDown() override { SetKeys(false, false); }
  // A report with the given columns (each 80 wide) and rows "r<i>c<j>", painted once.
  void Make(int rows, int columns = 2, RECT rect = {10, 10, 390, 290}) {
    // A failing ASSERT leaves this helper only. The calling test goes on, without its columns and
    // rows.
    ASSERT_TRUE(list.Create(&owner.frame, 77, rect));
    // Fixed sizes keep the pixel sums in the tests independent of the defaults. They are set
    // before the first layout.
    list.m_nRowHeaderWidth = 1;
    list.m_nHScrollHeight = list.m_nVScrollWidth = 15;
    for (int j = 0; j < columns; ++j) list.InsertColumn(j, CString(L"Col") + CString(std::to_wstring(j).c_str()), 80, 0);
    for (int i = 0; i < rows; ++i) {
      list.InsertItem(i, L"", 0, FALSE);
      for (int j = 0; j < columns; ++j) {
        list.SetItemText(i, j, (L"r" + std::to_wstring(i) + L"c" + std::to_wstring(j)).c_str(), 0);
      }
    }
    Repaint();
  }
  void Repaint() {
    // The layout comes first so that the paint works from current positions. RDW_UPDATENOW paints
    // before the call returns, which gives the rows, cells and headers the rectangles that the
    // tests then read.
    list.RecalcLayout();
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
  }
  HWND hwnd() const { return list.GetSafeHwnd(); }
  // The client point in the middle of a report cell as last painted.
  POINT CellPoint(int row, int column) {
    // Cell rectangles are kept in content coordinates, so the scroll positions are taken off to
    // get a client point. The rectangle must be current: after a change of rows, columns or
    // widths, call Repaint before asking for a point.
    const RECT& r = list.GetCell(row, column)->rcCell;
    return {(r.left + r.right) / 2 - list.GetHorizontalPos(), (r.top + r.bottom) / 2 - list.GetVerticalPos()};
  }
  void Send(UINT message, POINT p, WPARAM flags = 0) {
    // A sent message is handled completely before the call returns, so the state can be checked
    // right after it. Sending also goes past PreTranslateMessage, which is why Key calls that
    // function itself.
    SendMessageW(hwnd(), message, flags, MAKELPARAM(p.x, p.y));
  }
  void Click(POINT p) {
    Send(WM_LBUTTONDOWN, p, MK_LBUTTON);
    Send(WM_LBUTTONUP, p);
  }
  // Stands in for the message loop, which offers a key to PreTranslateMessage before dispatching
  // it. TRUE means that the list consumed the key. A target is given for keys pressed in the cell
  // editor.
  BOOL Key(UINT vk, HWND target = nullptr) {
    MSG msg = {target ? target : hwnd(), WM_KEYDOWN, vk, 0};
    return list.PreTranslateMessage(&msg);
  }
  std::vector<int> Order() {
    std::vector<int> out;
    // Reads the original number from the text: "r12c0" without its first character is "12c0", and
    // _wtoi stops at the 'c' with 12.
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(_wtoi(list.GetItemText(i, 0).Mid(1)));
    return out;
  }
  // The owner is declared before the list because members are destroyed in reverse order: the list
  // goes first, while its parent window still exists.
  ListOwner owner;
  CLogListCtrl list;
};

TEST_F(LogListWindow, ThreeHundredRowsGiveTheVerticalBarItsRange) {
  // 200 pixels of client height under a 19-pixel header.
  ASSERT_TRUE(list.Create(&owner.frame, 77, CRect(0, 0, 300, 200)));
  list.m_nVScrollWidth = list.m_nHScrollHeight = 15;
  list.InsertColumn(0, L"A", 100, 0);
  for (int i = 0; i < 300; ++i) list.InsertItem(i, L"r", 0, FALSE);
  list.RecalcLayout();
  CRect client;
  list.GetClientRect(&client);
  // Stops the test if a border takes part of the height, as the numbers below count on the full
  // 200 pixels.
  ASSERT_EQ(client.Height(), 200);
  EXPECT_TRUE(list.IsVerticalBarShown());
  EXPECT_FALSE(list.IsHorizontalBarShown());
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  list.GetVerticalBar()->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  CRect hbar;
  list.GetHorizontalBar()->GetClientRect(&hbar);
  // The 300 rows of 20 pixels make 6000. The bar's range also includes the height of the
  // horizontal bar and 5 more, and the bar is measured here because its size while hidden is not
  // part of the rule. The page is the client without the header, 181.
  EXPECT_EQ(info.nMax, 6000 + hbar.Height() + 5);
  EXPECT_EQ(static_cast<int>(info.nPage), 200 - 19);
  // With the horizontal bar shown its client height joins the maximum.
  list.SetColumnWidth(0, 1000);
  list.GetVerticalBar()->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  list.GetHorizontalBar()->GetClientRect(&hbar);
  EXPECT_TRUE(list.IsHorizontalBarShown());
  EXPECT_EQ(hbar.Height(), 15);
  EXPECT_EQ(info.nMax, 6000 + 15 + 5);
}

TEST_F(LogListWindow, ExactlyFittingColumnsShowNoHorizontalBar) {
  Make(2, 1);
  CRect client;
  list.GetClientRect(&client);
  // One pixel of the client and the row header are not available to columns. A column of exactly
  // this width fits, and one pixel more brings the bar.
  const int room = client.Width() - 1 - list.m_nRowHeaderWidth;
  list.SetColumnWidth(0, room);
  EXPECT_FALSE(list.IsHorizontalBarShown());
  CRect bar;
  list.GetHorizontalBar()->GetWindowRect(&bar);
  // A hidden bar is also shrunk to nothing, so code that adds its height to a sum gets 0 without
  // asking whether it is shown.
  EXPECT_TRUE(bar.IsRectEmpty());
  list.SetColumnWidth(0, room + 1);
  EXPECT_TRUE(list.IsHorizontalBarShown());
  list.GetHorizontalBar()->GetWindowRect(&bar);
  EXPECT_EQ(bar.Height(), 15);
}

TEST_F(LogListWindow, AnEmptyReportPaintsBackgroundHeaderBandAndFrame) {
  Make(0, 0);
  // The columns have empty headings so that no smoothed letter edges add further colours to the
  // header band.
  list.InsertColumn(0, L"", 80, 0);
  list.InsertColumn(1, L"", 80, 0);
  Repaint();
  Capture shot(hwnd());
  const COLORREF header = RGB(77, 157, 230);
  const COLORREF frame = GetDefaultFace()->crColor[IDS_COLOR_LISTBOX_TOPLEFT];
  EXPECT_EQ(shot.At(0, 0), frame);
  EXPECT_EQ(shot.At(shot.width() - 1, shot.height() - 1), frame);
  std::map<COLORREF, int> body, band;
  for (int y = 1; y < shot.height() - 1; ++y) {
    for (int x = 1; x < shot.width() - 1; ++x) (y < 19 ? band : body)[shot.At(x, y)]++;
  }
  EXPECT_EQ(body.size(), 1u);
  EXPECT_EQ(body.begin()->first, RGB(255, 255, 255));
  // The band has 18 lines, and more than 12 lines' worth of it must be the header colour. That
  // leaves room for the lighter edges and separators, whose colours are listed below.
  EXPECT_GT(band[header], (shot.width() - 2) * 12);
  for (const auto& [colour, count] : band) {
    EXPECT_TRUE(colour == header || colour == RGB(255, 255, 255) || colour == frame ||
                colour == GetDefaultFace()->crColor[IDS_COLOR_LISTBOX_BOTTOMRIGHT])
        << std::hex << colour;
  }
}

// Supplies an opaque red picture of 150 x 60 with four bytes to a pixel in the order blue, green,
// red, alpha. The buffer comes from new[] and is left with the row; the function keeps no pointer
// to it.
BOOL CALLBACK WideRedThumbnail(_tagKwListCtrlItem* row, CLogListCtrl*) {
  row->nThumbWidth = 150;
  row->nThumbHeight = 60;
  row->pThumbPixels = new BYTE[150 * 60 * 4];
  for (int i = 0; i < 150 * 60; ++i) {
    row->pThumbPixels[i * 4] = 0;
    row->pThumbPixels[i * 4 + 1] = 0;
    row->pThumbPixels[i * 4 + 2] = 255;
    row->pThumbPixels[i * 4 + 3] = 255;
  }
  return TRUE;
}

TEST_F(LogListWindow, GridViewsPlaceTheirCellsAndFitThumbnails) {
  // Six rows are enough for a second grid row in each view: the control is 380 pixels wide, which
  // holds at most 3 icon, 4 thumbnail or 2 tile cells side by side.
  Make(6, 1);
  struct Case {
    int view;
    int stepX, stepY;
  } cases[] = {{kViewIcon, 111, 72}, {kViewThumbnail, 86, 88}, {kViewTile, 161, 61}};
  for (const Case& c : cases) {
    list.m_nViewMode = c.view;
    Repaint();
    const RECT& first = list.GetItem(0)->rcCell;
    const RECT& second = list.GetItem(1)->rcCell;
    EXPECT_EQ(second.left - first.left, c.stepX) << c.view;
    // The first cell of the next grid row lies one cell height lower.
    int next = 1;
    while (next < 6 && list.GetItem(next)->rcCell.top == first.top) ++next;
    // The loop above ends at 6 when all the cells share one line, and asking for that row would go
    // past the end.
    ASSERT_LT(next, 6) << c.view;
    EXPECT_EQ(list.GetItem(next)->rcCell.top - first.top, c.stepY) << c.view;
  }
  list.m_nViewMode = kViewThumbnail;
  list.m_pfnThumbnail = &WideRedThumbnail;
  Repaint();
  const RECT image = list.GetItem(0)->rcImage;
  Capture shot(hwnd());
  const int midX = (image.left + image.right) / 2;
  const int midY = (image.top + image.bottom) / 2;
  int rows = 0, columns = 0;
  for (int y = image.top; y < image.bottom; ++y) rows += shot.At(midX, y) == RGB(255, 0, 0);
  for (int x = image.left; x < image.right; ++x) columns += shot.At(x, midY) == RGB(255, 0, 0);
  // The 150 x 60 picture is halved to 75 x 30 in the 75 x 60 area, so a vertical cut through the
  // middle meets 30 red pixels.
  EXPECT_EQ(rows, 30);
  EXPECT_EQ(columns, 75 - 2);   // the image frame covers the outer columns
  EXPECT_EQ(shot.At(midX, image.top + 14), shot.At(midX, image.top + 5));   // above the picture
}

TEST_F(LogListWindow, CtrlAndShiftClicksExtendTheSelectionAtTheRelease) {
  Make(6);
  Click(CellPoint(1, 0));
  EXPECT_EQ(SelectedRows(list), std::vector<int>{1});
  owner.records.clear();
  SetKeys(true, false);
  Send(WM_LBUTTONDOWN, CellPoint(3, 0), MK_LBUTTON | MK_CONTROL);
  // The Ctrl press leaves the selection as it was, since it could also be the start of a drag. The
  // release adds row 3 and sends the one change notice.
  EXPECT_EQ(SelectedRows(list), std::vector<int>{1});
  Send(WM_LBUTTONUP, CellPoint(3, 0), MK_CONTROL);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(owner.Of(WM_LOGLIST_SELCHANGED).size(), 1u);
  ASSERT_EQ(owner.Of(WM_LOGLIST_ITEMDOWN).size(), 1u);
  EXPECT_EQ(owner.Of(WM_LOGLIST_ITEMDOWN)[0].hit.nRow, 3);
  SetKeys(false, true);
  // The Shift click fills the whole span from row 1 to row 4, so it also takes in row 2, which the
  // Ctrl click had passed over. The column clicked does not matter.
  Click(CellPoint(4, 1));
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{1, 2, 3, 4}));
  // Without multiple selection a Ctrl press selects like a plain one; the release still toggles.
  SetKeys(false, false);
  Click(CellPoint(0, 0));
  list.m_bMultiSelect = FALSE;
  SetKeys(true, false);
  Send(WM_LBUTTONDOWN, CellPoint(2, 0), MK_LBUTTON | MK_CONTROL);
  EXPECT_EQ(SelectedRows(list), std::vector<int>{2});
  Send(WM_LBUTTONUP, CellPoint(2, 0), MK_CONTROL);
  EXPECT_EQ(SelectedRows(list), std::vector<int>());
}

TEST_F(LogListWindow, APressOnEmptySpaceReportsAtOnceAndClearsAtTheRelease) {
  Make(3);
  Click(CellPoint(1, 0));
  owner.records.clear();
  // Three rows of 20 pixels under a 19-pixel header end at about 79, so 250 is well below them and
  // inside the client.
  const POINT empty = {40, 250};
  Send(WM_LBUTTONDOWN, empty, MK_LBUTTON);
  // The notice comes with the press while row 1 is still selected, and the release that clears the
  // selection sends no second one. An owner that reads the selection while handling this notice
  // sees the old rows.
  EXPECT_EQ(owner.Of(WM_LOGLIST_SELCHANGED).size(), 1u);
  EXPECT_EQ(SelectedRows(list), std::vector<int>{1});
  Send(WM_LBUTTONUP, empty);
  EXPECT_EQ(SelectedRows(list), std::vector<int>());
  EXPECT_EQ(owner.Of(WM_LOGLIST_SELCHANGED).size(), 1u);
}

TEST_F(LogListWindow, DoubleClickOnAHeaderEdgeWidensToTheWidestTextNeverNarrows) {
  Make(3);
  list.SetItemText(1, 0, L"a rather long cell text", 0);
  list.SetColumnWidth(0, 30);
  // The header rectangles read below follow the new width only after a layout and paint.
  Repaint();
  HDC dc = GetDC(hwnd());
  HGDIOBJ old = SelectObject(dc, GetDefaultFace()->hFont[0]);
  SIZE widest = {};
  GetTextExtentPoint32W(dc, L"a rather long cell text", 23, &widest);
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  const RECT header = list.GetColumn(0)->rcHeader;
  owner.records.clear();
  Send(WM_LBUTTONDBLCLK, {header.right - 2, 8}, MK_LBUTTON);
  // The new width is that of the widest text plus 10 pixels. It is measured with the list's own
  // font, and the 23 is the length of the text.
  EXPECT_EQ(list.GetColumn(0)->nWidth, widest.cx + 10);
  EXPECT_EQ(owner.Of(WM_LOGLIST_ITEMDBLCLK).size(), 1u);
  // A wide column keeps its width.
  list.SetColumnWidth(1, 300);
  Repaint();
  const RECT wide = list.GetColumn(1)->rcHeader;
  Send(WM_LBUTTONDBLCLK, {wide.right - 2, 8}, MK_LBUTTON);
  EXPECT_EQ(list.GetColumn(1)->nWidth, 300);
}

TEST_F(LogListWindow, DraggingAHeaderEdgeResizesTheColumnUnlessResizingIsOff) {
  Make(2, 3);
  const RECT first = list.GetColumn(0)->rcHeader;
  const RECT second = list.GetColumn(1)->rcHeader;
  struct Case {
    const char* name;
    POINT press;
    int dx;
    BOOL resizing;
    int width0, width1;
  } cases[] = {
      {"right edge, wider", {first.right - 2, 8}, 30, TRUE, first.right - 2 + 30 - first.left, 80},
      {"next column's left edge, narrower", {second.left + 2, 8}, -20, TRUE, second.left + 2 - 20 - first.left, 80},
      {"right edge past its left edge", {second.right - 2, 8}, -90, TRUE, 80, 80},
      {"resizing off", {first.right - 2, 8}, 30, FALSE, 80, 80},
  };
  for (const Case& c : cases) {
    // Both widths go back to 80 before each case, so the press points taken from the first layout
    // stay valid for all of them.
    list.SetColumnWidth(0, 80);
    list.SetColumnWidth(1, 80);
    list.m_bResizing = c.resizing;
    Repaint();
    const POINT release = {c.press.x + c.dx, 8};
    Send(WM_LBUTTONDOWN, c.press, MK_LBUTTON);
    Send(WM_MOUSEMOVE, release, MK_LBUTTON);
    Send(WM_LBUTTONUP, release);
    EXPECT_EQ(c.width0, list.GetColumn(0)->nWidth) << c.name;
    EXPECT_EQ(c.width1, list.GetColumn(1)->nWidth) << c.name;
    // Whether or not a resize took place, the release must leave no mouse state and no capture
    // behind, or the next press would be taken for part of this drag.
    EXPECT_EQ(0, list.GetMouseState()) << c.name;
    EXPECT_EQ(nullptr, GetCapture()) << c.name;
  }
}

TEST_F(LogListWindow, HeaderClicksSortUpThenDown) {
  Make(0, 1);
  for (const wchar_t* text : {L"b", L"c", L"a"}) list.InsertItem(list.GetItemCount(), text, 0, FALSE);
  Repaint();
  const RECT header = list.GetColumn(0)->rcHeader;
  const POINT middle = {(header.left + header.right) / 2, 8};
  // The first click on a column sorts it ascending and the next one turns the order round. Each
  // click reports the press and the release separately, hence two notices of both kinds at the
  // end.
  Click(middle);
  EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"a", L"b", L"c"}));
  EXPECT_TRUE(list.GetColumn(0)->bSortMark);
  Click(middle);
  EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"c", L"b", L"a"}));
  EXPECT_EQ(owner.Of(WM_LOGLIST_HEADERDOWN).size(), 2u);
  EXPECT_EQ(owner.Of(WM_LOGLIST_HEADERCLICK).size(), 2u);
}

TEST_F(LogListWindow, ADraggedHeaderDroppedOnASortableColumnMovesThenSorts) {
  Make(0, 3);
  const wchar_t* rows[][3] = {{L"a1", L"b2", L"z"}, {L"a2", L"b1", L"x"}, {L"a3", L"b3", L"y"}};
  for (int i = 0; i < 3; ++i) {
    list.InsertItem(i, rows[i][0], 0, FALSE);
    list.SetItemText(i, 1, rows[i][1], 0);
    list.SetItemText(i, 2, rows[i][2], 0);
  }
  Repaint();
  const RECT first = list.GetColumn(0)->rcHeader;
  const RECT last = list.GetColumn(2)->rcHeader;
  const POINT press = {(first.left + first.right) / 2, 8};
  const POINT drop = {last.right - 10, 8};   // right half of the third column
  Send(WM_LBUTTONDOWN, press, MK_LBUTTON);
  // The state is 9 while a header is pressed and becomes 10 once the pointer drags it. At 9 a
  // release would still be an ordinary click.
  EXPECT_EQ(list.GetMouseState(), 9);
  Send(WM_MOUSEMOVE, {press.x + 20, 8}, MK_LBUTTON);
  Send(WM_MOUSEMOVE, drop, MK_LBUTTON);
  EXPECT_EQ(list.GetMouseState(), 10);
  // The drop index is a gap between columns in the numbering before the move. The right half of
  // column 2 means the gap after it, 3, and the owner receives the same pair, 0 and 3.
  EXPECT_EQ(list.GetDropIndex(), 3);
  Send(WM_LBUTTONUP, drop);
  EXPECT_EQ(list.GetColumnText(0), L"Col1");
  EXPECT_EQ(list.GetColumnText(1), L"Col2");
  EXPECT_EQ(list.GetColumnText(2), L"Col0");
  ASSERT_EQ(owner.Of(WM_LOGLIST_COLUMNMOVED).size(), 1u);
  EXPECT_EQ(owner.Of(WM_LOGLIST_COLUMNMOVED)[0].wParam, static_cast<WPARAM>(MAKELONG(0, 3)));
  // Sorted by the column under the pointer (the old third one), cells kept with their rows.
  EXPECT_EQ(Column(list, 1), (std::vector<std::wstring>{L"x", L"y", L"z"}));
  EXPECT_EQ(Column(list, 2), (std::vector<std::wstring>{L"a2", L"a3", L"a1"}));
  EXPECT_EQ(owner.Of(WM_LOGLIST_HEADERCLICK).size(), 1u);
  EXPECT_EQ(list.GetMouseState(), 0);
}

TEST_F(LogListWindow, UpAtTheFirstRowOrWithoutCaretKeepsRowZero) {
  Make(4);
  EXPECT_EQ(list.GetCaret(), -1);
  // With no caret yet the first Up goes to row 0 instead of counting back from -1, and a second Up
  // stays there.
  Key(VK_UP);
  EXPECT_EQ(SelectedRows(list), std::vector<int>{0});
  EXPECT_EQ(list.GetCaret(), 0);
  Key(VK_UP);
  EXPECT_EQ(SelectedRows(list), std::vector<int>{0});
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(SelectedRows(list), std::vector<int>{2});
  SetKeys(false, true);
  Key(VK_UP);
  Key(VK_UP);
  // Starting from row 2, two steps reach row 0 and the third changes nothing. The selection runs
  // from the row where Shift went down to the caret.
  Key(VK_UP);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{0, 1, 2}));
  SetKeys(false, false);
  // Every report key is offered to the owner; its reply decides whether the key is consumed.
  owner.records.clear();
  EXPECT_FALSE(Key(VK_F2));
  owner.replies[WM_LOGLIST_KEYDOWN] = 1;
  EXPECT_TRUE(Key(VK_F2));
  EXPECT_EQ(owner.Of(WM_LOGLIST_KEYDOWN).size(), 2u);
  // Escape is consumed with no editor open.
  EXPECT_TRUE(Key(VK_ESCAPE));
}

// The keys of the report's key table move the row and are consumed even when the owner does not
// take them: a dialog would move the focus on an arrow it saw.
TEST_F(LogListWindow, ReportKeysMoveTheRowAndAreConsumedWhateverTheOwnerAnswers) {
  Make(30);
  // Each key continues from where the one before it left the caret. The first Down has no caret
  // and lands on row 0. The row reached by Page Down depends on the visible height, so -1 leaves
  // it unchecked and just requires that one row is selected.
  const struct {
    UINT vk;
    int row;
  } keys[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_END, 29},
              {VK_UP, 28},  {VK_HOME, 0}, {VK_NEXT, -1}, {VK_PRIOR, 0}};
  owner.records.clear();
  for (const auto& k : keys) {
    SCOPED_TRACE(k.vk);
    EXPECT_TRUE(Key(k.vk));
    if (k.row >= 0) {
      EXPECT_EQ(SelectedRows(list), std::vector<int>{k.row});
    }
    EXPECT_EQ(1u, SelectedRows(list).size());
  }
  // The owner still hears of every key.
  EXPECT_EQ(owner.Of(WM_LOGLIST_KEYDOWN).size(), std::size(keys));
}

// ---------------------------------------------------------------------------------------------
// In-place editing

class LogListEditing : public LogListWindow {
 protected:
  void MakeEditable(int rows = 5) {
    Make(rows);
    list.GetColumn(0)->nEditor = kEditorEdit;
    list.GetColumn(1)->nEditor = kEditorEdit;
  }
  // Before the first edit there may be no editor object, and then the handle is null.
  // IsWindowVisible answers FALSE for that, so the tests can ask without checking first.
  HWND Editor() { return list.GetEditEditor() ? list.GetEditEditor()->GetSafeHwnd() : nullptr; }
  // The wParam of the notice tells the stage of the edit: 1 when it is about to open, 2 when it
  // was cancelled and 3 when it was committed. A whole edit therefore reads as {1, 3} or {1, 2}.
  std::vector<WPARAM> EditNotices() {
    std::vector<WPARAM> out;
    for (const auto& r : owner.Of(WM_LOGLIST_EDITCELL)) out.push_back(r.wParam);
    return out;
  }
  // The first click selects the row and the second, on a row already selected, opens the editor.
  // These are two plain clicks and not a double-click message, which the list handles separately.
  void OpenByClicks(int row, int column) {
    Click(CellPoint(row, column));
    Click(CellPoint(row, column));
  }
};

TEST_F(LogListEditing, ASecondClickOpensTheEditorAndEnterCommits) {
  MakeEditable();
  owner.records.clear();
  OpenByClicks(2, 1);
  ASSERT_TRUE(list.GetEditInfo().bEditing);
  ASSERT_TRUE(IsWindowVisible(Editor()));
  EXPECT_EQ(GetDlgCtrlID(Editor()), 1);
  EXPECT_EQ(TextOf(Editor()), L"r2c1");
  DWORD start = 0, end = 0;
  SendMessageW(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The editor opens with all four characters of "r2c1" selected, so typing replaces the old text.
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 4u);
  EXPECT_EQ(GetFocus(), Editor());
  SetWindowTextW(Editor(), L"changed");
  SendMessageW(Editor(), WM_KEYDOWN, VK_RETURN, 0);
  PumpPending();
  EXPECT_EQ(list.GetItemText(2, 1), L"changed");
  EXPECT_EQ(EditNotices(), (std::vector<WPARAM>{1, 3}));
  const auto notices = owner.Of(WM_LOGLIST_EDITCELL);
  EXPECT_EQ(notices[0].edit.nRow, 2);
  EXPECT_EQ(notices[0].edit.nColumn, 1);
  EXPECT_FALSE(list.GetEditInfo().bEditing);
  EXPECT_FALSE(IsWindowVisible(Editor()));
}

TEST_F(LogListEditing, EscapeCancelsAndKeepsTheText) {
  MakeEditable();
  OpenByClicks(1, 0);
  ASSERT_TRUE(list.GetEditInfo().bEditing);
  SetWindowTextW(Editor(), L"typed");
  owner.records.clear();
  // The key is addressed to the editor's window but is offered to the list's PreTranslateMessage,
  // which takes it before the editor would see it.
  EXPECT_TRUE(Key(VK_ESCAPE, Editor()));
  EXPECT_EQ(EditNotices(), std::vector<WPARAM>{2});
  EXPECT_EQ(list.GetItemText(1, 0), L"r1c0");
  PumpPending();   // the editor's focus loss ends nothing more
  EXPECT_EQ(EditNotices(), std::vector<WPARAM>{2});
}

TEST_F(LogListEditing, OwnerRefusalAndEditorTypesWithoutAWindow) {
  MakeEditable();
  // The answer -1 to the opening notice forbids the edit. The notice is still recorded, since the
  // owner has to be asked before it can refuse.
  owner.replies[WM_LOGLIST_EDITCELL] = -1;
  EXPECT_FALSE(list.EditItem(1, 0));
  EXPECT_FALSE(list.GetEditInfo().bEditing);
  EXPECT_FALSE(IsWindowVisible(Editor()));
  EXPECT_EQ(EditNotices(), std::vector<WPARAM>{1});
  owner.replies.clear();
  owner.records.clear();
  // For these types EditItem reports success without opening an editor or notifying the owner. The
  // types in the next loop get FALSE, also without a notice, so TRUE alone does not prove that an
  // editor is open.
  for (int type : {kEditorAccept, kEditorAccept2}) {
    list.GetColumn(0)->nEditor = type;
    EXPECT_TRUE(list.EditItem(1, 0)) << type;
    EXPECT_FALSE(list.GetEditInfo().bEditing) << type;
  }
  for (int type : {kEditorNone, kEditorCheck, kEditorOwner}) {
    list.GetColumn(0)->nEditor = type;
    EXPECT_FALSE(list.EditItem(1, 0)) << type;
  }
  EXPECT_EQ(EditNotices(), std::vector<WPARAM>());
  list.m_nViewMode = kViewIcon;
  Repaint();
  list.GetColumn(0)->nEditor = kEditorAccept;
  // The accepting type that gave TRUE in the report is refused in the icon view, so the view
  // decides before the column's type does.
  EXPECT_FALSE(list.EditItem(1, 0));
}

TEST_F(LogListEditing, ACellUnderTheHeaderIsNotEdited) {
  MakeEditable(40);
  // Rows are 20 pixels high, so scrolling by 10 pushes the upper half of row 0 under the header
  // while row 1 is still whole. Row 0 is refused before the owner hears of it.
  SendMessageW(hwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
  Repaint();
  ASSERT_EQ(list.GetVerticalPos(), 10);
  owner.records.clear();
  EXPECT_FALSE(list.EditItem(0, 0));
  EXPECT_EQ(EditNotices(), std::vector<WPARAM>());
  EXPECT_TRUE(list.EditItem(1, 0));
}

TEST_F(LogListEditing, RowsRefilledAndNotYetPaintedAreClickedAndEdited) {
  // A click can arrive before the paint of rows just put in (the paint waits for an empty queue).
  MakeEditable();
  // The point is taken while the old rows are still painted. The new rows have no painted
  // rectangles yet, but the same row and column will lie in the same place.
  const POINT cell = CellPoint(2, 1);
  list.DeleteAllItems();
  for (int i = 0; i < 4; ++i) {
    list.InsertItem(i, L"", 0, FALSE);
    list.SetItemText(i, 1, (L"new" + std::to_wstring(i)).c_str(), 0);
  }
  list.RecalcLayout();
  // Invalidate only marks the window. Nothing is painted before the clicks, so the list must work
  // out the cell's position by itself.
  list.Invalidate();
  Click(cell);
  EXPECT_EQ(list.GetFirstSelectedItem(), 2);
  Click(cell);
  ASSERT_TRUE(list.GetEditInfo().bEditing);
  EXPECT_EQ(TextOf(Editor()), L"new2");
  // An edit asked for by the program finds its cell too.
  list.DeleteAllItems();
  list.InsertItem(0, L"", 0, FALSE);
  list.SetItemText(0, 0, L"only", 0);
  list.Invalidate();
  ASSERT_TRUE(list.EditItem(0, 0));
  EXPECT_EQ(TextOf(Editor()), L"only");
}

TEST_F(LogListEditing, RemovingRowsEndsTheOpenEditFirst) {
  MakeEditable();
  // Another row goes: the edit is committed first, naming its row as it was.
  ASSERT_TRUE(list.EditItem(3, 0));
  SetWindowTextW(Editor(), L"kept");
  owner.records.clear();
  EXPECT_TRUE(list.DeleteItem(1));
  EXPECT_EQ(EditNotices(), std::vector<WPARAM>{3});
  // The commit is reported with index 3, which was right at that moment. Once row 1 is gone the
  // edited row has index 2, and its new text is found there.
  EXPECT_EQ(owner.Of(WM_LOGLIST_EDITCELL)[0].edit.nRow, 3);
  EXPECT_EQ(list.GetItemText(2, 0), L"kept");
  // The edited row itself goes: cancelled, and a later commit writes nowhere.
  ASSERT_TRUE(list.EditItem(2, 0));
  owner.records.clear();
  EXPECT_TRUE(list.DeleteItem(2));
  EXPECT_EQ(EditNotices(), std::vector<WPARAM>{2});
  // An end request that comes after the cancel finds no edit open. It must neither write to the
  // row that has taken the deleted one's place nor notify the owner again.
  SendMessageW(hwnd(), WM_KWEDIT_ENDEDIT, 0, 0);
  EXPECT_EQ(EditNotices(), std::vector<WPARAM>{2});
  ASSERT_TRUE(list.EditItem(0, 1));
  owner.records.clear();
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(EditNotices(), std::vector<WPARAM>{2});
  EXPECT_FALSE(list.GetEditInfo().bEditing);
}

TEST_F(LogListEditing, AComboCellOffersTheChoicesAndTakesThePickAtTheCommit) {
  MakeEditable();
  _tagKwListCtrlColumn* column = list.GetColumn(1);
  column->nEditor = kEditorDropList;
  for (const wchar_t* choice : {L"alpha", L"beta", L"gamma"}) column->arrChoices.Add(choice);
  list.SetItemText(2, 1, L"beta", 0);
  Repaint();
  owner.records.clear();
  ASSERT_TRUE(list.EditItem(2, 1));
  CKwComboBox* combo = list.GetComboEditor();
  ASSERT_TRUE(combo && IsWindowVisible(combo->GetSafeHwnd()));
  ASSERT_EQ(combo->GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    CString item;
    combo->GetLBText(i, item);
    EXPECT_EQ(item, column->arrChoices[i]);
  }
  EXPECT_EQ(combo->GetDropDown()->m_nSel, 1);   // the cell text is the highlighted row
  // The pick changes the combo box alone. The cell keeps "beta" until the edit ends, so a
  // cancelled edit has nothing to undo.
  combo->SetCurSel(2, FALSE);
  EXPECT_EQ(list.GetItemText(2, 1), L"beta");
  Click(CellPoint(4, 0));   // the next press on the control commits
  EXPECT_EQ(list.GetItemText(2, 1), L"gamma");
  EXPECT_EQ(EditNotices(), (std::vector<WPARAM>{1, 3}));
  EXPECT_FALSE(IsWindowVisible(combo->GetSafeHwnd()));
  // Clearing the rows takes the combo editor; the next combo edit makes it again.
  list.DeleteAllItems();
  EXPECT_EQ(list.GetComboEditor(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Row drag and drop

TEST_F(LogListWindow, DroppedRowsMoveUnlessTheOwnerTakesTheDrop) {
  Make(10, 1);
  list.SelectItem(2);
  list.SelectItem(3);
  list.MoveSelectedItems(7);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 4, 5, 6, 2, 3, 7, 8, 9}));
  ASSERT_EQ(owner.Of(WM_LOGLIST_ITEMSDROPPED).size(), 1u);
  // The owner gets the rows' old indexes and the target as it was asked for, not the places where
  // the rows ended up.
  EXPECT_EQ(owner.Of(WM_LOGLIST_ITEMSDROPPED)[0].rows, (std::vector<int>{2, 3}));
  EXPECT_EQ(owner.Of(WM_LOGLIST_ITEMSDROPPED)[0].wParam, 7u);
  owner.records.clear();
  // With ten rows the valid targets are 0 to 10. Outside them the list gives up before it asks the
  // owner, so not even the query is recorded.
  list.MoveSelectedItems(-1);
  list.MoveSelectedItems(11);
  EXPECT_TRUE(owner.records.empty());
  // A reply other than 0 to the query means that the owner handles the drop itself. The list then
  // leaves the order alone and sends no second notice.
  owner.replies[WM_LOGLIST_DROPQUERY] = 1;
  list.MoveSelectedItems(0);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 4, 5, 6, 2, 3, 7, 8, 9}));
  EXPECT_EQ(owner.Of(WM_LOGLIST_DROPQUERY).size(), 1u);
  EXPECT_TRUE(owner.Of(WM_LOGLIST_ITEMSDROPPED).empty());
}

TEST_F(LogListWindow, RowsDraggedByTheMouseLandBeforeTheRowUnderThePointer) {
  Make(10, 1);
  Click(CellPoint(2, 0));
  SetKeys(false, true);
  Click(CellPoint(3, 0));
  SetKeys(false, false);
  ASSERT_EQ(SelectedRows(list), (std::vector<int>{2, 3}));
  const POINT press = CellPoint(2, 0);
  Send(WM_LBUTTONDOWN, press, MK_LBUTTON);
  // The state is 21 after a press on a selected row and 22 from the first move on. The press must
  // not reduce the selection to one row, as the drag takes both.
  EXPECT_EQ(list.GetMouseState(), 21);
  Send(WM_MOUSEMOVE, CellPoint(3, 0), MK_LBUTTON);   // inside the span: no drop position
  EXPECT_EQ(list.GetMouseState(), 22);
  // A position of -1 means that a release here would move nothing: the pointer is over the dragged
  // rows themselves.
  EXPECT_EQ(list.GetDropIndex(), -1);
  Send(WM_MOUSEMOVE, CellPoint(7, 0), MK_LBUTTON);
  EXPECT_EQ(list.GetDropIndex(), 7);
  Send(WM_LBUTTONUP, CellPoint(7, 0));
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 4, 5, 6, 2, 3, 7, 8, 9}));
  EXPECT_EQ(list.GetMouseState(), 0);
  EXPECT_EQ(list.GetDropIndex(), -1);
  // The rows now at 1 and 4 (holding 1 and 6) dropped before row 0 keep their order.
  list.ClearSelection();
  list.SelectItem(1);
  list.SelectItem(4);
  // The rows have changed places since the last paint of the fixture, so the cell rectangles are
  // brought up to date before they are used as press points.
  Repaint();
  Send(WM_LBUTTONDOWN, CellPoint(4, 0), MK_LBUTTON);
  Send(WM_MOUSEMOVE, CellPoint(0, 0), MK_LBUTTON);
  Send(WM_LBUTTONUP, CellPoint(0, 0));
  EXPECT_EQ(Order(), (std::vector<int>{1, 6, 0, 4, 5, 2, 3, 7, 8, 9}));
}

TEST_F(LogListWindow, TheDragCursorLivesFromTheFirstMoveToTheRelease) {
  Make(6, 2);
  list.m_bDragCursor = TRUE;
  Click(CellPoint(1, 0));
  Send(WM_LBUTTONDOWN, CellPoint(1, 0), MK_LBUTTON);
  EXPECT_EQ(list.GetDragCursor(), nullptr);
  // The row drag tracks the press point along; it still lies on the selected row.
  Send(WM_MOUSEMOVE, CellPoint(1, 1), MK_LBUTTON);
  HCURSOR cursor = list.GetDragCursor();
  ASSERT_NE(cursor, nullptr);
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  BITMAP bitmap = {};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
  const RECT row = list.GetItem(1)->rcRow;
  // Two columns of 80 pixels and the extra 32 make a width of 192. A cursor without a colour
  // bitmap stores its two masks one above the other in a single bitmap, so the height is doubled
  // in that case.
  EXPECT_EQ(bitmap.bmWidth, 80 * 2 + 32);                               // every column + 32
  EXPECT_EQ(bitmap.bmHeight, (row.bottom - row.top + 4 + 32) * (info.hbmColor ? 1 : 2));
  // GetIconInfo makes new bitmaps that belong to the caller. Deleting them does not affect the
  // cursor.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  MSG up = {hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(CellPoint(4, 0).x, CellPoint(4, 0).y)};
  // The release goes to PreTranslateMessage alone and is not dispatched, which shows that the
  // cursor is dropped there already.
  list.PreTranslateMessage(&up);
  EXPECT_EQ(list.GetDragCursor(), nullptr);
  // A press on a row that is not selected builds nothing.
  list.m_bItemDrag = FALSE;
  list.ClearSelection();
  SetKeys(true, false);
  list.SelectItem(0);
  Send(WM_LBUTTONDOWN, CellPoint(3, 0), MK_LBUTTON | MK_CONTROL);
  Send(WM_MOUSEMOVE, CellPoint(4, 0), MK_LBUTTON | MK_CONTROL);
  EXPECT_EQ(list.GetDragCursor(), nullptr);
  Send(WM_LBUTTONUP, CellPoint(4, 0), MK_CONTROL);
}

TEST_F(LogListWindow, IconViewArrowsMoveByOneItemAndPagesByWholeCells) {
  Make(40, 1);
  list.m_nViewMode = kViewIcon;
  Repaint();
  Key(VK_RIGHT);
  EXPECT_EQ(list.GetCaret(), 0);
  Key(VK_RIGHT);
  // Down moves from item 1 to item 2, one item on as Right does, and not to the cell below.
  Key(VK_DOWN);
  EXPECT_EQ(SelectedRows(list), std::vector<int>{2});
  owner.records.clear();
  EXPECT_TRUE(Key(VK_F2));   // an icon view takes every key
  EXPECT_EQ(owner.Of(WM_LOGLIST_KEYDOWN).size(), 1u);
  Key(VK_HOME);
  Key(VK_NEXT);
  SCROLLINFO info = {sizeof(info), SIF_PAGE};
  list.GetVerticalBar()->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  // Page Down moves by the number of whole cells, 72 pixels high, that fit into the page, plus
  // one. A page of 280 pixels would give 280 / 72 = 3 and so item 4. The page is read from the
  // bar, so the test does not depend on the client's exact height.
  EXPECT_EQ(list.GetCaret(), static_cast<int>(info.nPage) / 72 + 1);
  // The list view moves with Up and Down only; Left and Right go to the owner.
  list.m_nViewMode = kViewList;
  Repaint();
  Key(VK_HOME);
  Key(VK_RIGHT);
  EXPECT_EQ(list.GetCaret(), 0);
  Key(VK_DOWN);
  EXPECT_EQ(list.GetCaret(), 1);
}

// ---------------------------------------------------------------------------------------------
// Screenshots, for a person to look at

TEST_F(LogListWindow, ScreenshotsOfAReportAndTheIconView) {
  Make(0, 0);
  list.m_nRowHeaderWidth = 40;
  list.m_strRowHeaderHeading = L"#";
  list.InsertColumn(0, L"Title", 150, 0);
  list.InsertColumn(1, L"On", 40, 1);
  list.InsertColumn(2, L"Length", 90, 2);
  list.GetColumn(1)->nEditor = kEditorCheck;
  list.GetColumn(0)->nEditor = kEditorEdit;
  const wchar_t* titles[] = {L"Spring rain", L"Morning light", L"Harbour", L"Old town", L"Evening"};
  for (int i = 0; i < 5; ++i) {
    list.InsertItem(i, titles[i], 0, FALSE);
    // Rows 0, 2 and 4 are checked. After the sort by title the checks read on, on, off, off, on
    // from top to bottom, and row 1 is the one selected. Without it two checked and two unchecked
    // rows remain, just what the comparison further down needs.
    list.SetCheck(i, 1, i % 2 == 0);
    list.SetItemText(i, 2, (std::to_wstring(2 + i) + L":0" + std::to_wstring(i)).c_str(), 2);
  }
  Repaint();
  const RECT header = list.GetColumn(0)->rcHeader;
  Click({(header.left + header.right) / 2, 8});   // sorted by title, with the arrow
  Click(CellPoint(1, 0));
  Click(CellPoint(1, 0));                          // the edit opens over the cell
  ASSERT_TRUE(list.GetEditInfo().bEditing);
  PumpPending();
  EXPECT_TRUE(SaveWindowScreenshot(hwnd(), LOGLIST_REPORT_PATH, L"loglist-report.bmp"));
  // The check cells show their state: alike where the state is, apart where it is not (the
  // selected row, painted in the selection's colours, aside).
  {
    const Capture report(hwnd());
    auto checkCell = [&](int row) {
      const POINT centre = CellPoint(row, 1);
      std::vector<COLORREF> pixels;
      // Compares a square of 11 x 11 pixels round the centre of the cell, which leaves out the
      // cell's borders.
      for (int y = centre.y - 5; y <= centre.y + 5; ++y)
        for (int x = centre.x - 5; x <= centre.x + 5; ++x) pixels.push_back(report.At(x, y));
      return pixels;
    };
    const std::vector<int> selected = SelectedRows(list);
    std::vector<int> on, off;
    for (int row = 0; row < list.GetItemCount(); ++row) {
      int checked = 0;
      list.GetCheck(row, 1, checked);
      if (std::find(selected.begin(), selected.end(), row) == selected.end()) (checked ? on : off).push_back(row);
    }
    ASSERT_GE(on.size(), 2u);
    ASSERT_GE(off.size(), 2u);
    EXPECT_EQ(checkCell(on[0]), checkCell(on[1]));
    EXPECT_EQ(checkCell(off[0]), checkCell(off[1]));
    EXPECT_NE(checkCell(on[0]), checkCell(off[0]));
  }
  // The edit is ended before the view changes, as the editor lies over a cell of the report.
  list.EndReportEdit(TRUE);

  list.m_nViewMode = kViewIcon;
  list.m_imlLarge.Create(48, 48, ILC_COLOR24, 0, 4);
  HDC screen = GetDC(nullptr);
  const COLORREF colours[] = {RGB(230, 120, 60), RGB(60, 160, 90), RGB(70, 110, 210)};
  for (COLORREF colour : colours) {
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 48, 48);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 48, 48};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH brush = CreateSolidBrush(colour);
    SelectObject(dc, brush);
    Ellipse(dc, 4, 4, 44, 44);
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteDC(dc);
    // The image list copies the pixels, so the bitmap can be deleted right away. The images get
    // the indexes 0, 1 and 2 in the order of the colours.
    ImageList_Add(list.m_imlLarge.GetSafeHandle(), bitmap, nullptr);
    DeleteObject(bitmap);
  }
  ReleaseDC(nullptr, screen);
  // The five items get the images 0, 1, 2, 0, 1. The selected item 2 is the one user of the third
  // colour, so the first two colours appear twice each on unselected items.
  for (int i = 0; i < 5; ++i) list.GetItem(i)->nLargeImage = i % 3;
  list.ClearSelection();
  list.SelectItem(2);
  Repaint();
  EXPECT_TRUE(SaveWindowScreenshot(hwnd(), LOGLIST_ICON_PATH, L"loglist-icons.bmp"));
  // Each unselected item shows its own large image: two items each of the first two colours.
  const Capture icons(hwnd());
  for (COLORREF colour : {colours[0], colours[1]}) {
    int count = 0;
    for (int y = 0; y < icons.height(); ++y)
      for (int x = 0; x < icons.width(); ++x) count += icons.At(x, y) == colour ? 1 : 0;
    // Two discs give about 2500 pixels and one gives 1250, so the limit of 2000 fails as soon as
    // one of the two items shows a wrong image or none.
    EXPECT_GT(count, 2 * 1000) << std::hex << colour;  // a 40-pixel disc is about 1250 pixels
  }
}

}  // namespace
