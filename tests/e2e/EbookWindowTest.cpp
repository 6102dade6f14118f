// The e-book's main window as a user handles it: its page-turn keys with other e-books running,
// minimised; its two system menus; a press on its caption; restoring, resizing and maximising it;
// the look of its caption while it is the active window.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "book/BookFile.h"
#include "book/NewBook.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/ReaderCopy.h"
#include "tests/e2e/ReaderDriver.h"
#include "tests/e2e/ScreenImage.h"

namespace {

constexpr const wchar_t* kAboutTitle = L"About PagoraReader";

// Pages by number: cover 0, preface 1, catalog 2, content pages from 3.
constexpr int kContentPages = 3;

// A plain window of the test that takes the activation from the e-books.
LRESULT CALLBACK PlainWindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(wnd, message, wParam, lParam);
}

HWND CreatePlainWindow() {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = &PlainWindowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"EbookWindowTestOther";
  ::RegisterClassW(&wc);
  return ::CreateWindowExW(0, wc.lpszClassName, L"other", WS_POPUP | WS_VISIBLE, 0, 500, 200, 100,
                           nullptr, nullptr, wc.hInstance, nullptr);
}

bool MakeForeground(HWND wnd) {
  return ProgramDriver::WaitUntil(
      "the window in front",
      [&] {
        if (::GetForegroundWindow() == wnd) return true;
        ::SetForegroundWindow(wnd);
        return false;
      });
}

// A key pressed and let go for whichever window has the keys: where the test is that the window
// the key may reach does nothing with it.
void PressKeyForAnyone(WORD key) {
  INPUT inputs[2] = {};
  for (int i = 0; i < 2; ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = key;
    inputs[i].ki.dwFlags = i == 0 ? 0 : KEYEVENTF_KEYUP;
  }
  ::SendInput(2, inputs, sizeof(INPUT));
}

// The pointer moved to the screen point, as the mouse moves it.
void MovePointer(POINT at) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = at.x * 65536 / ::GetSystemMetrics(SM_CXSCREEN) + 1;
  in.mi.dy = at.y * 65536 / ::GetSystemMetrics(SM_CYSCREEN) + 1;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &in, sizeof(INPUT));
}

struct ClassSearch {
  DWORD pid;
  const wchar_t* cls;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectOfClass(HWND wnd, LPARAM lp) {
  auto* s = reinterpret_cast<ClassSearch*>(lp);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(wnd, &pid);
  wchar_t cls[32] = L"";
  ::GetClassNameW(wnd, cls, 32);
  if (pid == s->pid && ::IsWindowVisible(wnd) && lstrcmpiW(cls, s->cls) == 0) s->found.push_back(wnd);
  return TRUE;
}

// The shown top-level windows of the program of that class.
std::vector<HWND> ShownOfClass(ReaderDriver& reader, const wchar_t* cls) {
  ClassSearch s{reader.Program().ProcessId(), cls, {}};
  ::EnumWindows(CollectOfClass, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// Whether the e-book holds the arrow key: nobody else can take it then.
bool HoldsArrowKey(WORD key) {
  if (!::RegisterHotKey(nullptr, 0xBFFE, 0, key)) return true;
  ::UnregisterHotKey(nullptr, 0xBFFE);
  return false;
}

// The popup menu the program shows, or null after the timeout.
HWND WaitForMenu(ReaderDriver& reader) {
  std::vector<HWND> menus;
  ProgramDriver::WaitUntil("a popup menu of the program",
                           [&] { return !(menus = ShownOfClass(reader, L"#32768")).empty(); });
  return menus.empty() ? nullptr : menus.front();
}

// Closes the About box and waits until it is gone; false when none was open.
bool CloseAboutBox(ReaderDriver& reader) {
  HWND about = reader.WaitForDialog(kAboutTitle);
  if (!about) return false;
  ::PostMessageW(about, WM_COMMAND, IDOK, 0);
  return ProgramDriver::WaitUntil("the About box to close", [&] { return !::IsWindow(about); }) &&
         reader.Settle();
}

RECT WindowRect(HWND wnd) {
  RECT rc = {};
  ::GetWindowRect(wnd, &rc);
  return rc;
}

RECT ClientOnScreen(HWND wnd) {
  RECT rc = {};
  ::GetClientRect(wnd, &rc);
  ::MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// Activating a window of another program tells the one that was active only afterwards, through
// its message queue: it has released the arrow keys once it has handled everything sent before,
// and the newly active one holds them once nobody else can take them.
bool KeysHandedTo(const ReaderDriver& active, const ReaderDriver& other) {
  if (!other.Settle() || !other.Settle()) return false;
  return ProgramDriver::WaitUntil(
      "the right arrow key taken by the active e-book",
      [&] {
        if (!::RegisterHotKey(nullptr, 0xBFFF, 0, VK_RIGHT)) return true;
        ::UnregisterHotKey(nullptr, 0xBFFF);
        return false;
      }) &&
         active.Settle();
}

bool SamePixels(const ScreenImage& a, const ScreenImage& b) { return a.Differing(b) == 0; }

class EbookWindow : public ::testing::Test {
 protected:
  EbookWindow() {
    host_.strTempDir = folder_.File(L"work\\").c_str();
    ::CreateDirectoryW(host_.strTempDir, nullptr);
  }

  // An e-book named `name` carrying a book with three content pages.
  std::unique_ptr<ReaderDriver> Ebook(const std::wstring& name) {
    BookDocument doc;
    NewBook(doc, BookType::Normal);
    auto& pages = doc.sections[SectionId::Content].arrPages;
    pages.resize(kContentPages, pages.front());
    const std::wstring exe = folder_.File(name + L".exe");
    EXPECT_TRUE(WriteEbook(exe, doc));
    return std::make_unique<ReaderDriver>(exe);
  }

  // The scroll panel's window (class of the framework, text "ScrollPanel") and its bars.
  static HWND Panel(const ReaderDriver& reader) { return ::FindWindowExW(reader.Main(), nullptr, nullptr, L"ScrollPanel"); }
  static HWND Bar(HWND panel, bool vertical) {
    for (HWND child = ::GetWindow(panel, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      wchar_t cls[32] = L"";
      ::GetClassNameW(child, cls, 32);
      if (lstrcmpiW(cls, L"KwScrollBar") == 0 &&
          ((::GetWindowLongW(child, GWL_STYLE) & SBS_VERT) != 0) == vertical)
        return child;
    }
    return nullptr;
  }

  ScratchFolder folder_;
  TestBookHost host_;
};

// Two e-books started one after the other: whichever is the active window turns its pages on the
// arrow keys and the other keeps its page, in either order; minimised, an e-book turns on nothing.
TEST_F(EbookWindow, TheActiveEbookTurnsOnTheArrowKeysAndAMinimisedOneOnNone) {
  auto first = Ebook(L"FirstBook");
  auto second = Ebook(L"SecondBook");
  ASSERT_TRUE(first->Start());
  ASSERT_TRUE(second->Start());
  // Started last, the second is the active window without anything done to it.
  ASSERT_TRUE(ProgramDriver::WaitUntil("the second e-book in front",
                                       [&] { return ::GetForegroundWindow() == second->Main(); }));
  ASSERT_TRUE(KeysHandedTo(*second, *first));
  ASSERT_TRUE(second->PressKey(VK_RIGHT));
  EXPECT_TRUE(second->WaitForPage(1, kContentPages)) << "the second, started last";
  ASSERT_TRUE(first->BringToFront());
  ASSERT_TRUE(KeysHandedTo(*first, *second));
  ASSERT_TRUE(first->PressKey(VK_RIGHT));
  EXPECT_TRUE(first->WaitForPage(1, kContentPages)) << "the first, activated again";
  ASSERT_TRUE(second->BringToFront());
  ASSERT_TRUE(KeysHandedTo(*second, *first));
  ASSERT_TRUE(second->PressKey(VK_RIGHT));
  EXPECT_TRUE(second->WaitForPage(2, kContentPages)) << "the second, activated again";
  EXPECT_EQ(1, first->PressedTab()) << "the first turned with the second";

  // Minimised it may stay the active window; the key then turns nothing in it. Restored and in
  // front again, the next key turns one page from where it was.
  second->Post(WM_SYSCOMMAND, SC_MINIMIZE);
  ASSERT_TRUE(ProgramDriver::WaitUntil("the second minimised", [&] { return ::IsIconic(second->Main()) != FALSE; }));
  ASSERT_TRUE(second->Settle());
  EXPECT_TRUE(second->Screenshot(L"window-minimised", ::GetDesktopWindow()));
  PressKeyForAnyone(VK_RIGHT);
  ASSERT_TRUE(second->Settle() && second->Settle());
  second->Post(WM_SYSCOMMAND, SC_RESTORE);
  ASSERT_TRUE(ProgramDriver::WaitUntil("the second restored", [&] { return !::IsIconic(second->Main()); }));
  ASSERT_TRUE(second->BringToFront());
  ASSERT_TRUE(KeysHandedTo(*second, *first));
  ASSERT_TRUE(second->PressKey(VK_RIGHT));
  EXPECT_TRUE(second->WaitForPage(3, kContentPages));
  EXPECT_TRUE(second->Settle() && second->Settle());
  EXPECT_EQ(3, second->PressedPageButton()) << "a page turned while it was minimised";
  EXPECT_TRUE(second->Screenshot(L"window-keys-second"));
  EXPECT_TRUE(first->Close());
  EXPECT_TRUE(second->Close());
}

// A press on the caption of a maximised e-book behind another window makes it the active window.
TEST_F(EbookWindow, ACaptionPressActivatesAMaximisedEbook) {
  // Started while another program's window is in front, it is shown without the foreground.
  const HWND other = CreatePlainWindow();
  ASSERT_TRUE(MakeForeground(other));
  auto behind = Ebook(L"BehindBook");
  ASSERT_TRUE(behind->Start());
  ASSERT_TRUE(::IsZoomed(behind->Main()));
  ASSERT_TRUE(MakeForeground(other));
  ASSERT_TRUE(behind->Settle());
  const RECT rc = WindowRect(behind->Main());
  ProgramDriver::ClickScreen(POINT{(rc.left + rc.right) / 2, std::max(rc.top, 0L) + 12});
  EXPECT_TRUE(ProgramDriver::WaitUntil("the pressed e-book to be active",
                                       [&] { return ::GetForegroundWindow() == behind->Main(); }));
  EXPECT_TRUE(::IsZoomed(behind->Main())) << "a maximised window stays where it is";
  EXPECT_TRUE(behind->Screenshot(L"window-caption-press"));
  ::DestroyWindow(other);
  EXPECT_TRUE(behind->Close());
}

// The window's own system menu (Alt+Space) and the skin's menu under the caption icon both hold
// the About item, and both open the About box, chosen by keyboard and by mouse.
TEST_F(EbookWindow, BothSystemMenusOpenTheAboutBoxByKeyboardAndByMouse) {
  auto reader = Ebook(L"MenuBook");
  ASSERT_TRUE(reader->Start());
  const RECT rc = WindowRect(reader->Main());
  const POINT icon = {rc.left + 15, std::max(rc.top, 0L) + 14};
  const struct {
    const char* menu;
    bool altSpace;
    bool byMouse;
  } cases[] = {{"Alt+Space", true, false}, {"Alt+Space", true, true},
               {"caption icon", false, false}, {"caption icon", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.menu) + (c.byMouse ? " by mouse" : " by keyboard"));
    ASSERT_TRUE(reader->BringToFront());
    if (c.altSpace)
      ASSERT_TRUE(reader->PressKeys({{VK_MENU, true}, {VK_SPACE, true}, {VK_SPACE, false}, {VK_MENU, false}}));
    else
      ProgramDriver::ClickScreen(icon);
    const HWND menu = WaitForMenu(*reader);
    ASSERT_NE(nullptr, menu) << "no menu";
    EXPECT_TRUE(reader->Screenshot(c.altSpace ? L"window-menu-alt-space" : L"window-menu-caption-icon",
                                   nullptr));
    // The About item is the menu's last.
    if (c.byMouse) {
      const RECT rcMenu = WindowRect(menu);
      ProgramDriver::ClickScreen(POINT{(rcMenu.left + rcMenu.right) / 2, rcMenu.bottom - 8});
    } else {
      EXPECT_TRUE(reader->PressKeys({{VK_UP, true}, {VK_UP, false}, {VK_RETURN, true}, {VK_RETURN, false}}));
    }
    EXPECT_TRUE(CloseAboutBox(*reader)) << "no About box";
    // A menu left open would take the next case's keys.
    ProgramDriver::WaitUntil("the menu to close", [&] { return !::IsWindowVisible(menu); });
    if (::IsWindowVisible(menu)) {
      EXPECT_TRUE(reader->PressKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}, {VK_ESCAPE, true}, {VK_ESCAPE, false}}));
    }
  }
  EXPECT_TRUE(reader->Close());
}

// The caption band of the window, between the tool bar and the boxes.
RECT CaptionBandAt(const ReaderDriver& reader) {
  const RECT rc = WindowRect(reader.Main());
  return RECT{rc.left + 100, rc.top + 2, rc.right - 120, rc.top + 27};
}

// The caption band as the display shows it.
ScreenImage CaptionBand(const ReaderDriver& reader) { return ScreenImage::Of(CaptionBandAt(reader)); }

// The rectangle as the display shows it with the e-book in front, painted (ProgramDriver::Reference).
::testing::AssertionResult ShownInFront(const ReaderDriver& reader, const RECT& rc, ScreenImage& shot) {
  return reader.Reference(rc, shot, {nullptr}, [&] { return bool(reader.KeysGoTo()); });
}

// The caption while the e-book is active looks as after it was made active again, and not as
// while another window is: at start, and after a restore.
TEST_F(EbookWindow, TheCaptionIsDrawnInTheActiveColoursWhileActive) {
  // Made first: a window shown takes the activation.
  const HWND other = CreatePlainWindow();
  auto reader = Ebook(L"CaptionBook");
  ASSERT_TRUE(reader->Start());
  for (const char* when : {"at start", "after a restore"}) {
    SCOPED_TRACE(when);
    if (std::string(when) != "at start") {
      reader->Post(WM_SYSCOMMAND, SC_RESTORE);
      ASSERT_TRUE(ProgramDriver::WaitUntil("the window restored", [&] { return !::IsZoomed(reader->Main()); }));
      ASSERT_TRUE(reader->Settle() && reader->Settle());
    }
    ASSERT_TRUE(reader->BringToFront());
    ScreenImage shown;
    ASSERT_TRUE(ShownInFront(*reader, CaptionBandAt(*reader), shown));
    EXPECT_TRUE(reader->Screenshot(std::string(when) == "at start" ? L"window-caption-start" : L"window-caption-restored"));
    ASSERT_TRUE(MakeForeground(other));
    ScreenImage inactive;
    EXPECT_TRUE(ProgramDriver::WaitUntil(
        "the caption drawn otherwise behind another window",
        [&] { return !SamePixels(shown, inactive = CaptionBand(*reader)); }))
        << "the caption looks alike active and inactive";
    ASSERT_TRUE(reader->BringToFront());
    ScreenImage active;
    ProgramDriver::WaitUntil(
        "the caption drawn otherwise in front",
        [&] { return !SamePixels(inactive, active = CaptionBand(*reader)); });
    ASSERT_TRUE(ShownInFront(*reader, CaptionBandAt(*reader), active));
    EXPECT_TRUE(SamePixels(shown, active)) << "the caption while active differs from after activating";
  }
  ::DestroyWindow(other);
  EXPECT_TRUE(reader->Close());
}

// After restoring to 800 x 600, scrolling and a border resize, the scroll positions are where the
// page stands and the navigation bar leaves the scroll bar's arrow free; maximised again, the
// strip beside the page shows what it showed at start, also after a page turn.
TEST_F(EbookWindow, RestoredResizedAndMaximisedTheWindowPaintsEveryPixelAndItsBarsAgreeWithThePage) {
  auto reader = Ebook(L"SizeBook");
  ASSERT_TRUE(reader->Start());
  ASSERT_TRUE(reader->BringToFront());
  const HWND panel = Panel(*reader);
  const HWND canvas = FindCanvas(reader->Main());
  ASSERT_TRUE(panel && canvas);
  // The strip left of the page, down to the page's bottom.
  auto leftStrip = [&] {
    const RECT rcPanel = ClientOnScreen(panel), rcCanvas = WindowRect(canvas);
    return RECT{rcPanel.left, rcPanel.top, rcCanvas.left, rcCanvas.bottom};
  };
  const RECT strip = leftStrip();
  ASSERT_LT(strip.left + 4, strip.right) << "the maximised page stands at the panel's left edge";
  ScreenImage atStart;
  ASSERT_TRUE(ShownInFront(*reader, strip, atStart));
  ASSERT_TRUE(reader->Screenshot(L"window-size-start"));

  reader->Post(WM_SYSCOMMAND, SC_RESTORE);
  ASSERT_TRUE(ProgramDriver::WaitUntil("the window restored", [&] { return !::IsZoomed(reader->Main()); }));
  ::SetWindowPos(reader->Main(), nullptr, 0, 0, 800, 600, SWP_NOZORDER);
  ASSERT_TRUE(reader->Settle());
  const HWND vertical = Bar(panel, true), horizontal = Bar(panel, false);
  const RECT rcRestored = WindowRect(reader->Main());
  ASSERT_TRUE(vertical && horizontal && ::IsWindowVisible(vertical) && ::IsWindowVisible(horizontal))
      << vertical << " " << horizontal << " in " << rcRestored.right - rcRestored.left << " x "
      << rcRestored.bottom - rcRestored.top;
  // The down arrow: the bar's bottom square, before the page is scrolled.
  auto downArrow = [&] {
    const RECT rc = WindowRect(vertical);
    ScreenImage shot;
    EXPECT_TRUE(ShownInFront(*reader, RECT{rc.left, rc.bottom - (rc.right - rc.left), rc.right, rc.bottom}, shot));
    return shot;
  };
  const ScreenImage arrowBefore = downArrow();
  ASSERT_GT(arrowBefore.Width(), 0);
  // Scrolled to the bottom, the navigation bar (as wide as the page) lies across the vertical bar.
  for (int i = 0; i < 3; ++i)
    ::SendMessageW(panel, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(vertical));
  ASSERT_TRUE(reader->Screenshot(L"window-size-scrolled"));
  EXPECT_TRUE(SamePixels(arrowBefore, downArrow())) << "something covers the down arrow";
  ::SendMessageW(panel, WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(horizontal));
  ASSERT_TRUE(reader->Settle() && reader->Settle());

  // Where the bars' positions say the page stands, against the panel's client area.
  auto expectBarsAgree = [&](const char* when) {
    const RECT rcPanel = ClientOnScreen(panel), rcCanvas = WindowRect(canvas);
    EXPECT_EQ(-::GetScrollPos(vertical, SB_CTL), rcCanvas.top - rcPanel.top) << when;
    EXPECT_EQ(-::GetScrollPos(horizontal, SB_CTL), rcCanvas.left - rcPanel.left) << when;
  };
  expectBarsAgree("scrolled");
  EXPECT_LT(0, ::GetScrollPos(vertical, SB_CTL));
  ::SetWindowPos(reader->Main(), nullptr, 0, 0, 860, 640, SWP_NOZORDER | SWP_NOMOVE);
  ASSERT_TRUE(reader->Settle() && reader->Settle());
  expectBarsAgree("after the resize");
  ::SendMessageW(panel, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(vertical));
  ASSERT_TRUE(reader->Settle());
  expectBarsAgree("after an arrow click");
  ASSERT_TRUE(reader->Screenshot(L"window-size-resized"));

  reader->Post(WM_SYSCOMMAND, SC_MAXIMIZE);
  ASSERT_TRUE(ProgramDriver::WaitUntil("the window maximised", [&] { return ::IsZoomed(reader->Main()) != FALSE; }));
  // Laid out for the new size once painted.
  ASSERT_TRUE(reader->WaitUntilPainted());
  const RECT stripMaximised = leftStrip();
  EXPECT_TRUE(::EqualRect(&strip, &stripMaximised));
  ScreenImage shown;
  ASSERT_TRUE(ShownInFront(*reader, strip, shown));
  EXPECT_TRUE(SamePixels(atStart, shown)) << "the strip beside the page after maximising";
  ASSERT_TRUE(reader->Screenshot(L"window-size-maximised"));
  ASSERT_TRUE(reader->PressKey(VK_RIGHT));
  EXPECT_TRUE(reader->WaitForPage(1, kContentPages));
  ASSERT_TRUE(ShownInFront(*reader, strip, shown));
  EXPECT_TRUE(SamePixels(atStart, shown)) << "the strip beside the page after a page turn";
  ASSERT_TRUE(reader->Screenshot(L"window-size-turned"));
  EXPECT_TRUE(reader->Close());
}

// A part of the e-book's frame on the screen, by its place in the window.
RECT FramePartAt(const ReaderDriver& reader, const RECT& part) {
  RECT rc = part;
  const RECT window = WindowRect(reader.Main());
  ::OffsetRect(&rc, window.left, window.top);
  return rc;
}

// The part as the display shows it.
ScreenImage FramePart(const ReaderDriver& reader, const RECT& part) { return ScreenImage::Of(FramePartAt(reader, part)); }

// The skin's caption icon, and the caption's tool bar between it and the caption text.
constexpr RECT kCaptionIcon = {5, 5, 25, 25};
constexpr RECT kCaptionToolBar = {27, 3, 90, 25};

// The window restored and placed; false when it did not restore.
bool Restore(ReaderDriver& reader, int x, int y, int cx, int cy) {
  reader.Post(WM_SYSCOMMAND, SC_RESTORE);
  if (!ProgramDriver::WaitUntil("the window restored", [&] { return !::IsZoomed(reader.Main()); }))
    return false;
  ::SetWindowPos(reader.Main(), nullptr, x, y, cx, cy, SWP_NOZORDER);
  return reader.Settle();
}

// At 951 x 722 the page is wider than the panel: the horizontal bar shows, and the page's left
// and right edges each come into view beside the vertical bar, uncut.
TEST_F(EbookWindow, WhereThePageJustDoesNotFitItsBarsBringBothEdgesIntoView) {
  auto reader = Ebook(L"EdgeBook");
  ASSERT_TRUE(reader->Start());
  ASSERT_TRUE(Restore(*reader, 0, 0, 951, 722));
  ASSERT_TRUE(reader->BringToFront());
  ASSERT_TRUE(reader->Settle() && reader->Settle());
  const HWND panel = Panel(*reader), canvas = FindCanvas(reader->Main());
  const HWND vertical = Bar(panel, true), horizontal = Bar(panel, false);
  ASSERT_TRUE(canvas && vertical && horizontal);
  ASSERT_TRUE(::IsWindowVisible(horizontal)) << "no horizontal bar under a page wider than the panel";
  ASSERT_TRUE(::IsWindowVisible(vertical));
  const struct {
    UINT code;
    const wchar_t* shot;
  } ends[] = {{SB_PAGELEFT, L"window-951-left"}, {SB_PAGERIGHT, L"window-951-right"}};
  for (const auto& end : ends) {
    // Page by page to the end, until the bar stops moving.
    for (int i = 0, last = -1; i < 20 && last != ::GetScrollPos(horizontal, SB_CTL); ++i) {
      last = ::GetScrollPos(horizontal, SB_CTL);
      ::SendMessageW(panel, WM_HSCROLL, end.code, reinterpret_cast<LPARAM>(horizontal));
    }
    ASSERT_TRUE(reader->Settle() && reader->Settle());
    const RECT rcPanel = ClientOnScreen(panel), rcCanvas = WindowRect(canvas), rcBar = WindowRect(vertical);
    if (end.code == SB_PAGELEFT)
      EXPECT_EQ(rcPanel.left, rcCanvas.left) << "the page's left edge";
    else
      EXPECT_EQ(rcBar.left, rcCanvas.right) << "the page's right edge";
    EXPECT_TRUE(reader->Screenshot(end.shot));
  }
  EXPECT_TRUE(reader->Close());
}


// While the system menu's Move or Size runs, the arrow keys are the system's: the page the
// e-book shows stays. The caption keeps the skin's icon once the menu has closed.
TEST_F(EbookWindow, TheSystemMenusMoveAndSizeTakeTheArrowKeysAndLeaveThePage) {
  auto reader = Ebook(L"MoveBook");
  ASSERT_TRUE(reader->Start());
  ASSERT_TRUE(Restore(*reader, 60, 40, 860, 640));
  // From the catalog either arrow would turn a page.
  ASSERT_TRUE(reader->Click(ReaderDriver::kTabIds[2]));
  ASSERT_TRUE(reader->WaitForPage(2, kContentPages));
  const struct {
    const char* command;
    WORD item;  // the item's key in the menu
    WORD arrow;
    int presses;
  } cases[] = {{"size", 'S', VK_LEFT, 2}, {"move", 'M', VK_RIGHT, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(reader->BringToFront());
    ASSERT_TRUE(ProgramDriver::WaitUntil("the e-book to hold the arrow key", [&] { return HoldsArrowKey(c.arrow); }));
    // The system's keyboard loops put the pointer on the caption's middle and follow each mouse
    // move from there; a move queued from where the pointer was before (the menu closing makes
    // one) would drag the window away, icon and all. Starting from the caption's middle, it
    // cannot.
    const RECT rc = WindowRect(reader->Main());
    MovePointer(POINT{(rc.left + rc.right) / 2, rc.top + 14});
    ScreenImage icon;
    ASSERT_TRUE(ShownInFront(*reader, FramePartAt(*reader, kCaptionIcon), icon));
    ASSERT_TRUE(reader->PressKeys({{VK_MENU, true}, {VK_SPACE, true}, {VK_SPACE, false}, {VK_MENU, false}}));
    const HWND menu = WaitForMenu(*reader);
    ASSERT_NE(nullptr, menu) << "no system menu";
    ASSERT_TRUE(reader->PressKeys({{c.item, true}, {c.item, false}}));
    ASSERT_TRUE(ProgramDriver::WaitUntil("the menu to close", [&] { return !::IsWindowVisible(menu); }));
    // The system draws its own button where its menu opened from; the skin's icon comes back.
    EXPECT_TRUE(ProgramDriver::WaitUntil("the skin's caption icon",
                                         [&] { return SamePixels(icon, FramePart(*reader, kCaptionIcon)); }));
    // The system's loop has the keyboard now.
    ASSERT_TRUE(ProgramDriver::WaitUntil("the e-book to leave the arrow key", [&] { return !HoldsArrowKey(c.arrow); }));
    for (int i = 0; i < c.presses; ++i) ASSERT_TRUE(reader->PressKey(c.arrow));
    ASSERT_TRUE(reader->PressKey(VK_RETURN));
    ASSERT_TRUE(ProgramDriver::WaitUntil("the loop to end", [&] { return HoldsArrowKey(c.arrow); }));
    ASSERT_TRUE(reader->Settle() && reader->Settle());
    EXPECT_EQ(2, reader->PressedTab()) << "the book turned";
    EXPECT_EQ(2, reader->PressedPageButton()) << "the book turned";
    // Back where it was for the next case: the system's keyboard moves land by the pointer.
    ::SetWindowPos(reader->Main(), nullptr, 60, 40, 860, 640, SWP_NOZORDER);
  }
  // The loops over, the arrows turn pages again.
  ASSERT_TRUE(reader->BringToFront());
  ASSERT_TRUE(ProgramDriver::WaitUntil("the e-book to hold the arrow key", [&] { return HoldsArrowKey(VK_RIGHT); }));
  ASSERT_TRUE(reader->PressKey(VK_RIGHT));
  EXPECT_TRUE(reader->WaitForPage(3, kContentPages));
  EXPECT_TRUE(reader->Close());
}

// The About box opened by the caption's "?" button: once it is closed by its OK button, no tip
// stays on the screen and the caption's buttons look as they did before the pointer came.
TEST_F(EbookWindow, AfterTheAboutBoxClosesNoTipStaysAndTheCaptionButtonsLookAsBefore) {
  auto reader = Ebook(L"TipBook");
  ASSERT_TRUE(reader->Start());
  ASSERT_TRUE(reader->BringToFront());
  const RECT rc = WindowRect(reader->Main());
  const RECT rcPage = WindowRect(FindCanvas(reader->Main()));
  const POINT onPage = {(rcPage.left + rcPage.right) / 2, (rcPage.top + rcPage.bottom) / 2};
  MovePointer(onPage);
  ScreenImage normal;
  ASSERT_TRUE(ShownInFront(*reader, FramePartAt(*reader, kCaptionToolBar), normal));
  // The "?" button, the tool bar's second.
  const POINT help = {rc.left + 33 + 23 + 11, std::max(rc.top, 0L) + 14};
  MovePointer(help);
  EXPECT_TRUE(ProgramDriver::WaitUntil("the button's tip", [&] { return !ShownOfClass(*reader, TOOLTIPS_CLASSW).empty(); }));
  ProgramDriver::ClickScreen(help);
  const HWND about = reader->WaitForDialog(kAboutTitle);
  ASSERT_NE(nullptr, about);
  EXPECT_TRUE(reader->Screenshot(L"window-about-open"));
  const HWND ok = ::GetDlgItem(about, IDOK);
  const RECT rcOk = WindowRect(ok);
  ProgramDriver::ClickScreen(POINT{(rcOk.left + rcOk.right) / 2, (rcOk.top + rcOk.bottom) / 2});
  ASSERT_TRUE(ProgramDriver::WaitUntil("the About box to close", [&] { return !::IsWindow(about); }));
  // The reader goes on over the page, away from the caption.
  MovePointer(onPage);
  ASSERT_TRUE(reader->Settle() && reader->Settle());
  EXPECT_TRUE(ProgramDriver::WaitUntil("no tip on the screen", [&] { return ShownOfClass(*reader, TOOLTIPS_CLASSW).empty(); }));
  EXPECT_TRUE(ProgramDriver::WaitUntil("the caption's buttons in their normal faces",
                                       [&] { return SamePixels(normal, FramePart(*reader, kCaptionToolBar)); }));
  EXPECT_TRUE(reader->Screenshot(L"window-about-closed"));
  EXPECT_TRUE(reader->Close());
}

// The playlist window left open while the main window is active again comes to the front with
// the keys at the next press of its button.
TEST_F(EbookWindow, ThePlaylistLeftOpenComesToTheFrontAtItsButton) {
  auto reader = Ebook(L"PlaylistBook");
  ASSERT_TRUE(reader->Start());
  ASSERT_TRUE(reader->BringToFront());
  const HWND playlist = reader->OpenDialog(ReaderDriver::kMusicButton, L"背景音乐");
  ASSERT_NE(nullptr, playlist);
  // The button shows the playlist and then gives it the keys: the main window is brought to the
  // front only after that, or the playlist would take the keys from it again.
  ASSERT_TRUE(ProgramDriver::WaitUntil("the playlist opened in front",
                                       [&] { return ::GetForegroundWindow() == playlist; }));
  ASSERT_TRUE(reader->Settle());
  ASSERT_TRUE(reader->BringToFront());
  ASSERT_TRUE(reader->Click(ReaderDriver::kMusicButton));
  // The click is a posted message, which a settle does not wait for.
  EXPECT_TRUE(ProgramDriver::WaitUntil("the playlist in front",
                                       [&] { return ::GetForegroundWindow() == playlist; }));
  ASSERT_TRUE(reader->Settle());
  EXPECT_TRUE(ProgramDriver::WaitUntil("the playlist above the main window",
                                       [&] { return ProgramDriver::IsAbove(playlist, reader->Main()); }));
  EXPECT_TRUE(reader->Screenshot(L"window-playlist-in-front", ::GetDesktopWindow()));
  EXPECT_TRUE(reader->Close());
}

}  // namespace
