// The popup-menu window hook: popup-menu windows subclassed at creation, their frame, the
// position rule, a popup with a submenu tracked on a real window, and a menu bar's pressed item.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/CKwNewMenu.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/CMenuHook.h"
#include "tests/controls/MenuTestSupport.h"
#include "tests/controls/Screenshot.h"
#include "tests/controls/TestCanvas.h"

using namespace NS_KwWinCtrl;

namespace {

constexpr COLORREF kMenuEdge = 0xCEAE9C;
constexpr UINT ID_AUTOSAVE = 105;
constexpr UINT ID_EXPORT_IMAGE = 201, ID_EXPORT_TEXT = 202;

// How many of the hook's three properties the window carries (a value of 0 counts too).
int PropertyCount(HWND window) {
  struct Count {
    static BOOL CALLBACK Proc(HWND, LPWSTR name, HANDLE, ULONG_PTR count) {
      if (IS_INTRESOURCE(name)) return TRUE;
      for (const wchar_t* hook : {kOldMenuWndProcProp, kOldMenuWndStyleProp, kOldMenuWndExStyleProp})
        if (lstrcmpW(name, hook) == 0) ++*reinterpret_cast<int*>(count);
      return TRUE;
    }
  };
  int count = 0;
  EnumPropsExW(window, &Count::Proc, reinterpret_cast<LPARAM>(&count));
  return count;
}

bool HasAnyProperty(HWND window) { return PropertyCount(window) > 0; }
bool HasAllProperties(HWND window) { return PropertyCount(window) == 3; }

HWND CreatePopupMenuWindow() {
  return CreateWindowExW(0, L"#32768", nullptr, WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

COLORREF WindowPixel(HWND window, int x, int y) {
  HDC dc = GetWindowDC(window);
  COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return pixel;
}

CRect WindowRect(HWND window) {
  CRect rc;
  GetWindowRect(window, &rc);
  return rc;
}

// The 1-px edge in the skin's menu colour on all four sides of the window.
bool HasMenuEdge(HWND window) {
  const CRect rc = WindowRect(window);
  const int w = rc.Width(), h = rc.Height();
  return WindowPixel(window, 0, 0) == kMenuEdge && WindowPixel(window, w - 1, h / 2) == kMenuEdge &&
         WindowPixel(window, w / 2, h - 1) == kMenuEdge && WindowPixel(window, 0, h / 2) == kMenuEdge;
}

class MenuHookFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSkinFaces();
    // The menu loop selects the item under the pointer, which earlier tests leave anywhere: the
    // scripts' keys must be the only thing choosing items, so the pointer goes away from every
    // window these tests open.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  void TearDown() override {
    RemoveMenuHook();
    g_hCurrentPopupMenu = nullptr;
  }
};

}  // namespace

TEST_F(MenuHookFixture, APopupMenuWindowIsSubclassedWhenCreatedAndFollowsThePositionRule) {
  ASSERT_TRUE(InstallMenuHook());
  EXPECT_FALSE(InstallMenuHook());  // one hook at a time
  HWND window = CreatePopupMenuWindow();
  ASSERT_NE(nullptr, window);
  CMenuHook* record = CMenuHook::FindMenuHook(window, TRUE);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(&MenuWndProc), GetWindowLongPtrW(window, GWLP_WNDPROC));
  const auto original = reinterpret_cast<LONG_PTR>(GetPropW(window, kOldMenuWndProcProp));
  EXPECT_TRUE(HasAllProperties(window));
  EXPECT_EQ(0, GetWindowLongW(window, GWL_STYLE) & WS_BORDER);
  EXPECT_NE(0, reinterpret_cast<LONG_PTR>(GetPropW(window, kOldMenuWndStyleProp)) & WS_BORDER);

  // The first placement is taken 5 px lower and 4 px smaller each way.
  SetWindowPos(window, nullptr, 100, 100, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(CRect(100, 105, 216, 181), WindowRect(window));
  EXPECT_EQ(100, record->GetPosition().x);
  EXPECT_EQ(105, record->GetPosition().y);
  // Moved without a new size: the record stays and follows.
  SetWindowPos(window, nullptr, 130, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_EQ(record, CMenuHook::FindMenuHook(window, TRUE));
  EXPECT_EQ(130, record->GetPosition().x);
  // Moved and resized: the window gets its own procedure, style and look back.
  SetWindowPos(window, nullptr, 160, 100, 150, 90, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(nullptr, CMenuHook::FindMenuHook(window, TRUE));
  EXPECT_EQ(original, GetWindowLongPtrW(window, GWLP_WNDPROC));
  EXPECT_FALSE(HasAnyProperty(window));
  EXPECT_NE(0, GetWindowLongW(window, GWL_STYLE) & WS_BORDER);
  DestroyWindow(window);

  EXPECT_TRUE(RemoveMenuHook());
  EXPECT_EQ(nullptr, g_hMenuHook);
}

TEST_F(MenuHookFixture, AWindowAlreadyCarryingTheOldProcedureIsLeftAlone) {
  for (bool marked : {true, false}) {
    HWND window = CreatePopupMenuWindow();
    const LONG_PTR procedure = GetWindowLongPtrW(window, GWLP_WNDPROC);
    if (marked) SetPropW(window, kOldMenuWndProcProp, reinterpret_cast<HANDLE>(procedure));
    ASSERT_TRUE(InstallMenuHook());
    SendMessageW(window, 0x1E2, 0, 0);  // shown again: the hook looks at it
    EXPECT_EQ(!marked, CMenuHook::FindMenuHook(window, TRUE) != nullptr) << marked;
    EXPECT_EQ(marked, procedure == GetWindowLongPtrW(window, GWLP_WNDPROC)) << marked;
    EXPECT_EQ(marked, (GetWindowLongW(window, GWL_STYLE) & WS_BORDER) != 0) << marked;
    RemoveMenuHook();
    if (marked) RemovePropW(window, kOldMenuWndProcProp);
    EXPECT_FALSE(HasAnyProperty(window));
    DestroyWindow(window);
  }
}

TEST_F(MenuHookFixture, TheFrameIsOnePixelInTheMenuEdgeColourAlsoWhenPrinted) {
  ASSERT_TRUE(InstallMenuHook());
  HWND window = CreatePopupMenuWindow();
  SetWindowPos(window, HWND_TOPMOST, 200, 200, 124, 84, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_TRUE(HasMenuEdge(window));
  CRect client;
  GetClientRect(window, &client);
  EXPECT_EQ(CSize(120 - 2, 80 - 2), client.Size());

  Canvas canvas(120, 80);
  SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(canvas.hdc()),
               PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  EXPECT_EQ(kMenuEdge, canvas.At(0, 0));
  EXPECT_EQ(kMenuEdge, canvas.At(119, 79));
  EXPECT_EQ(kMenuEdge, canvas.At(60, 79));
  // The client part erased in the system's menu colour: no owner-drawn menu is shown.
  EXPECT_EQ(GetSysColor(COLOR_MENU), canvas.At(60, 40));
  DestroyWindow(window);
  EXPECT_EQ(0, g_arrMenuHooks.GetSize());
}

TEST_F(MenuHookFixture, ATrackedPopupAndItsSubmenuAreDrawnInTheSkinAndGivenBackAfterwards) {
  MenuOwnerWindow owner;
  HMENU popup = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, ID_OPEN, L"打开\tCtrl+O");
  AppendMenuW(popup, MF_STRING, ID_SAVE, L"保存");
  AppendMenuW(popup, MF_STRING | MF_CHECKED, ID_AUTOSAVE, L"自动保存");
  AppendMenuW(popup, MF_STRING | MF_GRAYED, ID_PRINT, L"打印");
  AppendMenuW(popup, MF_STRING, ID_PAGE, L"单页");
  CheckMenuRadioItem(popup, ID_PAGE, ID_PAGE, ID_PAGE, MF_BYCOMMAND);
  AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"导出");
  AppendMenuW(sub, MF_STRING, ID_EXPORT_IMAGE, L"导出图片");
  AppendMenuW(sub, MF_STRING, ID_EXPORT_TEXT, L"导出文字\tCtrl+E");
  RecordingNewMenu subMenu, menu;
  ASSERT_TRUE(subMenu.LoadOwnerDrawMenu(sub, TRUE));
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));
  menu.FindMenuItem(ID_SAVE)->pImageList = MakeSolidIconList(RGB(40, 140, 60));

  struct Seen {
    HWND window = nullptr;
    HMENU recordMenu = nullptr;
    HMENU shownMenu = nullptr;
    bool properties = false;
    bool border = true;
    bool edge = false;
  };
  HWND popupWindow = nullptr, subWindow = nullptr;
  std::vector<Seen> seen;
  int records = 0, openPopups = 0;
  RunMenuScript({
      [&] {
        popupWindow = FindPopupMenuWindow();
        PostKey(owner.m_hWnd, VK_DOWN);  // the first item selected
      },
      [&] {
        UpdateWindow(popupWindow);
        EXPECT_TRUE(SaveSampleScreenshot(WindowRect(popupWindow), L"menu-popup.bmp"));
        // The selected row is framed on all four sides where it shows: the rightmost column
        // holding the frame's colour is the frame's right side, not the ends of its top and
        // bottom lines.
        const CRect shown = WindowRect(popupWindow);
        HDC screen = GetDC(nullptr);
        int top = -1, bottom = -1;
        for (int y = shown.top; y < shown.bottom; ++y)
          if (GetPixel(screen, shown.CenterPoint().x, y) == menu.crSelect) {
            if (top < 0) top = y;
            bottom = y;
          }
        int framed = 0;
        for (int x = shown.right - 1; x > shown.left && !framed; --x)
          for (int y = top; y <= bottom && top >= 0; ++y) framed += GetPixel(screen, x, y) == menu.crSelect;
        ReleaseDC(nullptr, screen);
        EXPECT_LT(top, bottom);
        EXPECT_EQ(bottom - top + 1, framed);
        PostKey(owner.m_hWnd, VK_UP);  // round to the last item, the submenu
        PostKey(owner.m_hWnd, VK_RIGHT);
      },
      [&] {
        subWindow = FindPopupMenuWindow(popupWindow);
        for (HWND window : {popupWindow, subWindow}) {
          if (!window) continue;
          RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
          Seen s;
          s.window = window;
          if (CMenuHook* record = CMenuHook::FindMenuHook(window, TRUE)) s.recordMenu = record->GetMenu();
          s.shownMenu = reinterpret_cast<HMENU>(SendMessageW(window, 0x1E1, 0, 0));
          s.properties = HasAllProperties(window);
          s.border = (GetWindowLongW(window, GWL_STYLE) & WS_BORDER) != 0;
          s.edge = HasMenuEdge(window);
          seen.push_back(s);
        }
        records = static_cast<int>(g_arrMenuHooks.GetSize());
        openPopups = menu.nOpenPopups;
        CRect both = WindowRect(popupWindow);
        if (subWindow) {
          const CRect subRect = WindowRect(subWindow);
          both.UnionRect(&both, &subRect);
        }
        EXPECT_TRUE(SaveSampleScreenshot(both, L"menu-popup-submenu.bmp"));
      },
  });
  ASSERT_TRUE(InstallMenuHook());
  CKwNewMenu::InitPopupMenu(&menu, &owner);
  menu.TrackPopupMenu(TPM_RETURNCMD, 60, 60, &owner);
  StopMenuScript();

  ASSERT_NE(nullptr, popupWindow);
  ASSERT_NE(nullptr, subWindow);
  EXPECT_EQ(2, records);
  EXPECT_EQ(1, openPopups);
  ASSERT_EQ(2u, seen.size());
  const HMENU expected[] = {popup, sub};
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(expected[i], seen[i].recordMenu) << i;  // each record holds its window's menu
    EXPECT_EQ(expected[i], seen[i].shownMenu) << i;
    EXPECT_TRUE(seen[i].properties) << i;
    EXPECT_FALSE(seen[i].border) << i;
    EXPECT_TRUE(seen[i].edge) << i;
  }
  // Measuring and drawing reached the menu holding each item.
  for (UINT id : {ID_OPEN, ID_SAVE, ID_AUTOSAVE, ID_PRINT, ID_PAGE}) {
    EXPECT_NE(menu.measured.end(), std::find(menu.measured.begin(), menu.measured.end(), id)) << id;
    EXPECT_NE(menu.drawn.end(), std::find(menu.drawn.begin(), menu.drawn.end(), id)) << id;
  }
  for (UINT id : {ID_EXPORT_IMAGE, ID_EXPORT_TEXT}) {
    EXPECT_NE(subMenu.measured.end(), std::find(subMenu.measured.begin(), subMenu.measured.end(), id));
    EXPECT_NE(subMenu.drawn.end(), std::find(subMenu.drawn.begin(), subMenu.drawn.end(), id));
    EXPECT_EQ(menu.drawn.end(), std::find(menu.drawn.begin(), menu.drawn.end(), id));
  }

  // Afterwards: every window given back, the submenu counted closed, nothing announced.
  for (HWND window : {popupWindow, subWindow}) EXPECT_FALSE(IsWindow(window) && HasAnyProperty(window));
  EXPECT_EQ(0, g_arrMenuHooks.GetSize());
  EXPECT_EQ(0, menu.nOpenPopups);
  EXPECT_EQ(nullptr, g_hCurrentPopupMenu);
  EXPECT_TRUE(RemoveMenuHook());
  EXPECT_EQ(nullptr, g_hMenuHook);
  subMenu.DetachOwnerDrawMenu();
}

TEST_F(MenuHookFixture, AMenuBarItemIsPaintedPressedWhileItsPopupIsOpen) {
  CKwSysCtrlFace* face = GetDefaultFace();
  const COLORREF savedLight = face->crColor[IDS_COLOR_MENU_TOPLEFT];
  const COLORREF savedDark = face->crColor[IDS_COLOR_MENU_BOTTOMRIGHT];
  const COLORREF light = RGB(250, 250, 10), dark = RGB(10, 10, 150);
  face->crColor[IDS_COLOR_MENU_TOPLEFT] = light;
  face->crColor[IDS_COLOR_MENU_BOTTOMRIGHT] = dark;

  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, ID_OPEN, L"打开\tCtrl+O");
  AppendMenuW(file, MF_STRING, ID_SAVE, L"保存");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"文件");
  AppendMenuW(bar, MF_STRING, ID_PRINT, L"帮助");
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(bar, FALSE));
  MenuOwnerWindow owner(bar);
  DrawMenuBar(owner.m_hWnd);
  CRect item = WindowRect(owner.m_hWnd);
  {
    CRect screen;
    ASSERT_TRUE(GetMenuItemRect(owner.m_hWnd, bar, 0, &screen));
    screen.OffsetRect(-item.left, -item.top);
    item = screen;
  }
  // The top line of the item's frame (the item drawn 4 px lower).
  const POINT frameTop = {item.left + item.Width() / 2, item.top + 4};

  COLORREF whileOpen = 0;
  int openPopups = -1;
  RunMenuScript({
      [&] { PostKey(owner.m_hWnd, VK_DOWN); },  // the selected bar item opens its popup
      [&] {
        RedrawWindow(owner.m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        whileOpen = WindowPixel(owner.m_hWnd, frameTop.x, frameTop.y);
        openPopups = menu.nOpenPopups;
        CRect shot = WindowRect(owner.m_hWnd);
        if (HWND popupWindow = FindPopupMenuWindow()) {
          const CRect popupRect = WindowRect(popupWindow);
          shot.UnionRect(&shot, &popupRect);
        }
        EXPECT_TRUE(SaveSampleScreenshot(shot, L"menu-bar-pressed.bmp"));
      },
  });
  ASSERT_TRUE(InstallMenuHook());
  owner.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
  StopMenuScript();
  RedrawWindow(owner.m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  const COLORREF afterwards = WindowPixel(owner.m_hWnd, frameTop.x, frameTop.y);

  EXPECT_EQ(1, openPopups);
  EXPECT_EQ(dark, whileOpen);  // sunken: the dark line on top
  EXPECT_EQ(0, menu.nOpenPopups);
  EXPECT_EQ(face->crColor[IDS_COLOR_MENU], afterwards);
  face->crColor[IDS_COLOR_MENU_TOPLEFT] = savedLight;
  face->crColor[IDS_COLOR_MENU_BOTTOMRIGHT] = savedDark;
  owner.DestroyWindow();
  menu.DetachOwnerDrawMenu();
}
