// Every kind of modal box and dialog the framework runs, opened over a window whose focus is in one
// of its fields: once it has closed, that window is the active and foreground window again and the
// keys typed next go to the field.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/platform/framework/DialogDriver.h"
#include "tests/platform/framework/WindowsTestIds.h"
#include "tests/platform/framework/WindowsTestSupport.h"

namespace {

const UINT WM_END_LOOP_ONLY = WM_APP + 20;

// A dialog that can also be ended the way the framework's own loop ends, without the system's
// EndDialog hiding it first.
class LoopDialog : public CDialog {
 public:
  explicit LoopDialog(CWnd* pParent) : CDialog(IDD_EXCHANGE, pParent) {}

 protected:
  afx_msg LRESULT OnEndLoopOnly(WPARAM, LPARAM) {
    EndModalLoop(IDOK);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LoopDialog, CDialog)
  ON_MESSAGE(WM_END_LOOP_ONLY, &LoopDialog::OnEndLoopOnly)
END_MESSAGE_MAP()

void PressButton(HWND box, int id) {
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
}

TEST(ModalFocusTest, TheOwnerIsActiveAgainWithTheFocusWhereItWas) {
  struct Case {
    const char* name;
    std::function<void(HWND box)> answer;  // on the driver's thread
    std::function<void(CWnd& owner)> run;
  };
  const std::vector<Case> cases = {
      {"dialog ended by its OK button", [](HWND box) { PressButton(box, IDOK); },
       [](CWnd& owner) { LoopDialog(&owner).DoModal(); }},
      {"dialog closed by its close box", [](HWND box) { ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); },
       [](CWnd& owner) { LoopDialog(&owner).DoModal(); }},
      {"dialog whose loop alone ended", [](HWND box) { ::PostMessageW(box, WM_END_LOOP_ONLY, 0, 0); },
       [](CWnd& owner) { LoopDialog(&owner).DoModal(); }},
      {"message box", [](HWND box) { PressButton(box, IDOK); },
       [](CWnd&) { AfxMessageBox(L"请选择一行!"); }},
      {"the window's message box", [](HWND box) { PressButton(box, IDCANCEL); },
       [](CWnd& owner) { owner.MessageBox(L"是否保存对文档的修改?", nullptr, MB_YESNOCANCEL); }},
      {"file dialog", [](HWND box) { PressButton(box, IDCANCEL); },
       [](CWnd& owner) { CFileDialog(TRUE, nullptr, nullptr, 0, nullptr, &owner).DoModal(); }},
      {"colour dialog", [](HWND box) { PressButton(box, IDCANCEL); },
       [](CWnd& owner) { CColorDialog(0, 0, &owner).DoModal(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostWindow owner;
    CreateRawChild(L"Edit", WS_BORDER | WS_TABSTOP, 1, owner.m_hWnd);
    const HWND field = CreateRawChild(L"Edit", WS_BORDER | WS_TABSTOP, 2, owner.m_hWnd);
    ::MoveWindow(field, 10, 50, 150, 24, TRUE);
    ASSERT_TRUE(MakeForeground(owner.m_hWnd));
    ::SetFocus(field);
    {
      DialogDriver driver(c.answer);
      c.run(owner);
      EXPECT_TRUE(driver.Found());
    }
    PumpPending();
    EXPECT_EQ(owner.m_hWnd, ::GetActiveWindow());
    EXPECT_EQ(owner.m_hWnd, ::GetForegroundWindow());
    EXPECT_EQ(field, ::GetFocus());
  }
}

}  // namespace
