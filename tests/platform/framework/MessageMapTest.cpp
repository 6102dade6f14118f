// Message maps: entries of base and derived classes, command routing, and notifications
// reflected from a parent to the control that sent them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/framework/WindowsTestIds.h"
#include "tests/platform/framework/WindowsTestSupport.h"

namespace {

const UINT kChildId = 700;

// A parent that notes which notifications reach its own map.
class NotedParent : public HostWindow {
 public:
  // The controls under test write into this same list, so it also records the order in which child
  // and parent were reached.
  std::vector<std::wstring> heard;
  UINT lastRangeId = 0;

 protected:
  afx_msg void OnChildClicked() { heard.push_back(L"parent BN_CLICKED"); }
  // The 5 differs from the 9 of ConsumingControl, so the result of WM_NOTIFY tells who answered.
  afx_msg void OnChildNotified(NMHDR*, LRESULT* pResult) {
    heard.push_back(L"parent NM_CLICK");
    *pResult = 5;
  }
  // The default processing (which asks the control first) decides.
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The control is asked inside this call and the parent's note is added after it, which gives
    // the order child, then parent.
    HBRUSH brush = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    heard.push_back(L"parent WM_CTLCOLOR");
    return brush;
  }
  afx_msg void OnRange(UINT nID) { lastRangeId = nID; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NotedParent, HostWindow)
  ON_BN_CLICKED(kChildId, &NotedParent::OnChildClicked)
  ON_NOTIFY(NM_CLICK, kChildId, &NotedParent::OnChildNotified)
  ON_WM_CTLCOLOR()
  ON_COMMAND_RANGE(100, 110, &NotedParent::OnRange)
END_MESSAGE_MAP()

// A control that handles its own notifications, consuming them or sharing them with the parent.
class ReflectingControl : public CButton {
 public:
  // The list is held by reference and must outlive the control; the tests declare the parent that
  // owns it before the control.
  explicit ReflectingControl(std::vector<std::wstring>& heard) : heard_(heard) {}
  BOOL share = FALSE;
  HBRUSH brush = nullptr;
  // 99 is no CTLCOLOR_ value, so it shows that the colour handler has not run.
  UINT ctlType = 99;

 protected:
  std::vector<std::wstring>& heard_;
};

class ConsumingControl : public ReflectingControl {
 public:
  using ReflectingControl::ReflectingControl;

 protected:
  afx_msg void OnClicked() { heard_.push_back(L"child BN_CLICKED"); }
  afx_msg void OnNotified(NMHDR*, LRESULT* pResult) {
    heard_.push_back(L"child NM_CLICK");
    *pResult = 9;
  }
  afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor) {
    heard_.push_back(L"child WM_CTLCOLOR");
    ctlType = nCtlColor;
    // A null brush means the control declines, and the default colours are used.
    return brush;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ConsumingControl, ReflectingControl)
  ON_CONTROL_REFLECT(BN_CLICKED, &ConsumingControl::OnClicked)
  ON_NOTIFY_REFLECT(NM_CLICK, &ConsumingControl::OnNotified)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class SharingControl : public ReflectingControl {
 public:
  using ReflectingControl::ReflectingControl;

 protected:
  // For an _EX entry TRUE ends the routing and FALSE passes the notification on to the parent, so
  // the flag is returned negated.
  afx_msg BOOL OnClicked() {
    heard_.push_back(L"child BN_CLICKED");
    return !share;
  }
  afx_msg BOOL OnNotified(NMHDR*, LRESULT*) {
    heard_.push_back(L"child NM_CLICK");
    return !share;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SharingControl, ReflectingControl)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &SharingControl::OnClicked)
  ON_NOTIFY_REFLECT_EX(NM_CLICK, &SharingControl::OnNotified)
END_MESSAGE_MAP()

struct ReflectionCase {
  const char* name;
  // Builds the control late because its list belongs to the parent, which is made anew for each
  // case. The caller owns the returned object.
  std::function<ReflectingControl*(std::vector<std::wstring>&)> make;
  std::vector<std::wstring> clickHeard;
  std::vector<std::wstring> notifyHeard;
};

TEST(ReflectionTest, ControlNotificationsReachTheControlThenMaybeTheParent) {
  const std::vector<ReflectionCase> cases = {
      {"plain control", [](auto& h) { return new ReflectingControl(h); },
       {L"parent BN_CLICKED"}, {L"parent NM_CLICK"}},
      {"consuming reflection", [](auto& h) { return new ConsumingControl(h); },
       {L"child BN_CLICKED"}, {L"child NM_CLICK"}},
      {"shared reflection", [](auto& h) { auto* c = new SharingControl(h); c->share = TRUE; return c; },
       {L"child BN_CLICKED", L"parent BN_CLICKED"}, {L"child NM_CLICK", L"parent NM_CLICK"}},
      {"shared reflection that keeps it", [](auto& h) { return new SharingControl(h); },
       {L"child BN_CLICKED"}, {L"child NM_CLICK"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NotedParent parent;
    // Declared after the parent, so the control is destroyed while the parent and its list still
    // exist.
    std::unique_ptr<ReflectingControl> control(c.make(parent.heard));
    ASSERT_TRUE(control->Create(L"按钮", WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 5, 80, 30), &parent, kChildId));

    // The low word is the control id, the high word the notification code, and lParam the
    // control's window, which is how the parent finds the object to reflect to.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(kChildId, BN_CLICKED), reinterpret_cast<LPARAM>(control->m_hWnd));
    EXPECT_EQ(c.clickHeard, parent.heard);

    parent.heard.clear();
    NMHDR header = {control->m_hWnd, kChildId, static_cast<UINT>(NM_CLICK)};
    parent.SendMessage(WM_NOTIFY, kChildId, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(c.notifyHeard, parent.heard);
  }
}

TEST(ReflectionTest, NotificationResultsComeFromWhoeverHandledThem) {
  NotedParent parent;
  ConsumingControl consuming(parent.heard);
  ASSERT_TRUE(consuming.Create(L"", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, kChildId));
  NMHDR header = {consuming.m_hWnd, kChildId, static_cast<UINT>(NM_CLICK)};
  // The 9 written by the child comes back through the parent's SendMessage; the parent's own entry
  // would have made it 5.
  EXPECT_EQ(9, parent.SendMessage(WM_NOTIFY, kChildId, reinterpret_cast<LPARAM>(&header)));
  // Removes the first control so that the next one can take the same child id under this parent.
  consuming.DestroyWindow();

  ReflectingControl plain(parent.heard);
  ASSERT_TRUE(plain.Create(L"", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, kChildId));
  // Id and code stay the same and only the sender changes. This control has no reflection entry,
  // so the parent's handler runs and its 5 is returned.
  header.hwndFrom = plain.m_hWnd;
  EXPECT_EQ(5, parent.SendMessage(WM_NOTIFY, kChildId, reinterpret_cast<LPARAM>(&header)));
}

TEST(ReflectionTest, ControlColoursComeFromTheControlUnlessItGivesNoBrush) {
  NotedParent parent;
  ConsumingControl control(parent.heard);
  ASSERT_TRUE(control.Create(L"", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, kChildId));
  HDC dc = GetDC(control.m_hWnd);
  control.brush = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

  // The reported type follows the message, not the class of the control: this button is told
  // CTLCOLOR_STATIC here and CTLCOLOR_BTN further down.
  LRESULT brush = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(control.m_hWnd));
  EXPECT_EQ(reinterpret_cast<LRESULT>(control.brush), brush);
  EXPECT_EQ(static_cast<UINT>(CTLCOLOR_STATIC), control.ctlType);
  EXPECT_EQ((std::vector<std::wstring>{L"child WM_CTLCOLOR", L"parent WM_CTLCOLOR"}), parent.heard);

  // Without a brush from the control the system's default colours apply.
  parent.heard.clear();
  control.brush = nullptr;
  brush = parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(control.m_hWnd));
  // The default brush is the system's to choose, so the expected value is taken from DefWindowProc
  // and not written as a constant.
  EXPECT_EQ(DefWindowProcW(parent.m_hWnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(control.m_hWnd)),
            brush);
  EXPECT_EQ(static_cast<UINT>(CTLCOLOR_BTN), control.ctlType);
  EXPECT_EQ((std::vector<std::wstring>{L"child WM_CTLCOLOR", L"parent WM_CTLCOLOR"}), parent.heard);

  // A parent without a handler of its own reflects all the same.
  HostWindow plainParent;
  control.SetParent(&plainParent);
  control.brush = reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  brush = plainParent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                  reinterpret_cast<LPARAM>(control.m_hWnd));
  EXPECT_EQ(reinterpret_cast<LRESULT>(control.brush), brush);
  EXPECT_EQ(static_cast<UINT>(CTLCOLOR_EDIT), control.ctlType);
  ReleaseDC(control.m_hWnd, dc);
}

class OwnerDrawnButton : public CButton {
 public:
  int drawn = 0;
  UINT lastAction = 0;
  // Records the call without painting, since the test checks that the request arrives and not what
  // it draws.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
    ++drawn;
    lastAction = lpDrawItemStruct->itemAction;
  }
};

TEST(ReflectionTest, OwnerDrawnControlsDrawThemselves) {
  NotedParent parent;
  OwnerDrawnButton button;
  ASSERT_TRUE(button.Create(L"画", WS_VISIBLE | BS_OWNERDRAW, CRect(5, 5, 60, 30), &parent, kChildId));
  button.UpdateWindow();
  PumpPending();
  // The number of paints on showing is up to the system, so one or more will do.
  EXPECT_GE(button.drawn, 1);

  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = kChildId;
  dis.itemAction = ODA_FOCUS;
  dis.hwndItem = button.m_hWnd;
  // Taken after the real paints, so that the message sent by hand must add exactly one.
  int before = button.drawn;
  EXPECT_EQ(TRUE, parent.SendMessage(WM_DRAWITEM, kChildId, reinterpret_cast<LPARAM>(&dis)));
  EXPECT_EQ(before + 1, button.drawn);
  EXPECT_EQ(static_cast<UINT>(ODA_FOCUS), button.lastAction);
}

// Entries of a base class serve derived classes unless these have their own.
class BaseHandlers : public CWnd {
 protected:
  afx_msg LRESULT OnFirst(WPARAM, LPARAM) { return 1; }
  // The map entry stands in the base class, but the call inside is virtual: for a DerivedHandlers
  // window WM_APP + 1 answers 20, not 2.
  afx_msg LRESULT OnSecond(WPARAM, LPARAM) { return Answer(); }
  virtual LRESULT Answer() { return 2; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseHandlers, CWnd)
  ON_MESSAGE(WM_APP, &BaseHandlers::OnFirst)
  ON_MESSAGE(WM_APP + 1, &BaseHandlers::OnSecond)
END_MESSAGE_MAP()

class DerivedHandlers : public BaseHandlers {
 public:
  std::vector<UINT> commands;

 protected:
  afx_msg LRESULT OnFirstAgain(WPARAM, LPARAM) { return 10; }
  LRESULT Answer() override { return 20; }
  afx_msg void OnOne() { commands.push_back(1); }
  afx_msg void OnMany(UINT nID) { commands.push_back(nID); }
  // FALSE from an ON_COMMAND_EX handler means not handled. The command is noted, yet the sender
  // gets 0.
  afx_msg BOOL OnMaybe(UINT nID) {
    commands.push_back(nID);
    return FALSE;
  }
  afx_msg void OnTimer(UINT_PTR nIDEvent) { commands.push_back(static_cast<UINT>(nIDEvent)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedHandlers, BaseHandlers)
  ON_MESSAGE(WM_APP, &DerivedHandlers::OnFirstAgain)
  ON_COMMAND(200, &DerivedHandlers::OnOne)
  ON_COMMAND_RANGE(300, 305, &DerivedHandlers::OnMany)
  ON_COMMAND_EX(400, &DerivedHandlers::OnMaybe)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(MessageMapTest, DerivedEntriesComeFirstAndBaseEntriesStillServe) {
  DerivedHandlers wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Both maps have an entry for WM_APP; the derived one is found first, so the answer is 10 and
  // not 1.
  EXPECT_EQ(10, wnd.SendMessage(WM_APP));
  EXPECT_EQ(20, wnd.SendMessage(WM_APP + 1));
  // Nothing handles it: the message reaches DefWindowProc, which answers 0.
  EXPECT_EQ(0, wnd.SendMessage(WM_APP + 2));

  // WM_COMMAND answers 1 when handled. 303 lies within 300 to 305, 306 is just past it, and 400
  // has a handler that declines.
  EXPECT_EQ(1, wnd.SendMessage(WM_COMMAND, 200));
  EXPECT_EQ(1, wnd.SendMessage(WM_COMMAND, 303));
  EXPECT_EQ(0, wnd.SendMessage(WM_COMMAND, 306));
  EXPECT_EQ(0, wnd.SendMessage(WM_COMMAND, 400));
  wnd.SendMessage(WM_TIMER, 77);
  // 306 is missing because no handler ran; 400 is present because its handler ran before
  // declining.
  EXPECT_EQ((std::vector<UINT>{1, 303, 400, 77}), wnd.commands);
}

TEST(MessageMapTest, NotificationsOfAWindowInUpdateDataAreNotActedUpon) {
  NotedParent parent;
  ReflectingControl control(parent.heard);
  ASSERT_TRUE(control.Create(L"", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, kChildId));
  // This state belongs to the thread and not to the window, so it is set for one send and cleared
  // straight after; otherwise it would outlast the test.
  CWndThreadState::Current().hLockoutNotifyWindow = parent.m_hWnd;
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(kChildId, BN_CLICKED), reinterpret_cast<LPARAM>(control.m_hWnd));
  CWndThreadState::Current().hLockoutNotifyWindow = nullptr;
  EXPECT_TRUE(parent.heard.empty());
  // Menu commands are not control notifications and still arrive.
  parent.SendMessage(WM_COMMAND, 104);
  // 104 falls in the parent's range of 100 to 110, and the message carried no control handle.
  EXPECT_EQ(104u, parent.lastRangeId);
}

class HelpfulApp : public CWinApp {
 public:
  std::vector<UINT> commands;

 protected:
  afx_msg void OnHelp() { commands.push_back(ID_HELP); }
  // Covers the system command range, so that 0xF010 would show up in the list if the dialog passed
  // it on.
  afx_msg void OnOther(UINT nID) { commands.push_back(nID); }
  // Notes 0, a value no command here uses, to reveal a WM_NOTIFY that got as far as the
  // application.
  afx_msg void OnNotified(NMHDR*, LRESULT*) { commands.push_back(0); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HelpfulApp, CWinApp)
  ON_COMMAND(ID_HELP, &HelpfulApp::OnHelp)
  ON_COMMAND_RANGE(0xF000, 0xF0FF, &HelpfulApp::OnOther)
  ON_NOTIFY(NM_CLICK, ID_HELP, &HelpfulApp::OnNotified)
END_MESSAGE_MAP()

class QuietDialog : public CDialog {
 public:
  int ownCommands = 0;

 protected:
  afx_msg void OnOwn() { ++ownCommands; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(QuietDialog, CDialog)
  ON_COMMAND(ID_FIRST, &QuietDialog::OnOwn)
END_MESSAGE_MAP()

TEST(MessageMapTest, DialogCommandsItDoesNotHandleGoToTheApplication) {
  // Declared before the dialog so that it outlives it; the dialog is not given the application and
  // has to find it on its own.
  HelpfulApp app;
  QuietDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_FRAMED));
  HWND helpButton = CreateRawChild(L"BUTTON", BS_PUSHBUTTON, ID_HELP, dialog.m_hWnd, L"帮助");

  // The same id arrives first as a button click, with a control handle, and then as a plain
  // command. The dialog has no entry for it, so both go on to the application.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, BN_CLICKED), reinterpret_cast<LPARAM>(helpButton));
  dialog.SendMessage(WM_COMMAND, ID_HELP);
  // The dialog's own entry takes this one, so it raises ownCommands and stays out of the
  // application's list.
  dialog.SendMessage(WM_COMMAND, ID_FIRST);
  // System commands and notifications stay with the window.
  dialog.SendMessage(WM_COMMAND, 0xF010);
  NMHDR header = {helpButton, ID_HELP, static_cast<UINT>(NM_CLICK)};
  dialog.SendMessage(WM_NOTIFY, ID_HELP, reinterpret_cast<LPARAM>(&header));

  EXPECT_EQ((std::vector<UINT>{ID_HELP, ID_HELP}), app.commands);
  EXPECT_EQ(1, dialog.ownCommands);

  // F1 (WM_HELP, from the window or passed up by a control) asks the main window for help.
  app.commands.clear();
  // F1 help goes by way of the main window, so the dialog is given that role; it has no ID_HELP
  // entry and passes the command on to the application.
  app.m_pMainWnd = &dialog;
  HELPINFO info = {sizeof info};
  dialog.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  // A button leaves WM_HELP to the default procedure, which sends it to the parent, so the result
  // is a second ID_HELP.
  SendMessageW(helpButton, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ((std::vector<UINT>{ID_HELP, ID_HELP}), app.commands);

  // The application forgets its main window when the window goes.
  dialog.DestroyWindow();
  EXPECT_EQ(nullptr, app.m_pMainWnd);
}

}  // namespace
