// The skinned IP-address control over a native one: its four fields, what typing reports to the
// dialog, how the focus moves between the fields, and what it paints.
#include <gtest/gtest.h>

#include "controls/CKwIPAddressCtrl.h"
#include "controls/CKwSysCtrlFace.h"
#include "tests/controls/ControlTestSupport.h"

using namespace NS_KwWinCtrl;

namespace {

// Dispatches the queue the way the program's loop does: the windows' PreTranslateMessage first.
void PumpTranslated() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

class IPAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSkinFaces();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&icc);
    host.onRecord = [this](const HostRecord& r) {
      if (r.message != WM_NOTIFY) return;
      const NMIPADDRESS* nm = reinterpret_cast<const NMIPADDRESS*>(r.lParam);
      if (nm->hdr.code == static_cast<UINT>(IPN_FIELDCHANGED))
        changes.push_back({nm->iField, nm->iValue});
    };
  }
  // A native control of 200 x 24 at (10, 10), taken over as the skin pass does.
  CKwIPAddressCtrl* Skin() {
    item = CreateWindowExW(WS_EX_CLIENTEDGE, WC_IPADDRESSW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 204, 24,
                           host.hwnd(), reinterpret_cast<HMENU>(90), nullptr, nullptr);
    auto* control = new CKwIPAddressCtrl;
    if (!control->SkinDlgItem(90, Wrap(host.hwnd()))) {
      delete control;
      return nullptr;
    }
    control->m_bAutoDelete = TRUE;
    control->CreateFields();
    control->m_pDialog = Wrap(host.hwnd());
    control->SetFace(GetDefaultFace(), TRUE);
    return control;
  }
  HWND FieldWindow(int i) { return GetDlgItem(item, static_cast<int>(KW_IP_FIRST_FIELD_ID + i)); }
  // A key as the program's loop sees it: the windows' PreTranslateMessage first.
  BOOL Key(CKwIPAddressCtrl* control, UINT key) {
    MSG msg = {GetFocus(), WM_KEYDOWN, key, 0};
    return control->PreTranslateMessage(&msg);
  }
  void Type(int field, const wchar_t* text) {
    for (const wchar_t* c = text; *c; ++c) SendMessageW(FieldWindow(field), WM_CHAR, *c, 1);
  }
  RecordingHost host{420, 300};
  HWND item = nullptr;
  std::vector<std::pair<int, int>> changes;
};

}  // namespace

TEST(IPAddressLayout, FourQuartersLessTheDotGap) {
  const RECT client = {0, 0, 200, 20};
  const RECT expected[4] = {{0, 0, 45, 20}, {50, 0, 95, 20}, {100, 0, 145, 20}, {150, 0, 195, 20}};
  for (int i = 0; i < 4; ++i) {
    RECT field = IPFieldRect(client, i);
    EXPECT_TRUE(EqualRect(&field, &expected[i])) << i;
  }
  const RECT odd = {0, 0, 203, 20};   // the quarter is truncated
  RECT last = IPFieldRect(odd, 3);
  EXPECT_EQ(150, last.left);
  EXPECT_EQ(195, last.right);
}

TEST(IPAddressLayout, BothClassesAreMadeFromTheirRuntimeClass) {
  InitSkinFaces();
  CObject* control = RUNTIME_CLASS(CKwIPAddressCtrl)->CreateObject();
  CObject* field = RUNTIME_CLASS(CInnerEdit)->CreateObject();
  EXPECT_NE(nullptr, dynamic_cast<CKwIPAddressCtrl*>(control));
  EXPECT_NE(nullptr, dynamic_cast<CInnerEdit*>(field));
  delete control;
  delete field;
}

TEST_F(IPAddressTest, TakesOverTheNativeControlWithFourFieldsOfItsOwn) {
  CKwIPAddressCtrl* control = Skin();
  ASSERT_NE(nullptr, control);
  for (int i = 0; i < 4; ++i) {
    HWND field = FieldWindow(i);
    ASSERT_NE(nullptr, field) << i;
    EXPECT_NE(nullptr, dynamic_cast<CInnerEdit*>(CWnd::FromHandlePermanent(field)));
    EXPECT_EQ(3, SendMessageW(field, EM_GETLIMITTEXT, 0, 0));
    EXPECT_NE(0u, GetWindowLongW(field, GWL_STYLE) & ES_NUMBER);
  }
  RedrawWindow(item, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // Only our four fields stay visible.
  int visible = 0;
  for (HWND child = GetWindow(item, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) ++visible;
  EXPECT_EQ(4, visible);
  // A second object only completes the first one.
  CKwIPAddressCtrl other;
  EXPECT_FALSE(other.SkinDlgItem(90, Wrap(host.hwnd())));
  EXPECT_EQ(control, CWnd::FromHandlePermanent(item));
  EXPECT_NE(0u, GetWindowLongW(item, GWL_EXSTYLE) & WS_EX_STATICEDGE);
  EXPECT_EQ(4, [&] {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += FieldWindow(i) != nullptr;
    return n;
  }());
}

TEST_F(IPAddressTest, ANumberAboveAByteIsReportedCutThenSetTo255) {
  ASSERT_NE(nullptr, Skin());
  Type(1, L"300");
  ASSERT_GE(changes.size(), 2u);
  EXPECT_EQ(std::make_pair(1, 44), changes[changes.size() - 2]);   // 300 in 8 bits
  EXPECT_EQ(std::make_pair(1, 255), changes.back());
  EXPECT_EQ(L"255", TextOf(FieldWindow(1)));
  const HostRecord& last = host.Of(WM_NOTIFY).back();
  EXPECT_EQ(90u, last.wParam);
}

TEST_F(IPAddressTest, TheThirdDigitAndADotMoveOn) {
  CKwIPAddressCtrl* control = Skin();
  ASSERT_NE(nullptr, control);
  SetFocus(FieldWindow(0));
  Type(0, L"12");
  SendMessageW(FieldWindow(0), EM_SETSEL, 2, 2);
  EXPECT_FALSE(Key(control, '3'));      // the key still goes on...
  EXPECT_EQ(FieldWindow(1), GetFocus());
  Type(0, L"3");                         // ...and its character to the field it was typed in
  EXPECT_EQ(L"123", TextOf(FieldWindow(0)));
  Type(1, L"7");
  SendMessageW(FieldWindow(1), WM_CHAR, L'.', 1);
  PumpTranslated();
  EXPECT_EQ(FieldWindow(2), GetFocus());
  EXPECT_EQ(L"7", TextOf(FieldWindow(1)));
}

TEST_F(IPAddressTest, TabCyclesAndArrowsCrossTheFieldEnds) {
  CKwIPAddressCtrl* control = Skin();
  ASSERT_NE(nullptr, control);
  SetFocus(FieldWindow(0));
  for (int expected : {1, 2, 3, 0}) {
    EXPECT_TRUE(Key(control, VK_TAB));
    EXPECT_EQ(FieldWindow(expected), GetFocus());
  }
  PressShift(true);
  EXPECT_TRUE(Key(control, VK_TAB));
  PressShift(false);
  EXPECT_EQ(FieldWindow(3), GetFocus());
  // Left arrow with the caret at the start of the first field: the fourth field.
  SetFocus(FieldWindow(0));
  Type(0, L"45");
  SendMessageW(FieldWindow(0), EM_SETSEL, 0, 0);
  EXPECT_TRUE(Key(control, VK_LEFT));
  EXPECT_EQ(FieldWindow(3), GetFocus());
  // Right arrow at the end of a field: the next one; inside a field the key stays there.
  Type(3, L"9");
  SendMessageW(FieldWindow(3), EM_SETSEL, 1, 1);
  EXPECT_TRUE(Key(control, VK_RIGHT));
  EXPECT_EQ(FieldWindow(0), GetFocus());
  SendMessageW(FieldWindow(0), EM_SETSEL, 1, 1);
  EXPECT_FALSE(Key(control, VK_RIGHT));
  EXPECT_EQ(FieldWindow(0), GetFocus());
}

TEST_F(IPAddressTest, PaintsDotsAndItsFrame) {
  CKwIPAddressCtrl* control = Skin();
  ASSERT_NE(nullptr, control);
  RedrawWindow(item, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Capture shot(host.hwnd());
  EXPECT_EQ(Colour(IDS_COLOR_EDIT_TOPLEFT), shot.At(10, 20));
  EXPECT_EQ(Colour(IDS_COLOR_EDIT_BOTTOMRIGHT), shot.At(10 + 203, 20));
  // Something of a dot in each of the three gaps, on the edit colour.
  RECT client = {};
  GetClientRect(item, &client);
  for (int i = 0; i < 3; ++i) {
    RECT field = IPFieldRect(client, i);
    int dots = 0;
    for (int x = field.right; x < field.right + 5; ++x)
      for (int y = 0; y < client.bottom; ++y)
        dots += shot.At(10 + 2 + x, 10 + 2 + y) != Colour(IDS_COLOR_EDIT);
    EXPECT_GT(dots, 0) << i;
  }
}

TEST_F(IPAddressTest, ZeroSizeControlsTakeTypedFieldsAndPaintNothingOutside) {
  for (CRect rect : {CRect(0, 0, 0, 0), CRect(0, 0, 3, 3)}) {
    CKwIPAddressCtrl control;
    ASSERT_TRUE(control.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, Wrap(host.hwnd()), 91));
    control.m_pDialog = Wrap(host.hwnd());
    control.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HWND first = GetDlgItem(control.GetSafeHwnd(), KW_IP_FIRST_FIELD_ID);
    ASSERT_NE(nullptr, first);
    SendMessageW(first, WM_CHAR, L'9', 1);
    EXPECT_EQ(L"9", TextOf(first)) << rect.Width();
    EXPECT_EQ(0, PixelsPaintedOutside(host.hwnd(), rect, GetSysColor(COLOR_BTNFACE))) << rect.Width();
  }
}
