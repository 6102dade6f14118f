// The combo box's drop-down list: rows and scroll bar for a window height, rows aligned to the
// bottom above the combo, sorted insertion, deletion, the pointer's highlight, the messages to the
// combo and the tip of a cut-off row.
#include <gtest/gtest.h>

#include <memory>

#include "controls/CKwDropDownWnd.h"
#include "controls/KwMessages.h"
#include "tests/controls/ControlTestSupport.h"
#include "tests/controls/Screenshot.h"

using namespace NS_KwWinCtrl;

// With 20 items and 5 visible rows the last useful top row is 20 - 5 = 15, where line and page
// down stop. Page up moves one row less than a page (10 to 6), while page down moves a full page
// (0 to 5). A top row already past the limit, 16, is left alone, and SB_ENDSCROLL ignores the
// track position.
TEST(DropDownRulesTest, ScrollCodesMoveTheTopRowWithinTheItems) {
  struct Case {
    UINT code;
    int count, top, visible, track, result;
  } const cases[] = {
      {SB_LINEUP, 20, 0, 5, 0, 0},       {SB_LINEUP, 20, 3, 5, 0, 2},
      {SB_LINEDOWN, 20, 14, 5, 0, 15},   {SB_LINEDOWN, 20, 15, 5, 0, 15},
      {SB_PAGEUP, 20, 3, 5, 0, 0},       {SB_PAGEUP, 20, 10, 5, 0, 6},
      {SB_PAGEDOWN, 20, 0, 5, 0, 5},     {SB_PAGEDOWN, 20, 12, 5, 0, 15},
      {SB_PAGEDOWN, 20, 16, 5, 0, 16},   {SB_THUMBTRACK, 20, 0, 5, 9, 9},
      {SB_THUMBPOSITION, 20, 0, 5, 7, 7}, {SB_ENDSCROLL, 20, 4, 5, 9, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, DropDownScrollTop(c.code, c.count, c.top, c.visible, c.track))
        << c.code << " from " << c.top;
  }
}

// Centring puts half a page above the row: 10 - 5 / 2 = 8. The result is then held between 0 and
// count - visible, so row 1 gives 0 rather than -1, and row 19 gives 15 rather than 17.
TEST(DropDownRulesTest, AnOutOfViewHighlightIsCentred) {
  EXPECT_EQ(8, CenteredTopRow(10, 20, 0, 5));
  EXPECT_EQ(0, CenteredTopRow(1, 20, 10, 5));
  EXPECT_EQ(15, CenteredTopRow(19, 20, 0, 5));
  EXPECT_EQ(3, CenteredTopRow(5, 20, 3, 5));  // visible: unchanged
  EXPECT_EQ(0, CenteredTopRow(2, 3, 0, 5));   // all fit
}

// An equal key goes in front of the existing one, hence 0 for APPLE. Letters sort before the
// double-byte characters, whose lead bytes start at B0 here. B9FA falls between B0A1 and D6D0,
// giving 3. Unicode order would differ, as U+4E2D comes before U+554A.
TEST(DropDownRulesTest, SortedInsertionComparesUpperCasedCodePageBytes) {
  CStringArray items;
  items.Add(L"apple");
  items.Add(L"Banana");
  items.Add(L"啊");  // B0A1 in GB2312
  items.Add(L"中");  // D6D0
  EXPECT_EQ(0, SortedInsertIndex(items, L"APPLE"));
  EXPECT_EQ(1, SortedInsertIndex(items, L"b"));
  EXPECT_EQ(2, SortedInsertIndex(items, L"zebra"));
  EXPECT_EQ(3, SortedInsertIndex(items, L"国"));  // B9FA
  EXPECT_EQ(4, SortedInsertIndex(items, L"做"));  // D7F6
}

namespace {

// The list is released in TearDown, while the host window that owns it still exists; host_ goes
// only when the fixture itself is destroyed.
class DropDownWndTest : public testing::Test {
 protected:
  void SetUp() override {
    InitSkinFaces();
    list_.reset(new CKwDropDownWnd);
  }
  void TearDown() override { list_.reset(); }

  // A list window as the combo makes one, items added, then placed and shown.
  void Open(int count, CRect rect, LONG_PTR mark = 0) {
    ASSERT_TRUE(list_->CreateEx(WS_EX_TOPMOST, CKwDropDownWnd::kClassName, L"DropDown",
                                WS_POPUP | WS_CLIPSIBLINGS, CRect(0, 0, 10, 10),
                                CWnd::FromHandle(host_.hwnd()), 0));
    // The mark is set before the window is placed and its rows are laid out; a value of 1 asks for
    // rows aligned to the bottom.
    SetWindowLongPtrW(list_->GetSafeHwnd(), GWLP_USERDATA, mark);
    for (int i = 0; i < count; ++i) {
      CString text;
      text.Format(L"item %d", i);
      list_->AddString(text);
    }
    list_->SetWindowPos(&CWnd::wndTopMost, rect.left, rect.top, rect.Width(), rect.Height(),
                        SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Rows are counted once the window has its final height, because the number that fits depends
    // on it.
    list_->RecalcVisibleRows();
    list_->UpdateScrollBar();
    list_->PositionScrollBar();
    PumpPending();
  }
  CRect ClientOnScreen() {
    CRect rc;
    list_->GetClientRect(&rc);
    list_->ClientToScreen(&rc);
    return rc;
  }
  void Mouse(UINT message, int x, int y) {
    // Sent straight to the list, so the real cursor stays where it is. Coordinates are client ones
    // and may be negative, since each is packed as a 16-bit value.
    list_->SendMessage(message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
  }

  RecordingHost host_;
  std::unique_ptr<CKwDropDownWnd> list_;
};

}  // namespace

// Three rows of 18 pixels plus a one-pixel border at top and bottom make 56, so the client area
// runs from 101 to 155. A row leaves one pixel free on either side of the 148-pixel client width.
TEST_F(DropDownWndTest, ThreeItemsFitWithoutAScrollBarOnePixelBelowTheTop) {
  Open(3, CRect(100, 100, 250, 100 + 3 * 18 + 2));
  EXPECT_EQ(CRect(101, 101, 249, 155), ClientOnScreen());
  EXPECT_EQ(3, list_->m_nVisibleRows);
  EXPECT_FALSE(list_->m_bScrollBarShown);
  EXPECT_FALSE(list_->m_pScrollBar->IsWindowVisible());
  EXPECT_EQ(CRect(1, 0, 147, 18), list_->RowRect(0));
}

// Without the two border pixels 90 remain, which is five rows of 18. The bar's range ends at the
// last index, 19, and its page of 5 limits the position to 15.
TEST_F(DropDownWndTest, TwentyItemsInNinetyTwoPixelsShowFiveRowsAndTheBar) {
  Open(20, CRect(100, 100, 250, 192));
  EXPECT_EQ(5, list_->m_nVisibleRows);
  EXPECT_TRUE(list_->m_bScrollBarShown);
  EXPECT_TRUE(list_->m_pScrollBar->IsWindowVisible());
  EXPECT_EQ(static_cast<int>(CKwDropDownWnd::kScrollBarId), list_->m_pScrollBar->GetDlgCtrlID());
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(list_->m_pScrollBar->GetSafeHwnd(), SB_CTL, &info));
  EXPECT_EQ(0, info.nMin);
  EXPECT_EQ(19, info.nMax);
  EXPECT_EQ(5u, info.nPage);

  // The bar scrolls the list; the highlight is brought back into view.
  list_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0),
                     reinterpret_cast<LPARAM>(list_->m_pScrollBar->GetSafeHwnd()));
  EXPECT_EQ(5, list_->m_nTopRow);
  EXPECT_EQ(5, list_->m_pScrollBar->GetScrollPos());
  // Row 17 is outside rows 5 to 9, so it is centred: 17 - 2 = 15, also the highest top row.
  // ScrollIntoView instead makes row 2 the top row itself, where centring would give 0.
  list_->SetSel(17);
  list_->EnsureVisible();
  EXPECT_EQ(15, list_->m_nTopRow);
  list_->ScrollIntoView(2);
  EXPECT_EQ(2, list_->m_nTopRow);
}

TEST_F(DropDownWndTest, AListAboveTheComboAlignsItsRowsToTheBottom) {
  Open(20, CRect(100, 100, 250, 162), 1);  // 60 inside the border: 3 rows and 6 spare pixels
  EXPECT_EQ(3, list_->m_nVisibleRows);
  // The 6 spare pixels are taken off the top of the client area, 101 + 6 = 107, so the last row
  // ends right at the lower border.
  EXPECT_EQ(CRect(101, 107, 249, 161), ClientOnScreen());
}

// No window is created here; the items and highlight work on the bare object. AddString returns
// the new item count, not the position: "a" lands at index 0 but the result is 2. DeleteString
// returns the index it removed.
TEST_F(DropDownWndTest, SortedInsertionAndDeletionKeepTheHighlightOnItsItem) {
  list_->m_bSort = TRUE;
  list_->AddString(L"b");
  list_->m_nSel = 0;
  EXPECT_EQ(2, list_->AddString(L"a"));
  EXPECT_EQ(CString(L"a"), list_->m_arrItems[0]);
  EXPECT_EQ(1, list_->m_nSel);

  list_->AddString(L"c");
  EXPECT_EQ(0, list_->DeleteString(0));  // above the highlight
  EXPECT_EQ(0, list_->m_nSel);
  list_->m_nSel = 1;
  EXPECT_EQ(1, list_->DeleteString(1));  // the highlighted last item
  // Deleting the highlighted last item clears the highlight instead of moving it to a neighbour.
  EXPECT_EQ(-1, list_->m_nSel);
  EXPECT_EQ(-1, list_->DeleteString(5));
  EXPECT_EQ(-1, list_->DeleteString(-1));
  EXPECT_EQ(1, list_->m_arrItems.GetSize());

  // The match is case-sensitive. A start index of 1 lies past the only item, and the search does
  // not wrap round to find "b" at 0.
  EXPECT_EQ(0, list_->FindStringExact(-1, L"b"));
  EXPECT_EQ(-1, list_->FindStringExact(-1, L"B"));
  EXPECT_EQ(-1, list_->FindStringExact(1, L"b"));
  list_->ResetContent();
  EXPECT_EQ(-1, list_->FindStringExact(-1, L"b"));
}

// Rows are 18 pixels high, so a third is 6. Both y 20 and y 25 lie in row 1, and y 14 lies in row
// 0.
TEST_F(DropDownWndTest, TheHighlightFollowsMovesOfAThirdOfARow) {
  Open(5, CRect(100, 100, 250, 100 + 5 * 18 + 2));
  Mouse(WM_MOUSEMOVE, 20, 20);  // row 1
  EXPECT_EQ(1, list_->m_nSel);
  Mouse(WM_MOUSEMOVE, 20, 25);  // 5 pixels on: stays
  EXPECT_EQ(1, list_->m_nSel);
  Mouse(WM_MOUSEMOVE, 20, 14);  // 6 pixels back, into row 0
  EXPECT_EQ(0, list_->m_nSel);
}

TEST_F(DropDownWndTest, AReleaseOnARowChoosesItAndBelowTheItemsClosesSilently) {
  Open(2, CRect(100, 100, 250, 100 + 4 * 18 + 2));
  // Drops whatever the host recorded while the list was opened, so the check for silence sees only
  // the release. At y 50 the row is 50 / 18 = 2, past the two items.
  host_.records.clear();
  list_->SetCapture();
  Mouse(WM_LBUTTONUP, 20, 50);  // row 2 holds no item
  EXPECT_FALSE(list_->IsWindowVisible());
  EXPECT_TRUE(host_.records.empty());

  // The list hid itself on the previous release and is shown again for the next case; y 20 then
  // picks row 1, which the combo receives in wParam.
  list_->ShowWindow(SW_SHOWNOACTIVATE);
  Mouse(WM_LBUTTONUP, 20, 20);
  EXPECT_FALSE(list_->IsWindowVisible());
  ASSERT_EQ(1u, host_.Of(WM_KWCOMBO_SELENDOK).size());
  EXPECT_EQ(1u, host_.Of(WM_KWCOMBO_SELENDOK)[0].wParam);
  EXPECT_EQ(1, list_->m_nSel);

  list_->ShowWindow(SW_SHOWNOACTIVATE);
  Mouse(WM_LBUTTONDOWN, -5, 20);  // outside
  EXPECT_FALSE(list_->IsWindowVisible());
  EXPECT_EQ(1u, host_.Of(WM_KWCOMBO_SELENDCANCEL).size());
  // Gives up any mouse capture still held, so that it cannot affect later tests.
  ReleaseCapture();
}

TEST_F(DropDownWndTest, ACutOffRowShowsItsTipAtTheRowsCorner) {
  CKwTipWnd tip;
  ASSERT_TRUE(tip.CreateTip(CWnd::FromHandle(host_.hwnd()), 255));
  list_->m_pTipWnd = &tip;
  // Opened empty at 80 pixels wide, so that one of the two texts added next fits and the other is
  // cut off.
  Open(0, CRect(100, 100, 180, 100 + 3 * 18 + 2));
  list_->AddString(L"short");
  list_->AddString(L"a text far wider than the list is");
  list_->ShowItemTip(0);
  EXPECT_FALSE(tip.IsWindowVisible());
  Mouse(WM_MOUSEMOVE, 20, 25);
  EXPECT_EQ(1, list_->m_nSel);
  ASSERT_TRUE(tip.IsWindowVisible());
  CRect rc;
  tip.GetWindowRect(&rc);
  EXPECT_EQ(CPoint(101, 101 + 18), rc.TopLeft());
  // Repaints the list with the items added after it was shown, so the picture includes them.
  list_->Invalidate();
  PumpPending();
  const RECT area = {90, 90, 400, 200};
  EXPECT_TRUE(SaveScreenArea(area, DROP_DOWN_SHOT_PATH));
  SaveSampleScreenshot(area, L"drop-down-list.bmp");
  // The tip is a local that dies before the fixture releases the list, so the list must not keep
  // pointing to it.
  list_->m_pTipWnd = nullptr;
}

TEST(DropDownClassTest, TheClassLivesWhileAListObjectDoes) {
  InitSkinFaces();
  WNDCLASSW wc;
  const HINSTANCE module = GetModuleHandleW(nullptr);
  {
    CKwDropDownWnd list;
    ASSERT_TRUE(GetClassInfoW(module, CKwDropDownWnd::kClassName, &wc));
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), wc.hCursor);
    // A window made by the class name alone is a bare window of the class.
    HWND bare = CreateWindowExW(0, CKwDropDownWnd::kClassName, L"DropDown", WS_POPUP, 0, 0, 50,
                                50, nullptr, nullptr, module, nullptr);
    ASSERT_NE(nullptr, bare);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(bare));
    // Windows refuses to unregister a class while a window of it exists, so the bare window goes
    // before the list object leaves its scope.
    DestroyWindow(bare);
  }
  EXPECT_FALSE(GetClassInfoW(module, CKwDropDownWnd::kClassName, &wc));
}
