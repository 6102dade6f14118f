// The reader's main window on real windows: the application object exists (as in the program, a
// global) and holds the default book; the main window runs modally as InitInstance runs it, and
// a thread timer drives the test's steps from inside its modal loop.
#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "book/BookFile.h"
#include "book/NewBook.h"
#include "book/TextBoxLayout.h"
#include "bookview/AudioWindowParts.h"
#include "bookview/CHyperLink.h"
#include "bookview/CKwFlashEditWnd.h"
#include "bookview/PageTurnPainter.h"
#include "controls/CKwSysCtrlFace.h"
#include "reader/CPagoraReaderApp.h"
#include "reader/CPagoraReaderDlg.h"
#include "reader/ReaderBookLoader.h"
#include "resources/reader/resource.h"
#include "tests/AllocationFailure.h"
#include "tests/HangBound.h"
#include "tests/SamplesDir.h"
#include "tests/controls/Screenshot.h"
#include "tests/platform/imagekit/MemoryCanvas.h"
#include "tests/platform/imagekit/TestPictures.h"


CPagoraReaderApp theApp;

namespace {

void ExpectAreaShowsItsHalves(CPagoraAreaDlg& area);

TEST(ReaderWindowTitle, NameAfterItsLastDotInBrackets) {
  const struct {
    const wchar_t* pszAppName;
    const wchar_t* pszTitle;
  } cases[] = {
      {L"Story", L"[Story] - PagoraReader v1.7"},
      {L"My.Story", L"[Story] - PagoraReader v1.7"},
      {L"a.b.c", L"[c] - PagoraReader v1.7"},
      {L"Book.", L"[] - PagoraReader v1.7"},
  };
  for (const auto& c : cases) EXPECT_EQ(CString(c.pszTitle), ReaderWindowTitle(c.pszAppName));
}

// What the test saw of the main window's thread while the window ran.
struct Seen {
  std::vector<std::wstring> statusTexts;  // WM_SETTEXT to the navigation bar's status
  std::vector<WPARAM> hotKeys;       // WM_HOTKEY ids
};
Seen g_seen;

LRESULT CALLBACK SeeSentMessages(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (nCode == HC_ACTION && p->message == WM_SETTEXT && ::GetDlgCtrlID(p->hwnd) == IDC_NAVG_STATUS)
    g_seen.statusTexts.push_back(reinterpret_cast<LPCWSTR>(p->lParam));
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CALLBACK SeePostedMessages(int nCode, WPARAM wParam, LPARAM lParam) {
  const MSG* p = reinterpret_cast<const MSG*>(lParam);
  if (nCode == HC_ACTION && wParam == PM_REMOVE && p->message == WM_HOTKEY)
    g_seen.hotKeys.push_back(p->wParam);
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// A plain top-level window of the test that counts the arrow keys it is given.
int g_nArrowKeysDown = 0;
LRESULT CALLBACK OtherWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && (wParam == VK_LEFT || wParam == VK_RIGHT)) ++g_nArrowKeysDown;
  return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

HWND CreateOtherWindow() {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = &OtherWindowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ReaderTestOtherWindow";
  ::RegisterClassW(&wc);
  return ::CreateWindowExW(0, wc.lpszClassName, L"other", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                           nullptr, nullptr, wc.hInstance, nullptr);
}

void PressKey(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, in, sizeof(INPUT));
}

// The About box of this thread, if one is open.
HWND FindAboutBox() {
  const HWND hWnd = ::FindWindowW(nullptr, L"About PagoraReader");
  return hWnd && ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId() ? hWnd
                                                                                      : nullptr;
}

// The page turns of these tests play no sound.
UINT __cdecl NoFlipSound(LPVOID) { return 0; }

// Makes the window the desktop's active one, as a click on it would; true once it is. The display
// reports focus changes late on a loaded machine, and keys pressed before they settle go to the
// window the display still has.
bool Activate(HWND hWnd) {
  if (::GetForegroundWindow() != hWnd) ::SetForegroundWindow(hWnd);
  return ::GetForegroundWindow() == hWnd && ::GetActiveWindow() == hWnd;
}

// Runs the main window modally; every 20 ms the next step runs inside its loop until one returns
// true, then the window is closed. An About box that a step opened is read and closed first. A
// step that has not come true within kStepLimit fails the test and ends the window.
class ReaderWindow : public ::testing::Test {
 protected:
  using Step = std::function<bool(CPagoraReaderDlg&)>;

  void SetUp() override {
    NS_KwWinCtrl::InitSkinFaces();
    NewBook(theApp.doc);
    g_seen = Seen();
    m_hSent = ::SetWindowsHookExW(WH_CALLWNDPROC, &SeeSentMessages, nullptr, ::GetCurrentThreadId());
    m_hPosted = ::SetWindowsHookExW(WH_GETMESSAGE, &SeePostedMessages, nullptr,
                                    ::GetCurrentThreadId());
  }
  void TearDown() override {
    ::UnhookWindowsHookEx(m_hSent);
    ::UnhookWindowsHookEx(m_hPosted);
  }

  void Run(std::vector<Step> steps) {
    CPagoraReaderDlg dlg;
    s_pDlg = &dlg;
    s_steps = std::move(steps);
    s_nStep = 0;
    s_dwStepStart = ::GetTickCount();
    s_aboutTexts.clear();
    theApp.pMainDlg = &dlg;
    theApp.m_pMainWnd = &dlg;
    dlg.m_dlgAreaShow.pfnFlipSound = &NoFlipSound;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 20, &Tick);
    dlg.DoModal();
    ::KillTimer(nullptr, nTimer);
    theApp.pMainDlg = nullptr;
    theApp.m_pMainWnd = nullptr;
    s_pDlg = nullptr;
    EXPECT_EQ(s_steps.size(), s_nStep) << "the window ended before its steps";
  }

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (const HWND hAbout = FindAboutBox()) {
      wchar_t szText[64] = {};
      ::GetWindowTextW(::GetDlgItem(hAbout, IDOK), szText, 64);
      s_aboutTexts.push_back(szText);
      ::PostMessageW(hAbout, WM_COMMAND, IDOK, 0);
      return;
    }
    if (s_bInStep || !s_pDlg) return;
    s_bInStep = true;
    if (s_nStep < s_steps.size() && s_steps[s_nStep](*s_pDlg)) {
      ++s_nStep;
      s_dwStepStart = ::GetTickCount();
    } else if (s_nStep < s_steps.size() && ::GetTickCount() - s_dwStepStart > kStepLimit) {
      ADD_FAILURE() << "step " << s_nStep << " did not come true within " << kStepLimit << " ms";
      s_pDlg->PostMessage(WM_CLOSE);
      s_pDlg = nullptr;  // no further step runs
    }
    if (s_pDlg && s_nStep == s_steps.size()) s_pDlg->PostMessage(WM_CLOSE);
    s_bInStep = false;
  }

  static CRect ChildRect(CWnd& parent, CWnd& child) {
    CRect rc;
    child.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    return rc;
  }

  static CString StatusText(CPagoraReaderDlg& dlg) {
    CString strText;
    dlg.m_scrollPanel.navBar.GetDlgItemText(IDC_NAVG_STATUS, strText);
    return strText;
  }

  static inline CPagoraReaderDlg* s_pDlg = nullptr;
  static inline std::vector<Step> s_steps;
  static inline size_t s_nStep = 0;
  static inline bool s_bInStep = false;
  static inline DWORD s_dwStepStart = 0;
  static constexpr DWORD kStepLimit = kHangMs;
  static inline std::vector<CString> s_aboutTexts;
  HHOOK m_hSent = nullptr;
  HHOOK m_hPosted = nullptr;
};

TEST_F(ReaderWindow, BareReaderOpensMaximisedOnTheCoverAndClearsTheStatusAfterLoading) {
  CString strTitle;
  Run({[&](CPagoraReaderDlg& dlg) {
         if (dlg.IsLoading()) return false;
         EXPECT_TRUE(dlg.IsZoomed());
         dlg.GetWindowText(strTitle);
         EXPECT_EQ(BST_CHECKED, dlg.m_dlgIndex.IsDlgButtonChecked(IDC_TAB_COVER));
         EXPECT_EQ(BST_UNCHECKED, dlg.m_dlgIndex.IsDlgButtonChecked(IDC_TAB_CONTENT));
         EXPECT_EQ(L"", StatusText(dlg));
         EXPECT_EQ(SectionId::Cover, dlg.m_dlgArea.m_nSection);
         // Its pictures and OpenGL set-up would hold up the window of every book.
         EXPECT_FALSE(::IsWindow(dlg.m_dlgArea.m_dlgMusicBox.m_hWnd))
             << "a book without a music box";
         // Tabs, tool bar beside them, the scroll panel below both.
         CRect rcClient;
         dlg.GetClientRect(&rcClient);
         EXPECT_EQ(CRect(1, 0, 233, 23), ChildRect(dlg, dlg.m_dlgIndex));
         EXPECT_EQ(CRect(234, 0, rcClient.right - 1, 23), ChildRect(dlg, dlg.m_dlgToolBar));
         EXPECT_EQ(CRect(0, 23, rcClient.right, rcClient.bottom), ChildRect(dlg, dlg.m_scrollPanel));
         return true;
       },
       [](CPagoraReaderDlg& dlg) {
         // A later tick: the display has shown the window by then. The maximised frame lies
         // partly off the screen, which the display cannot read.
         CRect rcWindow, rcShot;
         dlg.GetWindowRect(&rcWindow);
         rcShot.IntersectRect(rcWindow, CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN),
                                              ::GetSystemMetrics(SM_CYSCREEN)));
         ExpectAreaShowsItsHalves(dlg.m_dlgArea);
         EXPECT_TRUE(SaveSampleScreenshot(rcShot, L"reader-main-window.bmp"));
         return true;
       }});
  EXPECT_EQ(ReaderWindowTitle(theApp.m_pszAppName), strTitle);
  // From the loading text on (the static's creation sets its empty template text first).
  const std::vector<std::wstring> statusTexts = {L"正在装载中...", L""};
  const auto loading = std::find(g_seen.statusTexts.begin(), g_seen.statusTexts.end(), L"正在装载中...");
  EXPECT_EQ(statusTexts, std::vector<std::wstring>(loading, g_seen.statusTexts.end()));
  EXPECT_EQ(1u, theApp.doc.sections[SectionId::Cover].arrPages.size());
}

TEST_F(ReaderWindow, EnterAndEscapeKeepItOpen) {
  Run({[](CPagoraReaderDlg& dlg) {
         dlg.m_dlgArea.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
         dlg.m_dlgIndex.PostMessage(WM_KEYDOWN, VK_RETURN, 0);
         dlg.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
         return true;
       },
       [](CPagoraReaderDlg& dlg) {
         EXPECT_TRUE(dlg.IsWindowVisible());
         // Enter and Escape in a panel (after a toolbar dialog, say) reach it as its OK and
         // Cancel: no panel ends itself.
         for (CDialog* pPanel : std::initializer_list<CDialog*>{
                  &dlg.m_dlgToolBar, &dlg.m_dlgIndex, &dlg.m_dlgArea, &dlg.m_scrollPanel.navBar}) {
           for (WPARAM nId : {IDOK, IDCANCEL}) {
             pPanel->SendMessage(WM_COMMAND, nId, 0);
             EXPECT_TRUE(pPanel->IsWindowVisible()) << pPanel->GetDlgCtrlID() << " " << nId;
           }
         }
         return true;
       }});
}

TEST_F(ReaderWindow, AboutBoxFromTheSystemMenuAndTheHelpButton) {
  Run({[](CPagoraReaderDlg& dlg) {
         const HMENU hPopup = ::GetSubMenu(dlg.GetSystemMenu(), 0);
         wchar_t szItem[64] = {};
         ::GetMenuStringW(hPopup, 0x10, szItem, 64, MF_BYCOMMAND);
         EXPECT_STREQ(L"&About PagoraReader...", szItem);
         dlg.SendMessage(WM_SYSCOMMAND, 0x10, 0);
         dlg.SendMessage(0x91D, 0, 0);
         return true;
       }});
  const std::vector<CString> aboutTexts = {L"OK", L"OK"};
  EXPECT_EQ(aboutTexts, s_aboutTexts);
}

TEST_F(ReaderWindow, TheCaptionIconMenusAboutItemOpensTheAboutBox) {
  Run({[](CPagoraReaderDlg& dlg) {
         CRect rcWindow;
         dlg.GetWindowRect(&rcWindow);
         const CPoint icon = dlg.GetIconRect().CenterPoint() + rcWindow.TopLeft();
         // The menu's loop reads these keys: up to its last item, the About item, and Enter.
         for (UINT nKey : {VK_UP, VK_RETURN}) {
           dlg.PostMessage(WM_KEYDOWN, nKey, 1);
           dlg.PostMessage(WM_KEYUP, nKey, 0xC0000001);
         }
         dlg.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(icon.x, icon.y));
         return true;
       },
       [](CPagoraReaderDlg&) { return !s_aboutTexts.empty(); }});
  EXPECT_EQ(std::vector<CString>{L"OK"}, s_aboutTexts);
}

TEST_F(ReaderWindow, ArrowKeysTurnPagesWhereverTheFocusIsWhileItIsActiveAndReachOtherWindowsOtherwise) {
  const HWND hOther = CreateOtherWindow();
  g_nArrowKeysDown = 0;
  int nSection = -1;
  Run({[&](CPagoraReaderDlg& dlg) {
         if (dlg.IsLoading()) return false;  // the loaded book starts on its cover
         return Activate(hOther);
       },
       [&](CPagoraReaderDlg&) {
         ::SetFocus(hOther);
         PressKey(VK_RIGHT);
         PressKey(VK_LEFT);
         return true;
       },
       [&](CPagoraReaderDlg&) { return g_nArrowKeysDown >= 2; },
       [&](CPagoraReaderDlg& dlg) { return Activate(dlg.m_hWnd); },
       [&](CPagoraReaderDlg& dlg) {
         dlg.m_dlgIndex.GetDlgItem(IDC_TAB_CONTENT)->SetFocus();
         PressKey(VK_RIGHT);
         PressKey(VK_RIGHT);
         PressKey(VK_LEFT);
         return true;
       },
       [&](CPagoraReaderDlg& dlg) {
         nSection = dlg.m_dlgArea.m_nSection;
         return g_seen.hotKeys.size() >= 3;
       }});
  const std::vector<WPARAM> hotKeys = {IDHK_NEXTPAGE, IDHK_NEXTPAGE, IDHK_PREVPAGE};
  EXPECT_EQ(hotKeys, g_seen.hotKeys);
  EXPECT_EQ(SectionId::Preface, nSection);
  EXPECT_EQ(2, g_nArrowKeysDown);
  // Once the reader has ended the keys are free again.
  EXPECT_TRUE(::RegisterHotKey(hOther, 1, 0, VK_RIGHT));
  ::UnregisterHotKey(hOther, 1);
  ::DestroyWindow(hOther);
}

using Positions = std::vector<std::pair<int, int>>;

// The book made of the default book's sections with n content pages.
void SetContentPages(size_t n) {
  auto& pages = theApp.doc.sections[SectionId::Content].arrPages;
  pages.resize(n, pages.front());
}

TEST_F(ReaderWindow, OnePageStepsWalkTheWholeBookAndStopAtItsEnds) {
  Positions forward, backward;
  Run({[&](CPagoraReaderDlg& dlg) {
    if (dlg.IsLoading()) return false;
    SetContentPages(3);
    CPagoraAreaDlg& area = dlg.m_dlgArea;
    CKwNavgDlg& bar = dlg.m_scrollPanel.navBar;
    for (int i = 0; i < 7; ++i) {
      bar.NextPage();
      forward.emplace_back(area.m_nSection, area.m_nPage);
    }
    for (int i = 0; i < 7; ++i) {
      bar.PreviousPage();
      backward.emplace_back(area.m_nSection, area.m_nPage);
    }
    return true;
  }});
  EXPECT_EQ((Positions{{1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 0}}), forward);
  EXPECT_EQ((Positions{{3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 0}}), backward);
}

CRect RectInParent(CWnd& parent, CWnd& child) {
  CRect rc;
  child.GetWindowRect(&rc);
  parent.ScreenToClient(&rc);
  return rc;
}

// Whether the window region of the child (its own coordinates) shows the point.
bool ShowsPoint(CWnd& child, int x, int y) {
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  const int nKind = ::GetWindowRgn(child.m_hWnd, hRgn);
  const bool bShown = nKind == ERROR || ::PtInRegion(hRgn, x, y);
  ::DeleteObject(hRgn);
  return bShown;
}

// Sends the scroll code from the bar until the bar's position stops moving.
void ScrollToEnd(CKwScrollPanel& panel, CWnd& bar, bool bHorizontal, UINT nCode) {
  for (int i = 0, nLast = -1; i < 100 && nLast != ::GetScrollPos(bar.m_hWnd, SB_CTL); ++i) {
    nLast = ::GetScrollPos(bar.m_hWnd, SB_CTL);
    panel.SendMessage(bHorizontal ? WM_HSCROLL : WM_VSCROLL, nCode, reinterpret_cast<LPARAM>(bar.m_hWnd));
  }
}

// The panel as it stands: each bar shown exactly when its direction does not fit in the room the
// other bar leaves (and no bar when nothing needs one), and both ends of each direction brought
// into the view by its bar and shown uncut: the page's left and right edges, its top and the
// navigation bar's bottom.
void ExpectBarsReachEveryPartOfThePage(CKwScrollPanel& panel) {
  CRect rcClient;
  panel.GetClientRect(&rcClient);
  CWnd& vert = *panel.pVertBar;
  CWnd& horz = *panel.pHorzBar;
  const bool bVert = vert.IsWindowVisible() != FALSE, bHorz = horz.IsWindowVisible() != FALSE;
  const int nViewWidth = rcClient.Width() - (bVert ? RectInParent(panel, vert).Width() : 0);
  const int nViewHeight = rcClient.Height() - (bHorz ? RectInParent(panel, horz).Height() : 0);
  const int nWidth = panel.nCanvasWidth, nHeight = panel.nCanvasHeight + 46;
  EXPECT_EQ(nWidth > nViewWidth, bHorz) << "horizontal bar, view " << nViewWidth;
  EXPECT_EQ(nHeight > nViewHeight, bVert) << "vertical bar, view " << nViewHeight;
  if (bHorz || bVert) {
    EXPECT_FALSE(nWidth <= rcClient.Width() && nHeight <= rcClient.Height()) << "bars over a page that fits";
  }
  CWnd& canvas = *panel.pCanvas;
  CWnd& nav = panel.navBar;
  const struct {
    bool bHorizontal;
    bool bBar;
    CWnd& bar;
    int nView;
  } directions[] = {{true, bHorz, horz, nViewWidth}, {false, bVert, vert, nViewHeight}};
  for (const auto& d : directions) {
    for (UINT nCode : {SB_PAGEUP, SB_PAGEDOWN}) {
      SCOPED_TRACE(testing::Message() << (d.bHorizontal ? "horizontal " : "vertical ")
                                      << (nCode == SB_PAGEUP ? "start" : "end"));
      if (d.bBar) ScrollToEnd(panel, d.bar, d.bHorizontal, nCode);
      const CRect rcCanvas = RectInParent(panel, canvas), rcNav = RectInParent(panel, nav);
      // The first and last pixel of the direction, where they stand in the panel.
      const int nFirst = d.bHorizontal ? rcCanvas.left : rcCanvas.top;
      const int nLast = (d.bHorizontal ? rcCanvas.right : rcNav.bottom) - 1;
      if (!d.bBar) {
        EXPECT_LE(0, nFirst);
        EXPECT_LT(nLast, d.nView);
      } else if (nCode == SB_PAGEUP) {
        EXPECT_EQ(0, nFirst);
      } else {
        EXPECT_EQ(d.nView - 1, nLast);
      }
      // That end is not cut away by the window's region.
      const int nAcross = std::max(0, static_cast<int>(-rcCanvas.left));
      const int nDown = std::max(0, static_cast<int>(-rcCanvas.top));
      if (d.bHorizontal) {
        EXPECT_TRUE(ShowsPoint(canvas, nCode == SB_PAGEUP ? 0 : nWidth - 1, nDown)) << "the page's edge is cut off";
      } else {
        EXPECT_TRUE(nCode == SB_PAGEUP ? ShowsPoint(canvas, nAcross, 0) : ShowsPoint(nav, nAcross, 45))
            << "the top of the page or the bottom of the navigation bar is cut off";
      }
    }
  }
}

// The e-book's window from its smallest size to the screen's, one pixel at a time where the page
// comes to fit the width (940 to 990) or the height (from 740): at every size each bar shows
// exactly when its direction does not fit, and every part of the page can be scrolled into view.
TEST_F(ReaderWindow, AtEverySizeTheBarsShowExactlyWhenThePageDoesNotFitAndReachAllOfIt) {
  const int cxScreen = ::GetSystemMetrics(SM_CXSCREEN), cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
  std::vector<CSize> sizes;
  for (int cx = 800; cx <= cxScreen; cx += (cx >= 940 && cx <= 990) ? 1 : 16)
    for (int cy : {722, cyScreen}) sizes.emplace_back(cx, cy);
  for (int cy = 600; cy <= cyScreen; cy += cy >= 740 ? 1 : 16)
    for (int cx : {951, cxScreen}) sizes.emplace_back(cx, cy);
  Run({[](CPagoraReaderDlg& dlg) {
         if (dlg.IsLoading()) return false;
         dlg.ShowWindow(SW_RESTORE);
         return !dlg.IsZoomed();
       },
       [&](CPagoraReaderDlg& dlg) {
         for (const CSize& size : sizes) {
           SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
           dlg.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER);
           ExpectBarsReachEveryPartOfThePage(dlg.m_scrollPanel);
         }
         return true;
       }});
}

TEST_F(ReaderWindow, AutomaticFlipTurnsPictureBooksEveryFlipTimePlusOneTicksUpToTheBackCover) {
  theApp.iAutoFlip = 1;
  theApp.iAutoFlipTime = 7;
  Positions album;
  std::vector<int> otherTypesMoved;
  Run({[&](CPagoraReaderDlg& dlg) {
    if (dlg.IsLoading()) return false;
    CPagoraAreaDlg& area = dlg.m_dlgArea;
    // The real timers run too, but only between steps: this step sends its ticks in one go.
    for (int nType : {BookType::Normal, BookType::FlashCollection, BookType::MusicBox}) {
      theApp.doc.nBookType = nType;
      for (int i = 0; i < 40; ++i) area.SendMessage(WM_TIMER, 1);
      if (area.m_nSection != SectionId::Cover) otherTypesMoved.push_back(nType);
    }
    theApp.doc.nBookType = BookType::Album;
    SetContentPages(2);
    area.m_nFlipTicks = 0;
    for (int nTick = 1; nTick <= 64; ++nTick) {
      area.SendMessage(WM_TIMER, 1);
      if (nTick % 8 == 7) album.emplace_back(area.m_nSection, area.m_nPage);  // not yet
      if (nTick % 8 == 0) album.emplace_back(area.m_nSection, area.m_nPage);
    }
    return true;
  }});
  theApp.iAutoFlip = 0;
  EXPECT_TRUE(otherTypesMoved.empty());
  EXPECT_EQ((Positions{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 1},
                       {3, 1}, {4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}}),
            album);
}

TEST_F(ReaderWindow, AKeyTakenBeforehandStaysWithItsOwner) {
  const HWND hOther = CreateOtherWindow();
  ASSERT_TRUE(::RegisterHotKey(hOther, 7, 0, VK_LEFT));
  Run({[](CPagoraReaderDlg& dlg) { return Activate(dlg.m_hWnd); },
       [&](CPagoraReaderDlg&) {
         PressKey(VK_LEFT);
         PressKey(VK_RIGHT);
         return true;
       },
       [](CPagoraReaderDlg&) { return g_seen.hotKeys.size() >= 2; }});
  const std::vector<WPARAM> hotKeys = {7, IDHK_NEXTPAGE};
  EXPECT_EQ(hotKeys, g_seen.hotKeys);
  ::UnregisterHotKey(hOther, 7);
  ::DestroyWindow(hOther);
}

CharItem BoxChar(wchar_t ch, int nLeft) {
  CharItem c;
  c.ch = ch;
  c.rcBox = {nLeft, 0, nLeft + 10, 16};
  return c;
}

// The colour of a pixel of the page area, as the screen shows it.
COLORREF AreaPixel(CPagoraAreaDlg& area, int x, int y) {
  const HDC hdc = ::GetDC(area.m_hWnd);
  const COLORREF colour = ::GetPixel(hdc, x, y);
  ::ReleaseDC(area.m_hWnd, hdc);
  return colour;
}

TEST_F(ReaderWindow, ReadingLineUnderlinesOneCharacterEveryWordNumTicksOnTextPages) {
  theApp.iShowLine = 1;
  theApp.iShowLineWordNum = 3;
  struct Tick {
    int nTicks;        // WM_TIMER 2 sent
    int nLineChar;     // the index after them
    int x, y;          // a pixel that must now be blue
  };
  Run({[&](CPagoraReaderDlg& dlg) {
    if (dlg.IsLoading()) return false;  // the loaded book replaces the document
    ReaderBookPage& page = theApp.doc.sections[SectionId::Content].arrPages.at(0);
    page.arrBoxRect = {RECT{20, 30, 200, 300}, RECT{300, 30, 480, 300}};
    page.arrBoxText = {{BoxChar(L'a', 0), BoxChar(L'\n', 10), BoxChar(L'\x3000', 20)},
                       {BoxChar(L'b', 0)}};
    CPagoraAreaDlg& area = dlg.m_dlgArea;
    // The real timers run too, but only between steps: this step sends its ticks in one go.
    area.ShowPage(SectionId::Content, 0);
    const Tick ticks[] = {{2, 0, -1, -1},   // level 3: nothing before the third tick
                          {1, 1, 20, 46},   // 'a': from x 20 to 29 on the row of its bottom
                          {3, 2, -1, -1},   // line feed: a step, no line
                          {3, 3, -1, -1},   // ideographic space: a step, no line
                          {3, 4, 309, 46},  // box 1's first character
                          {9, 4, -1, -1}};  // past the end of box 1: it stays
    for (const Tick& t : ticks) {
      for (int i = 0; i < t.nTicks; ++i) area.SendMessage(WM_TIMER, 2);
      EXPECT_EQ(t.nLineChar, area.m_nLineChar);
      if (t.x >= 0) {
        EXPECT_EQ(RGB(0, 0, 255), AreaPixel(area, t.x, t.y)) << t.x;
      }
    }
    EXPECT_NE(RGB(0, 0, 255), AreaPixel(area, 30, 46));  // the line ends before the box's right
    EXPECT_NE(RGB(0, 0, 255), AreaPixel(area, 35, 46));  // nothing under the line feed
    EXPECT_NE(RGB(0, 0, 255), AreaPixel(area, 20, 45));
    // Another page starts again at the first character; an album or the preface draws none.
    area.ShowPage(SectionId::Content, 0);
    EXPECT_EQ(0, area.m_nLineChar);
    theApp.doc.nBookType = BookType::Album;
    for (int i = 0; i < 3; ++i) area.SendMessage(WM_TIMER, 2);
    theApp.doc.nBookType = BookType::Normal;
    area.ShowPage(SectionId::Preface, 0);
    for (int i = 0; i < 3; ++i) area.SendMessage(WM_TIMER, 2);
    EXPECT_EQ(0, area.m_nLineChar);
    // A page with one text box reads the missing second box as empty.
    area.ShowPage(SectionId::Content, 0);
    page.arrBoxText.resize(1);
    page.arrBoxRect.resize(1);
    for (int i = 0; i < 30; ++i) area.SendMessage(WM_TIMER, 2);
    EXPECT_EQ(3, area.m_nLineChar);
    return true;
  }});
  theApp.iShowLine = 0;
}

// ---- Pages rendered into the halves, links and Flash windows

// A 24-bit picture of one colour.
void FillPicture(CKwXImage& image, int w, int h, COLORREF cr) {
  image.Create(w, h, 24);
  const HDC hdc = image.GetDC();
  const RECT rc = {0, 0, w, h};
  const HBRUSH hBrush = ::CreateSolidBrush(cr);
  ::FillRect(hdc, &rc, hBrush);
  ::DeleteObject(hBrush);
  image.ReleaseDC();
}

COLORREF PicturePixel(const CKwXImage& image, int x, int y) {
  const COLORREF cr = ::GetPixel(image.GetDC(), x, y);
  image.ReleaseDC();
  return cr;
}

// How many pixels of the rectangle differ between two pictures.
int DifferingPixels(const CKwXImage& a, const CKwXImage& b, const RECT& rc) {
  int n = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (PicturePixel(a, x, y) != PicturePixel(b, x, y)) ++n;
  return n;
}

int PixelsOf(const CKwXImage& image, COLORREF cr) {
  int n = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (PicturePixel(image, x, y) == cr) ++n;
  return n;
}

TEST(ReaderPageImages, AlbumFramesComeFirstAndNothingIsDrawnInsideForNoOrOnePixelPictures) {
  const RECT rc = {20, 20, 220, 170};
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  struct Case {
    int nBookType;
    int iw, ih;       // 0: an image element without picture data
    bool bFrames;
    bool bPicture;
  } cases[] = {
      {BookType::Album, 0, 0, true, false},
      {BookType::Album, 1, 1, true, false},
      {BookType::Album, 1, 60, true, false},
      {BookType::Album, 400, 300, true, true},
      {BookType::Normal, 0, 0, false, false},
      {BookType::Normal, 1, 1, false, false},  // no placeholder text either
  };
  for (const Case& c : cases) {
    CKwXImage canvas, picture;
    FillPicture(canvas, 240, 200, white);
    if (c.iw > 0) FillPicture(picture, c.iw, c.ih, black);
    DrawPageImage(canvas.GetDC(), c.nBookType, picture, rc);
    canvas.ReleaseDC();
    const std::string where = std::to_string(c.nBookType) + ": " + std::to_string(c.iw);
    EXPECT_EQ(c.bFrames, PicturePixel(canvas, 20, 100) == PictureFramePen) << where;
    EXPECT_EQ(c.bFrames, PicturePixel(canvas, 28, 100) == PictureFrameFill) << where;
    EXPECT_EQ(c.bPicture, PixelsOf(canvas, black) > 0) << where;
    if (!c.bFrames) {
      EXPECT_EQ(240 * 200, PixelsOf(canvas, white)) << where;
    }
  }
}

// Pictures with transparent parts, written by another program (a PNG with an alpha channel, a GIF
// with a transparent colour): the page beneath shows through, the opaque part keeps its colour.
TEST(ReaderPageImages, TransparentPartsOfPicturesShowThePageBeneath) {
  const COLORREF page = RGB(40, 160, 90), red = RGB(255, 0, 0);
  const RECT rc = {0, 0, 240, 180};
  for (const wchar_t* pszFile : {L"transparent-quadrant.png", L"transparent-quadrant.gif"}) {
    SCOPED_TRACE(pszFile[21]);
    std::ifstream in(std::filesystem::path(std::wstring(PICTURE_FIXTURES) + pszFile), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CKwXImage picture, canvas;
    CKwXImage::LoadImageFromMemory(picture, bytes.data(), bytes.size());
    ASSERT_FALSE(picture.IsNull());
    FillPicture(canvas, 240, 180, page);
    DrawPageImage(canvas.GetDC(), BookType::Normal, picture, rc);
    canvas.ReleaseDC();
    // The 160 x 120 picture stands centred at (40, 30); its top-left quadrant is transparent.
    EXPECT_EQ(page, PicturePixel(canvas, 40 + 20, 30 + 20));
    EXPECT_EQ(page, PicturePixel(canvas, 40 + 79, 30 + 59));
    EXPECT_EQ(red, PicturePixel(canvas, 40 + 81, 30 + 20));
    EXPECT_EQ(red, PicturePixel(canvas, 40 + 20, 30 + 61));
    const std::wstring strDir = SamplesDir();
    if (strDir.empty()) continue;
    const HDC hScreen = ::GetDC(nullptr);
    EXPECT_TRUE(SaveBitmapFile(hScreen, canvas, 240, 180,
                               strDir + L"reader-transparent-" + (pszFile + 21) + L".bmp"));
    ::ReleaseDC(nullptr, hScreen);
  }
}

// The pixels, premultiplied, as blending them over a page of one colour shows them.
COLORREF OverPage(const RGBQUAD& px, COLORREF page) {
  const auto over = [&px](BYTE c, BYTE p) {
    return static_cast<BYTE>(std::min(255, c + ((255 - px.rgbReserved) * p + 127) / 255));
  };
  return RGB(over(px.rgbRed, GetRValue(page)), over(px.rgbGreen, GetGValue(page)),
             over(px.rgbBlue, GetBValue(page)));
}

// How many pixels of the canvas differ from the expected ones by more than the tolerance.
int PixelsOff(const MemoryCanvas& canvas, const std::function<COLORREF(int, int)>& expected,
              int nWidth, int nHeight, int nTolerance) {
  int n = 0;
  for (int y = 0; y < nHeight; ++y) {
    for (int x = 0; x < nWidth; ++x) {
      const COLORREF a = canvas.Pixel(x, y), b = expected(x, y);
      if (std::abs(GetRValue(a) - GetRValue(b)) > nTolerance ||
          std::abs(GetGValue(a) - GetGValue(b)) > nTolerance ||
          std::abs(GetBValue(a) - GetBValue(b)) > nTolerance)
        ++n;
    }
  }
  return n;
}

// A book's picture of a format other than JPEG, kept as its bytes, drawn on a page smaller than
// it is, shows its pixels averaged, blended over the page where it has transparent parts, at
// every paint (a later one copies what the first made: KeptPicture.*). Drawn at its own size it
// shows its own pixels.
TEST(ReaderPageImages, ABooksPictureOfAnyFormatDrawnSmallerShowsItsAverage) {
  const COLORREF page = RGB(40, 160, 90);
  const int nWidth = 1600, nHeight = 1200;
  const RECT smaller = {0, 0, 320, 240};
  const auto gif = [](const ImagePixels& pixels) {
    Bytes bytes;
    EXPECT_TRUE(EncodeGif(pixels, bytes));
    return bytes;
  };
  const struct {
    const char* pszName;
    std::function<Bytes(const ImagePixels&)> encode;
    StripeAlpha alpha;
  } cases[] = {
      {"PNG", [](const ImagePixels& pixels) { return PngOf(pixels, false); }, StripeAlpha::Opaque},
      {"PNG with alpha", [](const ImagePixels& pixels) { return PngOf(pixels, true); },
       StripeAlpha::Graded},
      {"BMP", BmpOf, StripeAlpha::Opaque},
      {"GIF", gif, StripeAlpha::Opaque},
      {"transparent GIF", gif, StripeAlpha::Cutout},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const ImagePixels pixels = StripedPixels(nWidth, nHeight, c.alpha);
    CKwXImage picture;
    ASSERT_TRUE(CKwXImage::KeepImageBytes(picture, c.encode(pixels)));
    ImagePixels averaged;
    ASSERT_TRUE(ShrinkPixels(Premultiplied(pixels), 320, 240, averaged));
    const auto expected = [&](int x, int y) { return OverPage(PixelAt(averaged, x, y), page); };
    MemoryCanvas first(320, 240, page), second(320, 240, page);
    DrawPageImage(first.Dc(), BookType::Normal, picture, smaller);
    DrawPageImage(second.Dc(), BookType::Normal, picture, smaller);
    EXPECT_EQ(0, PixelsOff(first, expected, 320, 240, 3));
    EXPECT_EQ(0, PixelsOff(second, expected, 320, 240, 3));

    const ImagePixels own = StripedPixels(200, 150, c.alpha);
    CKwXImage small;
    ASSERT_TRUE(CKwXImage::KeepImageBytes(small, c.encode(own)));
    MemoryCanvas drawn(200, 150, page), plain(200, 150, page);
    DrawPageImage(drawn.Dc(), BookType::Normal, small, RECT{0, 0, 200, 150});
    const std::shared_ptr<const CImage> pWhole = small.PictureFor(200, 150);
    ASSERT_TRUE(pWhole);
    pWhole->Draw(plain.Dc(), RECT{0, 0, 200, 150});
    EXPECT_EQ(0, PixelsOff(drawn, [&plain](int x, int y) { return plain.Pixel(x, y); }, 200, 150, 0));
  }
}

std::vector<BYTE> ScratchBytes(const std::wstring& path) {
  std::vector<BYTE> bytes;
  const HANDLE hFile = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return bytes;
  bytes.resize(::GetFileSize(hFile, nullptr));
  DWORD dwRead = 0;
  if (!bytes.empty()) ::ReadFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &dwRead, nullptr);
  ::CloseHandle(hFile);
  bytes.resize(dwRead);
  return bytes;
}

// A GIF of one colour.
std::vector<BYTE> SolidGif(int nWidth, int nHeight, COLORREF colour) {
  ImagePixels pixels;
  EXPECT_TRUE(AllocatePixels(pixels, nWidth, nHeight));
  std::fill(pixels.arrPixels.begin(), pixels.arrPixels.end(),
            RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 255});
  std::vector<BYTE> gif;
  EXPECT_TRUE(EncodeGif(pixels, gif));
  return gif;
}

// A book file of the type whose every image element holds a photo of one size and colour, a JPEG
// or a GIF.
std::wstring WriteCameraBook(int nBookType, int nPages, int nWidth, int nHeight,
                             int nFormat = ImageFormatJpeg) {
  const std::vector<BYTE> jpeg = nFormat == ImageFormatGif ? SolidGif(nWidth, nHeight, RGB(255, 0, 0))
                                                           : SolidJpeg(nWidth, nHeight, RGB(255, 0, 0));
  BookDocument book;
  NewBook(book, nBookType);
  BookSection& content = book.sections[SectionId::Content];
  while (content.arrPages.size() < static_cast<size_t>(nPages))
    AppendPage(book, content, nBookType);
  for (BookPage& page : content.arrPages)
    for (CRasterImage& image : page.arrImage)
      EXPECT_TRUE(image.KeepEncoded(std::vector<BYTE>(jpeg), nFormat));
  wchar_t szTemp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, szTemp);
  const std::wstring path = std::wstring(szTemp) + L"reader-camera-book.efx";
  EXPECT_TRUE(WriteScrambledBookFile(book, path.c_str()));
  return path;
}

// Reads the book file as the e-book reads its book, into the application's document. Its bytes
// stay for the rest of the program, as the e-book's resource does: the pictures refer to them.
void LoadAsTheEbook(const std::wstring& path) {
  static std::list<std::vector<BYTE>> books;
  books.push_back(ScratchBytes(path));
  const std::vector<BYTE>& file = books.back();
  ::DeleteFileW(path.c_str());
  ReaderBookDocument doc;
  EXPECT_EQ(BookResourceLoad::Read, LoadBookResourceBytes(file.data(), static_cast<DWORD>(file.size()), doc, L"book"));
  std::swap(theApp.doc, doc);
}

// What the window's client area shows, saved as `pszName` in the samples folder when one is set.
void KeepSample(HWND hWnd, const wchar_t* pszName) {
  const std::wstring strDir = SamplesDir();
  if (strDir.empty()) return;
  RECT rc;
  ::GetClientRect(hWnd, &rc);
  const HDC hWindowDC = ::GetDC(hWnd);
  EXPECT_TRUE(SaveDcArea(hWindowDC, rc, strDir + pszName));
  ::ReleaseDC(hWnd, hWindowDC);
}

// Visible sample points (every 9 pixels) of `rc` in the window's client area where the screen shows
// another colour than the two half-page pictures, the left one from x 0 and the right one from
// the middle of the client area on; the count of points looked at goes to `pnPoints`.
int PointsUnlikeHalves(HWND hWnd, const CKwXImage& left, const CKwXImage& right, const RECT& rc,
                       int* pnPoints = nullptr) {
  RECT client;
  ::GetClientRect(hWnd, &client);
  const int m = client.right / 2;
  const HDC hdc = ::GetDC(hWnd);
  int nUnlike = 0, nPoints = 0;
  for (int y = rc.top + 4; y < rc.bottom; y += 9) {
    for (int x = rc.left + 4; x < rc.right; x += 9) {
      const COLORREF expected = x < m ? PicturePixel(left, x, y) : PicturePixel(right, x - m, y);
      if (!::PtVisible(hdc, x, y)) continue;  // hidden by the panel around the area
      ++nPoints;
      if (::GetPixel(hdc, x, y) != expected) ++nUnlike;
    }
  }
  ::ReleaseDC(hWnd, hdc);
  if (pnPoints) *pnPoints = nPoints;
  return nUnlike;
}

// The page area painted anew shows its two halves everywhere outside its child windows.
void ExpectAreaShowsItsHalves(CPagoraAreaDlg& area) {
  ::RedrawWindow(area.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  CRect rc;
  area.GetClientRect(&rc);
  ASSERT_EQ(rc.Width() / 2, area.m_imgLeft.GetWidth());
  ASSERT_EQ(rc.Height(), area.m_imgLeft.GetHeight());
  EXPECT_EQ(0, PointsUnlikeHalves(area.m_hWnd, area.m_imgLeft, area.m_imgRight, rc));
}

// Pixels of the picture's rectangle in another colour than its top-left one: drawing on a plain
// ground (text, a frame, a picture).
int PixelsUnlikeCorner(const CKwXImage& image, const RECT& rc) {
  const COLORREF ground = PicturePixel(image, rc.left, rc.top);
  int n = 0;
  for (int y = rc.top; y < rc.bottom; y += 3)
    for (int x = rc.left; x < rc.right; x += 3)
      if (PicturePixel(image, x, y) != ground) ++n;
  return n;
}

TEST_F(ReaderWindow, TurnsRenderThePageWithoutLineEndMarksAndTheShownPageKeepsItsHalves) {
  Run({[&](CPagoraReaderDlg& dlg) {
         if (dlg.IsLoading()) return false;
         // The cover shows as rendered, and its rendering has something on the page's ground.
         ExpectAreaShowsItsHalves(dlg.m_dlgArea);
         EXPECT_GT(PixelsUnlikeCorner(dlg.m_dlgArea.m_imgLeft, RECT{0, 0, dlg.m_dlgArea.m_imgLeft.GetWidth(),
                                                                   dlg.m_dlgArea.m_imgLeft.GetHeight()}) +
                       PixelsUnlikeCorner(dlg.m_dlgArea.m_imgRight, RECT{0, 0, dlg.m_dlgArea.m_imgRight.GetWidth(),
                                                                     dlg.m_dlgArea.m_imgRight.GetHeight()}),
                   0);
         KeepSample(dlg.m_dlgArea.m_hWnd, L"reader-cover.bmp");
         SetContentPages(2);
         ReaderBookPage& page = theApp.doc.sections[SectionId::Content].arrPages.at(0);
         page.arrBoxRect = {RECT{60, 60, 400, 400}};
         page.arrBoxText = {{BoxChar(L'\n', 0), BoxChar(L'W', 20)}};
         CPagoraAreaDlg& area = dlg.m_dlgArea;
         area.ShowPage(SectionId::Content, 0);
         EXPECT_TRUE(area.IsWindowVisible());
         EXPECT_FALSE(dlg.m_dlgAreaShow.IsWindowVisible());
         // The same page without its text, rendered beside it.
         ReaderBookPage bare = page;
         bare.arrBoxText = {{}};
         CKwXImage bareLeft, bareRight;
         dlg.m_dlgAreaShow.RenderPage(bare, SectionId::Content, 0, bareLeft, bareRight);
         const RECT lineFeed = {60, 60, 70, 76}, letter = {80, 60, 90, 76};
         EXPECT_EQ(0, DifferingPixels(area.m_imgLeft, bareLeft, lineFeed));
         EXPECT_GT(DifferingPixels(area.m_imgLeft, bareLeft, letter), 0);
         // Shown again where it is: no turn, the halves stay as they are.
         page.arrBoxText = {{}};
         area.ShowPage(SectionId::Content, 0);
         EXPECT_GT(DifferingPixels(area.m_imgLeft, bareLeft, letter), 0);
         // A turn away and back renders the page as it is now.
         dlg.m_scrollPanel.navBar.NextPage();
         dlg.m_scrollPanel.navBar.PreviousPage();
         EXPECT_EQ(0, DifferingPixels(area.m_imgLeft, bareLeft, letter));
         return true;
       },
       [&](CPagoraReaderDlg& dlg) {
         // A frame in the middle of the turn from content page 0 to page 1.
         CPagoraAreaShowDlg& turn = dlg.m_dlgAreaShow;
         turn.RenderPageImages(SectionId::Content, 0, SectionId::Content, 1);
         turn.ShowWindow(SW_SHOW);
         CRect rc;
         turn.GetClientRect(&rc);
         const ReaderBookDocument& doc = theApp.doc;
         CClientDC dc(&turn);
         turn.DrawTurnFrame(dc.GetSafeHdc(), TRUE, 0, 3, rc, doc.rcLeftText.top - doc.nMarginTop,
                            doc.rcLeftText.bottom + doc.nMarginBottom);
         ::GdiFlush();
         // Phase 0, step 3: the old left half on the left; on the right the old right page
         // squeezed to its spine side and, in the strip it leaves, the new right page.
         const int M = rc.right / 2, S = rc.Width() / 12;
         EXPECT_EQ(0, PointsUnlikeHalves(turn.m_hWnd, turn.imgOldLeft, turn.imgNewRight,
                                         CRect(0, 0, M - 2, rc.bottom)));
         EXPECT_EQ(0, PointsUnlikeHalves(turn.m_hWnd, turn.imgOldLeft, turn.imgNewRight,
                                         CRect(rc.right - 3 * S + 2, 0, rc.right, rc.bottom)));
         EXPECT_GT(PointsUnlikeHalves(turn.m_hWnd, turn.imgOldLeft, turn.imgNewRight,
                                      CRect(M + 2, 0, rc.right - 3 * S - 2, rc.bottom)),
                   0);
         KeepSample(turn.m_hWnd, L"reader-turn-frame.bmp");
         turn.ShowWindow(SW_HIDE);
         return true;
       }});
}

// Every red photo of the shown page fills the rectangle where the page painter places a picture of
// its stored size (inside the album's frames, fitted and centred), and nothing around it.
void ExpectPhotosPlaced(CPagoraAreaDlg& area, const ReaderBookPage& page, int nBookType,
                        int nWidth, int nHeight) {
  CRect client;
  area.GetClientRect(&client);
  const int m = client.right / 2;
  auto pixel = [&](int x, int y) {
    return x < m ? PicturePixel(area.m_imgLeft, x, y) : PicturePixel(area.m_imgRight, x - m, y);
  };
  for (size_t j = 0; j < page.arrImage.size(); ++j) {
    SCOPED_TRACE(j);
    EXPECT_TRUE(page.arrImage[j]->IsStored());
    EXPECT_EQ(nWidth, page.arrImage[j]->GetWidth());
    RECT inner = page.arrImageRect.at(j);
    if (nBookType == BookType::Album) ::InflateRect(&inner, -10, -10);
    const RECT placed = PlacePicture(nWidth, nHeight, inner);
    const int cx = (placed.left + placed.right) / 2, cy = (placed.top + placed.bottom) / 2;
    EXPECT_TRUE(Reddish(pixel(placed.left, placed.top)));
    EXPECT_TRUE(Reddish(pixel(placed.right - 1, placed.bottom - 1)));
    EXPECT_TRUE(Reddish(pixel(cx, cy)));
    EXPECT_FALSE(Reddish(pixel(placed.left - 1, cy)));
    EXPECT_FALSE(Reddish(pixel(placed.right, cy)));
    EXPECT_FALSE(Reddish(pixel(cx, placed.top - 1)));
    EXPECT_FALSE(Reddish(pixel(cx, placed.bottom)));
  }
}

// An album of 36 photos of 8000 x 4000 (4.6 GB of pixels, more than any 32-bit process holds)
// read as the e-book reads its book: the cover shows with no photo decoded, every page shows its
// photo where a picture of that stored size is placed, and the decoded pictures stay within the
// cache's bound while every page is visited.
TEST_F(ReaderWindow, AnAlbumBeyondTheProcessOpensAndEveryPageShowsItsPhotoWithinTheCache) {
  constexpr int kPages = 36, kWidth = 8000, kHeight = 4000;
  Run({[&](CPagoraReaderDlg& dlg) {
    if (dlg.IsLoading()) return false;
    LoadAsTheEbook(WriteCameraBook(BookType::Album, kPages, kWidth, kHeight));
    const auto& pages = theApp.doc.sections[SectionId::Content].arrPages;
    EXPECT_EQ(static_cast<size_t>(kPages), pages.size());
    const DecodedPictureCache<CImage>& cache = CKwXImage::DecodedPictures();
    const size_t nBefore = cache.Count();
    CPagoraAreaDlg& area = dlg.m_dlgArea;
    area.ShowCover();
    EXPECT_EQ(nBefore, cache.Count());  // the cover shows no photo: none was decoded
    for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
      SCOPED_TRACE(p);
      area.ShowPage(SectionId::Content, p);
      EXPECT_EQ(p, area.m_nPage);
      ExpectPhotosPlaced(area, pages[p], BookType::Album, kWidth, kHeight);
      EXPECT_LE(cache.Bytes(), cache.Bound());
      if (p == 0 || p + 1 == kPages) {
        KeepSample(area.m_hWnd, p == 0 ? L"camera-album-ebook-first.bmp"
                                       : L"camera-album-ebook-last.bmp");
      }
    }
    return true;
  }});
}

// The process's private bytes, as the system counts them.
long long PrivateBytes() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  EXPECT_TRUE(::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters));
  return static_cast<long long>(counters.PagefileUsage);
}

// An album of GIFs of 5792 x 5792 (128 MB of pixels each, 1.3 GB for the book) walked page by
// page and back: every page shows its picture where a picture of that stored size is placed, and
// the e-book's memory follows the pages shown, never the pictures the book holds: under 600 MB all
// the way, and no more at the walk's end than after its first pages.
TEST_F(ReaderWindow, AnAlbumOfLargeGifsWalkedForthAndBackKeepsItsMemory) {
  constexpr int kPages = 10, kSide = 5792;
  constexpr long long kMostBytes = 600LL << 20;
  Run({[&](CPagoraReaderDlg& dlg) {
    if (dlg.IsLoading()) return false;
    LoadAsTheEbook(WriteCameraBook(BookType::Album, kPages, kSide, kSide, ImageFormatGif));
    const auto& pages = theApp.doc.sections[SectionId::Content].arrPages;
    EXPECT_EQ(static_cast<size_t>(kPages), pages.size());
    CPagoraAreaDlg& area = dlg.m_dlgArea;
    std::vector<int> walk;
    for (int p = 0; p < kPages; ++p) walk.push_back(p);
    for (int p = kPages - 2; p >= 0; --p) walk.push_back(p);
    long long nAfterFirstPages = 0, nMost = 0;
    for (size_t i = 0; i < walk.size(); ++i) {
      SCOPED_TRACE(walk[i]);
      area.ShowPage(SectionId::Content, walk[i]);
      ExpectPhotosPlaced(area, pages[walk[i]], BookType::Album, kSide, kSide);
      const long long nPrivate = PrivateBytes();
      nMost = std::max(nMost, nPrivate);
      if (i == 2) nAfterFirstPages = nPrivate;
    }
    printf("private bytes: %lld MB after the first pages, %lld MB at the end, %lld MB at most\n",
           nAfterFirstPages >> 20, PrivateBytes() >> 20, nMost >> 20);
    EXPECT_LT(nMost, kMostBytes);
    EXPECT_LT(PrivateBytes(), nAfterFirstPages + (64LL << 20)) << "grew with the pages turned";
    return true;
  }});
}

// A picture story's two photos a page stand where pictures of their stored size are placed.
TEST_F(ReaderWindow, PictureStoryPhotosArePlacedByTheirStoredSize) {
  constexpr int kPages = 3, kWidth = 8000, kHeight = 4000;
  Run({[&](CPagoraReaderDlg& dlg) {
    if (dlg.IsLoading()) return false;
    LoadAsTheEbook(WriteCameraBook(BookType::Comic, kPages, kWidth, kHeight));
    const auto& pages = theApp.doc.sections[SectionId::Content].arrPages;
    EXPECT_EQ(static_cast<size_t>(kPages), pages.size());
    CPagoraAreaDlg& area = dlg.m_dlgArea;
    for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
      SCOPED_TRACE(p);
      area.ShowPage(SectionId::Content, p);
      EXPECT_EQ(2u, pages[p].arrImage.size());
      ExpectPhotosPlaced(area, pages[p], BookType::Comic, kWidth, kHeight);
    }
    return true;
  }});
}

// A page turn whose memory runs short anywhere (its first allocation failing, then its second,
// and so on to the last), the new page's photos decoding ahead on their thread meanwhile: the
// failure reaches the caller as an exception and the program goes on; the turn after it renders.
TEST_F(ReaderWindow, APageTurnThatRunsShortOfMemoryEndsTheProgramNowhere) {
  Run({[&](CPagoraReaderDlg& dlg) {
    if (dlg.IsLoading()) return false;
    CPagoraAreaShowDlg& turn = dlg.m_dlgAreaShow;
    int nThrown = 0;
    bool bFailed = true;
    for (long n = 1; bFailed; ++n) {
      // The photos are read anew each time, so the thread decodes them every turn.
      LoadAsTheEbook(WriteCameraBook(BookType::Comic, 2, 64, 48));
      FailNthAllocation(n);
      try {
        turn.RenderPageImages(SectionId::Content, 0, SectionId::Content, 1);
      } catch (const std::bad_alloc&) {
        ++nThrown;
      }
      bFailed = StopFailingAllocations();
    }
    EXPECT_GT(nThrown, 0);
    turn.RenderPageImages(SectionId::Content, 0, SectionId::Content, 1);
    EXPECT_FALSE(turn.imgNewLeft.IsNull());
    return true;
  }});
}

// Presses and releases the mouse on a link.
void ClickLink(const SKwPageChild& link) {
  link.pWnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  link.pWnd->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

TEST_F(ReaderWindow, CatalogLinksTurnToTheirContentPageAndOthersStay) {
  Run({[&](CPagoraReaderDlg& dlg) {
         if (dlg.IsLoading()) return false;
         SetContentPages(5);
         theApp.doc.sections[SectionId::Catlog].arrPages.at(0).strExtraInfo =
             L"000406第四章\n000006无页\n000606过头\n";
         CPagoraAreaDlg& area = dlg.m_dlgArea;
         area.ShowPage(SectionId::Catlog, 0);
         EXPECT_EQ(3u, area.m_arrLinks.size());
         EXPECT_EQ(3, area.m_nLinkCount);
         // Each link shows its text on the page; the page shows around them.
         ::RedrawWindow(area.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
         for (const SKwPageChild& link : area.m_arrLinks) {
           CRect rcLink;
           link.pWnd->GetClientRect(&rcLink);
           const HDC hdc = ::GetDC(link.pWnd->m_hWnd);
           const COLORREF ground = ::GetPixel(hdc, 0, 0);
           int nInk = 0;
           for (int y = 0; y < rcLink.bottom; ++y)
             for (int x = 0; x < rcLink.right; x += 2) nInk += ::GetPixel(hdc, x, y) != ground;
           ::ReleaseDC(link.pWnd->m_hWnd, hdc);
           EXPECT_GT(nInk, 20) << "link text";
         }
         CRect rcArea;
         area.GetClientRect(&rcArea);
         CRect rcFirst;
         area.m_arrLinks.at(0).pWnd->GetWindowRect(&rcFirst);
         area.ScreenToClient(&rcFirst);
         EXPECT_EQ(0, PointsUnlikeHalves(area.m_hWnd, area.m_imgLeft, area.m_imgRight,
                                         CRect(0, 0, rcArea.right, rcFirst.top)));
         KeepSample(area.m_hWnd, L"reader-catalog.bmp");
         ClickLink(area.m_arrLinks.at(1));  // names no page
         ClickLink(area.m_arrLinks.at(2));  // past the last content page
         area.PostMessage(WM_HYPERLINK_SHOWPAGE, static_cast<WPARAM>(-1), 0);
         return true;
       },
       [&](CPagoraReaderDlg& dlg) {
         CPagoraAreaDlg& area = dlg.m_dlgArea;
         EXPECT_EQ(SectionId::Catlog, area.m_nSection);
         EXPECT_EQ(3u, area.m_arrLinks.size());
         ClickLink(area.m_arrLinks.at(0));
         return true;
       },
       [&](CPagoraReaderDlg& dlg) {
         CPagoraAreaDlg& area = dlg.m_dlgArea;
         EXPECT_EQ(SectionId::Content, area.m_nSection);
         EXPECT_EQ(3, area.m_nPage);
         EXPECT_TRUE(area.m_arrLinks.empty());
         EXPECT_EQ(0, area.m_nLinkCount);
         EXPECT_EQ(BST_CHECKED, dlg.m_dlgIndex.IsDlgButtonChecked(IDC_TAB_CONTENT));
         return true;
       }});
}

TEST_F(ReaderWindow, FlashWindowsCarryTheirWorkingCopiesAndGoWithTheirPage) {
  const CString strMovie = L"C:\\Temp\\KwFlashTemp0.swf";
  Run({[&](CPagoraReaderDlg& dlg) {
         if (dlg.IsLoading()) return false;
         CPagoraAreaDlg& area = dlg.m_dlgArea;
         for (int nType : {BookType::Normal, BookType::FlashCollection}) {
           theApp.doc.nBookType = nType;
           ReaderBookPage& page = theApp.doc.sections[SectionId::Content].arrPages.at(0);
           page.arrFlashRect = {RECT{40, 40, 240, 200}, RECT{520, 40, 720, 200}};
           page.arrFlash.assign(2, FlashItem());
           page.arrFlash[0].strWorkPath = strMovie;
           area.ShowPage(SectionId::Content, 0);
           if (nType == BookType::Normal) {
             EXPECT_TRUE(area.m_arrFlash.empty());
           } else {
             EXPECT_EQ(2u, area.m_arrFlash.size());
             EXPECT_EQ(2, area.m_nFlashCount);
             for (int n = 0; n < 2 && n < static_cast<int>(area.m_arrFlash.size()); ++n) {
               auto* pFlash = static_cast<CKwFlashEditWnd*>(area.m_arrFlash[n].pWnd);
               EXPECT_EQ(3224 + n, pFlash->GetDlgCtrlID());
               EXPECT_EQ(n == 0 ? strMovie : CString(), pFlash->m_flash.GetMovie());
             }
           }
           area.ShowPage(SectionId::Preface, 0);
           EXPECT_TRUE(area.m_arrFlash.empty());
           EXPECT_EQ(0, area.m_nFlashCount);
           EXPECT_EQ(nullptr, ::GetDlgItem(area.m_hWnd, 3224));
         }
         theApp.doc.nBookType = BookType::Normal;
         return true;
       }});
}

// The message with which the loader hands its document over to the window's thread.
constexpr UINT kBookLoaded = WM_APP + 0x35;

// A music box as the loader hands it over: two background tracks and two songs on content page 0.
std::unique_ptr<LoadedBook> LoadedMusicBox() {
  auto pBook = std::make_unique<LoadedBook>();
  ReaderBookDocument* pDoc = &pBook->doc;
  NewBook(*pDoc, BookType::MusicBox);
  for (const wchar_t* name : {L"one.mp3", L"two.mp3"}) {
    AudioItem track;
    track.strName = name;
    pDoc->arrMusic.push_back(track);
  }
  ReaderBookPage& page = pDoc->sections[SectionId::Content].arrPages.at(0);
  for (const wchar_t* title : {L"清晨", L"黄昏"}) {
    AudioItem song;
    song.strName = CString(title) + L".wav";
    song.strTitle = title;
    page.arrAudio.push_back(song);
  }
  page.strExtraInfo = SongListText(page.arrAudio);
  LayoutBookText(*pDoc, theApp.fScale);
  return pBook;
}

TEST_F(ReaderWindow, AMusicBoxFillsThePlaylistAndShowsItsPanelOverTheTextOfContentPagesOnly) {
  Run({[](CPagoraReaderDlg& dlg) {
         if (dlg.IsLoading()) return false;
         dlg.PostMessage(kBookLoaded, static_cast<WPARAM>(BookResourceLoad::Read),
                         reinterpret_cast<LPARAM>(LoadedMusicBox().release()));
         return true;
       },
       [](CPagoraReaderDlg& dlg) {
         // Made once the loaded book has been painted, without a turn to a content page.
         const CKwAudioEditDlg& panel = dlg.m_dlgArea.m_dlgMusicBox;
         if (!::IsWindow(panel.m_hWnd)) return false;
         EXPECT_TRUE(panel.m_wndAnim.m_hRC) << "the animation's OpenGL context";
         const NS_KwWinCtrl::CLogListCtrl& tracks = dlg.m_dlgToolBar.dlgBkAudio.lstTracks;
         EXPECT_EQ(2, tracks.GetItemCount());
         EXPECT_EQ(0, SelectedRow(tracks));
         EXPECT_EQ(2, panel.m_listSongs.GetItemCount());
         EXPECT_EQ(CString(L"清晨"), panel.m_listSongs.GetItemText(0, 1));
         EXPECT_FALSE(panel.IsWindowVisible()) << "on the cover";
         dlg.m_dlgArea.ShowPage(SectionId::Content, 0);
         return true;
       },
       [](CPagoraReaderDlg& dlg) {
         CPagoraAreaDlg& area = dlg.m_dlgArea;
         const ReaderBookDocument& doc = theApp.doc;
         EXPECT_TRUE(area.m_dlgMusicBox.IsWindowVisible());
         EXPECT_TRUE(area.m_dlgMusicBox.m_wndAnim.m_bAnimate);
         EXPECT_EQ(CRect(doc.rcLeftText.left, doc.rcLeftText.top, doc.rcRightText.right, doc.rcLeftText.bottom),
                   ChildRect(area, area.m_dlgMusicBox));
         // The panel covers the text rectangles; the page shows around it.
         ::RedrawWindow(area.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
         const CRect rcPanel = ChildRect(area, area.m_dlgMusicBox);
         int nPoints = 0;
         const int nCovered =
             PointsUnlikeHalves(area.m_hWnd, area.m_imgLeft, area.m_imgRight, rcPanel, &nPoints);
         EXPECT_GT(nCovered, nPoints / 2);
         EXPECT_EQ(0, PointsUnlikeHalves(area.m_hWnd, area.m_imgLeft, area.m_imgRight,
                                         CRect(0, 0, rcPanel.right, rcPanel.top)));
         KeepSample(area.m_hWnd, L"reader-music-box-page.bmp");
         const struct {
           int nType;
           int nSection;
           bool bShown;
         } pages[] = {
             {BookType::MusicBox, SectionId::Preface, false},
             {BookType::MusicBox, SectionId::Content, true},
             {BookType::MusicBox, SectionId::Cover, false},
             {BookType::Normal, SectionId::Content, false},
         };
         for (const auto& p : pages) {
           SCOPED_TRACE(p.nSection);
           theApp.doc.nBookType = p.nType;
           area.ShowPage(p.nSection, 0);
           EXPECT_EQ(p.bShown, area.m_dlgMusicBox.IsWindowVisible() != FALSE);
           EXPECT_EQ(p.bShown, area.m_dlgMusicBox.m_wndAnim.m_bAnimate != FALSE);
         }
         return true;
       }});
}

TEST_F(ReaderWindow, AMusicBoxTurnedToBeforeItsPanelIsMadeShowsThePanelAtOnce) {
  Run({[](CPagoraReaderDlg& dlg) {
         if (dlg.IsLoading()) return false;
         dlg.SendMessage(kBookLoaded, static_cast<WPARAM>(BookResourceLoad::Read),
                         reinterpret_cast<LPARAM>(LoadedMusicBox().release()));
         EXPECT_FALSE(::IsWindow(dlg.m_dlgArea.m_dlgMusicBox.m_hWnd)) << "made before a paint";
         dlg.m_dlgArea.ShowPage(SectionId::Content, 0);
         const CKwAudioEditDlg& panel = dlg.m_dlgArea.m_dlgMusicBox;
         EXPECT_TRUE(panel.IsWindowVisible());
         EXPECT_TRUE(panel.m_wndAnim.m_bAnimate);
         EXPECT_EQ(2, panel.m_listSongs.GetItemCount());
         return true;
       }});
}

}  // namespace
