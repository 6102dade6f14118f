// A box or common dialog raised while a modal dialog of the main window is open, from the
// user-interface thread or from another thread, belongs to that dialog: once it closes, the dialog
// is still modal over the main window, active and foreground, with the keys. The box a window
// waits on is the modal dialog over it, not a window beside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/OwnedWindows.h"
#include "tests/HangBound.h"
#include "tests/platform/framework/DialogDriver.h"
#include "tests/platform/framework/WindowsTestIds.h"
#include "tests/platform/framework/WindowsTestSupport.h"

namespace {

const UINT WM_SHOWN = WM_APP + 30;

// A modal dialog that, once shown and active, runs `whenShown` from its loop.
class ShownDialog : public CDialog {
 public:
  ShownDialog(UINT templateId, std::function<void(ShownDialog&)> whenShown)
      : CDialog(templateId, nullptr), m_whenShown(std::move(whenShown)) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    ShowWindow(SW_SHOW);
    PostMessage(WM_SHOWN);
    return TRUE;
  }
  afx_msg LRESULT OnShown(WPARAM, LPARAM) {
    m_whenShown(*this);
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  std::function<void(ShownDialog&)> m_whenShown;
};

BEGIN_MESSAGE_MAP(ShownDialog, CDialog)
  ON_MESSAGE(WM_SHOWN, &ShownDialog::OnShown)
END_MESSAGE_MAP()

// The dialog the box was raised over has the user again, and what lies under it (the main window,
// and the dialog it was opened from) is still disabled. Then the dialog ends.
void ExpectUserBackIn(CDialog& dialog) {
  PumpPending();
  const HWND hWnd = dialog.m_hWnd;
  EXPECT_TRUE(::IsWindowEnabled(hWnd));
  EXPECT_EQ(hWnd, ::GetActiveWindow());
  EXPECT_EQ(hWnd, ::GetForegroundWindow());
  EXPECT_EQ(hWnd, ::GetAncestor(::GetFocus(), GA_ROOT)) << "the keys went elsewhere";
  for (HWND under = ::GetWindow(hWnd, GW_OWNER); under; under = ::GetWindow(under, GW_OWNER))
    EXPECT_FALSE(::IsWindowEnabled(under)) << "a window under the modal dialog was enabled";
  dialog.EndDialog(IDOK);
}

// Shows a box from this thread, answers it by message and gives the window that owned it.
HWND OwnerOfABox() {
  HWND owner = nullptr;
  DialogDriver driver([&](HWND box) {
    owner = ::GetWindow(box, GW_OWNER);
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
  });
  AfxMessageBox(L"无法打开文件");
  EXPECT_TRUE(driver.Found());
  return owner;
}

TEST(BoxOwnerTest, TheBoxBelongsToTheModalDialogTheUserIsIn) {
  struct Case {
    const char* name;
    bool nested;      // raised over a dialog opened from the main window's dialog
    bool fromWorker;  // raised by another thread than the user-interface thread
    std::function<void()> raise;
    int answer;
  };
  const auto box = [] { AfxMessageBox(L"无法打开文件"); };
  const std::vector<Case> cases = {
      {"box of the user-interface thread", false, false, box, IDOK},
      {"box of another thread", false, true, box, IDOK},
      {"colour dialog", false, false, [] { CColorDialog(0, 0, nullptr).DoModal(); }, IDCANCEL},
      {"box over a dialog opened from a dialog", true, false, box, IDOK},
      {"box of another thread over a dialog opened from a dialog", true, true, box, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWinApp app(L"Pagora");
    HostWindow main;
    app.m_pMainWnd = &main;
    ASSERT_TRUE(MakeForeground(main.m_hWnd));
    HWND raisedOver = nullptr;
    HWND owner = nullptr;
    std::thread worker;
    const auto raiseOver = [&](ShownDialog& dialog) {
      raisedOver = dialog.m_hWnd;
      if (!c.fromWorker) {
        c.raise();
        ExpectUserBackIn(dialog);
        return;
      }
      worker = std::thread([&] {
        c.raise();
        AfxPostToUiThread([&] { ExpectUserBackIn(dialog); });
      });
    };
    {
      const auto notTheTestsDialog = [](HWND window) {
        const std::wstring caption = WindowText(window);
        return caption != L"数据交换" && caption != L"边框";
      };
      DialogDriver driver(
          [&](HWND shown) {
            owner = ::GetWindow(shown, GW_OWNER);
            ::PostMessageW(shown, WM_COMMAND, MAKEWPARAM(c.answer, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(shown, c.answer)));
          },
          notTheTestsDialog);
      ShownDialog outer(IDD_FRAMED, [&](ShownDialog& dialog) {
        if (!c.nested) return raiseOver(dialog);
        ShownDialog(IDD_EXCHANGE, raiseOver).DoModal();
        dialog.EndDialog(IDOK);
      });
      outer.DoModal();
      if (worker.joinable()) worker.join();
      EXPECT_TRUE(driver.Found());
    }
    ASSERT_NE(nullptr, raisedOver);
    EXPECT_EQ(raisedOver, owner);
    EXPECT_TRUE(::IsWindowEnabled(main.m_hWnd));
  }
}

// A popup of the main window hidden after it was last active, while the user was in another
// window, owns no box: the main window does, and is active again once the box closes.
TEST(BoxOwnerTest, AHiddenPopupLeavesTheBoxToItsOwner) {
  CWinApp app(L"Pagora");
  HostWindow main;
  app.m_pMainWnd = &main;
  CWnd popup;
  ASSERT_TRUE(popup.CreateEx(0, nullptr, L"popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 120, 80,
                             main.m_hWnd, nullptr));
  ASSERT_TRUE(MakeForeground(popup.m_hWnd));
  HostWindow other;
  ASSERT_TRUE(MakeForeground(other.m_hWnd));
  popup.ShowWindow(SW_HIDE);
  ASSERT_EQ(popup.m_hWnd, ::GetLastActivePopup(main.m_hWnd));
  const HWND owner = OwnerOfABox();
  EXPECT_EQ(main.m_hWnd, owner);
  PumpPending();
  EXPECT_EQ(main.m_hWnd, ::GetActiveWindow());
}

// A popup of another thread that was the main window's last active one owns no box: the box would
// disable it with a message to that thread, which waits for the answer when the box is its own.
// The main window does, and is active again once the box closes.
TEST(BoxOwnerTest, APopupOfAnotherThreadLeavesTheBoxToTheMainWindow) {
  CWinApp app(L"Pagora");
  HostWindow main;
  app.m_pMainWnd = &main;
  ASSERT_TRUE(MakeForeground(main.m_hWnd));
  const HANDLE end = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND popup = nullptr;
  const HANDLE made = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread other([&] {
    popup = ::CreateWindowExW(0, L"STATIC", L"popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 120, 80,
                              main.m_hWnd, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(popup);
    ::SetEvent(made);
    // It answers what is sent to it, so that a box it came to own would still end.
    while (::MsgWaitForMultipleObjects(1, &end, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) PumpPending();
    ::DestroyWindow(popup);
  });
  ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(made, kHangMs));
  for (DWORD start = ::GetTickCount(); ::GetLastActivePopup(main.m_hWnd) != popup && ::GetTickCount() - start < kHangMs;) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    PumpPending();
  }
  ASSERT_EQ(popup, ::GetLastActivePopup(main.m_hWnd));
  const HWND owner = OwnerOfABox();
  ::SetEvent(end);
  other.join();
  ::CloseHandle(made);
  ::CloseHandle(end);
  EXPECT_EQ(main.m_hWnd, owner);
}

// A modeless window beside the main window, active after the modal dialog over the main window
// showed, is not what the main window waits on: the modal dialog is.
TEST(BoxOwnerTest, TheBoxWaitedOnIsTheModalDialogNotAWindowBesideThatWasActiveLast) {
  CWinApp app(L"Pagora");
  HostWindow main;
  app.m_pMainWnd = &main;
  CWnd beside;
  ASSERT_TRUE(beside.CreateEx(0, nullptr, L"beside", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 120, 80,
                              main.m_hWnd, nullptr));
  ASSERT_TRUE(MakeForeground(main.m_hWnd));
  HWND modal = nullptr, waitedOn = nullptr, lastActive = nullptr;
  ShownDialog(IDD_FRAMED, [&](ShownDialog& dialog) {
    modal = dialog.m_hWnd;
    EXPECT_TRUE(MakeForeground(beside.m_hWnd));
    lastActive = ::GetLastActivePopup(main.m_hWnd);
    waitedOn = AfxBoxWaitedOn(main.m_hWnd);
    dialog.EndDialog(IDOK);
  }).DoModal();
  ASSERT_NE(nullptr, modal);
  EXPECT_EQ(beside.m_hWnd, lastActive) << "the window beside was not the last active one";
  EXPECT_EQ(modal, waitedOn);
}

}  // namespace
