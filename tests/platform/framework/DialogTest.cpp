// Dialogs: modal runs with data exchange, keyboard handling and the PreTranslateMessage walk, and
// the colour dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/framework/DialogDriver.h"
#include "tests/platform/framework/WindowsTestIds.h"
#include "tests/platform/framework/WindowsTestSupport.h"

namespace {

// Posted behind an OK command, so that its handler runs after that command has been dealt with.
const UINT WM_NOTE_FOCUS = WM_APP + 10;

// An edit field bound by data exchange that watches the keys meant for it.
class KeyWatchEdit : public CEdit {
 public:
  std::vector<WPARAM> keys;
  WPARAM consumed = 0;  // this key goes no further

  // Notes the key first, then returns TRUE for the consumed one, which ends the walk: that key
  // reaches neither the dialog's override nor the edit's window procedure.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message != WM_KEYDOWN) return FALSE;
    keys.push_back(pMsg->wParam);
    return pMsg->wParam == consumed;
  }
};

class ExchangeDialog : public CDialog {
 public:
  explicit ExchangeDialog(CWnd* pParent = nullptr) : CDialog(IDD_EXCHANGE, pParent) {}

  CString name = L"初始";
  int count = 3;
  int agree = 1;
  int undecided = 2;
  int choice = 1;
  KeyWatchEdit nameEdit;

  // What the user does once the dialog shows, and what runs inside OnInitDialog.
  std::function<void(ExchangeDialog&)> user;
  std::function<void(ExchangeDialog&)> duringInit;
  // What the dialog showed, and what it noticed.
  std::wstring shownName, shownCount;
  // 9 is no button state (those checked here are 0, 1 and 2), so a field that OnInitDialog left
  // unfilled cannot pass for a real one.
  UINT shownAgree = 9, shownUndecided = 9, shownChoice = 0;
  std::vector<WPARAM> dialogKeys;
  int focusAfterRefusal = 0;

 protected:
  // Serves both directions: values go into the controls during CDialog::OnInitDialog and come back
  // on OK. A cancelled run leaves the members as they were.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, IDC_NAME, nameEdit);
    DDX_Text(pDX, IDC_NAME, name);
    DDX_Text(pDX, IDC_COUNT, count);
    DDX_Check(pDX, IDC_AGREE, agree);
    DDX_Check(pDX, IDC_TRISTATE, undecided);
    // choice is the zero-based place in the group that starts at IDC_RADIO_A, so 1 selects
    // IDC_RADIO_B; -1 stands for no selection.
    DDX_Radio(pDX, IDC_RADIO_A, choice);
  }
  BOOL OnInitDialog() override {
    // Has to come first: it fills the controls that the lines below read back.
    CDialog::OnInitDialog();
    shownName = TextOf(::GetDlgItem(m_hWnd, IDC_NAME));
    shownCount = TextOf(::GetDlgItem(m_hWnd, IDC_COUNT));
    shownAgree = IsDlgButtonChecked(IDC_AGREE);
    shownUndecided = IsDlgButtonChecked(IDC_TRISTATE);
    shownChoice = static_cast<UINT>(GetCheckedRadioButton(IDC_RADIO_A, IDC_RADIO_C));
    if (duringInit) duringInit(*this);
    // The user acts once the modal loop has shown the dialog.
    if (user) SetTimer(1, 10);
    return TRUE;
  }
  afx_msg void OnTimer(UINT_PTR) {
    // A tick that comes before the dialog is visible leaves the timer running, so a later one
    // tries again.
    if (!IsWindowVisible()) return;
    // Stopped before the callback, so that user runs once.
    KillTimer(1);
    user(*this);
  }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    // The edit is asked before the dialog, so a key it consumed does not get here.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == nameEdit.m_hWnd) dialogKeys.push_back(pMsg->wParam);
    return CDialog::PreTranslateMessage(pMsg);
  }
  afx_msg LRESULT OnNoteFocus(WPARAM, LPARAM) {
    focusAfterRefusal = ::GetDlgCtrlID(::GetFocus());
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ExchangeDialog, CDialog)
  ON_MESSAGE(WM_NOTE_FOCUS, &ExchangeDialog::OnNoteFocus)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(DialogExchangeTest, ValuesGoIntoTheControlsAndComeBackOnOk) {
  ExchangeDialog dialog;
  dialog.user = [](ExchangeDialog& d) {
    d.SetDlgItemText(IDC_NAME, L"改过的名字");
    // The blanks around the number are accepted: this text comes back as -42.
    d.SetDlgItemText(IDC_COUNT, L" -42 ");
    d.CheckDlgButton(IDC_AGREE, BST_UNCHECKED);
    d.CheckDlgButton(IDC_TRISTATE, BST_CHECKED);
    d.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_C);
    // Posted, not sent, so that OnTimer returns before the dialog starts to close.
    d.PostMessage(WM_COMMAND, IDOK);
  };
  EXPECT_EQ(IDOK, dialog.DoModal());

  EXPECT_EQ(L"初始", dialog.shownName);
  EXPECT_EQ(L"3", dialog.shownCount);
  EXPECT_EQ(static_cast<UINT>(BST_CHECKED), dialog.shownAgree);
  EXPECT_EQ(static_cast<UINT>(BST_INDETERMINATE), dialog.shownUndecided);
  EXPECT_EQ(static_cast<UINT>(IDC_RADIO_B), dialog.shownChoice);

  EXPECT_EQ(CString(L"改过的名字"), dialog.name);
  EXPECT_EQ(-42, dialog.count);
  EXPECT_EQ(0, dialog.agree);
  EXPECT_EQ(1, dialog.undecided);
  EXPECT_EQ(2, dialog.choice);
  // Both objects have let go of their windows by the time DoModal returns, while the exchanged
  // values stay readable.
  EXPECT_EQ(nullptr, dialog.m_hWnd);
  EXPECT_EQ(nullptr, dialog.nameEdit.m_hWnd);
}

TEST(DialogExchangeTest, OutOfRangeValuesShowAsNothingChosen) {
  ExchangeDialog dialog;
  // 7 is none of the three check states, so the box shows unchecked and OK reads back 0. The
  // choice of -1 checks no button, GetCheckedRadioButton answers 0, and -1 comes back unchanged.
  dialog.undecided = 7;
  dialog.choice = -1;
  dialog.user = [](ExchangeDialog& d) { d.PostMessage(WM_COMMAND, IDOK); };
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(static_cast<UINT>(BST_UNCHECKED), dialog.shownUndecided);
  EXPECT_EQ(0u, dialog.shownChoice);
  EXPECT_EQ(0, dialog.undecided);
  EXPECT_EQ(-1, dialog.choice);
}

TEST(DialogExchangeTest, ARefusedFieldKeepsTheDialogOpenWithTheFieldFocused) {
  ExchangeDialog dialog;
  dialog.user = [](ExchangeDialog& d) {
    // Chinese numerals are no number to the integer exchange, so OK is refused and count keeps its
    // 3.
    d.SetDlgItemText(IDC_COUNT, L"四十二");
    d.PostMessage(WM_COMMAND, IDOK);
    // Posted messages keep their order: the refused OK, then the focus note, then Cancel. Had the
    // OK been accepted, DoModal would return IDOK instead of IDCANCEL.
    d.PostMessage(WM_NOTE_FOCUS);
    d.PostMessage(WM_COMMAND, IDCANCEL);
  };
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_EQ(3, dialog.count);
  EXPECT_EQ(IDC_COUNT, dialog.focusAfterRefusal);
}

TEST(DialogModalTest, EndingPaths) {
  struct Case {
    const char* name;
    std::function<void(ExchangeDialog&)> user;
    std::function<void(ExchangeDialog&)> duringInit;
    INT_PTR result;
  };
  // The keys are posted to the edit field, not to the dialog, so these cases also cover the
  // keyboard handling that turns Enter into IDOK and Escape into IDCANCEL. The last case has no
  // user callback, hence no timer: the run must end with 17 from inside OnInitDialog.
  const std::vector<Case> cases = {
      {"close box", [](ExchangeDialog& d) { d.PostMessage(WM_CLOSE); }, nullptr, IDCANCEL},
      {"Enter in a field", [](ExchangeDialog& d) { d.nameEdit.PostMessage(WM_KEYDOWN, VK_RETURN, 1); },
       nullptr, IDOK},
      {"Escape", [](ExchangeDialog& d) { d.nameEdit.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1); }, nullptr,
       IDCANCEL},
      {"EndDialog during OnInitDialog", nullptr, [](ExchangeDialog& d) { d.EndDialog(17); }, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExchangeDialog dialog;
    dialog.user = c.user;
    dialog.duringInit = c.duringInit;
    EXPECT_EQ(c.result, dialog.DoModal());
  }
}

// A dialog without a Cancel button, closed by the system close command once it shows.
class ButtonlessDialog : public CDialog {
 public:
  ButtonlessDialog() : CDialog(IDD_FRAMED) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetTimer(1, 10);
    return TRUE;
  }
  afx_msg void OnTimer(UINT_PTR) {
    if (!IsWindowVisible()) return;
    KillTimer(1);
    // Takes the path of the system menu's Close item; the result has to be IDCANCEL although there
    // is no button with that id to press.
    SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ButtonlessDialog, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(DialogModalTest, TheSystemCloseCommandCancelsADialogWithoutCancelButton) {
  ButtonlessDialog dialog;
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

// A timer of the thread whose work takes longer than its interval, as an animation drawn on a
// 10 ms timer takes on a slow machine: the queue never runs empty while it runs.
CDialog* g_pBusyWatched = nullptr;
// Counts the ticks that found the dialog created but hidden. The 201st gives up after about three
// seconds (201 times 15 ms), and its IDABORT makes the test fail instead of hang.
int g_nBusyTicks = 0;

void CALLBACK BusyTimer(HWND, UINT, UINT_PTR, DWORD) {
  ::Sleep(15);
  // The timer starts before DoModal, so a tick may come when the dialog has no window yet.
  if (!g_pBusyWatched || !g_pBusyWatched->m_hWnd) return;
  if (g_pBusyWatched->IsWindowVisible()) {
    g_pBusyWatched->EndDialog(IDOK);
  } else if (++g_nBusyTicks > 200) {
    g_pBusyWatched->EndDialog(IDABORT);  // never shown
  }
}

TEST(DialogModalTest, ShowsWhileATimerKeepsTheQueueBusy) {
  ExchangeDialog dialog;
  g_pBusyWatched = &dialog;
  g_nBusyTicks = 0;
  // Windows raises an interval below 10 ms to 10 ms, still less than the 15 ms the callback
  // sleeps, so the next tick is already due when one ends.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 1, BusyTimer);
  EXPECT_EQ(IDOK, dialog.DoModal());
  ::KillTimer(nullptr, timer);
  g_pBusyWatched = nullptr;
}

TEST(DialogModalTest, TheOwnerIsDisabledOnlyWhileTheDialogRuns) {
  HostWindow owner;
  ExchangeDialog dialog(&owner);
  // Starts as TRUE so that the check below fails if the callback does not run.
  BOOL ownerEnabledDuringRun = TRUE;
  HWND dialogOwner = nullptr;
  dialog.user = [&](ExchangeDialog& d) {
    ownerEnabledDuringRun = owner.IsWindowEnabled();
    dialogOwner = ::GetWindow(d.m_hWnd, GW_OWNER);
    d.PostMessage(WM_COMMAND, IDCANCEL);
  };
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_FALSE(ownerEnabledDuringRun);
  EXPECT_EQ(owner.m_hWnd, dialogOwner);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(DialogModalTest, PreTranslateMessageSeesAChildsKeysFromTheChildUp) {
  ExchangeDialog dialog;
  // The edit notes A, X and B. X stops there, so the dialog is left with A and B.
  dialog.nameEdit.consumed = 'X';
  dialog.user = [](ExchangeDialog& d) {
    d.nameEdit.PostMessage(WM_KEYDOWN, 'A', 1);
    d.nameEdit.PostMessage(WM_KEYDOWN, 'X', 1);
    d.nameEdit.PostMessage(WM_KEYDOWN, 'B', 1);
    // Posted last, so the three keys have gone through the walk before the dialog closes.
    d.PostMessage(WM_CLOSE);
  };
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_EQ((std::vector<WPARAM>{'A', 'X', 'B'}), dialog.nameEdit.keys);
  EXPECT_EQ((std::vector<WPARAM>{'A', 'B'}), dialog.dialogKeys);
}

// The application object's thread pre-translates through its own override, which reaches the
// same walk.
class KeyNotingApp : public CWinApp {
 public:
  std::vector<WPARAM> keys;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    // Noted before the base call, which starts the walk through the windows; that is why X shows
    // up here even though the edit consumes it.
    if (pMsg->message == WM_KEYDOWN) keys.push_back(pMsg->wParam);
    return CWinApp::PreTranslateMessage(pMsg);
  }
};

TEST(DialogModalTest, TheApplicationsLoopWalksTheSameWay) {
  KeyNotingApp app;
  ExchangeDialog dialog;
  app.m_pMainWnd = &dialog;
  dialog.nameEdit.consumed = 'X';
  dialog.user = [](ExchangeDialog& d) {
    d.nameEdit.PostMessage(WM_KEYDOWN, 'X', 1);
    d.nameEdit.PostMessage(WM_KEYDOWN, 'B', 1);
    d.PostMessage(WM_CLOSE);
  };
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_EQ((std::vector<WPARAM>{'X', 'B'}), app.keys);
  EXPECT_EQ((std::vector<WPARAM>{'X', 'B'}), dialog.nameEdit.keys);
  EXPECT_EQ((std::vector<WPARAM>{'B'}), dialog.dialogKeys);
}

TEST(DialogModelessTest, CreateMakesAVisibleDialogThatStaysUntilDestroyed) {
  HostWindow owner;
  ExchangeDialog dialog(&owner);
  // Create runs OnInitDialog before it returns, so shownName is already filled. No modal loop
  // runs, and the owner stays enabled.
  ASSERT_TRUE(dialog.Create(IDD_EXCHANGE, &owner));
  EXPECT_EQ(L"初始", dialog.shownName);
  EXPECT_EQ(owner.m_hWnd, ::GetWindow(dialog.m_hWnd, GW_OWNER));
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_TRUE(dialog.DestroyWindow());
  EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST(ColorDialogTest, ReturnsTheChosenColourOrCancels) {
  struct Case {
    UINT button;
    INT_PTR result;
  };
  // The driver presses a button without picking another colour, so both OK and Cancel must leave
  // the initial colour in place.
  for (Case c : {Case{IDOK, IDOK}, Case{IDCANCEL, IDCANCEL}}) {
    CColorDialog dialog(RGB(10, 120, 230), CC_FULLOPEN);
    // Created before DoModal, which blocks this thread until the box closes. The callback runs on
    // the driver's thread and posts, leaving the command to the thread that owns the box.
    DialogDriver driver([&](HWND box) { PostMessageW(box, WM_COMMAND, c.button, 0); });
    EXPECT_EQ(c.result, dialog.DoModal());
    EXPECT_EQ(RGB(10, 120, 230), dialog.GetColor());
  }
}

}  // namespace
