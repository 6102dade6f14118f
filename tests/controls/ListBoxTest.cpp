// The skinned list box taken over from a dialog: its LB_* answers per style, notifications,
// geometry and scroll bars, mouse and keys, type-ahead by letters and pinyin, its tip for cut-off
// items, its pixels, and the boxes and indices that must crash nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CKwListBox.h"
#include "controls/CKwListBoxTip.h"
#include "controls/CKwScrollBar.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/KwListBoxRules.h"
#include "controls/KwMessages.h"
#include "tests/controls/ControlTestSupport.h"
#include "tests/controls/ListBoxTestIds.h"
#include "tests/controls/Screenshot.h"
#include "tests/controls/TestCanvas.h"
#include "tests/controls/TestDictionary.h"

using namespace NS_KwWinCtrl;

namespace {

// One WM_COMMAND as the dialog received it, with the sender's control id and the notification code
// such as LBN_SELCHANGE.
struct Notification {
  UINT id;
  UINT code;
};

// The dialog of native list boxes, keeping the notifications its boxes send.
class ListBoxDialog : public FaceBackgroundDialog {
 public:
  // Kept in order of arrival and emptied by nothing here, so a test that counts the effect of one
  // step clears it just before that step.
  std::vector<Notification> notifications;
  int Count(UINT id, UINT code) const {
    int n = 0;
    for (const Notification& note : notifications) n += note.id == id && note.code == code ? 1 : 0;
    return n;
  }

 protected:
  // The low word of wParam holds the control's id, the high word the code. The base class is not
  // called, so a command ends in this list and reaches no other handler of the dialog.
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    notifications.push_back({LOWORD(wParam), HIWORD(wParam)});
    return TRUE;
  }
};

// The boxes SetUp takes over for each test. An id missing here stays a native list box, and Box()
// then returns null for it.
constexpr UINT kAllBoxes[] = {IDC_LB_SINGLE, IDC_LB_EXTENDED, IDC_LB_SORTED, IDC_LB_COLUMNS,
                              IDC_LB_TABS,   IDC_LB_MULTIPLE, IDC_LB_ZERO,   IDC_LB_NARROW};

// Dispatches the queue the way the program's loop does: each message first offered to the
// windows' PreTranslateMessage.
void PumpTranslated() {
  MSG msg;
  // PM_REMOVE takes messages until the queue is empty. The loop never waits, so whatever a test
  // wants handled must be posted before the call.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A nonzero answer means the message was consumed, for instance by the dialog's keyboard
    // handling. Dispatching it as well would handle it twice.
    if (AfxPreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Gives each test a fresh dialog whose boxes are all taken over and empty. The helpers talk to the
// boxes through window messages, so the tests see the same answers a dialog would; Box() is for
// looking at an object's own fields.
class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the boxes are taken over, because they are expected to hold the default face
    // and its font from then on.
    InitSkinFaces();
    // A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still runs.
    // That is why TearDown asks whether the window exists.
    ASSERT_TRUE(dialog.Create(IDD_LISTBOXES, nullptr));
    dialog.SetWindowPos(&CWnd::wndTopMost, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    dialog.SetForegroundWindow();
    SetCursorPos(1, 1);  // away from the boxes and their tips
    for (UINT id : kAllBoxes) {
      // Not deleted here or in TearDown: a box that SkinDlgItem took over has m_bAutoDelete set
      // and goes with its window. Only when SkinDlgItem answers FALSE does the object stay with
      // the caller.
      CKwListBox* box = new CKwListBox;
      ASSERT_TRUE(box->SkinDlgItem(id, &dialog)) << id;
    }
    PumpPending();
  }
  void TearDown() override {
    // The windows go while the dialog object still lives, and the pump after it handles what their
    // end has left in the queue.
    if (dialog.GetSafeHwnd()) dialog.DestroyWindow();
    PumpPending();
  }
  CKwListBox* Box(UINT id) {
    // The permanent map holds only objects really attached to a window, so no temporary wrapper
    // comes back. The result is null for an unknown id or a box of another class, and most callers
    // use it unchecked.
    return dynamic_cast<CKwListBox*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog.GetSafeHwnd(), id)));
  }
  LRESULT Send(UINT id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    // Sent straight to the window procedure, so the call returns the box's answer and
    // PreTranslateMessage is passed by. Tests that need that stage post the message and call
    // PumpTranslated.
    return ::SendDlgItemMessageW(dialog.GetSafeHwnd(), static_cast<int>(id), message, wParam, lParam);
  }
  void Add(UINT id, std::initializer_list<const wchar_t*> texts) {
    // The returned indices are dropped. In a sorted box an item's index need not follow the order
    // of the texts given here.
    for (const wchar_t* text : texts) Send(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  std::wstring Text(UINT id, int index) {
    // Zeroed first, so that an index the box refuses reads as an empty string. The message carries
    // no buffer size, so test texts must stay below 256 characters.
    wchar_t buffer[256] = {};
    Send(id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }
  // Sets the box's client area to exactly width x height pixels.
  void SizeClient(UINT id, int width, int height) {
    CKwListBox* box = Box(id);
    CRect window, client;
    box->GetWindowRect(&window);
    box->GetClientRect(&client);
    // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its parent's
    // client coordinates.
    dialog.ScreenToClient(&window);
    // Window size minus client size is the frame, which is added to the wanted client size. With
    // an edge of 1 px on each side, a client width of 120 needs a window width of 122.
    box->MoveWindow(window.left, window.top, width + window.Width() - client.Width(),
                    height + window.Height() - client.Height());
  }
  POINT ItemCentre(UINT id, int index) {
    RECT rect = {};
    Send(id, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    // In client coordinates, as the mouse messages expect them. An item at {80, 14, 160, 28} gives
    // (120, 21).
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  void Click(UINT id, int index, WPARAM keys = 0) {
    const POINT at = ItemCentre(id, index);
    // As in real input, MK_LBUTTON is set while the button goes down and no longer when it comes
    // up; the modifier keys are set in both. The real cursor does not move.
    Send(id, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(at.x, at.y));
    Send(id, WM_LBUTTONUP, keys, MAKELPARAM(at.x, at.y));
  }
  // The narrow box, one row and a part of one high, with the texts and the focus.
  CKwListBox* NarrowBoxWith(std::initializer_list<const wchar_t*> texts) {
    Add(IDC_LB_NARROW, texts);
    CKwListBox* box = Box(IDC_LB_NARROW);
    // The focus change is pumped through before the box is returned, so its messages cannot mix
    // with those the test sends next.
    box->SetFocus();
    PumpPending();
    return box;
  }
  std::vector<int> Selected(UINT id) {
    // Room for 64 items, which is also the limit passed in wParam. The answer is the number filled
    // in; LB_ERR from a single-selection box is negative and becomes an empty vector.
    std::vector<int> items(64);
    const LRESULT n = Send(id, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
    items.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return items;
  }
  ListBoxDialog dialog;
};

}  // namespace

// The arithmetic, apart from any window.

TEST(ListBoxRules, RowsColumnsAndSlots) {
  struct Case {
    // Whole rows are counted, plus one more in a single-column box when over 2 px remain: 59 = 4 *
    // 14 + 3 gives 5 rows, 58 gives 4. A multi-column box drops the remainder, so 59 gives 4.
    // Without a positive height for box and item the answer is 0, which also avoids a division by
    // zero.
    int height, item;
    BOOL multiColumn;
    int rows;
  } const rows[] = {
      {4 * 14 + 3, 14, FALSE, 5}, {4 * 14 + 2, 14, FALSE, 4}, {4 * 14 + 3, 14, TRUE, 4},
      {14, 14, FALSE, 1},         {13, 14, FALSE, 1},         {2, 14, FALSE, 0},
      {0, 14, FALSE, 0},          {100, 0, FALSE, 0},         {-5, 14, FALSE, 0},
  };
  for (const Case& c : rows) {
    EXPECT_EQ(c.rows, ListBoxRows(c.height, c.item, c.multiColumn)) << c.height << " / " << c.item;
  }
  // A partly visible column counts as well: 300 px hold exactly two columns of 150, and one pixel
  // more makes three.
  EXPECT_EQ(2, ListBoxColumns(300, 150));
  EXPECT_EQ(3, ListBoxColumns(301, 150));
  EXPECT_EQ(0, ListBoxColumns(300, 0));
  // Rounded up: 7 items in columns of 3 rows fill 3 + 3 + 1. With no rows there are no columns,
  // rather than a division by zero.
  EXPECT_EQ(3, ListBoxColumnsOfItems(7, 3));
  EXPECT_EQ(0, ListBoxColumnsOfItems(7, 0));

  // In order: client rectangle, item height, column width, rows, columns, top index and the
  // multi-column flag. Here the view starts at item 2.
  SKwListBoxGeometry single = {{0, 0, 100, 59}, 14, 100, 5, 1, 2, FALSE};
  auto expect = [](const RECT& got, RECT want) {
    EXPECT_TRUE(EqualRect(&got, &want)) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
  };
  // Item 6 is slot 4 from top index 2, so it would cover y 56 to 70, and the client height of 59
  // cuts it.
  RECT r = ListBoxItemRect(single, 6);
  expect(r, {0, 56, 100, 59});  // the partly visible row ends at the client
  SKwListBoxGeometry columns = {{0, 0, 200, 42}, 14, 80, 3, 3, 0, TRUE};
  // Items run down a column before the next one starts. With 3 rows, item 4 is column 1, row 1,
  // hence x from 80 and y from 14.
  r = ListBoxItemRect(columns, 4);
  expect(r, {80, 14, 160, 28});
  // Item 7 is column 2, row 1 and would reach x 240 in a client 200 wide.
  r = ListBoxItemRect(columns, 7);  // the last visible column ends at the client
  expect(r, {160, 14, 200, 28});
  // The way back from a point to a slot: x 85 is in column 1 and y 20 in row 1, so 1 * 3 + 1 = 4.
  // In the next check y 50 lies below the 42 px client and hits no slot.
  EXPECT_EQ(4, ListBoxSlotAt(columns, {85, 20}));
  EXPECT_EQ(-1, ListBoxSlotAt(columns, {85, 50}));
  // A client of 2 px has no rows. Column and row come from dividing by the row count, so this must
  // be caught first and answered with an empty rectangle and slot -1.
  SKwListBoxGeometry noRows = {{0, 0, 200, 2}, 14, 80, 0, 3, 0, TRUE};
  r = ListBoxItemRect(noRows, 3);
  EXPECT_TRUE(IsRectEmpty(&r));
  EXPECT_EQ(-1, ListBoxSlotAt(noRows, {1, 1}));
}

TEST(ListBoxRules, VerticalScrollCodes) {
  struct Case {
    UINT code;
    // The top index and the thumb are passed separately because they can part, as they do for
    // SB_BOTTOM. position counts only for the thumb code: SB_THUMBTRACK with 9 gives {9, 9}.
    int top, thumb, count, rows, position;
    // With 20 items and 5 rows, moving down stops once the top is 16 = 20 - 5 + 1. The test comes
    // before the step, so a page of two from 15 still lands on 17. SB_BOTTOM gives top 14 = 20 - 5
    // - 1 and thumb 20; with 3 items that top would be negative and is held at 0.
    SKwListBoxScroll expected;
  } const cases[] = {
      {SB_LINEUP, 3, 3, 20, 5, 0, {2, 2}},       {SB_LINEUP, 0, 0, 20, 5, 0, {0, 0}},
      {SB_LINEDOWN, 3, 3, 20, 5, 0, {4, 4}},     {SB_LINEDOWN, 16, 16, 20, 5, 0, {16, 16}},
      {SB_PAGEUP, 5, 5, 20, 5, 0, {3, 3}},       {SB_PAGEUP, 1, 1, 20, 5, 0, {0, 0}},
      {SB_PAGEDOWN, 5, 5, 20, 5, 0, {7, 7}},     {SB_PAGEDOWN, 15, 15, 20, 5, 0, {17, 17}},
      {SB_PAGEDOWN, 16, 16, 20, 5, 0, {16, 16}}, {SB_THUMBTRACK, 2, 2, 20, 5, 9, {9, 9}},
      {SB_BOTTOM, 2, 2, 20, 5, 0, {14, 20}},     {SB_BOTTOM, 0, 0, 3, 5, 0, {0, 3}},
      {SB_ENDSCROLL, 4, 4, 20, 5, 0, {4, 4}},
  };
  for (const Case& c : cases) {
    const SKwListBoxScroll s = ListBoxVScroll(c.code, c.top, c.thumb, c.count, c.rows, c.position);
    EXPECT_EQ(c.expected.top, s.top) << "code " << c.code << " top " << c.top;
    EXPECT_EQ(c.expected.thumb, s.thumb) << "code " << c.code << " top " << c.top;
  }
}

TEST(ListBoxRules, SortingAndFindingFoldOnlyAsciiCase) {
  CStringArray items;
  // Already in the order ListBoxSortedIndex expects; the function returns a place for the new text
  // and relies on the items being sorted.
  for (const wchar_t* text : {L"Apple", L"banana", L"ÄPFEL"}) items.Add(text);
  EXPECT_EQ(0, ListBoxSortedIndex(items, L"apple"));   // equal texts: the new one first
  // "b" goes before "banana", as a text sorts before the longer ones it begins.
  EXPECT_EQ(1, ListBoxSortedIndex(items, L"b"));
  EXPECT_EQ(3, ListBoxSortedIndex(items, L"äpfel"));   // only ASCII letters fold
  EXPECT_EQ(0, ListBoxFindString(items, -1, L"APPLE"));
  // A beginning is not a match; only the whole text counts.
  EXPECT_EQ(LB_ERR, ListBoxFindString(items, -1, L"app"));
  EXPECT_EQ(0, ListBoxFindString(items, 0, L"apple"));  // wraps to the start
  // A start index past the end, here 7 with 3 items, is not an error: the search still covers the
  // items. Below -1 it is refused, as the next check shows.
  EXPECT_EQ(1, ListBoxFindString(items, 7, L"BANANA"));
  EXPECT_EQ(LB_ERR, ListBoxFindString(items, -2, L"apple"));
  EXPECT_EQ(LB_ERR, ListBoxFindString(items, -1, L"äpfel"));
}

TEST(ListBoxRules, TipStaysOnTheScreenOverItsItem) {
  struct Case {
    RECT item;
    SIZE text;
    // window is where the tip goes on the screen. tracking is the item's area seen from the tip's
    // corner, so it shifts the opposite way when the tip is moved to fit the screen.
    RECT window, tracking;
  } const cases[] = {
      // Placed over the item, as wide as the text.
      {{100, 100, 201, 116}, {150, 14}, {100, 100, 253, 116}, {-1, -1, 100, 17}},
      // Past the bottom (760): ends 6 px above it, the tracking rectangle moved down as much.
      {{100, 750, 201, 766}, {150, 14}, {100, 738, 253, 754}, {-1, 11, 100, 29}},
      // Past the right edge (1014): moved left.
      {{950, 100, 1051, 116}, {150, 14}, {861, 100, 1014, 116}, {88, -1, 189, 17}},
      // Lower than the text: grown downwards.
      {{10, 10, 60, 14}, {40, 20}, {10, 10, 53, 30}, {-1, -1, 49, 5}},
  };
  for (const Case& c : cases) {
    // First case: the width is the text's 150 + 3, the height the larger of item and text, 16.
    // Second case: the bottom 766 must become 760 - 6 = 754, so the tip goes up 12 and the
    // tracking top from -1 to 11. Third case: the right edge 1103 goes back 89 to 1014, and the
    // tracking left becomes 88. In the last case only the window grows; tracking keeps the item's
    // height.
    const SKwListBoxTipPlace p = PlaceListBoxTip(c.item, c.text, 1014, 760);
    EXPECT_TRUE(EqualRect(&p.window, &c.window))
        << p.window.left << "," << p.window.top << "," << p.window.right << "," << p.window.bottom;
    EXPECT_TRUE(EqualRect(&p.tracking, &c.tracking)) << p.tracking.left << "," << p.tracking.top
                                                      << "," << p.tracking.right << ","
                                                      << p.tracking.bottom;
  }
}

// LB_* answers per style.

TEST_F(ListBoxTest, MessagesAnswerPerStyle) {
  // The flags say where the boxes' answers differ; all other expected values hold for every style.
  // The steps build on one another, so moving one changes the indices that later lines rely on.
  struct Case {
    UINT id;
    const char* name;
    BOOL multiple;
    BOOL sorted;
    BOOL tabs;
    BOOL columns;
  } const cases[] = {
      {IDC_LB_SINGLE, "single", FALSE, FALSE, FALSE, FALSE},
      {IDC_LB_EXTENDED, "extended", TRUE, FALSE, FALSE, FALSE},
      {IDC_LB_SORTED, "sorted", FALSE, TRUE, FALSE, FALSE},
      {IDC_LB_COLUMNS, "multi-column", FALSE, FALSE, FALSE, TRUE},
      {IDC_LB_TABS, "tab stops", FALSE, FALSE, TRUE, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UINT id = c.id;
    // Item heights need an item, a height and room for it.
    EXPECT_EQ(LB_ERR, Send(id, LB_SETITEMHEIGHT, 0, 16));
    // A box just taken over has no current item, and both messages answer LB_ERR until one is set.
    EXPECT_EQ(LB_ERR, Send(id, LB_GETCURSEL));
    EXPECT_EQ(LB_ERR, Send(id, LB_GETCARETINDEX));
    EXPECT_EQ(0, Send(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Apple")));
    EXPECT_EQ(1, Send(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"banana")));
    // A new lower-case text goes before the equal upper-case one when sorted.
    EXPECT_EQ(c.sorted ? 0 : 2, Send(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"apple")));
    EXPECT_EQ(3, Send(id, LB_GETCOUNT));
    EXPECT_EQ(c.sorted ? L"apple" : L"Apple", Text(id, 0));
    // With 3 items, index 4 lies past the end. Index -1 appends instead, and any lower one is
    // refused.
    EXPECT_EQ(LB_ERR, Send(id, LB_INSERTSTRING, 4, reinterpret_cast<LPARAM>(L"x")));
    EXPECT_EQ(LB_ERR, Send(id, LB_INSERTSTRING, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(L"x")));
    EXPECT_EQ(3, Send(id, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"cherry")));
    // From here the sorted box holds apple, Apple, banana, cherry and the others Apple, banana,
    // apple, cherry. The expected indices below follow from these two orders.
    EXPECT_EQ(L"cherry", Text(id, 3));  // never sorted
    // Whole texts only, ASCII case ignored.
    EXPECT_EQ(0, Send(id, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"APPLE")));
    EXPECT_EQ(LB_ERR, Send(id, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"app")));
    // The search begins after the given item, so item 0 is passed over although it matches too.
    EXPECT_EQ(c.sorted ? 1 : 2, Send(id, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>(L"apple")));
    EXPECT_EQ(LB_ERR, Send(id, LB_FINDSTRING, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(L"apple")));
    // Heights.
    EXPECT_EQ(LB_ERR, Send(id, LB_SETITEMHEIGHT, 0, 0));
    EXPECT_EQ(LB_ERR, Send(id, LB_SETITEMHEIGHT, 0, 500));
    EXPECT_EQ(LB_ERR, Send(id, LB_SETITEMHEIGHT, 4, 16));
    EXPECT_EQ(0, Send(id, LB_SETITEMHEIGHT, 0, 16));
    // Set through item 0 and read through item 2: the box has one height for all its items.
    EXPECT_EQ(16, Send(id, LB_GETITEMHEIGHT, 2));
    EXPECT_EQ(LB_ERR, Send(id, LB_GETITEMHEIGHT, 7));
    // Data and texts.
    EXPECT_EQ(0, Send(id, LB_GETITEMDATA, 1));
    EXPECT_EQ(1, Send(id, LB_SETITEMDATA, 1, 0x12345678));
    EXPECT_EQ(0x12345678, Send(id, LB_GETITEMDATA, 1));
    EXPECT_EQ(0, Send(id, LB_GETITEMDATA, 9));
    EXPECT_EQ(LB_ERR, Send(id, LB_SETITEMDATA, 9, 1));
    EXPECT_EQ(6, Send(id, LB_GETTEXTLEN, c.sorted ? 2 : 1));  // banana
    // The buffer is a string literal, so the index has to be refused before anything is written to
    // it.
    EXPECT_EQ(LB_ERR, Send(id, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(L"")));
    // Nothing comes from the file system.
    EXPECT_EQ(0, Send(id, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(L"*.*")));
    EXPECT_EQ(0, Send(id, LB_ADDFILE, 0, reinterpret_cast<LPARAM>(L"a.txt")));
    // The two file messages answered 0 and added nothing, so the four items are still the same.
    EXPECT_EQ(4, Send(id, LB_GETCOUNT));
    // Tab stops and columns only where the style has them.
    const int stops[] = {40};
    EXPECT_EQ(c.tabs ? 1 : 0, Send(id, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
    EXPECT_EQ(c.columns ? 0 : LB_ERR, Send(id, LB_SETCOLUMNWIDTH, 60));
    // Selection.
    EXPECT_EQ(LB_ERR, Send(id, LB_SETCURSEL, 4));
    // Success is answered with 0, not with the index that was set.
    EXPECT_EQ(0, Send(id, LB_SETCURSEL, 1));
    EXPECT_EQ(1, Send(id, LB_GETCURSEL));
    EXPECT_EQ(1, Send(id, LB_GETCARETINDEX));
    const LRESULT multipleAnswer = c.multiple ? 1 : LB_ERR;
    // The arguments are swapped against most list box messages: wParam is the state and lParam the
    // index.
    EXPECT_EQ(multipleAnswer, Send(id, LB_SETSEL, TRUE, 2));
    // One, although item 1 was made current and item 2 then flagged: being current and being
    // flagged are kept apart in a multiple-selection box.
    EXPECT_EQ(c.multiple ? 1 : LB_ERR, Send(id, LB_GETSELCOUNT));
    int items[4] = {};
    EXPECT_EQ(c.multiple ? 1 : LB_ERR, Send(id, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)));
    EXPECT_EQ(multipleAnswer, Send(id, LB_SELITEMRANGEEX, 0, 3));
    EXPECT_EQ(c.multiple ? 4 : LB_ERR, Send(id, LB_GETSELCOUNT));
    // A first index above the last clears the range. All four items were flagged, items 1 to 3
    // lose the flag, and item 0 is left as the one counted below.
    EXPECT_EQ(multipleAnswer, Send(id, LB_SELITEMRANGEEX, 3, 1));  // reversed: deselects
    EXPECT_EQ(c.multiple ? 1 : LB_ERR, Send(id, LB_GETSELCOUNT));
    // Single mode: LB_GETSEL tells the current selection.
    EXPECT_EQ(c.multiple ? 0 : 1, Send(id, LB_GETSEL, 1));
    EXPECT_EQ(c.multiple ? 1 : 0, Send(id, LB_GETSEL, 0));
    EXPECT_EQ(LB_ERR, Send(id, LB_GETSEL, 4));
    // Deleting the selected last item moves the selection to the new last one.
    EXPECT_EQ(0, Send(id, LB_SETCURSEL, 3));
    dialog.notifications.clear();
    // The answer is the number of items left, here 3 of 4.
    EXPECT_EQ(3, Send(id, LB_DELETESTRING, 3));
    EXPECT_EQ(2, Send(id, LB_GETCURSEL));
    EXPECT_EQ(1, dialog.Count(id, LBN_SELCHANGE));
    // Deleting before the selection keeps its index (now naming the next item).
    EXPECT_EQ(0, Send(id, LB_SETCURSEL, 1));
    const std::wstring next = Text(id, 2);
    dialog.notifications.clear();
    // Only the index stays, so another text becomes current without LBN_SELCHANGE. An owner that
    // remembers the text has to read it again after such a deletion.
    EXPECT_EQ(2, Send(id, LB_DELETESTRING, 0));
    EXPECT_EQ(1, Send(id, LB_GETCURSEL));
    EXPECT_EQ(next, Text(id, 1));
    EXPECT_EQ(0, dialog.Count(id, LBN_SELCHANGE));
    EXPECT_EQ(LB_ERR, Send(id, LB_DELETESTRING, 2));
    // Leaves this box without items or a current item; the next pass works on another box of the
    // same dialog.
    EXPECT_EQ(0, Send(id, LB_RESETCONTENT));
    EXPECT_EQ(0, Send(id, LB_GETCOUNT));
    EXPECT_EQ(LB_ERR, Send(id, LB_GETCARETINDEX));
  }
}

TEST_F(ListBoxTest, DeletingTheOnlySelectedItemClearsTheSelection) {
  Add(IDC_LB_SINGLE, {L"only"});
  Send(IDC_LB_SINGLE, LB_SETCURSEL, 0);
  dialog.notifications.clear();
  EXPECT_EQ(0, Send(IDC_LB_SINGLE, LB_DELETESTRING, 0));
  EXPECT_EQ(LB_ERR, Send(IDC_LB_SINGLE, LB_GETCURSEL));
  // The current item and the caret go together, both to -1, instead of staying on an index that no
  // longer exists.
  EXPECT_EQ(-1, Send(IDC_LB_SINGLE, LB_GETCARETINDEX));
  EXPECT_EQ(1, dialog.Count(IDC_LB_SINGLE, LBN_SELCHANGE));
  // An unselected item goes without a notification.
  Add(IDC_LB_SINGLE, {L"again"});
  dialog.notifications.clear();
  Send(IDC_LB_SINGLE, LB_DELETESTRING, 0);
  EXPECT_EQ(0, dialog.Count(IDC_LB_SINGLE, LBN_SELCHANGE));
}

TEST_F(ListBoxTest, TextsAreTranslatedWhenAddedOrInserted) {
  // Must exist before the texts are added, since the box translates at that moment and keeps the
  // result. A text without an entry, such as Other, stays as it is.
  TestDictionary dictionary(L"Colour=颜色\r\nSize=大小\r\n");
  Add(IDC_LB_SINGLE, {L"Colour", L"Other"});
  Send(IDC_LB_SINGLE, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"Size"));
  EXPECT_EQ(L"大小", Text(IDC_LB_SINGLE, 0));
  EXPECT_EQ(L"颜色", Text(IDC_LB_SINGLE, 1));
  EXPECT_EQ(L"Other", Text(IDC_LB_SINGLE, 2));
  // The length is that of the stored translation, two characters, not that of the four letters
  // passed in.
  EXPECT_EQ(2, Send(IDC_LB_SINGLE, LB_GETTEXTLEN, 0));
}

TEST_F(ListBoxTest, FontValueAndFace) {
  CKwListBox* box = Box(IDC_LB_SINGLE);
  EXPECT_EQ(reinterpret_cast<LRESULT>(GetDefaultFace()->hFont[0]), Send(IDC_LB_SINGLE, WM_GETFONT));
  EXPECT_EQ(0, Send(IDC_LB_SINGLE, WM_KWSKIN_GETVALUE));
  // The box only keeps this value for its owner; it starts at 0 and comes back unchanged.
  Send(IDC_LB_SINGLE, WM_KWSKIN_SETVALUE, 0x5A5A);
  EXPECT_EQ(0x5A5A, Send(IDC_LB_SINGLE, WM_KWSKIN_GETVALUE));
  // A null face is accepted and leaves the box without one. WM_GETFONT then answers 0, because the
  // font belongs to the face.
  EXPECT_EQ(1, Send(IDC_LB_SINGLE, WM_KWSKIN_SETFACE, TRUE, 0));
  EXPECT_EQ(nullptr, box->m_pFace);
  EXPECT_EQ(0, Send(IDC_LB_SINGLE, WM_GETFONT));
  // SetFace answers the face it replaces, here the null set above.
  EXPECT_EQ(nullptr, box->SetFace(GetDefaultFace(), TRUE));
  EXPECT_EQ(GetDefaultFace(), box->m_pFace);
}

TEST_F(ListBoxTest, TakeOverDecodesTheStyleAndRestylesTheFrame) {
  CKwListBox* single = Box(IDC_LB_SINGLE);
  // The flags are read from the style while the box is taken over; later behaviour such as paging,
  // sorting and selecting rests on them.
  EXPECT_TRUE(single->m_bVertBar);
  EXPECT_FALSE(single->m_bHorzBar);
  EXPECT_FALSE(single->m_bMultiSel);
  EXPECT_TRUE(Box(IDC_LB_EXTENDED)->m_bMultiSel);
  EXPECT_TRUE(Box(IDC_LB_MULTIPLE)->m_bMultiSel);
  EXPECT_TRUE(Box(IDC_LB_SORTED)->m_bSorted);
  EXPECT_TRUE(Box(IDC_LB_COLUMNS)->m_bMultiColumn);
  EXPECT_TRUE(Box(IDC_LB_COLUMNS)->m_bVertBar);   // the skin pass's bar flags win
  EXPECT_FALSE(Box(IDC_LB_COLUMNS)->m_bHorzBar);
  EXPECT_TRUE(Box(IDC_LB_TABS)->m_bTabStops);
  EXPECT_FALSE(Box(IDC_LB_TABS)->m_bHorzBar);
  EXPECT_EQ(static_cast<UINT>(IDC_LB_SINGLE), single->m_nID);
  // The native border gives way to a static edge. WS_CLIPCHILDREN keeps the box from painting over
  // its scroll bars, which are child windows.
  EXPECT_FALSE(single->GetStyle() & WS_BORDER);
  EXPECT_TRUE(single->GetStyle() & WS_CLIPCHILDREN);
  EXPECT_TRUE(single->GetExStyle() & WS_EX_STATICEDGE);
  EXPECT_TRUE(single->m_bAutoDelete);
  // The tip window is created together with the box and stays hidden until an item needs it. Its
  // owner pointer leads back to the box for passing on mouse and key input.
  ASSERT_TRUE(single->m_pTip->GetSafeHwnd());
  EXPECT_FALSE(single->m_pTip->IsWindowVisible());
  EXPECT_EQ(single, single->m_pTip->m_pOwner);
  wchar_t name[32] = {};
  GetClassNameW(single->m_pTip->GetSafeHwnd(), name, 32);
  EXPECT_STREQ(L"KwListBoxTip", name);
}

TEST_F(ListBoxTest, ABoxAMemberAlreadyWrapsIsBroughtUpToDate) {
  // A second dialog whose list box a member object wraps before the skin pass runs.
  ListBoxDialog second;
  ASSERT_TRUE(second.Create(IDD_LISTBOXES, nullptr));
  CKwListBox member;
  // The system's list box drops the bar bits it does not need yet; the template asked for them.
  const HWND item = ::GetDlgItem(second.GetSafeHwnd(), IDC_LB_TABS);
  // The bits are put back before the member subclasses the window, because it decodes the style it
  // finds there.
  SetWindowLongW(item, GWL_STYLE, GetWindowLongW(item, GWL_STYLE) | WS_HSCROLL | WS_VSCROLL);
  ASSERT_TRUE(member.SubclassDlgItem(IDC_LB_TABS, &second));
  EXPECT_FALSE(member.m_bVertBar);
  CKwListBox* pass = new CKwListBox;
  // FALSE means that the new object was not attached, not that nothing happened: the pass found
  // the member and applied its settings to it. The unused object therefore has to be deleted by
  // the caller.
  EXPECT_FALSE(pass->SkinDlgItem(IDC_LB_TABS, &second));
  delete pass;
  EXPECT_EQ(&member, CWnd::FromHandlePermanent(::GetDlgItem(second.GetSafeHwnd(), IDC_LB_TABS)));
  EXPECT_TRUE(member.m_bVertBar);
  EXPECT_TRUE(member.m_bHorzBar);   // its own decoding of WS_HSCROLL with tab stops stays
  EXPECT_TRUE(member.m_bTabStops);
  EXPECT_EQ(static_cast<UINT>(IDC_LB_TABS), member.m_nID);
  EXPECT_EQ(GetDefaultFace(), member.m_pFace);
  // The member lives on the stack. Deleting itself along with its window would free memory that
  // was never allocated with new.
  EXPECT_FALSE(member.m_bAutoDelete);
  EXPECT_TRUE(member.GetExStyle() & WS_EX_STATICEDGE);
  EXPECT_TRUE(member.m_pTip->GetSafeHwnd());
  EXPECT_GT(member.m_nRows, 0);
  // The box goes first, while its parent window still exists.
  member.DestroyWindow();
  second.DestroyWindow();
}

TEST_F(ListBoxTest, DestroyWindowResetsTheState) {
  CKwListBox member;
  ListBoxDialog second;
  ASSERT_TRUE(second.Create(IDD_LISTBOXES, nullptr));
  ASSERT_TRUE(member.SubclassDlgItem(IDC_LB_MULTIPLE, &second));
  // No skin pass runs on this dialog, so the style is applied by hand; without it the box would
  // not be in multiple-selection mode for LB_SETSEL below.
  member.ApplyStyle(member.GetStyle());
  for (int i = 0; i < 9; ++i) member.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"x"));
  member.SendMessage(LB_SETSEL, TRUE, 2);
  member.SendMessage(LB_SETCURSEL, 2);
  member.DestroyWindow();
  EXPECT_EQ(nullptr, member.GetSafeHwnd());
  // The object outlives its window and could be attached to another one, so no items, flags,
  // current item or scroll bar pointer may remain. Height 14, both bars on and single selection
  // are the values it starts with.
  EXPECT_EQ(0, member.m_nCount);
  EXPECT_EQ(0, member.m_arrTexts.GetSize());
  EXPECT_TRUE(member.m_strSelFlags.IsEmpty());
  EXPECT_EQ(-1, member.m_nCurSel);
  EXPECT_EQ(14, member.m_nItemHeight);
  EXPECT_TRUE(member.m_bVertBar && member.m_bHorzBar);
  EXPECT_FALSE(member.m_bMultiSel);
  EXPECT_EQ(nullptr, member.m_pVertScrollBar);
  second.DestroyWindow();
}

// Geometry and scroll bars.

TEST_F(ListBoxTest, RowsFollowTheClientHeight) {
  // The same 3 px limit as in the arithmetic test, here through a real resize: the box must
  // recount its rows whenever its client changes.
  SizeClient(IDC_LB_SINGLE, 120, 4 * 14 + 3);
  EXPECT_EQ(5, Box(IDC_LB_SINGLE)->m_nRows);
  SizeClient(IDC_LB_SINGLE, 120, 4 * 14 + 2);
  EXPECT_EQ(4, Box(IDC_LB_SINGLE)->m_nRows);
}

TEST_F(ListBoxTest, VerticalBarComesWithTheRowsAndPagesByTwo) {
  SizeClient(IDC_LB_SINGLE, 120, 4 * 14 + 3);  // 5 rows
  const HWND box = Box(IDC_LB_SINGLE)->GetSafeHwnd();
  // Four items leave the fifth row empty, so there is no bar. The fifth item brings it, as soon as
  // the count reaches the rows, because the last row may be cut off.
  Add(IDC_LB_SINGLE, {L"0", L"1", L"2", L"3"});
  EXPECT_EQ(nullptr, ::GetDlgItem(box, KW_LISTBOX_VSCROLL_ID));
  Add(IDC_LB_SINGLE, {L"4"});
  const HWND bar = ::GetDlgItem(box, KW_LISTBOX_VSCROLL_ID);
  ASSERT_NE(nullptr, bar);
  EXPECT_NE(nullptr, dynamic_cast<CKwScrollBar*>(CWnd::FromHandlePermanent(bar)));
  for (int i = 5; i < 20; ++i) Add(IDC_LB_SINGLE, {L"more"});
  // Sent by hand to make the box lay out its bar again; the zero size in lParam does not change
  // the window.
  SendMessageW(box, WM_SIZE, 0, 0);
  EXPECT_TRUE(IsWindowVisible(bar));
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  GetScrollInfo(bar, SB_CTL, &info);
  // The range ends at the item count itself, not at the count less one, and the page is the number
  // of rows.
  EXPECT_EQ(20, info.nMax);
  EXPECT_EQ(5u, info.nPage);
  // A page is two items with 5 rows, so the top goes 0, 2, 4 and back to 2, and the thumb ends at
  // 2 with it.
  SendMessageW(box, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(2, Send(IDC_LB_SINGLE, LB_GETTOPINDEX));
  SendMessageW(box, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(4, Send(IDC_LB_SINGLE, LB_GETTOPINDEX));
  SendMessageW(box, WM_VSCROLL, SB_PAGEUP, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(2, Send(IDC_LB_SINGLE, LB_GETTOPINDEX));
  EXPECT_EQ(2, GetScrollPos(bar, SB_CTL));
  // The wheel scrolls by a line.
  SendMessageW(box, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(3, Send(IDC_LB_SINGLE, LB_GETTOPINDEX));
  // Selecting scrolls the item into view with one row of context.
  Send(IDC_LB_SINGLE, LB_SETCURSEL, 15);
  // Item 15 stands in the fourth of the 5 rows when the top is 12, which leaves item 16 visible
  // below it.
  EXPECT_EQ(12, Send(IDC_LB_SINGLE, LB_GETTOPINDEX));
  // Index -1 clears the selection and also takes the view back to the first item.
  Send(IDC_LB_SINGLE, LB_SETCURSEL, static_cast<WPARAM>(-1));
  EXPECT_EQ(0, Send(IDC_LB_SINGLE, LB_GETTOPINDEX));
  // Emptied, the bar goes away.
  Send(IDC_LB_SINGLE, LB_RESETCONTENT);
  EXPECT_EQ(nullptr, ::GetDlgItem(box, KW_LISTBOX_VSCROLL_ID));
  EXPECT_EQ(0, Send(IDC_LB_SINGLE, LB_GETTOPINDEX));
}

TEST_F(ListBoxTest, NoHorizontalBarFromTheStyle) {
  for (UINT id : {IDC_LB_COLUMNS, IDC_LB_TABS}) {
    for (int i = 0; i < 40; ++i) {
      // Long enough to overrun both boxes, and with 40 items also more than their rows, so the
      // vertical bar has to appear while the horizontal one still must not.
      Add(id, {L"a rather long item text that is wider than the box\tafter a tab"});
    }
    ::SendMessageW(Box(id)->GetSafeHwnd(), WM_SIZE, 0, 0);
    EXPECT_EQ(nullptr, ::GetDlgItem(Box(id)->GetSafeHwnd(), KW_LISTBOX_HSCROLL_ID)) << id;
    EXPECT_NE(nullptr, ::GetDlgItem(Box(id)->GetSafeHwnd(), KW_LISTBOX_VSCROLL_ID)) << id;
  }
}

TEST_F(ListBoxTest, ItemFromPoint) {
  SizeClient(IDC_LB_SINGLE, 120, 4 * 14 + 3);
  Add(IDC_LB_SINGLE, {L"0", L"1", L"2"});
  // The low word is the item and the high word is 0 inside the client: y 20 falls in row 20 / 14 =
  // 1.
  EXPECT_EQ(MAKELONG(1, 0), Send(IDC_LB_SINGLE, LB_ITEMFROMPOINT, 0, MAKELPARAM(10, 20)));
  // Below the items but inside: the nearest item, inside.
  EXPECT_EQ(MAKELONG(2, 0), Send(IDC_LB_SINGLE, LB_ITEMFROMPOINT, 0, MAKELPARAM(10, 55)));
  // Outside the client.
  EXPECT_EQ(1, HIWORD(Send(IDC_LB_SINGLE, LB_ITEMFROMPOINT, 0, MAKELPARAM(10, 500))));
}

// Mouse and keys.

TEST_F(ListBoxTest, ShiftClickTogglesLikeControlClickAndDraggingOnlyAdds) {
  const UINT id = IDC_LB_EXTENDED;
  Add(id, {L"a", L"b", L"c", L"d"});
  Click(id, 0);
  EXPECT_EQ(std::vector<int>({0}), Selected(id));
  // Each pass ends with item 0 alone selected, as it began, so the second key starts from the same
  // state as the first.
  for (WPARAM key : {static_cast<WPARAM>(MK_SHIFT), static_cast<WPARAM>(MK_CONTROL)}) {
    Click(id, 2, key);
    EXPECT_EQ(std::vector<int>({0, 2}), Selected(id)) << key;   // no range
    EXPECT_EQ(2, Send(id, LB_GETCARETINDEX));
    Click(id, 2, key);
    EXPECT_EQ(std::vector<int>({0}), Selected(id)) << key;
    EXPECT_EQ(0, Send(id, LB_GETCARETINDEX));                  // the first still selected
  }
  // A plain click selects only the clicked item.
  Click(id, 3);
  EXPECT_EQ(std::vector<int>({3}), Selected(id));
  // Dragging over items adds them and never removes.
  const POINT over1 = ItemCentre(id, 1);
  const POINT over3 = ItemCentre(id, 3);
  // MK_LBUTTON in the message makes this a drag; the button was already released in Click. Item 1
  // is added, item 3 was selected before, and coming back to item 1 does not toggle it off.
  Send(id, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over1.x, over1.y));
  Send(id, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over3.x, over3.y));
  Send(id, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over1.x, over1.y));
  EXPECT_EQ(std::vector<int>({1, 3}), Selected(id));
  // Every release tells the parent.
  dialog.notifications.clear();
  Click(id, 0);
  // A release far outside the client notifies too. With the one from Click that makes two, so
  // pressing the button sends nothing of its own.
  Send(id, WM_LBUTTONUP, 0, MAKELPARAM(500, 500));
  EXPECT_EQ(2, dialog.Count(id, LBN_SELCHANGE));
  // A single-selection box ignores Ctrl and Shift clicks.
  Add(IDC_LB_SINGLE, {L"a", L"b"});
  Click(IDC_LB_SINGLE, 1);
  Click(IDC_LB_SINGLE, 0, MK_CONTROL);
  EXPECT_EQ(1, Send(IDC_LB_SINGLE, LB_GETCURSEL));
  // A double click on an item.
  const POINT at = ItemCentre(IDC_LB_SINGLE, 0);
  Send(IDC_LB_SINGLE, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(1, dialog.Count(IDC_LB_SINGLE, LBN_DBLCLK));   // once, though the box has LBS_NOTIFY
  // At y 200 the point is below both items, and the count must stay at one.
  Send(IDC_LB_SINGLE, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, 200));
  EXPECT_EQ(1, dialog.Count(IDC_LB_SINGLE, LBN_DBLCLK));   // below the items: none
}

TEST_F(ListBoxTest, EveryKeyCollapsesAMultipleSelectionAndNotifies) {
  const UINT id = IDC_LB_EXTENDED;
  Add(id, {L"a", L"b", L"c", L"d"});
  Click(id, 0);
  Click(id, 2, MK_CONTROL);
  Click(id, 3, MK_CONTROL);
  ASSERT_EQ(std::vector<int>({0, 2, 3}), Selected(id));
  dialog.notifications.clear();
  Send(id, WM_KEYDOWN, 'B', 0);  // no action of its own
  // The item clicked last is the current one and is what remains of the three.
  EXPECT_EQ(std::vector<int>({3}), Selected(id));
  EXPECT_EQ(1, dialog.Count(id, LBN_SELCHANGE));
  // Arrows move the current item and its flag.
  Send(id, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(std::vector<int>({2}), Selected(id));
  EXPECT_EQ(2, Send(id, LB_GETCARETINDEX));
  Send(id, WM_KEYDOWN, VK_SHIFT, 0);  // alone: ignored
  // One notification came from B and one from the arrow; Shift adds none, or holding it for a
  // click would already collapse the selection.
  EXPECT_EQ(2, dialog.Count(id, LBN_SELCHANGE));
}

TEST_F(ListBoxTest, ArrowsReachTheBoxThroughTheDialogLoop) {
  const UINT id = IDC_LB_SINGLE;
  Add(id, {L"a", L"b", L"c"});
  Box(id)->SetFocus();
  Send(id, LB_SETCURSEL, 0);
  ::PostMessageW(Box(id)->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
  // Posted and pumped with pre-translation, because the dialog's own keyboard handling would
  // otherwise take the arrow and move the focus to another control. A sent message would not show
  // this.
  PumpTranslated();
  EXPECT_EQ(1, Send(id, LB_GETCURSEL));
  EXPECT_EQ(Box(id)->GetSafeHwnd(), ::GetFocus());  // the dialog did not move the focus
  // Down at the end stays at the last item; Up at the start at the first.
  Send(id, WM_KEYDOWN, VK_DOWN, 0);
  Send(id, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(2, Send(id, LB_GETCURSEL));
  // More steps than there are items above: 2, 1, 0 and then twice at 0 without wrapping.
  for (int i = 0; i < 4; ++i) Send(id, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(0, Send(id, LB_GETCURSEL));
}

TEST_F(ListBoxTest, TypedLettersStepThroughMatchesAndWrap) {
  const UINT id = IDC_LB_SINGLE;
  Add(id, {L"Alpha", L"beta", L"apple", L"Banana", L"avocado"});
  CKwListBox* box = Box(id);
  // One letter starts after the current item (none: the first), so the first match is skipped.
  Send(id, WM_CHAR, 'a', 0);
  // The search starts at item 1, so Alpha is passed over and apple at 2 is found first.
  EXPECT_EQ(2, Send(id, LB_GETCURSEL));
  // The same letter typed again after a pause: a new matcher stands for the pause.
  const int expected[] = {4, 0, 2, 4};
  for (int next : expected) {
    // The matcher keeps the letters typed so far. Without a new one the second letter would extend
    // the prefix to two letters, which no item begins with.
    box->m_matcher = CKwMatchPronounce();
    Send(id, WM_CHAR, 'A', 0);
    EXPECT_EQ(next, Send(id, LB_GETCURSEL));
  }
  // Letters typed quickly make a prefix.
  box->m_matcher = CKwMatchPronounce();
  Send(id, WM_CHAR, 'b', 0);
  Send(id, WM_CHAR, 'a', 0);
  // From item 4, b wraps round to beta at 1; then ba no longer fits beta and leads on to Banana.
  EXPECT_EQ(3, Send(id, LB_GETCURSEL));
  dialog.notifications.clear();
  // An empty prefix would fit every item, so it must leave the current item alone and send
  // nothing. A prefix without a match also keeps the current item.
  box->SelectByPrefix(L"");
  EXPECT_EQ(3, Send(id, LB_GETCURSEL));
  EXPECT_TRUE(dialog.notifications.empty());
  box->SelectByPrefix(L"zz");
  EXPECT_EQ(3, Send(id, LB_GETCURSEL));
}

TEST_F(ListBoxTest, PinyinInitialsFindAChineseItem) {
  const UINT id = IDC_LB_SINGLE;
  Add(id, {L"上海", L"北京", L"中国", L"广州"});
  // Letters are compared with the initials of the pinyin: 中国 is zhong guo, so zg finds item 2. 广州,
  // with gz, does not match.
  Send(id, WM_CHAR, 'z', 0);
  Send(id, WM_CHAR, 'g', 0);
  EXPECT_EQ(2, Send(id, LB_GETCURSEL));
  Box(id)->m_matcher = CKwMatchPronounce();
  Send(id, WM_CHAR, 'b', 0);
  EXPECT_EQ(1, Send(id, LB_GETCURSEL));
}

TEST_F(ListBoxTest, TypeAheadInAMultipleSelectionBoxSetsTheFlags) {
  const UINT id = IDC_LB_MULTIPLE;
  Add(id, {L"one", L"two", L"three", L"four"});
  Send(id, LB_SETSEL, TRUE, 0);
  Send(id, LB_SETSEL, TRUE, 1);
  Box(id)->SelectByPrefix(L"t");   // from the highest selected, one further
  // Item 1 also begins with t but is where the search starts from. The match replaces the earlier
  // flags instead of joining them.
  EXPECT_EQ(std::vector<int>({2}), Selected(id));
}

// The tip.

TEST_F(ListBoxTest, TipShowsACutOffItemOverTheItem) {
  const UINT id = IDC_LB_NARROW;
  CKwListBox* box = NarrowBoxWith({L"short", L"a text much wider than the narrow box"});
  CKwListBoxTip* tip = box->m_pTip;
  // The short one fits: no tip.
  const POINT first = ItemCentre(id, 0);
  // Only the message is sent, while the real cursor stays away, so the box has to go by the
  // coordinates in the message.
  Send(id, WM_MOUSEMOVE, 0, MAKELPARAM(first.x, first.y));
  EXPECT_FALSE(tip->IsWindowVisible());
  const POINT second = ItemCentre(id, 1);
  Send(id, WM_MOUSEMOVE, 0, MAKELPARAM(second.x, second.y));
  ASSERT_TRUE(tip->IsWindowVisible());
  // With the capture the tip gets mouse messages from outside its window as well, which lets it
  // notice the pointer leaving the item.
  EXPECT_EQ(tip->GetSafeHwnd(), ::GetCapture());
  RECT item = {};
  Send(id, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  // A rectangle is two points, so both corners are turned into screen coordinates in one call, to
  // compare with GetWindowRect.
  MapWindowPoints(box->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&item), 2);
  CRect shown;
  tip->GetWindowRect(&shown);
  EXPECT_EQ(item.left - 1, shown.left);
  EXPECT_EQ(item.top - 1, shown.top);
  // Taken from the item height and not from item.bottom, because this row is only partly visible
  // and its rectangle ends at the client edge. The tip shows the full row with 1 px above and
  // below.
  EXPECT_EQ(item.top + box->m_nItemHeight + 1, shown.bottom);
  EXPECT_GT(shown.right, item.right);
  // Lets the tip paint before the screen area is read.
  PumpPending();
  CRect around = shown;
  around.InflateRect(30, 20);
  EXPECT_TRUE(SaveScreenArea(around, LISTBOX_TIP_SHOT_PATH) && SaveSampleScreenshot(around, L"list-box-tip.bmp"));
  // A second Show while visible is ignored.
  const RECT elsewhere = {5, 5, 300, 30};
  // The visible tip keeps its place until it is hidden; to show another item it has to be hidden
  // first.
  tip->Show(L"another", FALSE, elsewhere);
  CRect still;
  tip->GetWindowRect(&still);
  EXPECT_EQ(shown, still);
  // A click on the tip reaches the item under it, in the box's client coordinates.
  CRect tipClient;
  // The click is posted to the tip, not to the box. The tip has to hide, give up the capture and
  // pass the click on with its point converted, so that item 1 becomes current.
  tip->GetClientRect(&tipClient);
  ::PostMessageW(tip->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, tipClient.Height() / 2));
  PumpTranslated();
  EXPECT_FALSE(tip->IsWindowVisible());
  EXPECT_NE(tip->GetSafeHwnd(), ::GetCapture());
  EXPECT_EQ(1, Send(id, LB_GETCURSEL));
}

TEST_F(ListBoxTest, AKeyHidesTheTipAndReachesTheBox) {
  const UINT id = IDC_LB_NARROW;
  CKwListBox* box = NarrowBoxWith({L"a text much wider than the narrow box", L"second"});
  const POINT at = ItemCentre(id, 0);
  Send(id, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  // The key below goes to the tip's window, so the test makes sense only while that window is
  // showing.
  ASSERT_TRUE(box->m_pTip->IsWindowVisible());
  dialog.notifications.clear();
  ::PostMessageW(box->m_pTip->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
  PumpTranslated();
  EXPECT_FALSE(box->m_pTip->IsWindowVisible());
  EXPECT_EQ(0, Send(id, LB_GETCURSEL));   // down from no item makes the first current
  EXPECT_EQ(1, dialog.Count(id, LBN_SELCHANGE));
}

TEST_F(ListBoxTest, TipNearTheScreenBottomEndsSixPixelsAbove) {
  CKwListBox* box = NarrowBoxWith({});
  const int bottom = GetSystemMetrics(SM_CYMAXIMIZED);
  // The item is 16 px high and reaches 6 px past the limit, so the tip has to move up by 12.
  const RECT item = {100, bottom - 10, 160, bottom + 6};
  box->m_pTip->Show(L"near the bottom of the screen", TRUE, item);
  ASSERT_TRUE(box->m_pTip->IsWindowVisible());
  CRect shown;
  box->m_pTip->GetWindowRect(&shown);
  EXPECT_EQ(bottom - 6, shown.bottom);
  // The tip was moved as a whole and not cut to the space left.
  EXPECT_EQ(16, shown.Height());
  box->m_pTip->Hide();
}

// Pixels.

TEST_F(ListBoxTest, SelectedRowAndDisabledBoxColours) {
  CrispFaceFont crisp;
  const UINT id = IDC_LB_SINGLE;
  Add(id, {L"", L"second", L"third"});
  Send(id, LB_SETCURSEL, 0);
  CKwListBox* box = Box(id);
  box->RedrawWindow();
  {
    // The block ends this capture before the box changes; the second one is taken after the
    // redraw.
    Capture pixels(box->GetSafeHwnd());
    // Rows are 14 px high: y 7 is the middle of item 0, and y 50 lies below the third row, which
    // ends at 42.
    EXPECT_EQ(0xEFCBB5u, pixels.At(60, 7));    // IDS_COLOR_LISTBOX_SELECTBACK
    EXPECT_EQ(0xFFFFFFu, pixels.At(60, 50));   // IDS_COLOR_LISTBOX below the items
  }
  box->EnableWindow(FALSE);
  // The selection is cleared so that the first row shows the disabled colour too, checked at y 7
  // below.
  Send(id, LB_SETCURSEL, static_cast<WPARAM>(-1));
  box->RedrawWindow();
  Capture pixels(box->GetSafeHwnd());
  EXPECT_EQ(0xCB9D4Du, pixels.At(60, 50));     // IDS_COLOR_LISTBOXGRAY
  EXPECT_EQ(0xCB9D4Du, pixels.At(90, 7));
}

TEST_F(ListBoxTest, SingleMultiColumnAndTabStopBoxesShowTheirRowsAndSelections) {
  Add(IDC_LB_SINGLE, {L"第一项 first", L"第二项 second", L"第三项 third", L"第四项", L"第五项", L"第六项"});
  Send(IDC_LB_SINGLE, LB_SETCURSEL, 1);
  Add(IDC_LB_EXTENDED, {L"one", L"two", L"three", L"four"});
  // Selects items 1 to 2 as a range, while the multiple-selection box further down gets its two
  // items one by one, with a gap.
  Send(IDC_LB_EXTENDED, LB_SELITEMRANGEEX, 1, 2);
  Add(IDC_LB_SORTED, {L"pear", L"Apple", L"fig", L"apple"});
  for (int i = 0; i < 12; ++i) {
    const std::wstring text = L"col " + std::to_wstring(i);
    Send(IDC_LB_COLUMNS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  const int stops[] = {48};
  // The stops are set before the texts with tabs are added and drawn, so the second column starts
  // at the same place in each row.
  Send(IDC_LB_TABS, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
  Add(IDC_LB_TABS, {L"名称\t数值", L"width\t120", L"height\t80"});
  Send(IDC_LB_TABS, LB_SETCURSEL, 1);
  Add(IDC_LB_MULTIPLE, {L"甲", L"乙", L"丙"});
  Send(IDC_LB_MULTIPLE, LB_SETSEL, TRUE, 0);
  Send(IDC_LB_MULTIPLE, LB_SETSEL, TRUE, 2);
  // RDW_ALLCHILDREN takes in the boxes and their bars, and RDW_UPDATENOW paints before the call
  // returns, so the captures below see finished pixels.
  dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpFor(100);
  // Every box shows its rows' text; the selected rows (one, a range, scattered ones) stand in the
  // selection's colour, the others in the box's.
  const COLORREF selectBack = 0xEFCBB5u, back = 0xFFFFFFu;  // IDS_COLOR_LISTBOX_SELECTBACK, IDS_COLOR_LISTBOX
  const struct {
    UINT id;
    // Also the item's index in the box, used directly for LB_GETITEMRECT. Rows next to a selected
    // one are listed as well, so a selection colour spreading too far would be caught.
    int row;
    bool selected;
  } rows[] = {
      {IDC_LB_SINGLE, 0, false},   {IDC_LB_SINGLE, 1, true},    {IDC_LB_EXTENDED, 0, false},
      {IDC_LB_EXTENDED, 1, true},  {IDC_LB_EXTENDED, 2, true},  {IDC_LB_EXTENDED, 3, false},
      {IDC_LB_SORTED, 0, false},   {IDC_LB_COLUMNS, 0, false},
      {IDC_LB_TABS, 1, true},      {IDC_LB_TABS, 2, false},     {IDC_LB_MULTIPLE, 0, true},
      {IDC_LB_MULTIPLE, 1, false}, {IDC_LB_MULTIPLE, 2, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.id << " row " << r.row);
    RECT item = {};
    ASSERT_NE(LB_ERR, Send(r.id, LB_GETITEMRECT, r.row, reinterpret_cast<LPARAM>(&item)));
    const Capture pixels(Box(r.id)->GetSafeHwnd());
    const COLORREF rowBack = r.selected ? selectBack : back;
    // Taken near the right end at half height, beyond the short texts, so the pixel shows the
    // background alone.
    EXPECT_EQ(rowBack, pixels.At(item.right - 6, (item.top + item.bottom) / 2));
    // Counts the pixels that differ from the row's background. The outermost pixel on each side is
    // left out, so an edge line is not taken for text.
    int ink = 0;
    for (int y = item.top + 1; y < item.bottom - 1; ++y)
      for (int x = item.left + 1; x < item.right - 1; ++x) ink += pixels.At(x, y) != rowBack;
    EXPECT_GT(ink, 8) << "the row's text";
  }
  EXPECT_TRUE(SaveWindowScreenshot(dialog.GetSafeHwnd(), LISTBOX_SHOT_PATH, L"list-boxes.bmp"));
}

// What must crash nothing.

TEST_F(ListBoxTest, ZeroHeightBoxEmptyKeysAndStrayIndices) {
  const UINT zero = IDC_LB_ZERO;
  // No rows at all, which makes every division by the row count and every scroll into view an edge
  // case. Items can still be added and counted.
  EXPECT_EQ(0, Box(zero)->m_nRows);
  for (int i = 0; i < 5; ++i) Add(zero, {L"item"});
  EXPECT_EQ(5, Send(zero, LB_GETCOUNT));
  RECT rect = {};
  // The index is valid, so the answer is not LB_ERR even though no row can show the item.
  EXPECT_EQ(0, Send(zero, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect)));
  EXPECT_EQ(0, Send(zero, LB_SETCURSEL, 4));
  for (UINT key : {UINT{VK_DOWN}, UINT{VK_UP}, UINT{VK_LEFT}, UINT{VK_RIGHT}, UINT{'A'}}) Send(zero, WM_KEYDOWN, key, 0);
  // lParam is 0, so the box cannot count on a scroll bar handle coming with the message.
  Send(zero, WM_VSCROLL, SB_PAGEDOWN, 0);
  Send(zero, WM_HSCROLL, SB_LINERIGHT, 0);
  Send(zero, WM_MOUSEMOVE, 0, MAKELPARAM(3, 0));
  Send(zero, LB_DELETESTRING, 4);
  Box(zero)->RedrawWindow();
  Send(zero, LB_RESETCONTENT);
  // The multi-column box made too low for a row.
  SizeClient(IDC_LB_COLUMNS, 120, 2);
  for (int i = 0; i < 5; ++i) Add(IDC_LB_COLUMNS, {L"item"});
  Send(IDC_LB_COLUMNS, WM_HSCROLL, SB_LINERIGHT, 0);
  Send(IDC_LB_COLUMNS, LB_DELETESTRING, 0);
  Send(IDC_LB_COLUMNS, WM_KEYDOWN, VK_RIGHT, 0);
  Box(IDC_LB_COLUMNS)->RedrawWindow();

  // Keys on an empty box keep no current item but still notify.
  for (UINT id : {IDC_LB_SINGLE, IDC_LB_EXTENDED, IDC_LB_COLUMNS}) {
    dialog.notifications.clear();
    Send(id, LB_RESETCONTENT);
    // Five keys for the five notifications expected below, four arrows and one letter.
    for (UINT key : {UINT{VK_DOWN}, UINT{VK_RIGHT}, UINT{VK_UP}, UINT{VK_LEFT}, UINT{'Q'}}) Send(id, WM_KEYDOWN, key, 0);
    EXPECT_EQ(LB_ERR, Send(id, LB_GETCURSEL)) << id;
    EXPECT_EQ(-1, Send(id, LB_GETCARETINDEX)) << id;
    EXPECT_EQ(5, dialog.Count(id, LBN_SELCHANGE)) << id;
    // Typing, a Ctrl click and a drag all look for an item, and here there is none to find.
    Send(id, WM_CHAR, 'q', 0);
    Send(id, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(5, 5));
    Send(id, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
  }
  // Out-of-range indices everywhere.
  const UINT id = IDC_LB_EXTENDED;
  Add(id, {L"a"});
  // Below the range, equal to the count of one, and far above it. -1 is not among them, as several
  // list box messages give it a meaning of its own.
  for (WPARAM index : {static_cast<WPARAM>(-5), static_cast<WPARAM>(1), static_cast<WPARAM>(1000)}) {
    EXPECT_EQ(LB_ERR, Send(id, LB_GETTEXTLEN, index));
    EXPECT_EQ(LB_ERR, Send(id, LB_DELETESTRING, index));
    EXPECT_EQ(LB_ERR, Send(id, LB_SETTOPINDEX, index));
    EXPECT_EQ(LB_ERR, Send(id, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect)));
    EXPECT_EQ(LB_ERR, Send(id, LB_SETSEL, TRUE, static_cast<LPARAM>(index)));
    // Item 0 is valid, but one bad end is enough to refuse the whole range.
    EXPECT_EQ(LB_ERR, Send(id, LB_SELITEMRANGEEX, 0, static_cast<LPARAM>(index)));
  }
  // A null buffer or text is refused even when the index is valid.
  EXPECT_EQ(LB_ERR, Send(id, LB_GETTEXT, 0, 0));
  EXPECT_EQ(LB_ERR, Send(id, LB_GETSELITEMS, 4, 0));
  EXPECT_EQ(LB_ERR, Send(id, LB_FINDSTRING, static_cast<WPARAM>(-1), 0));
  // None of the refused calls removed the one item.
  EXPECT_EQ(1, Send(id, LB_GETCOUNT));
}
