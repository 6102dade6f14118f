// What sets the reader's build of the control library apart from the authoring program's: this
// source is compiled against both builds, so every case shows the one and the other behaviour.
// The list's report keys and editors, the flat buttons' fill, the dialog frames with their system
// menu and tips, the skin pass over every control kind and the child panels.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/CKwChildDialog.h"
#include "controls/CKwDialog.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/CLogButton.h"
#include "controls/CLogListCtrl.h"
#include "controls/CNewMenuItem.h"
#include "controls/KwMessages.h"
#include "tests/controls/ButtonTestSupport.h"
#include "tests/controls/ControlTestSupport.h"
#include "tests/controls/MenuTestSupport.h"
#include "tests/controls/Screenshot.h"
#include "tests/controls/TestCanvas.h"
#include "tests/controls/BuildDifferences.h"

using namespace NS_KwWinCtrl;

namespace {

#ifdef PAGORA_READER_BUILD
// Chosen when the source is compiled; the cases pick their expected values by it, so a changed
// behaviour may need both sides of a condition updated.
constexpr bool kReader = true;
#else
constexpr bool kReader = false;
#endif

size_t CountOf(const RecordingHost& host, UINT message) { return host.Of(message).size(); }

// ---------------------------------------------------------------------------------------------
// The list control

void SetKeys(bool ctrl) {
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  // The high bit marks a key as down. The other keys keep the state read above; Shift is cleared
  // so that a held one cannot change what a key does.
  keys[VK_CONTROL] = ctrl ? 0x80 : 0;
  keys[VK_SHIFT] = 0;
  ::SetKeyboardState(keys);
}

class ListFixture : public ::testing::Test {
 protected:
  void SetUp() override { InitSkinFaces(); }
  // Releases Ctrl even if a test stopped at a failed assertion, since the thread's key state
  // outlives the fixture.
  void TearDown() override { SetKeys(false); }
  // A new report of 80-pixel columns, rows "r<i>", too many rows for its height.
  void Make(int columns) {
    list.reset();
    list = std::make_unique<CLogListCtrl>();
    ASSERT_TRUE(list->Create(Wrap(host.hwnd()), 77, CRect(10, 10, 310, 200)));
    list->m_nHScrollHeight = list->m_nVScrollWidth = 15;
    // Eight columns take 640 pixels in a list 300 wide and need the horizontal bar; one column
    // takes 80 and does not.
    for (int j = 0; j < columns; ++j) list->InsertColumn(j, L"Col", 80, 0);
    for (int i = 0; i < 40; ++i) {
      list->InsertItem(i, L"", 0, FALSE);
      list->SetItemText(i, 0, (L"r" + std::to_wstring(i)).c_str(), 0);
    }
    list->RecalcLayout();
    list->UpdateWindow();
    PumpPending();
    // Whatever the list sent while it was built and painted is dropped, so tests count only what
    // their own keys and edits cause.
    host.records.clear();
  }
  // Hands the key straight to the list, past the message queue, so the return value tells whether
  // the list consumed it. The message carries no modifiers: call SetKeys first for Ctrl.
  BOOL Key(UINT vk) {
    MSG msg = {list->GetSafeHwnd(), WM_KEYDOWN, vk, 0};
    return list->PreTranslateMessage(&msg);
  }
  std::vector<int> Selected() {
    std::vector<int> rows;
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (list->GetItem(i)->bSelected) rows.push_back(i);
    return rows;
  }
  RecordingHost host{340, 240};
  std::unique_ptr<CLogListCtrl> list;
};

TEST_F(ListFixture, ReportKeysTheListHandlesReachTheOwnerOnlyInTheAuthoringBuild) {
  struct Case {
    UINT vk;
    bool ctrl;
    int columns;   // eight columns show the horizontal bar
    bool handled;  // by the list itself
  } cases[] = {
      {VK_DOWN, false, 1, true},  {VK_UP, false, 1, true},    {VK_NEXT, false, 1, true},
      {VK_PRIOR, false, 1, true}, {VK_END, false, 1, true},   {VK_HOME, false, 1, true},
      {'A', true, 1, true},       {VK_RIGHT, false, 8, true}, {VK_LEFT, false, 1, false},
      {VK_RIGHT, false, 1, false}, {VK_F2, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.vk << " ctrl " << c.ctrl << " columns " << c.columns);
    // Each case gets a new list, so no selection or scroll position carries over from the key
    // before.
    Make(c.columns);
    ASSERT_EQ(c.columns == 8, !!list->IsHorizontalBarShown());
    SetKeys(c.ctrl);
    const BOOL consumed = Key(c.vk);
    SetKeys(false);
    const auto reported = host.Of(WM_LOGLIST_KEYDOWN);
    EXPECT_EQ(0u, CountOf(host, WM_LOGLIST_SELCHANGED));
    // A key the list moved by is consumed whatever the owner answers; the owner's zero reply
    // lets any other key go on.
    EXPECT_EQ(c.handled, !!consumed);
    // Only keys the list moved by are kept from the owner, and only in the reader. A key it has no
    // use for, such as F2 or Right without a horizontal bar, is reported in both builds.
    if (c.handled && kReader) {
      EXPECT_TRUE(reported.empty());
    } else {
      ASSERT_EQ(1u, reported.size());
      EXPECT_EQ(c.vk, reported[0].wParam);
      EXPECT_EQ(reinterpret_cast<LPARAM>(list.get()), reported[0].lParam);
    }
  }
}

TEST_F(ListFixture, DownSelectsTheNextRowAloneScrollsAndRepaints) {
  Make(1);
  // The first press selects row 0, as nothing is selected yet, so 30 presses end on row 29.
  for (int i = 0; i < 30; ++i) Key(VK_DOWN);
  PumpPending();
  EXPECT_EQ(std::vector<int>{29}, Selected());
  EXPECT_LT(0, list->GetVerticalPos());
  // Painting first empties the update region, so a region after the next key can only come from
  // that key.
  list->UpdateWindow();
  EXPECT_FALSE(::GetUpdateRect(list->GetSafeHwnd(), nullptr, FALSE));
  Key(VK_DOWN);
  EXPECT_EQ(std::vector<int>{30}, Selected());
  EXPECT_TRUE(::GetUpdateRect(list->GetSafeHwnd(), nullptr, FALSE));
  SetKeys(true);
  Key('A');
  SetKeys(false);
  EXPECT_EQ(40u, Selected().size());
  EXPECT_EQ(0u, CountOf(host, WM_LOGLIST_SELCHANGED));
  // 30 presses, one more and Ctrl+A make 32 reports in the authoring build.
  EXPECT_EQ(kReader ? 0u : 32u, CountOf(host, WM_LOGLIST_KEYDOWN));
}

TEST_F(ListFixture, ReportEditorsByType) {
  Make(1);
  struct Case {
    int type;
    BOOL result;
    size_t noticesAuthoring;  // WM_LOGLIST_EDITCELL before the editor opens
  } cases[] = {{0, FALSE, 0}, {2, TRUE, 0}, {3, TRUE, 1}, {4, TRUE, 1},
               {5, FALSE, 0}, {7, TRUE, 0}, {8, FALSE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "editor type " << c.type);
    host.records.clear();
    list->GetColumn(0)->nEditor = c.type;
    EXPECT_EQ(c.result, list->EditItem(1, 0));
    EXPECT_EQ(kReader ? 0u : c.noticesAuthoring, CountOf(host, WM_LOGLIST_EDITCELL));
    // Types 3 and 4 open an editor in the authoring build. Types 2 and 7 also return TRUE but
    // leave no editing state, so the result of EditItem alone does not tell that an editor is
    // open.
    EXPECT_EQ(!kReader && c.noticesAuthoring, !!list->GetEditInfo().bEditing);
    // Ending it tells the owner only where an editor was open.
    list->EndReportEdit(TRUE);
    // The records are not cleared in between, so the count covers both notices: one before the
    // editor opens and one when it ends.
    EXPECT_EQ(kReader ? 0u : 2 * c.noticesAuthoring, CountOf(host, WM_LOGLIST_EDITCELL));
    EXPECT_FALSE(list->GetEditInfo().bEditing);
  }
  // No editor window was made in the reader.
  std::vector<HWND> children;
  // Runs in both builds, after each edit was ended. The list's own scroll bars are child windows
  // too and are left out by their ids.
  for (HWND child = ::GetWindow(list->GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::IsWindowVisible(child) && ::GetDlgCtrlID(child) != KW_LIST_VSCROLL_ID &&
        ::GetDlgCtrlID(child) != KW_LIST_HSCROLL_ID)
      children.push_back(child);
  EXPECT_TRUE(children.empty());
}

// ---------------------------------------------------------------------------------------------
// The flat buttons

TEST(FlatButtons, FillOfNewDisabledAndOwnerColouredButtons) {
  InitSkinFaces();
  // In red, green, blue order these are (157, 204, 255), (103, 189, 239) and (108, 186, 235).
  constexpr COLORREF kReaderFill = 0xFFCC9D, kAuthoringFill = 0xEFBD67, kOwnerFill = 0xEBBA6C;
  ButtonParent parent;
  CLogButton flat;
  CPlayButton play;
  flat.SubclassWindow(parent.AddNativeButton(L"Flat", BS_PUSHBUTTON, CRect(0, 0, 40, 20), 500));
  play.SubclassWindow(parent.AddNativeButton(L"Play", BS_PUSHBUTTON, CRect(0, 30, 40, 50), 501));
  play.m_nGlyph = 9;
  for (CLogButton* button : {&flat, static_cast<CLogButton*>(&play)}) {
    Canvas canvas(40, 20);
    DrawState(*button, canvas, 0);
    EXPECT_EQ(kReader ? kReaderFill : kAuthoringFill, canvas.At(20, 10));
    DrawState(*button, canvas, ODS_DISABLED);
    EXPECT_EQ(CLogButton::kDisabledFill, canvas.At(20, 10));
    // The order of the draws matters: in the authoring build the disabled fill stays for the next
    // normal draw, until the owner sets a colour. The reader returns to its own fill and also
    // ignores the owner's colour.
    DrawState(*button, canvas, 0);
    EXPECT_EQ(kReader ? kReaderFill : CLogButton::kDisabledFill, canvas.At(20, 10));
    button->m_crFill = kOwnerFill;
    DrawState(*button, canvas, 0);
    EXPECT_EQ(kReader ? kReaderFill : kOwnerFill, canvas.At(20, 10));
  }
}

// ---------------------------------------------------------------------------------------------
// Dialog frames

class FrameDialog : public CKwDialog {
 public:
  FrameDialog(UINT id, BOOL faceCaption) : CKwDialog(id) { bFaceCaption = faceCaption; }
  // Closes the window while this class is still whole, so messages sent during the closing still
  // find its overrides and handlers.
  ~FrameDialog() override { DestroyWindow(); }
  int captionIcons = 0;
  std::vector<CPoint> menuPoints;  // where ShowSystemMenu was asked to open the menu

  void ShowSystemMenu(int x, int y) override {
    // Noted before the call is passed on, because the base call may stay in the menu's own loop
    // until the menu closes.
    menuPoints.emplace_back(x, y);
    CKwDialog::ShowSystemMenu(x, y);
  }

  BOOL Open(UINT id) {
    if (!Create(id)) return FALSE;
    SetWindowPos(&CWnd::wndTop, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow();
    PumpPending();
    // Windows may refuse to bring a window to the front, so the active caption is asked for
    // directly.
    SendMessage(WM_NCACTIVATE, TRUE);
    return TRUE;
  }
  void AddToolRecords(int count) {
    for (int i = 0; i < count; ++i) {
      SKwCaptionToolBar record;
      record.nMessage = WM_APP + 40;
      // Items are 22 wide at steps of 23 from x = 33: the second ends at 78, the third at 101.
      record.rect = {33 + 23 * i, 3, 33 + 23 * i + 22, 25};
      m_arrToolBar.Add(record);
    }
  }
  // Turns a point counted from the window's corner into the screen coordinates that non-client
  // mouse messages carry.
  LPARAM ScreenParam(int x, int y) const {
    CRect window;
    GetWindowRect(&window);
    return MAKELPARAM(window.left + x, window.top + y);
  }
  COLORREF Pixel(int x, int y) const {
    // A window DC reaches the caption, which a client DC does not, and counts from the same corner
    // as ScreenParam.
    HDC dc = ::GetWindowDC(m_hWnd);
    const COLORREF pixel = ::GetPixel(dc, x, y);
    ::ReleaseDC(m_hWnd, dc);
    return pixel;
  }

 protected:
  afx_msg LRESULT OnCaptionIcon(WPARAM, LPARAM) {
    ++captionIcons;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FrameDialog, CKwDialog)
  ON_MESSAGE(WM_KWDLG_CAPTIONICON, &FrameDialog::OnCaptionIcon)
END_MESSAGE_MAP()

class FrameFixture : public ::testing::Test {
 protected:
  void SetUp() override { InitSkinFaces(); }
  std::unique_ptr<FrameDialog> Open(UINT id, BOOL faceCaption, int records = 0, bool icon = false) {
    auto dialog = std::make_unique<FrameDialog>(id, faceCaption);
    // The records go in before the window exists, so its first frame is already laid out with
    // them. The icon needs the window and comes after it, hence the extra frame paint at the end.
    dialog->AddToolRecords(records);
    EXPECT_TRUE(dialog->Open(id));
    if (icon) dialog->SetDialogIcon(::LoadIconW(nullptr, MAKEINTRESOURCEW(32512)));
    dialog->SendMessage(WM_NCPAINT);
    return dialog;
  }
};

TEST_F(FrameFixture, ThePlainCaptionIconAndItsHitArea) {
  auto dialog = Open(kFrameTemplate, FALSE, 0, true);
  // Without the face caption the band is the system's caption height; at 28 pixels the reader's
  // icon is 22 x 22 at (3, 4), and (24, 25) is on it while (26, 15) is not.
  const int h = dialog->GetFrameMetrics().nCaption;
  EXPECT_EQ(kReader ? CRect(3, 4, h - 3, h - 2) : CRect(3, 5, h - 5, h - 3), dialog->GetIconRect());
  // At 28 pixels this is (24, 25). The authoring icon is 20 x 20 and ends at (23, 25), so the same
  // point misses it.
  const LRESULT corner = dialog->SendMessage(WM_NCHITTEST, 0, dialog->ScreenParam(h - 4, h - 3));
  EXPECT_EQ(kReader, corner == HTKWCAPTIONICON);
  EXPECT_NE(HTKWCAPTIONICON, dialog->SendMessage(WM_NCHITTEST, 0, dialog->ScreenParam(h - 2, h / 2)));
}

TEST_F(FrameFixture, TheToolBarStripEndsByTheBuildsRule) {
  CrispFaceFont crisp(4);
  constexpr COLORREF kCaptionText = 0x6B1400;
  struct Case {
    // The strip's right edge. Two items end at 78, and both builds add 10 to get 88. Three end at
    // 101: the authoring build adds 10 again, the reader a whole step of 23.
    int records, reader, authoring;
  } cases[] = {{3, 124, 111}, {2, 88, 88}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.records << " items");
    auto dialog = Open(kFrameTemplate, TRUE, c.records, true);
    const int right = kReader ? c.reader : c.authoring;
    EXPECT_EQ(right, dialog->GetToolBarRect().right);
    // Looks for the caption text by its exact colour: the ten columns after the strip must have
    // none of it, the forty after those must have some. A strip edge that is off therefore shows
    // in the pixels too.
    int before = 0, after = 0;
    for (int y = 1; y < 29; ++y) {
      for (int x = right; x < right + 10; ++x) before += dialog->Pixel(x, y) == kCaptionText;
      for (int x = right + 10; x < right + 50; ++x) after += dialog->Pixel(x, y) == kCaptionText;
    }
    EXPECT_EQ(0, before);
    EXPECT_LT(0, after);
  }
}

// What a system menu showed while it was open. It stays empty, with a null window, when the press
// opened none, which the authoring build expects of its icon.
struct MenuSeen {
  HWND window = nullptr;
  CRect rect;
  std::vector<CString> texts;
  std::vector<UINT> grayed;
};

// Sends the press and notes what the system menu it opens shows; the menu is then dismissed.
MenuSeen PressForMenu(FrameDialog& dialog, UINT message, WPARAM hit, LPARAM where,
                      const wchar_t* shot = nullptr) {
  MenuSeen seen;
  // The script must be set up before the press: an open menu runs its own message loop, so
  // SendMessage returns only after the menu has closed. The captured references stay valid because
  // the script is stopped before this function returns.
  RunMenuScript({[&dialog, &seen, shot] {
    seen.window = FindPopupMenuWindow();
    if (!seen.window) return;
    ::GetWindowRect(seen.window, &seen.rect);
    HMENU popup = ::GetSubMenu(dialog.GetSystemMenu(), 0);
    CKwNewMenu* shown = NewMenuFromHandle(popup);
    for (int i = 0; shown && i < ::GetMenuItemCount(popup); ++i) {
      // The texts come from the menu object's items, the states from the system's menu, both by
      // the same position.
      seen.texts.push_back(shown->arrItems[i]->strText);
      const UINT state = ::GetMenuState(popup, i, MF_BYPOSITION);
      // Separators are skipped even when grayed, so the list holds command ids only.
      if ((state & MF_GRAYED) && !(state & MF_SEPARATOR)) seen.grayed.push_back(::GetMenuItemID(popup, i));
    }
    if (shot) {
      CRect area;
      dialog.GetWindowRect(&area);
      // A menu may reach past the dialog's edge, so the picture covers both rectangles.
      area.UnionRect(area, seen.rect);
      SaveScreenArea(area, MENU_SHOT_PATH);
      SaveSampleScreenshot(area, shot);
    }
  }});
  dialog.SendMessage(message, hit, where);
  // Ends the script even if no menu came up, so it cannot act on a later press.
  StopMenuScript();
  PumpPending();
  return seen;
}

TEST_F(FrameFixture, APressOnTheCaptionIconOpensTheSystemMenuInTheReader) {
  auto dialog = Open(kFrameTemplate, FALSE, 0, true);
  const LPARAM icon = dialog->ScreenParam(12, 14);
  const MenuSeen seen = PressForMenu(*dialog, WM_NCLBUTTONDOWN, HTCAPTION, icon,
                                     kReader ? L"reader-dialog-system-menu.bmp" : nullptr);
  // Read before the release below, which would end the pressed state.
  const bool pressed = dialog->IsAnyBoxPressed();
  // The casts through short keep the sign, as screen coordinates can be negative on a desktop with
  // several monitors.
  CPoint release(static_cast<short>(LOWORD(icon)), static_cast<short>(HIWORD(icon)));
  dialog->ScreenToClient(&release);
  // A caption point lies above the client area, so its y is negative here and is packed as a
  // 16-bit word.
  dialog->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(release.x), static_cast<WORD>(release.y)));
  PumpPending();
  EXPECT_EQ(!kReader, pressed);
  EXPECT_EQ(kReader ? 0 : 1, dialog->captionIcons);
  if (kReader) {
    ASSERT_NE(nullptr, seen.window);
    CRect window;
    dialog->GetWindowRect(&window);
    // The menu opens at a place worked out from the system's frame and caption sizes, not at the
    // press, which was at (12, 14) in the window.
    EXPECT_EQ(std::vector<CPoint>{CPoint(window.left + ::GetSystemMetrics(SM_CXFRAME),
                                         window.top + ::GetSystemMetrics(SM_CYCAPTION) - 3)},
              dialog->menuPoints);
    EXPECT_EQ((std::vector<CString>{L"还原(&R)", L"移动(&M)", L"大小(&S)", L"最小化(&N)",
                                    L"最大化(&X)", L"", L"关闭(&C)\tAlt+F4"}),
              seen.texts);
    // The press must not leave the mouse captured once the menu is gone.
    EXPECT_NE(dialog->GetSafeHwnd(), ::GetCapture());
  } else {
    // The authoring program's icon is a button: pressed, then reported at the release.
    EXPECT_EQ(nullptr, seen.window);
  }
}

TEST_F(FrameFixture, AMaximisedDialogsMenuAndADialogWithoutSystemMenu) {
  auto dialog = Open(kFrameTemplate, TRUE);
  dialog->ShowWindow(SW_MAXIMIZE);
  dialog->SendMessage(WM_NCPAINT);
  CRect caption = dialog->GetCaptionRect();
  // A right press on the caption opens the menu in both builds, unlike the press on the icon, so
  // these checks do not depend on kReader.
  const MenuSeen seen = PressForMenu(*dialog, WM_NCRBUTTONDOWN, HTCAPTION,
                                     dialog->ScreenParam(caption.left + 150, caption.CenterPoint().y));
  ASSERT_EQ(7u, seen.texts.size());
  // The ids are collected from top to bottom, so this fixes their order as well.
  EXPECT_EQ((std::vector<UINT>{0xF002, 0xF001, 0xF004}), seen.grayed);
  auto bare = Open(kNoSystemMenuTemplate, FALSE);
  EXPECT_EQ(nullptr, bare->GetSystemMenu());
}

TEST_F(FrameFixture, AControlAskingForATipGetsOneOnlyInTheAuthoringBuild) {
  auto dialog = Open(kFrameTemplate, TRUE);
  CString text(L"Go");  // the dictionary beside the test has "Go_TIP"
  HWND label = ::GetDlgItem(dialog->GetSafeHwnd(), kFrameLabel);
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(kReader ? 2 : 0, dialog->SendMessage(WM_KWSKIN_ADDCTRLTIP, reinterpret_cast<WPARAM>(&text),
                                                 reinterpret_cast<LPARAM>(Wrap(label))));
  // Without a control the answer is 1 in both builds; the reader's 2 above is given only when a
  // control is named.
  EXPECT_EQ(1, dialog->SendMessage(WM_KWSKIN_ADDCTRLTIP, reinterpret_cast<WPARAM>(&text), 0));
}

// ---------------------------------------------------------------------------------------------
// The skin pass and the child panels

LRESULT CALLBACK ForeignSkinnedProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

// Subclassing replaces the procedure of one window and leaves that of its class, so equal values
// mean the control was not skinned. Both are read with the wide functions, since a mix of wide and
// ANSI calls can return a handle instead of the address.
bool KeepsItsClassProcedure(HWND window) {
  return static_cast<ULONG_PTR>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) ==
         ::GetClassLongPtrW(window, GCLP_WNDPROC);
}

TEST(SkinPassOfTheBuild, FiveKindsStayStandardInTheReader) {
  // The classes must be registered before the dialog opens, because a template cannot create
  // controls of an unknown class. The IP address control comes with ICC_INTERNET_CLASSES, and the
  // foreign class is registered below for the same reason.
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
  ::InitCommonControlsEx(&controls);
  WNDCLASSW foreign = {};
  foreign.lpfnWndProc = &ForeignSkinnedProc;
  foreign.hInstance = ::GetModuleHandleW(nullptr);
  foreign.lpszClassName = L"KwStatic";
  ::RegisterClassW(&foreign);
  InitSkinFaces();
  FrameDialog dialog(kEveryKindTemplate, TRUE);
  ASSERT_TRUE(dialog.Open(kEveryKindTemplate));
  for (UINT id : {kProgress, kListBox, kComboBox, kIPAddress, kUpDown}) {
    SCOPED_TRACE(testing::Message() << "control " << id);
    EXPECT_EQ(kReader, KeepsItsClassProcedure(::GetDlgItem(dialog.GetSafeHwnd(), static_cast<int>(id))));
  }
  HWND foreignChild = ::GetDlgItem(dialog.GetSafeHwnd(), kForeign);
  // A control of a class from elsewhere is left alone in both builds, even with a Kw name, while
  // the scroll bar below is skinned in both.
  EXPECT_TRUE(KeepsItsClassProcedure(foreignChild));
  HWND bar = ::GetDlgItem(dialog.GetSafeHwnd(), kScrollBar);
  EXPECT_FALSE(KeepsItsClassProcedure(bar));
  // Range 0 to 100, page 10, position 0: the thumb sits at the start, so the far part of the bar
  // shows bare track to sample.
  SCROLLINFO info = {sizeof(info), SIF_ALL, 0, 100, 10, 0, 0};
  ::SendMessageW(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  ::RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Capture shot(bar);
  HBITMAP pattern = GetDefaultFace()->hBitmap[59];
  // Only the reader's face has this bitmap, so the authoring build is done here.
  ASSERT_EQ(kReader, pattern != nullptr);
  if (!kReader) return;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, pattern);
  int matches = 0;
  const int y = shot.height() / 2;
  // The pattern repeats every 3 pixels in both directions, counted from the bar's corner. The 30
  // columns taken near the far end make ten full repeats, and each one must match.
  for (int x = shot.width() - 60; x < shot.width() - 30; ++x)
    matches += shot.At(x, y) == ::GetPixel(dc, x % 3, y % 3);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  EXPECT_EQ(30, matches);
}

TEST(ChildPanelOfTheBuild, EndsFilledWithThePanelColour) {
  InitSkinFaces();
  RecordingHost host(300, 200);
  CKwChildDialog panel(kPanelTemplate);
  ASSERT_TRUE(panel.Create(kPanelTemplate, Wrap(host.hwnd())));
  panel.ShowWindow(SW_SHOW);
  // Erases and paints at once, so that the capture below does not catch a half-drawn panel.
  panel.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  PumpPending();
  Capture shot(panel.GetSafeHwnd());
  const COLORREF colour = GetDefaultFace()->crColor[IDS_COLOR_DLG];
  // Counts the differing pixels instead of checking each one, so a failure gives one number and
  // not thousands of messages.
  int others = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) others += shot.At(x, y) != colour;
  EXPECT_EQ(0, others);
  panel.DestroyWindow();
}

}  // namespace
