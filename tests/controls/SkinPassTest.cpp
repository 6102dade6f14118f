// The skin pass over a dialog's controls: the decision table, and the control gallery shown in a
// skinned dialog (every kind taken over, attached to the dialog's face, handed the dialog value,
// reporting to the dialog) and in a plain one, captured for a person to look at.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstring>

#include <map>
#include <memory>
#include <vector>

#include "controls/CKwButton.h"
#include "controls/CKwDialog.h"
#include "controls/CKwEdit.h"
#include "controls/CKwIPAddressCtrl.h"
#include "controls/CKwComboBox.h"
#include "controls/CKwListBox.h"
#include "controls/CKwProgressCtrl.h"
#include "controls/CKwScrollBar.h"
#include "controls/CKwSliderCtrl.h"
#include "controls/CKwSpinButtonCtrl.h"
#include "controls/CKwStatic.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/SkinDialogControls.h"
#include "tests/SamplesDir.h"
#include "tests/controls/ControlTestSupport.h"
#include "tests/controls/LiveAllocations.h"
#include "tests/controls/gallery/ControlGallery.h"

using namespace NS_KwWinCtrl;

TEST(SkinKind, DecidedByDialogCodeClassNameAndStyle) {
  constexpr DWORD kNoNotify = WS_EX_NOPARENTNOTIFY;
  struct Case {
    UINT code;
    LPCWSTR className;
    DWORD style;
    DWORD exStyle;
    SkinKind kind;
  };
  const Case cases[] = {
      {DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, L"Button", BS_PUSHBUTTON, kNoNotify, SkinKind::Button},
      {DLGC_BUTTON | DLGC_DEFPUSHBUTTON, L"Button", BS_DEFPUSHBUTTON, kNoNotify, SkinKind::Button},
      {DLGC_BUTTON | DLGC_RADIOBUTTON, L"Button", BS_AUTORADIOBUTTON, kNoNotify, SkinKind::Button},
      {DLGC_BUTTON, L"Button", BS_OWNERDRAW, kNoNotify, SkinKind::Button},
      {DLGC_BUTTON, L"Button", BS_OWNERDRAW | BS_BITMAP, kNoNotify, SkinKind::Standard},
      {DLGC_BUTTON, L"Button", BS_PUSHBUTTON | BS_BITMAP, kNoNotify, SkinKind::Button},
      // Any window answering like a button is one, whatever its class.
      {DLGC_BUTTON, L"MyButton", 0, 0, SkinKind::Button},
      {DLGC_STATIC, L"Button", BS_GROUPBOX, kNoNotify, SkinKind::GroupBox},
      {DLGC_STATIC, L"button", BS_GROUPBOX, kNoNotify, SkinKind::Standard},
      {DLGC_STATIC, L"Static", SS_LEFT, kNoNotify, SkinKind::Static},
      {DLGC_STATIC, L"Static", SS_CENTER | WS_GROUP, kNoNotify, SkinKind::Static},
      {DLGC_STATIC, L"Static", SS_RIGHT, kNoNotify | WS_EX_LAYOUTRTL, SkinKind::Static},
      {DLGC_STATIC, L"Static", SS_RIGHT, 0, SkinKind::Standard},
      {DLGC_STATIC, L"Static", SS_LEFT, WS_EX_STATICEDGE, SkinKind::Static},
      {DLGC_STATIC, L"Static", SS_LEFT | SS_NOTIFY, kNoNotify, SkinKind::Standard},
      {DLGC_STATIC, L"Static", SS_ICON, kNoNotify, SkinKind::Standard},
      {DLGC_STATIC, L"Static", SS_BLACKFRAME, kNoNotify, SkinKind::Standard},
      {DLGC_STATIC, L"Static", SS_ETCHEDFRAME, kNoNotify, SkinKind::Static},
      {DLGC_STATIC, L"Static", SS_ETCHEDFRAME, kNoNotify | WS_EX_CLIENTEDGE, SkinKind::Standard},
      {DLGC_STATIC, L"Static", SS_WHITEFRAME, kNoNotify, SkinKind::Static},
      {DLGC_STATIC, L"Static", SS_NOTIFY | SS_SUNKEN, 0, SkinKind::Static},
      // "Static" by its exact name even without the dialog code; other spellings are no class of
      // the pass.
      {0, L"Static", SS_LEFT, kNoNotify, SkinKind::Static},
      {0, L"STATIC", SS_LEFT, kNoNotify, SkinKind::Standard},
      // The class names of step three, without regard to case.
      {DLGC_WANTCHARS | DLGC_HASSETSEL, L"EDIT", ES_LEFT, kNoNotify, SkinKind::Edit},
      {DLGC_WANTCHARS, L"Edit", ES_LEFT, kNoNotify, SkinKind::Edit},
      {0, L"msctls_trackbar32", 0, kNoNotify, SkinKind::Slider},
      {0, L"msctls_progress32", 0, kNoNotify, SkinKind::Progress},
      {0, L"SCROLLBAR", 0, kNoNotify, SkinKind::ScrollBar},
      {0, L"listbox", 0, kNoNotify, SkinKind::ListBox},
      {0, L"ComboBox", 0, kNoNotify, SkinKind::ComboBox},
      {0, L"SysIPAddress32", 0, kNoNotify, SkinKind::IPAddress},
      {0, L"msctls_updown32", 0, kNoNotify, SkinKind::Spin},
      {0, L"SysListView32", 0, kNoNotify, SkinKind::Standard},
      // The library's own windows are passed over, compared exactly.
      {DLGC_BUTTON, L"KwButton", 0, 0, SkinKind::Skinned},
      {DLGC_BUTTON, L"kwbutton", 0, 0, SkinKind::Button},
      {0, L"KW_ComboBox", 0, 0, SkinKind::Skinned},
      {DLGC_STATIC, L"KwStatic", SS_LEFT, kNoNotify, SkinKind::Skinned},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.kind, SkinKindOf(c.code, c.className, c.style, c.exStyle))
        << c.className << " code " << c.code << " style " << c.style << " exstyle " << c.exStyle;
}

namespace {

// A second face with the current face's tables, so what the pass attached to the dialog's face is
// told apart from what a class attached to the current face. The handles stay the current face's:
// they are let go before the face would delete them.
struct GalleryFace {
  CKwSysCtrlFace face;
  GalleryFace() {
    CKwSysCtrlFace* current = GetDefaultFace();
    std::memcpy(face.crColor, current->crColor, sizeof(face.crColor));
    std::memcpy(face.hFont, current->hFont, sizeof(face.hFont));
    std::memcpy(face.hBitmap, current->hBitmap, sizeof(face.hBitmap));
    face.sizeCaptionButton = current->sizeCaptionButton;
  }
  ~GalleryFace() {
    std::memset(face.hFont, 0, sizeof(face.hFont));
    std::memset(face.hBitmap, 0, sizeof(face.hBitmap));
  }
};

bool Holds(CKwSysCtrlFace* face, CWnd* window) {
  for (int i = 0; i < face->arrWindows.GetSize(); ++i)
    if (face->arrWindows[i] == window) return true;
  return false;
}

// Every WM_KWSKIN_SETVALUE sent on this thread: the window and the value.
std::vector<std::pair<HWND, WPARAM>> g_values;
HHOOK g_valueHook = nullptr;

LRESULT CALLBACK RecordValue(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == WM_KWSKIN_SETVALUE) g_values.emplace_back(sent->hwnd, sent->wParam);
  return CallNextHookEx(g_valueHook, code, wParam, lParam);
}

using SkinnedGallery = GalleryDialog<CKwDialog>;
using PlainGallery = GalleryDialog<CDialog>;

// The same gallery with controls bound to members before the pass: a static and a button to
// plain framework objects, the check box to a skinned button, the IP-address control (the only one
// of its kind) to a plain window, so its pending object is left over at the end.
class BoundGallery : public SkinnedGallery {
 public:
  CStatic boundStatic;
  CButton boundButton;
  CKwButton boundCheck;
  CWnd boundAddress;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    SkinnedGallery::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CG_LEFT, boundStatic);
    DDX_Control(pDX, IDC_CG_PUSH, boundButton);
    DDX_Control(pDX, IDC_CG_CHECK, boundCheck);
    DDX_Control(pDX, IDC_CG_IP, boundAddress);
  }
};

// The controls of the gallery and the class that takes each over.
struct Taken {
  UINT id;
  CRuntimeClass* cls;
};

std::vector<Taken> TakenControls() {
  std::vector<Taken> taken;
  for (UINT id : {IDC_CG_PUSH, IDOK, IDCANCEL, IDC_CG_CHECK, IDC_CG_RADIO1, IDC_CG_RADIO2,
                  IDC_CG_RADIO3, IDC_CG_OWNERDRAW})
    taken.push_back({id, RUNTIME_CLASS(CKwButton)});
  for (UINT id : {IDC_CG_LEFT, IDC_CG_GROUP, IDC_CG_CENTER, IDC_CG_RIGHT, IDC_CG_SUNKEN,
                  IDC_CG_ETCHED, IDC_CG_WHITE})
    taken.push_back({id, RUNTIME_CLASS(CKwStatic)});
  for (UINT id : {IDC_CG_EDIT, IDC_CG_MULTI, IDC_CG_BUDDY}) taken.push_back({id, RUNTIME_CLASS(CKwEdit)});
  taken.push_back({IDC_CG_SLIDER, RUNTIME_CLASS(CKwSliderCtrl)});
  taken.push_back({IDC_CG_PROGRESS, RUNTIME_CLASS(CKwProgressCtrl)});
  taken.push_back({IDC_CG_HSCROLL, RUNTIME_CLASS(CKwScrollBar)});
  taken.push_back({IDC_CG_VSCROLL, RUNTIME_CLASS(CKwScrollBar)});
  taken.push_back({IDC_CG_SPIN, RUNTIME_CLASS(CKwSpinButtonCtrl)});
  taken.push_back({IDC_CG_IP, RUNTIME_CLASS(CKwIPAddressCtrl)});
  taken.push_back({IDC_CG_LIST, RUNTIME_CLASS(CKwListBox)});
  // The class of a taken combo still reads "ComboBox": the object is what tells.
  for (UINT id : {IDC_CG_DROPDOWN, IDC_CG_DROPLIST}) taken.push_back({id, RUNTIME_CLASS(CKwComboBox)});
  return taken;
}

// Every control of the gallery's template, in template order, and the panel.
const UINT kTemplateIds[] = {
    IDC_CG_PUSH,     IDOK,           IDCANCEL,          IDC_CG_CHECK,      IDC_CG_LEFT,
    IDC_CG_GROUP,    IDC_CG_RADIO1,  IDC_CG_RADIO2,     IDC_CG_RADIO3,     IDC_CG_CENTER,
    IDC_CG_RIGHT,    IDC_CG_SUNKEN,  IDC_CG_ETCHED,     IDC_CG_WHITE,      IDC_CG_NOTIFY,
    IDC_CG_ICON,     IDC_CG_EDIT,    IDC_CG_MULTI,      IDC_CG_OWNERDRAW,  IDC_CG_OWNERBITMAP,
    IDC_CG_IMAGE,    IDC_CG_KWBUTTON, IDC_CG_LIST,      IDC_CG_DROPDOWN,   IDC_CG_DROPLIST,
    IDC_CG_SLIDER,   IDC_CG_PROGRESS, IDC_CG_HSCROLL,   IDC_CG_VSCROLL,    IDC_CG_BUDDY,
    IDC_CG_SPIN,     IDC_CG_IP,      IDC_CG_LISTVIEW,   IDC_CG_PANEL};

class SkinPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSkinFaces();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterGalleryWindowClass();
    g_values.clear();
    g_valueHook = SetWindowsHookExW(WH_CALLWNDPROC, &RecordValue, nullptr, GetCurrentThreadId());
  }
  void TearDown() override {
    UnhookWindowsHookEx(g_valueHook);
    g_valueHook = nullptr;
  }

  template <class Dialog>
  static bool Open(Dialog& dialog) {
    if (!dialog.Create(IDD_CONTROL_GALLERY)) return false;
    dialog.SetWindowPos(&CWnd::wndTopMost, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    return true;
  }

  static HWND Item(CWnd& dialog, UINT id) { return ::GetDlgItem(dialog.GetSafeHwnd(), static_cast<int>(id)); }
  static CWnd* Owner(CWnd& dialog, UINT id) { return CWnd::FromHandlePermanent(Item(dialog, id)); }
  // The values the window was given by WM_KWSKIN_SETVALUE.
  static std::vector<WPARAM> ValuesOf(HWND window) {
    std::vector<WPARAM> values;
    for (const auto& sent : g_values)
      if (sent.first == window) values.push_back(sent.second);
    return values;
  }
  static void ExpectValueHandedToEveryChild(CWnd& dialog, WPARAM value) {
    for (UINT id : kTemplateIds) {
      const std::vector<WPARAM> values = ValuesOf(Item(dialog, id));
      EXPECT_FALSE(values.empty()) << id;
      for (WPARAM v : values) EXPECT_EQ(value, v) << id;
    }
  }
  static void Click(HWND window) {
    RECT client;
    ::GetClientRect(window, &client);
    const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    ::SendMessageW(window, WM_LBUTTONUP, 0, centre);
    PumpPending();
  }
};

}  // namespace

TEST_F(SkinPassTest, EveryHandledControlBecomesItsClassOnTheDialogsFace) {
  CKwSysCtrlFace* current = GetDefaultFace();
  GalleryFace own;
  SkinnedGallery gallery;
  gallery.SetFace(&own.face, FALSE);
  ASSERT_TRUE(Open(gallery));
  for (const Taken& t : TakenControls()) {
    CWnd* control = Owner(gallery, t.id);
    ASSERT_NE(nullptr, control) << t.id;
    EXPECT_TRUE(control->IsKindOf(t.cls)) << t.id << " is no " << t.cls->m_lpszClassName;
    EXPECT_TRUE(Holds(&own.face, control)) << t.id;
    EXPECT_FALSE(Holds(current, control)) << t.id;
  }
  // The image-only button is a skinned button on no face.
  auto* image = dynamic_cast<CKwButton*>(Owner(gallery, IDC_CG_IMAGE));
  ASSERT_NE(nullptr, image);
  EXPECT_TRUE(image->IsImageOnly());
  EXPECT_EQ(nullptr, image->GetFace());
  EXPECT_FALSE(Holds(&own.face, image));
  // Group box and label each drawn as what they are.
  EXPECT_TRUE(static_cast<CKwStatic*>(Owner(gallery, IDC_CG_GROUP))->m_bGroupBox);
  EXPECT_FALSE(static_cast<CKwStatic*>(Owner(gallery, IDC_CG_CENTER))->m_bGroupBox);
  // These stay standard: a notifying label, an icon, an owner-drawn bitmap button, a list view, a
  // window of a library class name, and the panel's own controls.
  for (UINT id : {IDC_CG_NOTIFY, IDC_CG_ICON, IDC_CG_OWNERBITMAP, IDC_CG_LISTVIEW, IDC_CG_KWBUTTON})
    EXPECT_EQ(nullptr, Owner(gallery, id)) << id;
  for (UINT id : {IDC_CGP_BUTTON, IDC_CGP_EDIT, IDC_CGP_LABEL})
    EXPECT_EQ(nullptr, Owner(gallery.panel, id)) << id;
  // Every control of the template, the panel too, was handed the dialog's value (0).
  ExpectValueHandedToEveryChild(gallery, 0);
  EXPECT_TRUE(ValuesOf(Item(gallery.panel, IDC_CGP_BUTTON)).empty());
  // The trackbar class shows the hand.
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(LoadCursorW(nullptr, IDC_HAND)),
            GetClassLongPtrW(Item(gallery, IDC_CG_SLIDER), GCLP_HCURSOR));
}

TEST_F(SkinPassTest, TheDialogsValueIsKeptByTheControlsThatKeepOne) {
  SkinnedGallery gallery;
  gallery.answersValue = TRUE;
  gallery.value = 0x1234;
  ASSERT_TRUE(Open(gallery));
  ExpectValueHandedToEveryChild(gallery, 0x1234);
  for (UINT id : {IDC_CG_PUSH, IDOK, IDC_CG_CHECK, IDC_CG_IMAGE, IDC_CG_LEFT, IDC_CG_GROUP, IDC_CG_SUNKEN,
                  IDC_CG_LIST, IDC_CG_DROPDOWN, IDC_CG_DROPLIST})
    EXPECT_EQ(0x1234, ::SendMessageW(Item(gallery, id), WM_KWSKIN_GETVALUE, 0, 0)) << id;
  // The window of a library class name got the value and nothing else: nobody runs it.
  EXPECT_EQ(0, ::SendMessageW(Item(gallery, IDC_CG_KWBUTTON), WM_KWSKIN_GETVALUE, 0, 0));
  EXPECT_EQ(nullptr, Owner(gallery, IDC_CG_KWBUTTON));
}

TEST_F(SkinPassTest, ControlsBoundBeforeThePassLeaveThePendingObjectsToTheNextOfTheirKind) {
  BoundGallery gallery;
  ASSERT_TRUE(Open(gallery));
  EXPECT_EQ(&gallery.boundStatic, Owner(gallery, IDC_CG_LEFT));
  EXPECT_EQ(&gallery.boundButton, Owner(gallery, IDC_CG_PUSH));
  EXPECT_EQ(&gallery.boundAddress, Owner(gallery, IDC_CG_IP));
  // The static made for the bound label takes the group box behind it, as a group box; the next
  // label gets a static of its own.
  auto* group = dynamic_cast<CKwStatic*>(Owner(gallery, IDC_CG_GROUP));
  ASSERT_NE(nullptr, group);
  EXPECT_TRUE(group->m_bGroupBox);
  auto* centre = dynamic_cast<CKwStatic*>(Owner(gallery, IDC_CG_CENTER));
  ASSERT_NE(nullptr, centre);
  EXPECT_FALSE(centre->m_bGroupBox);
  EXPECT_TRUE(Owner(gallery, IDOK)->IsKindOf(RUNTIME_CLASS(CKwButton)));
  // The skinned button bound to the check box is refreshed in place, owner-drawn, and the
  // pending button goes on to the next one.
  EXPECT_EQ(&gallery.boundCheck, Owner(gallery, IDC_CG_CHECK));
  EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), gallery.boundCheck.GetStyle() & 0x0F);
  EXPECT_TRUE(Owner(gallery, IDC_CG_RADIO1)->IsKindOf(RUNTIME_CLASS(CKwButton)));
}

TEST_F(SkinPassTest, OpeningAndClosingAgainDeletesEverythingThePassMade) {
  auto cycle = [] {
    {
      SkinnedGallery gallery;
      ASSERT_TRUE(Open(gallery));
    }
    {
      BoundGallery bound;
      ASSERT_TRUE(Open(bound));
    }
    PumpPending();
    AfxDeleteTempMaps();
  };
  cycle();  // what a process makes once
  const long before = LiveAllocations();
  for (int i = 0; i < 4; ++i) cycle();
  EXPECT_EQ(before, LiveAllocations());
}

TEST_F(SkinPassTest, SkinnedControlsReportToTheDialog) {
  SkinnedGallery gallery;
  ASSERT_TRUE(Open(gallery));
  // The check box toggles and tells the dialog.
  const HWND check = Item(gallery, IDC_CG_CHECK);
  Click(check);
  EXPECT_EQ(BST_CHECKED, ::SendMessageW(check, BM_GETCHECK, 0, 0));
  bool clicked = false;
  for (const GalleryRecord& r : gallery.Of(WM_COMMAND)) clicked |= r.id == IDC_CG_CHECK && r.code == BN_CLICKED;
  EXPECT_TRUE(clicked);
  Click(check);
  EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(check, BM_GETCHECK, 0, 0));
  // One radio button of the group stays checked.
  Click(Item(gallery, IDC_CG_RADIO2));
  EXPECT_EQ((std::vector<LRESULT>{BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}),
            (std::vector<LRESULT>{::SendMessageW(Item(gallery, IDC_CG_RADIO1), BM_GETCHECK, 0, 0),
                                  ::SendMessageW(Item(gallery, IDC_CG_RADIO2), BM_GETCHECK, 0, 0),
                                  ::SendMessageW(Item(gallery, IDC_CG_RADIO3), BM_GETCHECK, 0, 0)}));

  // A choice from the open drop list (the list's message for a clicked row) reaches the dialog.
  const HWND dropList = Item(gallery, IDC_CG_DROPLIST);
  Click(dropList);
  ::SendMessageW(dropList, WM_KWCOMBO_SELENDOK, 2, 0);
  PumpPending();
  bool selectionChanged = false;
  for (const GalleryRecord& r : gallery.Of(WM_COMMAND))
    selectionChanged |= r.id == IDC_CG_DROPLIST && r.code == CBN_SELCHANGE;
  EXPECT_TRUE(selectionChanged);
  auto* combo = dynamic_cast<CKwComboBox*>(Owner(gallery, IDC_CG_DROPLIST));
  ASSERT_NE(nullptr, combo);
  EXPECT_EQ(2, combo->GetSelection());

  // A drag on the slider posts to the dialog.
  const HWND slider = Item(gallery, IDC_CG_SLIDER);
  RECT track;
  ::GetClientRect(slider, &track);
  ::SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(track.right - 6, track.bottom / 2));
  ::SendMessageW(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(track.right - 4, track.bottom / 2));
  ::SendMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(track.right - 4, track.bottom / 2));
  PumpPending();
  std::vector<int> sliderCodes;
  for (const GalleryRecord& r : gallery.Of(WM_HSCROLL))
    if (r.id == IDC_CG_SLIDER) sliderCodes.push_back(r.code);
  ASSERT_FALSE(sliderCodes.empty());
  EXPECT_EQ(TB_ENDTRACK, sliderCodes.back());

  // A changed IP field is reported with its value.
  const HWND field = ::GetDlgItem(Item(gallery, IDC_CG_IP), static_cast<int>(KW_IP_FIRST_FIELD_ID) + 3);
  ::SendMessageW(field, WM_CHAR, L'7', 1);
  PumpPending();
  bool fieldChanged = false;
  for (const GalleryRecord& r : gallery.Of(WM_NOTIFY))
    fieldChanged |= r.id == IDC_CG_IP && r.code == static_cast<int>(IPN_FIELDCHANGED);
  EXPECT_TRUE(fieldChanged);

  // The scroll bars report their arrows.
  const HWND vertical = Item(gallery, IDC_CG_VSCROLL);
  ::SendMessageW(vertical, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  ::SendMessageW(vertical, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  const HWND horizontal = Item(gallery, IDC_CG_HSCROLL);
  RECT bar;
  ::GetClientRect(horizontal, &bar);
  ::SendMessageW(horizontal, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.right - 3, 3));
  ::SendMessageW(horizontal, WM_LBUTTONUP, 0, MAKELPARAM(bar.right - 3, 3));
  PumpPending();
  auto reported = [&](UINT message, UINT id, int code) {
    for (const GalleryRecord& r : gallery.Of(message))
      if (r.id == id && r.code == code) return true;
    return false;
  };
  EXPECT_TRUE(reported(WM_VSCROLL, IDC_CG_VSCROLL, SB_LINEUP));
  EXPECT_TRUE(reported(WM_HSCROLL, IDC_CG_HSCROLL, SB_LINEDOWN));

  // The up-down steps its buddy.
  const HWND spin = Item(gallery, IDC_CG_SPIN);
  RECT arrows;
  ::GetClientRect(spin, &arrows);
  ::SendMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(arrows.right / 2, 2));
  ::SendMessageW(spin, WM_LBUTTONUP, 0, MAKELPARAM(arrows.right / 2, 2));
  PumpPending();
  EXPECT_EQ(L"43", TextOf(Item(gallery, IDC_CG_BUDDY)));
}

TEST_F(SkinPassTest, SkinnedAndPlainGalleriesCaptured) {
  // The same scroll bar in both: the face's track colour only in the skinned one.
  const COLORREF track = GetDefaultFace()->crColor[IDS_COLOR_SCROLLBAR];
  auto trackColour = [](CWnd& dialog) {
    CRect bar;
    ::GetWindowRect(Item(dialog, IDC_CG_HSCROLL), &bar);
    dialog.ScreenToClient(&bar);
    return Capture(dialog.GetSafeHwnd()).At(bar.left + bar.Width() / 2 + 20, bar.top + bar.Height() / 2);
  };
  {
    SkinnedGallery skinned;
    ASSERT_TRUE(Open(skinned));
    PumpFor(200);
    EXPECT_EQ(track, trackColour(skinned));
    EXPECT_TRUE(SaveWindowScreenshot(skinned.GetSafeHwnd(), SKINNED_GALLERY_SHOT, L"control-gallery-skinned.bmp"));
  }
  {
    PlainGallery plain;
    ASSERT_TRUE(Open(plain));
    PumpFor(200);
    EXPECT_NE(track, trackColour(plain));
    EXPECT_TRUE(SaveWindowScreenshot(plain.GetSafeHwnd(), PLAIN_GALLERY_SHOT, L"control-gallery-plain.bmp"));
  }
  const std::wstring samples = SamplesDir();
  if (!samples.empty()) {
    EXPECT_TRUE(CopyFileW(GALLERY_PROGRAM, (samples + L"control_gallery.exe").c_str(), FALSE));
  }
}
