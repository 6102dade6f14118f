// Menus: the permanent map of menu objects and the owner-draw dispatch that relies on it.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/framework/WindowsTestIds.h"
#include "tests/platform/framework/WindowsTestSupport.h"

namespace {

class OwnerDrawnMenu : public CMenu {
 public:
  std::vector<UINT> measured;
  std::vector<UINT> drawn;

  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override {
    measured.push_back(lpMeasureItemStruct->itemID);
    lpMeasureItemStruct->itemWidth = 90;
    lpMeasureItemStruct->itemHeight = 22;
  }
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
    drawn.push_back(lpDrawItemStruct->itemID);
    EXPECT_EQ(static_cast<UINT>(ODT_MENU), lpDrawItemStruct->CtlType);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(this), lpDrawItemStruct->itemData);
  }
};

OwnerDrawnMenu* g_closeWhenDrawn = nullptr;

// Closes the popup menu once something of it has been drawn (or after a second at most).
void CALLBACK CloseMenuWhenDrawn(HWND, UINT, UINT_PTR, DWORD) {
  static int ticks = 0;
  if ((g_closeWhenDrawn && !g_closeWhenDrawn->drawn.empty()) || ++ticks > 20) EndMenu();
}

TEST(MenuOwnerDrawTest, TrackedPopupItemsReachTheMenuObject) {
  HostWindow owner;
  OwnerDrawnMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  popup.AppendMenu(MF_OWNERDRAW, ID_FIRST, reinterpret_cast<LPCWSTR>(&popup));
  popup.AppendMenu(MF_OWNERDRAW, ID_SECOND, reinterpret_cast<LPCWSTR>(&popup));

  g_closeWhenDrawn = &popup;
  UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseMenuWhenDrawn);
  owner.SetForegroundWindow();
  popup.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 60, 60, &owner);
  KillTimer(nullptr, timer);
  g_closeWhenDrawn = nullptr;

  EXPECT_EQ((std::vector<UINT>{ID_FIRST, ID_SECOND}), popup.measured);
  ASSERT_FALSE(popup.drawn.empty());
  EXPECT_EQ(ID_FIRST, popup.drawn.front());
  // The thread forgets the popup once it is closed.
  EXPECT_EQ(nullptr, CWndThreadState::Current().hTrackingMenu);
  EXPECT_EQ(nullptr, CWndThreadState::Current().hTrackingWindow);
}

TEST(MenuOwnerDrawTest, ItemsOfAnUnknownMenuFallThroughUnhandled) {
  HostWindow owner;
  HMENU foreign = CreatePopupMenu();
  AppendMenuW(foreign, MF_OWNERDRAW, ID_FIRST, nullptr);
  MEASUREITEMSTRUCT mis = {ODT_MENU, 0, ID_FIRST, 0, 0, 0};
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_MENU;
  dis.itemID = ID_FIRST;
  dis.hwndItem = reinterpret_cast<HWND>(foreign);
  // No object holds the menu: the messages reach the default procedure without harm.
  owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  owner.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  EXPECT_EQ(0u, mis.itemWidth);
  DestroyMenu(foreign);
}

TEST(MenuMapTest, LoadedMenusAreFoundFromTheirHandleAndDestroyedWithTheirObject) {
  HMENU handle = nullptr;
  {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_POPUP));
    handle = menu.m_hMenu;
    EXPECT_EQ(&menu, CMenu::FromHandlePermanent(handle));
    EXPECT_EQ(&menu, CMenu::FromHandle(handle));

    CMenu* sub = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(sub->m_hMenu));
    CString text;
    EXPECT_EQ(2, sub->GetMenuString(ID_SECOND, text, MF_BYCOMMAND));
    EXPECT_EQ(CString(L"第二"), text);
    EXPECT_EQ(2u, sub->GetMenuItemCount());

    CMenu other;
    EXPECT_FALSE(other.Attach(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x1234))));
    // One owner per handle: a second object is refused and the first keeps the menu.
    EXPECT_FALSE(other.Attach(handle));
    EXPECT_EQ(nullptr, other.m_hMenu);
    EXPECT_EQ(&menu, CMenu::FromHandlePermanent(handle));
  }
  EXPECT_FALSE(IsMenu(handle));
  EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(handle));

  // Detached, the menu outlives its object.
  CMenu* holder = new CMenu;
  ASSERT_TRUE(holder->CreatePopupMenu());
  HMENU kept = holder->Detach();
  delete holder;
  EXPECT_TRUE(IsMenu(kept));
  DestroyMenu(kept);
}

}  // namespace
