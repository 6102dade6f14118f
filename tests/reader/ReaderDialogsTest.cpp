// The reader's tool bar, settings and author dialogs on real windows, with the program's resources
// and an application object that is never run.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "controls/CKwSysCtrlFace.h"
#include "reader/CKwAuthorDlg.h"
#include "reader/CKwSysSettingsDlg.h"
#include "reader/CKwToolBarDlg.h"
#include "reader/CPagoraReaderApp.h"
#include "reader/ReaderSettings.h"
#include "resources/reader/resource.h"
#include "tests/controls/ButtonTestSupport.h"
#include "tests/controls/Screenshot.h"

// Drives the reader's dialogs inside the test process and checks what they show, what they store
// and which windows they open. The dialogs and the tests share the global theApp: a test sets its
// members, creates a dialog, acts on its controls by messages and then reads the members or the
// registry back. The fixture resets both before each test, so no test depends on another's
// settings. Dialogs are mostly created modeless, which lets a test act between two messages; where
// a button starts a modal run, DialogWatch has to be in place first, or the press would not
// return.
CPagoraReaderApp theApp;

namespace {

// Handles what is queued and returns as soon as the queue is empty, so it never waits. Tests call
// it after sending input, in case a control reports by a posted message that has not been handled
// yet.
void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

CString ItemText(CWnd& dialog, int nID) {
  CString text;
  dialog.GetDlgItemText(nID, text);
  return text;
}

// Every dialog that starts while one is installed: its caption once initialised. The dialog is
// then cancelled, so a modal run ends as soon as its loop starts.
class DialogWatch {
 public:
  // The hook procedure is static and gets no object pointer, so it finds the list through
  // s_captions, which is set before the hook can run. There is one such pointer, so two watches
  // must not overlap: the second would take over the first one's captions.
  DialogWatch() {
    s_captions = &captions;
    // This hook kind runs after the window procedure has returned, so a caption set during
    // WM_INITDIALOG is already there to read. Limiting it to the current thread allows the null
    // module handle.
    hook_ = SetWindowsHookExW(WH_CALLWNDPROCRET, &DialogWatch::Hook, nullptr, GetCurrentThreadId());
  }
  ~DialogWatch() {
    UnhookWindowsHookEx(hook_);
    s_captions = nullptr;
  }
  std::vector<std::wstring> captions;

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    // Dialogs embedded in other windows get WM_INITDIALOG too; the style test keeps them from
    // being recorded and cancelled.
    if (code == HC_ACTION && msg->message == WM_INITDIALOG && s_captions &&
        !(GetWindowLongW(msg->hwnd, GWL_STYLE) & WS_CHILD)) {
      wchar_t caption[100] = {};
      GetWindowTextW(msg->hwnd, caption, 100);
      s_captions->push_back(caption);
      // Posted rather than sent: a sent command would arrive while the dialog is still being
      // created, whereas a posted one waits in the queue for the modal loop to take it.
      PostMessageW(msg->hwnd, WM_COMMAND, IDCANCEL, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static std::vector<std::wstring>* s_captions;
  HHOOK hook_ = nullptr;
};
std::vector<std::wstring>* DialogWatch::s_captions = nullptr;

class ReaderDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The result is ignored because a missing key is the normal case. Without the key, a value
    // found later must have been written by the test itself.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, ReaderSettingsKey());
    theApp.iAutoFlip = 0;
    theApp.iAutoFlipTime = 15;
    theApp.iShowLine = 0;
    theApp.iShowLineWordNum = 3;
    theApp.doc.nBookType = BookType::Normal;
    // The cast limits the assignment to the document's BookHead part; other members of doc keep
    // their values.
    static_cast<BookHead&>(theApp.doc) = BookHead();
    // The parent has to be visible, since a child window counts as visible, and can be painted and
    // measured, only while its parent is. The null class name makes MFC supply its default window
    // class.
    parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 20, 20, 700, 500, nullptr,
                    nullptr);
  }
  void TearDown() override {
    parent.DestroyWindow();
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, ReaderSettingsKey());
  }

  // Reads the registry directly instead of through ReadReaderSetting, so that the written values
  // are checked independently of the reader's own code. A missing key, a missing value and a wrong
  // type all give -1000, which no test expects, so a value that was never written cannot pass for
  // a stored 0.
  static int StoredSetting(LPCWSTR name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ReaderSettingsKey(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return -1000;
    DWORD type = 0, value = 0, size = sizeof(value);
    const LONG result =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_DWORD ? static_cast<int>(value) : -1000;
  }

  // Shows the window; each of the controls (ids) then shows something on its ground (text, a
  // bitmap) or, for the controls in `blank`, nothing. A screenshot named `name` (if any) goes to
  // the samples folder when one is set.
  static void ExpectShown(CWnd& wnd, const wchar_t* name, std::initializer_list<int> inked,
                          std::initializer_list<int> blank = {}) {
    wnd.ShowWindow(SW_SHOW);
    wnd.UpdateWindow();
    // Repaints the window and its children before the call returns; the pixels are read from the
    // screen, so anything still unpainted would be counted wrongly.
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    for (const auto& ids : {std::make_pair(inked, true), std::make_pair(blank, false)}) {
      for (int nID : ids.first) {
        const int nInk = InkOf(::GetDlgItem(wnd.m_hWnd, nID));
        // More than 10 differing pixels count as shown, so a control expected blank may still have
        // up to 10 stray ones.
        EXPECT_EQ(ids.second, nInk > 10) << nID << ": " << nInk << " pixels";
      }
    }
    if (!name) return;
    CRect rc;
    wnd.GetWindowRect(&rc);
    // The rectangle is in screen coordinates, so the picture holds whatever the screen shows
    // there.
    EXPECT_TRUE(SaveSampleScreenshot(rc, name));
  }

  // Pixels of the window's client area in another colour than its top-left one.
  static int InkOf(HWND hWnd) {
    RECT rc = {};
    ::GetClientRect(hWnd, &rc);
    const HDC hdc = ::GetDC(hWnd);
    // The top-left pixel stands for the ground, so a control that draws in that corner would have
    // its ground counted instead. If the whole control is clipped, GetPixel gives CLR_INVALID for
    // every point including this one, and the count is 0.
    const COLORREF ground = ::GetPixel(hdc, 0, 0);
    int n = 0;
    for (int y = 0; y < rc.bottom; ++y)
      for (int x = 0; x < rc.right; ++x) n += ::GetPixel(hdc, x, y) != ground;
    ::ReleaseDC(hWnd, hdc);
    return n;
  }

  // A member's constructor runs before SetUp, so the skin faces exist before any window is made.
  // The test framework builds a new fixture for each test, so InitSkinFaces is called once per
  // test.
  struct FacesReady {
    FacesReady() { NS_KwWinCtrl::InitSkinFaces(); }
  } faces;
  CWnd parent;
};

// Tool bar

TEST_F(ReaderDialogs, ToolBarPlacesItsThreeButtonsWithTheirBitmapsAndTips) {
  CKwToolBarDlg toolBar;
  ASSERT_TRUE(toolBar.Create(IDD_KWTOOLBAR_DIALOG, &parent));
  // The size is fixed so that the positions below do not depend on the dialog template.
  toolBar.SetWindowPos(nullptr, 0, 0, 300, 23, SWP_NOZORDER | SWP_SHOWWINDOW);
  EXPECT_NE(nullptr, toolBar.m_hBandBitmap);
  const struct {
    NS_KwWinCtrl::CKwTransButton& button;
    int nID;
    int x;
    const wchar_t* pszTip;
  } cases[] = {
      {toolBar.btnBkAudio, IDC_BTN_BKAUDIO, 5, L"背景音乐..."},
      {toolBar.btnSysSettings, IDC_BTN_SYSSETTINGS, 26, L"系统设置..."},
      {toolBar.btnAuthor, IDC_BTN_AUTHOR, 47, L"电子书制作者信息..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nID);
    // The member must be attached to the control with this id; it is asserted because the checks
    // below work through the member.
    ASSERT_EQ(toolBar.GetDlgItem(c.nID)->GetSafeHwnd(), c.button.GetSafeHwnd());
    CRect rc;
    c.button.GetWindowRect(&rc);
    toolBar.ScreenToClient(&rc);
    // Each button is 21 wide and 20 high, and they touch: 5 + 21 = 26 and 26 + 21 = 47.
    EXPECT_EQ(CRect(c.x, 1, c.x + 21, 21), rc);
    EXPECT_TRUE(c.button.IsWindowVisible());
    EXPECT_NE(nullptr, c.button.m_hBitmapU);
    EXPECT_NE(nullptr, c.button.m_hBitmapF);
    EXPECT_NE(nullptr, c.button.m_hBitmapD);
    EXPECT_NE(nullptr, c.button.m_hBitmapX);
    EXPECT_EQ(CString(c.pszTip), ToolTipText(c.button));
  }
  ExpectShown(toolBar, L"reader-toolbar.bmp", {IDC_BTN_BKAUDIO, IDC_BTN_SYSSETTINGS, IDC_BTN_AUTHOR});
  toolBar.DestroyWindow();
}

// The playlist is made when the book's tracks fill it, after the e-book's window shows: made
// hidden, it leaves that window active (and so the e-book's page-turn keys its own).
TEST_F(ReaderDialogs, ThePlaylistMadeLaterLeavesTheActiveWindowActive) {
  CKwToolBarDlg toolBar;
  ASSERT_TRUE(toolBar.Create(IDD_KWTOOLBAR_DIALOG, &parent));
  // Activated explicitly, so that the check at the end compares with a known active window.
  parent.SetActiveWindow();
  ASSERT_EQ(parent.GetSafeHwnd(), ::GetActiveWindow());
  EXPECT_EQ(nullptr, toolBar.dlgBkAudio.GetSafeHwnd()) << "not made with the tool bar";
  toolBar.Playlist().FillMusicList();
  EXPECT_NE(nullptr, toolBar.dlgBkAudio.GetSafeHwnd());
  EXPECT_FALSE(toolBar.dlgBkAudio.IsWindowVisible());
  EXPECT_EQ(parent.GetSafeHwnd(), ::GetActiveWindow());
  toolBar.DestroyWindow();
}

TEST_F(ReaderDialogs, ToolBarButtonsOpenTheirDialogsAndAMusicBoxHasNoSettings) {
  CKwToolBarDlg toolBar;
  ASSERT_TRUE(toolBar.Create(IDD_KWTOOLBAR_DIALOG, &parent));
  // Made as the program makes it once the book is read, before a button can be pressed.
  toolBar.Playlist();
  const std::wstring kAuthor = L"电子书文档制作者信息", kSettings = L"系统设置";
  // The loop needs the book types from Normal to MusicBox to be consecutive numbers. The same tool
  // bar serves them all, so its buttons must look at the type when pressed, not when created.
  for (int nType = BookType::Normal; nType <= BookType::MusicBox; ++nType) {
    SCOPED_TRACE(nType);
    theApp.doc.nBookType = nType;
    const bool bMusicBox = nType == BookType::MusicBox;
    const struct {
      int nID;
      std::vector<std::wstring> opened;
      bool bPlaylistShown;
    } cases[] = {
        // The playlist is no modal dialog: the music button shows the tool bar's own one.
        {IDC_BTN_BKAUDIO, {}, !bMusicBox},
        {IDC_BTN_SYSSETTINGS, bMusicBox ? std::vector<std::wstring>{} : std::vector{kSettings}, false},
        {IDC_BTN_AUTHOR, {kAuthor}, false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.nID);
      // A new watch for each press starts with an empty list, so captions cannot carry over from
      // the previous button.
      DialogWatch watch;
      // SendMessage returns only after the handler and any modal run inside it have ended, so the
      // captions are complete on the next line.
      toolBar.SendMessage(WM_COMMAND, MAKEWPARAM(c.nID, BN_CLICKED),
                          reinterpret_cast<LPARAM>(toolBar.GetDlgItem(c.nID)->GetSafeHwnd()));
      EXPECT_EQ(c.opened, watch.captions);
      EXPECT_EQ(c.bPlaylistShown, toolBar.dlgBkAudio.IsWindowVisible() != FALSE);
      // Hidden again so that the next case starts from a hidden playlist; otherwise the settings
      // case would still find the one the music button showed.
      toolBar.dlgBkAudio.ShowWindow(SW_HIDE);
    }
  }
  toolBar.DestroyWindow();
}

// Settings dialog

struct SettingsDialog {
  // Created modeless, so the test can set and read controls without a modal loop in the way.
  explicit SettingsDialog(CWnd& parent) { EXPECT_TRUE(dlg.Create(IDD_SYSSETTINGS_DIALOG, &parent)); }
  ~SettingsDialog() {
    // The handle is null if the dialog has already destroyed its window, so this works whether or
    // not a button was pressed before.
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
  int Pos(int nID) { return static_cast<int>(dlg.SendDlgItemMessage(nID, TBM_GETPOS)); }
  bool Enabled(int nID) { return dlg.GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
  // Sent, so the button's handler has finished when this returns and its effects can be checked at
  // once.
  void Press(int nID) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
  CKwSysSettingsDlg dlg;
};

TEST_F(ReaderDialogs, SettingsShowTheBookTypesCaptionAndEnableItsControls) {
  const struct {
    int nType;
    const wchar_t* pszCaption;
    bool bFlip;
    bool bLine;
  } cases[] = {
      {BookType::Normal, L"文本", false, true},
      {BookType::Album, L"相册", true, false},
      {BookType::Comic, L"连环画", true, false},
      {BookType::FlashCollection, L"Flash合集", false, false},
      {BookType::MusicBox, L"音乐盒", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nType);
    // Set before the dialog is created, because the caption and the enabled controls are settled
    // during its initialisation.
    theApp.doc.nBookType = c.nType;
    SettingsDialog s(parent);
    CString caption;
    s.dlg.GetWindowText(caption);
    EXPECT_EQ(CString(L"系统设置"), caption);
    EXPECT_EQ(CString(c.pszCaption), ItemText(s.dlg, IDC_STATIC_BOOKTYPE));
    EXPECT_EQ(c.bFlip, s.Enabled(IDC_CHECK_AUTOFLIP));
    EXPECT_EQ(c.bFlip, s.Enabled(IDC_SLIDER_FLIPTIME));
    EXPECT_EQ(c.bLine, s.Enabled(IDC_CHECK_SHOWLINE));
    EXPECT_EQ(c.bLine, s.Enabled(IDC_SLIDER_LINELEVEL));
    EXPECT_TRUE(s.Enabled(IDC_STATIC_FLIPTIME));
    EXPECT_TRUE(s.Enabled(IDC_STATIC_LINELEVEL));
    ExpectShown(s.dlg, c.nType == BookType::Album ? L"reader-settings.bmp" : nullptr, {IDC_STATIC_BOOKTYPE});
  }
}

TEST_F(ReaderDialogs, SettingsShowTheStoredValuesOnTheirTrackbars) {
  const struct {
    // Position p stands for 2p + 5 seconds, so 5 is 15 seconds and 20 is 45. A stored 16 therefore
    // sits at position 5, while the label still says 16.
    int nFlipTime, nLevel;      // as stored in the registry (no value: -1)
    int nFlipPos, nLevelPos;
    const wchar_t* pszFlip;
    const wchar_t* pszLevel;
  } cases[] = {
      {-1, -1, 5, 3, L"15秒", L"3级"},     // first run: the defaults
      {16, 3, 5, 3, L"16秒", L"3级"},      // inside the range, though no position gives it
      {45, 20, 20, 20, L"45秒", L"20级"},
      {7, 1, 1, 1, L"7秒", L"1级"},
      {0, 0, 5, 3, L"15秒", L"3级"},       // outside the range: read as the defaults
      {300, 21, 5, 3, L"15秒", L"3级"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nFlipTime);
    // Each case starts without the key, so a case with -1 really has no value and does not inherit
    // the one before.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, ReaderSettingsKey());
    if (c.nFlipTime >= 0) WriteReaderSetting(L"iAutoFlipTime", c.nFlipTime);
    if (c.nLevel >= 0) WriteReaderSetting(L"iShowLineWordNum", c.nLevel);
    // The application object is not run, so the test loads the members itself; the second argument
    // is the value used when none is stored.
    theApp.iAutoFlipTime = ReadReaderSetting(L"iAutoFlipTime", 15);
    theApp.iShowLineWordNum = ReadReaderSetting(L"iShowLineWordNum", 3);
    SettingsDialog s(parent);
    EXPECT_EQ(c.nFlipPos, s.Pos(IDC_SLIDER_FLIPTIME));
    EXPECT_EQ(c.nLevelPos, s.Pos(IDC_SLIDER_LINELEVEL));
    EXPECT_EQ(CString(c.pszFlip), ItemText(s.dlg, IDC_STATIC_FLIPTIME));
    EXPECT_EQ(CString(c.pszLevel), ItemText(s.dlg, IDC_STATIC_LINELEVEL));
  }
}

TEST_F(ReaderDialogs, SettingsOkWritesTheFourValuesToTheMembersAndTheRegistry) {
  theApp.doc.nBookType = BookType::Album;
  theApp.iAutoFlipTime = 16;
  {
    SettingsDialog s(parent);
    s.Press(IDOK);  // nothing touched: 16 lies between positions and becomes 15
  }
  EXPECT_EQ(15, theApp.iAutoFlipTime);
  EXPECT_EQ(15, StoredSetting(L"iAutoFlipTime"));
  // A 0 here, rather than -1000, shows that OK writes untouched values as well.
  EXPECT_EQ(0, StoredSetting(L"iAutoFlip"));
  EXPECT_EQ(0, StoredSetting(L"iShowLine"));
  EXPECT_EQ(3, StoredSetting(L"iShowLineWordNum"));

  {
    SettingsDialog s(parent);
    // Setting the check or the trackbar by message sends the dialog no notification, so OK has to
    // read the controls' state itself.
    s.dlg.CheckDlgButton(IDC_CHECK_AUTOFLIP, BST_CHECKED);
    s.dlg.SendDlgItemMessage(IDC_SLIDER_FLIPTIME, TBM_SETPOS, TRUE, 20);
    s.Press(IDOK);
  }
  // The page area's timers read the members at every tick: the new values act at once.
  EXPECT_EQ(1, theApp.iAutoFlip);
  EXPECT_EQ(45, theApp.iAutoFlipTime);
  EXPECT_EQ(0, theApp.iShowLine);
  EXPECT_EQ(3, theApp.iShowLineWordNum);
  EXPECT_EQ(1, StoredSetting(L"iAutoFlip"));
  EXPECT_EQ(45, StoredSetting(L"iAutoFlipTime"));

  // A disabled group is written as well.
  theApp.doc.nBookType = BookType::Normal;
  {
    // With a Normal book the flip controls are disabled, yet the 1 and 45 saved before must
    // survive this OK, which shows that the dialog loaded them and wrote them back.
    SettingsDialog s(parent);
    s.dlg.CheckDlgButton(IDC_CHECK_SHOWLINE, BST_CHECKED);
    s.dlg.SendDlgItemMessage(IDC_SLIDER_LINELEVEL, TBM_SETPOS, TRUE, 7);
    s.Press(IDOK);
  }
  EXPECT_EQ(1, theApp.iShowLine);
  EXPECT_EQ(7, theApp.iShowLineWordNum);
  EXPECT_EQ(1, StoredSetting(L"iShowLine"));
  EXPECT_EQ(7, StoredSetting(L"iShowLineWordNum"));
  EXPECT_EQ(1, StoredSetting(L"iAutoFlip"));
  EXPECT_EQ(45, StoredSetting(L"iAutoFlipTime"));
}

TEST_F(ReaderDialogs, SettingsCancelChangesNothing) {
  theApp.doc.nBookType = BookType::Album;
  {
    SettingsDialog s(parent);
    s.dlg.CheckDlgButton(IDC_CHECK_AUTOFLIP, BST_CHECKED);
    // Position 9 would be 23 seconds, so an accepted change could not be mistaken for the old 15.
    s.dlg.SendDlgItemMessage(IDC_SLIDER_FLIPTIME, TBM_SETPOS, TRUE, 9);
    s.Press(IDCANCEL);
  }
  EXPECT_EQ(0, theApp.iAutoFlip);
  EXPECT_EQ(15, theApp.iAutoFlipTime);
  HKEY key = nullptr;
  // SetUp deleted the key, so its absence shows that Cancel wrote nothing, not merely that the
  // values are the same.
  EXPECT_NE(ERROR_SUCCESS,
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, ReaderSettingsKey(), 0, KEY_READ, &key));
}

TEST_F(ReaderDialogs, SettingsLabelsFollowTheTrackbarsWhenAMoveEnds) {
  theApp.doc.nBookType = BookType::Album;
  SettingsDialog s(parent);
  s.dlg.ShowWindow(SW_SHOW);
  s.dlg.UpdateWindow();  // the trackbars lay their channels out when they paint
  CWnd* flip = s.dlg.GetDlgItem(IDC_SLIDER_FLIPTIME);
  CWnd* level = s.dlg.GetDlgItem(IDC_SLIDER_LINELEVEL);

  // Keys: the skinned trackbar moves and reports the key's scroll code.
  flip->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  PumpMessages();
  // The fixture's 15 seconds start the trackbar at position 5; one step right gives 6, which is 2
  // * 6 + 5 = 17 seconds.
  EXPECT_EQ(6, s.Pos(IDC_SLIDER_FLIPTIME));
  EXPECT_EQ(CString(L"17秒"), ItemText(s.dlg, IDC_STATIC_FLIPTIME));
  flip->SendMessage(WM_KEYDOWN, VK_END, 0);
  PumpMessages();
  EXPECT_EQ(CString(L"45秒"), ItemText(s.dlg, IDC_STATIC_FLIPTIME));

  // Mouse: a press away from the thumb moves it, the label waits for the release.
  CRect rc;
  flip->GetClientRect(&rc);
  // Close to the left edge and at half height, so the press falls on the lowest end of the range.
  const LPARAM left = MAKELPARAM(2, rc.Height() / 2);
  flip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, left);
  PumpMessages();
  EXPECT_EQ(1, s.Pos(IDC_SLIDER_FLIPTIME));
  EXPECT_EQ(CString(L"45秒"), ItemText(s.dlg, IDC_STATIC_FLIPTIME));
  flip->SendMessage(WM_LBUTTONUP, 0, left);
  PumpMessages();
  EXPECT_EQ(CString(L"7秒"), ItemText(s.dlg, IDC_STATIC_FLIPTIME));

  // The common control's own notice still works.
  level->SendMessage(TBM_SETPOS, TRUE, 12);
  // A position set by message raises no notice, so one is built by hand and sent to the dialog as
  // the control would send it.
  NMHDR header = {level->GetSafeHwnd(), IDC_SLIDER_LINELEVEL, static_cast<UINT>(NM_RELEASEDCAPTURE)};
  s.dlg.SendMessage(WM_NOTIFY, IDC_SLIDER_LINELEVEL, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(CString(L"12级"), ItemText(s.dlg, IDC_STATIC_LINELEVEL));

  // OK takes the positions the moves left: 1 gives 7 seconds, and the level is 12 as it stands.
  s.Press(IDOK);
  EXPECT_EQ(7, theApp.iAutoFlipTime);
  EXPECT_EQ(12, theApp.iShowLineWordNum);
}

TEST(SettingsRules, IntervalAndPositionConvertBothWays) {
  const struct {
    int nSeconds, nPosition;
  } cases[] = {{7, 1}, {15, 5}, {16, 5}, {45, 20}, {0, -2}, {4, 0}};
  // The pairs fit (seconds - 5) / 2 with the fraction dropped towards zero: 16 gives 5, 4 gives 0
  // and 0 gives -2. The function does not clamp, so times below 7 give positions under the
  // trackbar's lowest, 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nSeconds);
    EXPECT_EQ(c.nPosition, FlipTimeToPosition(c.nSeconds));
  }
  EXPECT_EQ(7, PositionToFlipTime(1));
  EXPECT_EQ(45, PositionToFlipTime(20));
}

// Author dialog

TEST_F(ReaderDialogs, AuthorDialogShowsTheBooksFieldsAndTheSoftwareLine) {
  const struct {
    const wchar_t* pszAuthor;
    const wchar_t* pszDept;
    const wchar_t* pszEMail;
  } cases[] = {{L"", L"", L""}, {L"林小雨", L"青石书社", L"lin@example.org"}};
  // A case has its three fields either all empty or all filled, which is why the author alone can
  // decide below which controls must be blank.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszAuthor);
    theApp.doc.strAuthor = c.pszAuthor;
    theApp.doc.strDept = c.pszDept;
    theApp.doc.strEMail = c.pszEMail;
    CKwAuthorDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(IDD_AUTHOR_DIALOG, &parent));
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(CString(L"电子书文档制作者信息"), caption);
    EXPECT_EQ(CString(c.pszAuthor), ItemText(dlg, IDC_STATIC_AUTHOR));
    EXPECT_EQ(CString(c.pszDept), ItemText(dlg, IDC_STATIC_DEPT));
    EXPECT_EQ(CString(c.pszEMail), ItemText(dlg, IDC_STATIC_EMAIL));
    EXPECT_EQ(CString(L"Brinwick翻页电子书制作器1.7"), ItemText(dlg, IDC_STATIC_SOFTWARE));
    // The template has no Cancel button, so OK is the button that closes the dialog.
    EXPECT_EQ(nullptr, dlg.GetDlgItem(IDCANCEL));
    // The book's fields show their text; empty ones show nothing.
    if (*c.pszAuthor) {
      ExpectShown(dlg, L"reader-author.bmp",
                  {IDC_STATIC_AUTHOR, IDC_STATIC_DEPT, IDC_STATIC_EMAIL, IDC_STATIC_SOFTWARE});
    } else {
      ExpectShown(dlg, nullptr, {IDC_STATIC_SOFTWARE},
                  {IDC_STATIC_AUTHOR, IDC_STATIC_DEPT, IDC_STATIC_EMAIL});
    }
    // OK must leave the document as it was: the dialog only displays these fields.
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(CString(c.pszAuthor), theApp.doc.strAuthor);
    dlg.DestroyWindow();
  }
}

}  // namespace
