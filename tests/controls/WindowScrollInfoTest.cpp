// Skinned scroll bars for a system list control, kept in step through the replaced User32
// functions; and the two rules of the layer (placement, merging a SetScrollInfo) as tables.
#include "controls/WindowScrollInfo.h"

#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CKwScrollBar.h"
#include "controls/CKwStubWnd.h"
#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/FrameworkWindows.h"
#include "HookTestSupport.h"
#include "Screenshot.h"

using namespace NS_KwWinCtrl;

namespace {

// ---- rules ----

TEST(WindowScrollRulesTest, PlacesTheBarsOverTheWindowsOwn) {
  // Both bars are 17 thick. A new vertical bar covers the client's right edge, 210 - 17 = 193 to
  // 210; one that was already there starts at 210 and ends at 227, outside the client area. On the
  // left side it spans 10 - 17 = -7 to 10. A horizontal bar follows the same rule at the bottom
  // edge, from 120 - 17 = 103, and the stub fills the corner between the two.
  const RECT client = {10, 20, 210, 120};  // in the parent's coordinates
  const struct {
    BOOL h, v, wasH, wasV, left;
    RECT given, vert, horz, stub;
  } cases[] = {
      // a newly shown vertical bar takes its width from the client area
      {0, 1, 0, 0, 0, {}, {193, 20, 210, 120}, {}, {}},
      // already shown: the client area already lacks it
      {0, 1, 0, 1, 0, {}, {210, 20, 227, 120}, {}, {}},
      {1, 0, 0, 0, 0, {}, {}, {10, 103, 193 + 17, 120}, {}},
      {1, 1, 0, 0, 0, {}, {193, 20, 210, 103}, {10, 103, 193, 120}, {193, 103, 210, 120}},
      // bars on the left side
      {0, 1, 0, 1, 1, {}, {-7, 20, 10, 120}, {}, {}},
      // a given rectangle is used as it is
      {1, 1, 1, 1, 0, {0, 0, 100, 50}, {100, 0, 117, 50}, {0, 50, 100, 67}, {100, 50, 117, 67}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << c.v << c.wasH << c.wasV << c.left);
    // An empty given rectangle means that the place is worked out from the client area; a filled
    // one gets the bars along its outside.
    ScrollBarPlacement p = PlaceWindowScrollBars(c.h, c.v, c.wasH, c.wasV, c.given, client, c.left, 17, 17);
    EXPECT_EQ(c.v, p.bShowVert);
    EXPECT_EQ(c.h, p.bShowHorz);
    EXPECT_EQ(c.h && c.v, p.bShowStub);
    // Only the rectangles of bars that are shown are compared; the table leaves the others empty.
    if (c.v) {
      EXPECT_TRUE(EqualRect(&c.vert, &p.rcVert));
    }
    if (c.h) {
      EXPECT_TRUE(EqualRect(&c.horz, &p.rcHorz));
    }
    if (c.h && c.v) {
      EXPECT_TRUE(EqualRect(&c.stub, &p.rcStub));
    }
  }
}

TEST(WindowScrollRulesTest, MergesACallersInformationIntoTheBars) {
  // The bar starts with the range 0 to 99, page 10 and position 40; what a case's mask leaves out
  // comes from here. With this page the last position is 99 - (10 - 1) = 90, which is why 95 is
  // cut to 90. The range holds 100 values, so a page of 100 still shows the bar and 101 hides it.
  const SCROLLINFO current = {sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 40, 0};
  const struct {
    UINT mask;
    int min, max;
    UINT page;
    int pos;
    BOOL hide;
    int passed;
  } cases[] = {
      {SIF_POS, 0, 0, 0, 50, FALSE, 50},
      {SIF_POS, 0, 0, 0, 95, FALSE, 90},       // clamped to max - (page - 1)
      {SIF_POS, 0, 0, 0, -5, FALSE, 0},
      {SIF_RANGE, 5, 5, 0, 0, TRUE, 0},        // an empty range hides the bar
      {SIF_RANGE | SIF_POS, 7, 3, 0, 50, TRUE, 50},  // hidden: passed as given
      {SIF_PAGE, 0, 0, 101, 0, TRUE, 0},       // a page above the range hides
      {SIF_PAGE, 0, 0, 100, 0, FALSE, 0},
      {SIF_PAGE | SIF_POS, 0, 0, 0, 99, FALSE, 99},  // page 0 reaches the maximum
      {SIF_RANGE | SIF_POS, INT_MIN, INT_MAX, 0, 7, FALSE, 7},
  };
  // The row with INT_MIN and INT_MAX has a range whose length does not fit an int, so it also
  // checks that the merge does not hide the bar or move the position through overflow.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mask << " " << c.min << ".." << c.max << " page " << c.page << " pos " << c.pos);
    SCROLLINFO caller = {sizeof caller, c.mask, c.min, c.max, c.page, c.pos, 0};
    MergedScrollInfo m = MergeScrollInfo(current, caller);
    EXPECT_EQ(c.hide, m.bHide);
    EXPECT_EQ(c.passed, m.nPassedPos);
  }
}

// ---- a system list control with skinned bars ----

void Pump() {
  // Runs until the queue is empty and does not wait, so posted updates of the bars are done when
  // it returns.
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

struct VScrollSeen {
  int thumbTracks = 0;
  HWND lastBar = nullptr;
};
VScrollSeen g_vscroll;
WNDPROC g_listProc = nullptr;

// Stands in front of the list's window procedure, counts thumb tracking and passes every message
// on, so the list still scrolls. For a scroll bar control lParam is its window, for a window's own
// bar it is null; lastBar therefore tells whether the skinned bar sent the message.
LRESULT CALLBACK RecordVScroll(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK) {
    ++g_vscroll.thumbTracks;
    g_vscroll.lastBar = reinterpret_cast<HWND>(lParam);
  }
  return ::CallWindowProcW(g_listProc, window, message, wParam, lParam);
}

// Holds a visible popup with a report list of 300 x 200 in it. The hooks and the probe module last
// for the whole suite, the windows for one test, and attaching is left to the tests.
class WindowScrollBarsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitSkinFaces();
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    // A module of its own that calls User32 as the system's modules do; loaded before the hooks.
    probes_ = ::LoadLibraryW(BesideTest(L"pagora_hook_target.dll").c_str());
    InstallScrollApiHooks();
  }
  static void TearDownTestSuite() {
    // The hooks write into the probe module's import table, so they are removed while that module
    // is still loaded.
    RemoveScrollApiHooks();
    ::FreeLibrary(probes_);
  }

  void SetUp() override {
    ASSERT_NE(nullptr, probes_);
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), L"window scroll bars", WS_POPUP | WS_VISIBLE,
                                 20, 20, 400, 300, nullptr, nullptr));
    list_ = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER, 10, 10, 300,
                              200, parent_.m_hWnd, reinterpret_cast<HMENU>(1009), nullptr, nullptr);
    ASSERT_NE(nullptr, list_);
    LVCOLUMNW column = {LVCF_TEXT | LVCF_WIDTH, 0, 200, const_cast<wchar_t*>(L"曲目")};
    ListView_InsertColumn(list_, 0, &column);
    // The procedure is replaced before a test attaches the bars, and the counters start again from
    // zero for each test.
    g_listProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordVScroll)));
    g_vscroll = {};
  }
  void TearDown() override {
    // A test may already have destroyed the list. Detaching afterwards drops a record that is
    // still held under this handle, before the parent of the bars goes.
    if (::IsWindow(list_)) ::DestroyWindow(list_);
    DetachWindowScrollBars(list_);
    parent_.DestroyWindow();
  }

  void AddRows(int count) {
    // One scroll update for the lot (each insert would otherwise move the bars again).
    ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < count; ++i) {
      // Sixteen characters hold "row ", an int of up to eleven characters and the closing null.
      wchar_t text[16];
      wsprintfW(text, L"row %d", i);
      // New rows go to the end, while their labels start again at 0: after AddRows(3) and
      // AddRows(40) there are 43 rows and the fourth reads "row 0".
      LVITEMW item = {LVIF_TEXT, ListView_GetItemCount(list_), 0, 0, 0, text};
      ListView_InsertItem(list_, &item);
    }
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    Pump();
  }

  // The bars are children of the list's parent, not of the list, so they are looked up there by
  // id. Shown also needs the parent to be visible, as IsWindowVisible takes the parents into
  // account.
  HWND Sibling(int id) const { return ::GetDlgItem(parent_.m_hWnd, id); }
  bool Shown(int id) const { return Sibling(id) && ::IsWindowVisible(Sibling(id)); }

  static HMODULE probes_;
  CWnd parent_;
  HWND list_ = nullptr;
};
HMODULE WindowScrollBarsTest::probes_ = nullptr;

// Negative ids lie outside the 16-bit values that ordinary dialog controls use, so a bar is not
// mistaken for one of the parent's own children.
constexpr int kVertId = -65535, kHorzId = -65534, kStubId = -65533;

TEST_F(WindowScrollBarsTest, BarsAppearWithTheListsOwnAndFollowItsRange) {
  ASSERT_TRUE(AttachWindowScrollBars(list_));
  EXPECT_TRUE(AttachWindowScrollBars(list_));  // twice: one record
  // The result is the index of the record, the one GetWindowScrollInfoAt takes; a window without a
  // record gives -3.
  EXPECT_EQ(0, FindWindowScrollInfo(list_));
  EXPECT_EQ(-3, FindWindowScrollInfo(parent_.m_hWnd));
  ASSERT_NE(nullptr, Sibling(kVertId));
  EXPECT_EQ(kVertId, ::GetDlgCtrlID(Sibling(kVertId)));

  // Three rows fit in the list and leave both bars hidden, though their windows exist since the
  // attach. The 43 rows after the next call do not fit.
  AddRows(3);
  EXPECT_FALSE(Shown(kVertId));
  EXPECT_FALSE(Shown(kHorzId));

  AddRows(40);
  ASSERT_TRUE(Shown(kVertId));
  EXPECT_FALSE(Shown(kStubId));
  WindowScrollInfo* record = GetWindowScrollInfoAt(0);
  EXPECT_TRUE(record->bVertShown);
  SCROLLINFO own = {sizeof own, SIF_ALL};
  ::GetScrollInfo(list_, SB_VERT, &own);  // the program's own call: the list's own bar
  SCROLLINFO skinned = {sizeof skinned, SIF_ALL};
  ::SendMessageW(Sibling(kVertId), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&skinned));
  EXPECT_EQ(own.nMax, skinned.nMax);
  EXPECT_EQ(own.nPage, skinned.nPage);
  // Over the right edge of the list's client area, in the parent's coordinates.
  RECT bar, client;
  ::GetWindowRect(Sibling(kVertId), &bar);
  ::GetClientRect(list_, &client);
  ::MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  // Both rectangles are in screen coordinates by now. The client area already lacks the list's own
  // bar, so the skinned one starts exactly where it ends.
  EXPECT_EQ(client.right, bar.left);
  EXPECT_EQ(client.top, bar.top);

  // A wide column brings the horizontal bar and the stub, in the window colour.
  ListView_SetColumnWidth(list_, 0, 900);
  Pump();
  EXPECT_TRUE(Shown(kHorzId));
  ASSERT_TRUE(Shown(kStubId));
  ::UpdateWindow(Sibling(kStubId));
  HDC dc = ::GetDC(Sibling(kStubId));
  EXPECT_EQ(COLORREF(0xF6E0CF), ::GetPixel(dc, 3, 3));
  ::ReleaseDC(Sibling(kStubId), dc);

  // The whole parent is painted at once before its screen area is saved, as the picture is taken
  // from the screen and not from the windows.
  RECT area;
  ::GetWindowRect(parent_.m_hWnd, &area);
  ::RedrawWindow(parent_.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  SaveScreenArea(area, BesideTest(L"window-scroll-bars.bmp"));
  EXPECT_TRUE(SaveSampleScreenshot(area, L"window-scroll-bars.bmp"));
}

TEST_F(WindowScrollBarsTest, DraggingTheThumbScrollsTheList) {
  ASSERT_TRUE(AttachWindowScrollBars(list_));
  AddRows(60);
  HWND bar = Sibling(kVertId);
  ASSERT_TRUE(Shown(kVertId));
  RECT rc;
  ::GetClientRect(bar, &rc);
  const int x = rc.right / 2;
  // An arrow is as high as the bar is wide. At position 0 the thumb begins right below the upper
  // arrow, so a press 2 pixels further down takes hold of it. The moves then go down in steps of
  // 10 to half the bar's height.
  const int arrow = rc.right;  // square arrows
  ::SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, arrow + 2));
  for (int y = arrow + 12; y <= rc.bottom / 2; y += 10) {
    ::SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
  }
  ::SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, rc.bottom / 2));
  Pump();
  EXPECT_GT(g_vscroll.thumbTracks, 0);
  EXPECT_EQ(bar, g_vscroll.lastBar);
  // Half the height is far down a list of 60 rows, so a top row above 10 shows that the list
  // itself followed and not just the thumb.
  EXPECT_GT(ListView_GetTopIndex(list_), 10);
}

TEST_F(WindowScrollBarsTest, OnlyOtherModulesCallsMoveTheBars) {
  // The probes call User32 from inside their own module, through the import table the hooks have
  // changed. The same call written in this test goes straight to the system.
  auto show = Export<BOOL (*)(HWND, int)>(probes_, "ProbeShowWindow");
  auto destroy = Export<BOOL (*)(HWND)>(probes_, "ProbeDestroyWindow");
  ASSERT_TRUE(AttachWindowScrollBars(list_));
  AddRows(60);
  ASSERT_TRUE(Shown(kVertId));

  ::ShowWindow(list_, SW_HIDE);  // the program's own call
  EXPECT_TRUE(Shown(kVertId));
  ::ShowWindow(list_, SW_SHOW);
  // Now the same change comes through the hook, and the bars are hidden and shown along with the
  // list.
  show(list_, SW_HIDE);
  EXPECT_FALSE(Shown(kVertId));
  show(list_, SW_SHOW);
  EXPECT_TRUE(Shown(kVertId));

  // Destroying the list through the hook also removes its record and all three sibling windows.
  destroy(list_);
  EXPECT_EQ(-3, FindWindowScrollInfo(list_));
  EXPECT_EQ(nullptr, Sibling(kVertId));
  EXPECT_EQ(nullptr, Sibling(kHorzId));
  EXPECT_EQ(nullptr, Sibling(kStubId));
}

// One thread runs hooked functions on a window without skinned bars while the other keeps adding
// and removing the list's record. The hooks have to look up records while these change, and still
// pass the worker's calls on unchanged.
TEST_F(WindowScrollBarsTest, AWorkerCallingHookedFunctionsOnItsOwnWindowsRunsBesideAttaching) {
  auto setInfo = Export<int (*)(HWND, int, LPCSCROLLINFO)>(probes_, "ProbeSetScrollInfo");
  auto move = Export<BOOL (*)(HWND, int, int, int, int)>(probes_, "ProbeMoveWindow");
  auto show = Export<BOOL (*)(HWND, int)>(probes_, "ProbeShowWindow");
  std::atomic<bool> done{false};
  std::atomic<int> attachedWhileWorking{0};
  // What the worker saw go wrong: a call that did not reach its own window as the system's
  // function would have done it, or a window of its own taken for a skinned one.
  std::vector<std::string> wrong;
  // The worker creates, uses and destroys its window on its own thread. It alone writes to wrong,
  // which the test reads only after the join, so no lock is needed.
  std::thread worker([&] {
    HWND own = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VSCROLL, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    for (int i = 0; i < 50; ++i) {
      // The largest position is 100 - (10 - 1) = 91 and i % 90 stays below it, so the value read
      // back is not clamped.
      SCROLLINFO si = {sizeof si, SIF_ALL, 0, 100, 10, i % 90, 0};
      setInfo(own, SB_VERT, &si);
      SCROLLINFO now = {sizeof now, SIF_POS};
      if (!::GetScrollInfo(own, SB_VERT, &now) || now.nPos != i % 90)
        wrong.push_back("position " + std::to_string(i));
      move(own, i % 7, 0, 50, 50);
      // A popup is placed in screen coordinates, so its left edge can be compared with the value
      // given to the move.
      RECT rect = {};
      ::GetWindowRect(own, &rect);
      if (rect.left != i % 7) wrong.push_back("place " + std::to_string(i));
      show(own, i % 2 ? SW_SHOW : SW_HIDE);
      if ((::IsWindowVisible(own) != FALSE) != (i % 2 == 1)) wrong.push_back("shown " + std::to_string(i));
      if (FindWindowScrollInfo(own) >= 0) wrong.push_back("skinned " + std::to_string(i));
    }
    ::DestroyWindow(own);
    done = true;
  });
  // The loop ends with the worker or after 1000 rounds, and each round ends detached, so the
  // attach after the join starts afresh.
  for (int i = 0; !done && i < 1000; ++i) {
    if (AttachWindowScrollBars(list_)) ++attachedWhileWorking;
    Pump();
    DetachWindowScrollBars(list_);
  }
  worker.join();
  ASSERT_TRUE(done);
  EXPECT_EQ(std::vector<std::string>{}, wrong);
  // At least one attach has to have begun before the worker was done, or the two threads did not
  // overlap.
  EXPECT_GT(attachedWhileWorking, 0);
  // The list is still taken over as ever.
  ASSERT_TRUE(AttachWindowScrollBars(list_));
  AddRows(60);
  EXPECT_TRUE(Shown(kVertId));
}

// Uses no fixture, since it installs and removes the hooks itself. The probe module is loaded
// first so that its import table is there to be changed.
TEST(WindowScrollHooksTest, RemovingTheHooksPutsBackEveryRealAddress) {
  HMODULE probes = ::LoadLibraryW(BesideTest(L"pagora_hook_target.dll").c_str());
  ASSERT_NE(nullptr, probes);
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const char* const functions[] = {"SetScrollInfo", "ShowWindow", "DestroyWindow", "MoveWindow"};
  InstallScrollApiHooks();
  // An import entry is the slot the module's calls go through. While hooked it differs from the
  // address User32 exports, and after removal it has to equal it again.
  for (const char* f : functions) {
    EXPECT_NE(reinterpret_cast<PROC>(::GetProcAddress(user32, f)), ImportEntry(probes, "user32.dll", f)) << f;
  }
  RemoveScrollApiHooks();
  for (const char* f : functions) {
    EXPECT_EQ(reinterpret_cast<PROC>(::GetProcAddress(user32, f)), ImportEntry(probes, "user32.dll", f)) << f;
  }
  EXPECT_EQ(-3, FindWindowScrollInfo(::GetDesktopWindow()));
  ::FreeLibrary(probes);
}

}  // namespace
