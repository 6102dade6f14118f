// Owner-drawn menus: conversion of menus into records, measuring, item painting on memory DCs,
// and measuring of popups shown through the framework or straight through the system.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/CKwNewMenu.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/KwDrawing.h"
#include "controls/KwMessages.h"
#include "tests/controls/MenuTestSupport.h"
#include "tests/controls/TestCanvas.h"
#include "tests/controls/TestDictionary.h"

using namespace NS_KwWinCtrl;

namespace {

// A COLORREF is laid out 0x00BBGGRR, so the red byte comes last: 0x6B1400 is RGB(0, 20, 107), a
// dark blue, and 0x84E3FF is RGB(255, 227, 132), a light yellow. Reading them as web-style RRGGBB
// would give the wrong colours.
constexpr COLORREF kMenuText = 0x6B1400, kMenuGrayText = 0xC8C8C8, kMenuSelect = 0x84E3FF;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Reads the colour table of the default face at the moment of the call, so a test that changes
// crColor first gets the changed value.
COLORREF FaceColour(int slot) { return GetDefaultFace()->crColor[slot]; }

// TRUE makes GetMenuItemInfoW look the item up by position, which tells apart items sharing a
// command id. The structure starts zeroed, so a failed lookup yields 0, which matches no record's
// address.
ULONG_PTR ItemData(HMENU menu, int position) {
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_DATA | MIIM_FTYPE;
  GetMenuItemInfoW(menu, position, TRUE, &info);
  return info.dwItemData;
}

UINT ItemType(HMENU menu, int position) {
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE;
  GetMenuItemInfoW(menu, position, TRUE, &info);
  return info.fType;
}

// Tests built on this fixture call a menu's measuring and painting directly with hand-filled
// system structures, so most need neither a window nor a menu on screen. Painting lands on a
// memory canvas whose pixels are then compared by exact colour.
class MenuFixture : public ::testing::Test {
 protected:
  // The skin faces are initialised before the face font helper is created. The helper lives for
  // one test and is released in TearDown.
  void SetUp() override {
    InitSkinFaces();
    crisp_.reset(new CrispFaceFont);
  }
  void TearDown() override { crisp_.reset(); }

  // The item of `menu` at the position painted on the canvas at (0, 0) with the given state.
  static void Paint(CKwNewMenu& menu, int position, UINT state, Canvas& canvas, int width = 200,
                    int height = 22) {
    // Mirrors what the system sends for an owner-drawn menu item: hwndItem carries the menu handle
    // instead of a window, and itemData carries the address of the item's record. DrawItem needs
    // that address to be one of this menu's records, otherwise it paints nothing.
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_MENU;
    draw.itemID = static_cast<UINT>(menu.arrItems[position]->nID);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hwndItem = reinterpret_cast<HWND>(menu.m_hMenu);
    draw.hDC = canvas.hdc();
    draw.rcItem = {0, 0, width, height};
    draw.itemData = reinterpret_cast<ULONG_PTR>(menu.arrItems[position]);
    menu.DrawItem(&draw);
  }
  // The sizes start at zero, so a height or width that is not zero afterwards was written by
  // MeasureItem.
  static MEASUREITEMSTRUCT Measure(CKwNewMenu& menu, int position) {
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_MENU;
    measure.itemID = static_cast<UINT>(menu.arrItems[position]->nID);
    measure.itemData = reinterpret_cast<ULONG_PTR>(menu.arrItems[position]);
    menu.MeasureItem(&measure);
    return measure;
  }
  // Columns of the canvas holding a pixel of the colour, within the rows.
  static std::vector<int> InkColumns(Canvas& canvas, COLORREF colour, int top, int bottom) {
    // Columns are gathered from left to right, so front() is the leftmost inked column and back()
    // the rightmost. The result is empty if the colour does not occur in those rows.
    std::vector<int> columns;
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.Count(colour, x, top, x + 1, bottom) > 0) columns.push_back(x);
    return columns;
  }

  std::unique_ptr<CrispFaceFont> crisp_;
};

}  // namespace

TEST_F(MenuFixture, ConversionKeepsARecordPerItemAndReusesThemInMenuOrder) {
  // Two items share ID_OPEN on purpose: a conversion that matched records by command id alone
  // could not keep them apart.
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, ID_OPEN, L"打开");
  AppendMenuW(popup, MF_STRING, ID_OPEN, L"再打开");
  AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(popup, MF_STRING, ID_SAVE, L"保存");
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));

  ASSERT_EQ(4, menu.arrItems.GetSize());
  // Copies the record addresses, not the records, so later conversions can be checked for reusing
  // the very same objects. After the first item is deleted, first[0] must not be dereferenced any
  // more.
  const std::vector<CNewMenuItem*> first(menu.arrItems.GetData(), menu.arrItems.GetData() + 4);
  EXPECT_EQ(CString(L"打开"), first[0]->strText);
  EXPECT_EQ(CString(L"再打开"), first[1]->strText);
  EXPECT_EQ(ID_OPEN, first[1]->nID);
  EXPECT_NE(0u, first[2]->nFlags & MF_SEPARATOR);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(first[i]), ItemData(popup, i)) << i;
    EXPECT_NE(0u, ItemType(popup, i) & MFT_OWNERDRAW) << i;
  }

  menu.ConvertToOwnerDraw();
  EXPECT_EQ(first, std::vector<CNewMenuItem*>(menu.arrItems.GetData(),
                                              menu.arrItems.GetData() + 4));
  // An item gone loses its record; the others keep theirs.
  DeleteMenu(popup, 0, MF_BYPOSITION);
  // The remaining items move up by one, so old records 1, 2 and 3 are now expected at positions 0,
  // 1 and 2. The surviving ID_OPEN item must keep its own record and not take over that of its
  // deleted namesake.
  menu.ConvertToOwnerDraw();
  ASSERT_EQ(3, menu.arrItems.GetSize());
  EXPECT_EQ(first[1], menu.arrItems[0]);
  EXPECT_EQ(first[3], menu.arrItems[2]);
  EXPECT_EQ(first[3], menu.FindMenuItem(ID_SAVE));
}

TEST_F(MenuFixture, SystemCommandTextsAreTranslatedTwice) {
  // The entries are chained so that the number of translations shows in the result: one pass turns
  // A into B, two turn it into C. C has no entry, so further passes would leave it alone. The
  // dictionary is declared before the menu and so is there for both conversions.
  TestDictionary dictionary(L"A=B\r\nB=C\r\n");
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, 0xF005, L"A");
  AppendMenuW(popup, MF_STRING, ID_OPEN, L"A");
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));
  menu.OnInitPopup();  // a second conversion, as when the popup is shown
  EXPECT_EQ(CString(L"C"), menu.FindMenuItem(0xF005)->strText);
  // An ordinary command stops at B even after the second conversion, although B has an entry of
  // its own.
  EXPECT_EQ(CString(L"B"), menu.FindMenuItem(ID_OPEN)->strText);
}

TEST_F(MenuFixture, SubmenusGetObjectsOfTheirOwnUnlessAnotherObjectHoldsThem) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  HMENU edit = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, ID_OPEN, L"打开");
  AppendMenuW(edit, MF_STRING, ID_SAVE, L"保存");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"文件");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), L"编辑");
  // This object has to take the edit submenu before the bar is loaded. Only then does the bar's
  // conversion meet a submenu that already belongs to another object.
  CKwNewMenu held;
  ASSERT_TRUE(held.LoadOwnerDrawMenu(edit, TRUE));
  {
    CKwNewMenu menu;
    ASSERT_TRUE(menu.LoadOwnerDrawMenu(bar, FALSE));
    EXPECT_TRUE(menu.IsMenuBar());
    // Two submenus but one new object: the file submenu gets one, while the edit submenu stays
    // with the object already holding it.
    ASSERT_EQ(1, menu.arrSubMenus.GetSize());
    EXPECT_EQ(file, menu.arrSubMenus[0]->m_hMenu);
    EXPECT_EQ(bar, menu.arrSubMenus[0]->hParentMenu);
    EXPECT_TRUE(menu.arrSubMenus[0]->bPopup);
    EXPECT_EQ(&held, CMenu::FromHandlePermanent(edit));
    EXPECT_EQ(bar, held.hParentMenu);  // the holder of the submenu learns its parent

    int position = -1;
    // The search goes down into submenus and returns the object holding the item, with the
    // position counted inside that menu. A submenu entry is found by its handle used as the id:
    // edit is the second entry of the bar, hence position 1. A miss resets the position to -1.
    EXPECT_EQ(menu.arrSubMenus[0], menu.FindMenuByItemID(ID_OPEN, position));
    EXPECT_EQ(0, position);
    EXPECT_EQ(&menu, menu.FindMenuByItemID(reinterpret_cast<UINT_PTR>(edit), position));
    EXPECT_EQ(1, position);
    EXPECT_EQ(nullptr, menu.FindMenuByItemID(999, position));
    EXPECT_EQ(-1, position);
    // The lookup also reaches records in a submenu held by an object the bar did not create.
    EXPECT_EQ(held.arrItems[0], menu.FindMenuItem(ID_SAVE));

    // Detaching before the scope ends keeps the bar alive, since a CMenu destroys the menu it
    // still holds when it is destructed.
    EXPECT_TRUE(menu.DetachOwnerDrawMenu());
  }
  // Given back: the menus live on, the other object still holds its submenu.
  EXPECT_TRUE(IsMenu(bar));
  EXPECT_EQ(&held, CMenu::FromHandlePermanent(edit));
  EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(file));
  // DestroyMenu also destroys submenus, edit among them, so the holder lets go of its handle
  // first.
  held.DetachOwnerDrawMenu();
  DestroyMenu(bar);
}

TEST_F(MenuFixture, ASubmenuWithManyItemsGetsNoTypeFlagsFromItsItemCount) {
  HMENU popup = CreatePopupMenu();
  HMENU many = CreatePopupMenu();
  // For an item that opens a submenu, GetMenuState returns the submenu's item count in the high
  // byte of the low word. 96 is 0x60, giving 0x6000, which is exactly MFT_RIGHTORDER (0x2000) plus
  // MFT_RIGHTJUSTIFY (0x4000). Taken as type flags, the count would turn the item right to left
  // and push it to the right.
  for (UINT i = 0; i < 96; ++i) AppendMenuW(many, MF_STRING, 1000 + i, L"项");
  AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(many), L"更多");
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));
  const UINT type = ItemType(popup, 0);
  EXPECT_NE(0u, type & MFT_OWNERDRAW);
  EXPECT_EQ(0u, type & (MFT_RIGHTORDER | MFT_RIGHTJUSTIFY));
  EXPECT_EQ(many, GetSubMenu(popup, 0));
}

TEST_F(MenuFixture, MeasuringGivesSeparatorsTwelveAndItemsTheirTextWithRoomInPopups) {
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, ID_OPEN, L"打开文件\tCtrl+O");
  AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_STRING, ID_OPEN, L"打开文件\tCtrl+O");
  // The same text is measured once as a popup item and once as a bar item, so the difference in
  // width is only the room a popup adds, 40 pixels, whatever font is in use.
  CKwNewMenu popupMenu, barMenu;
  ASSERT_TRUE(popupMenu.LoadOwnerDrawMenu(popup, TRUE));
  ASSERT_TRUE(barMenu.LoadOwnerDrawMenu(bar, FALSE));

  const MEASUREITEMSTRUCT item = Measure(popupMenu, 0);
  const MEASUREITEMSTRUCT barItem = Measure(barMenu, 0);
  EXPECT_GE(item.itemHeight, 22u);
  EXPECT_EQ(barItem.itemHeight, item.itemHeight);
  EXPECT_GT(barItem.itemWidth, 50u);
  EXPECT_EQ(barItem.itemWidth + 40, item.itemWidth);
  EXPECT_EQ(12u, Measure(popupMenu, 1).itemHeight);
}

TEST_F(MenuFixture, ASelectedPopupItemShowsTheSelectionBarFramedInTheSelectColour) {
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, ID_OPEN, L"打开");
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));
  Canvas canvas(200, 22), bar(200, 22);
  // The selection bar alone is stretched onto a second canvas of the same size as a reference, so
  // the test does not depend on the bitmap's actual colours.
  Paint(menu, 0, ODS_SELECTED, canvas);
  StretchBitmapToRect(bar.dc(), GetCurrentFaceBitmap(166), 0, 0, 200, 22);

  EXPECT_EQ(kMenuSelect, canvas.At(0, 0));
  EXPECT_EQ(kMenuSelect, canvas.At(199, 21));
  EXPECT_EQ(kMenuSelect, canvas.At(100, 0));
  // The sample points lie inside the one-pixel frame and away from the text: x = 10 is left of the
  // text area, which starts at 24, x = 150 is past the short label, and x = 190 is right of the
  // area's end at 185.
  for (POINT p : {POINT{10, 3}, POINT{150, 5}, POINT{190, 18}})
    EXPECT_EQ(bar.At(p.x, p.y), canvas.At(p.x, p.y)) << p.x << "," << p.y;
  EXPECT_GT(canvas.Count(FaceColour(IDS_COLOR_MENU_SELECTTEXT), 24, 1, 185, 21), 0);
  EXPECT_EQ(GetCurrentFaceBitmap(166), menu.hSelectBitmap);
}

TEST_F(MenuFixture, PopupTextIsInTheMenuTextColourOrGrayedAndTheAcceleratorSitsRight) {
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, ID_OPEN, L"打开\tCtrl+O");
  AppendMenuW(popup, MF_STRING | MF_GRAYED, ID_PRINT, L"打印");
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));

  Canvas canvas(200, 22);
  Paint(menu, 0, 0, canvas);
  EXPECT_EQ(kWhite, canvas.At(10, 3));  // the icon column in the menu colours
  // The icon column and the background use other colours, so columns holding the text colour
  // belong to the label or the accelerator. The first one shows where the label starts, the last
  // one where the accelerator ends.
  const std::vector<int> ink = InkColumns(canvas, kMenuText, 0, 22);
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.front(), 24);  // the label starts at the text area's left
  EXPECT_LT(ink.front(), 30);
  EXPECT_LE(ink.back(), 185);  // the accelerator ends at its right
  EXPECT_GT(ink.back(), 170);
  EXPECT_EQ(0, canvas.Count(kMenuText, 80, 0, 120, 22));  // nothing between them

  Canvas grayed(200, 22);
  Paint(menu, 1, ODS_GRAYED, grayed);
  EXPECT_GT(grayed.Count(kMenuGrayText, 24, 0, 185, 22), 0);
  // A grayed item must not leave a single pixel in the normal text colour, so the whole canvas is
  // searched.
  EXPECT_EQ(0, grayed.Count(kMenuText, 0, 0, 200, 22));
}

TEST_F(MenuFixture, CheckedItemsShowTheSkinsMarksInTheIconColumn) {
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING | MF_CHECKED | MF_GRAYED, ID_PAGE, L"单页");
  AppendMenuW(popup, MF_STRING | MF_CHECKED, ID_SAVE, L"自动保存");
  // Gives the first item the MFT_RADIOCHECK type, with a group made of position 0 alone. The
  // second item keeps the plain check type, so the two take different marks.
  CheckMenuRadioItem(popup, 0, 0, 0, MF_BYPOSITION);
  EnableMenuItem(popup, 0, MF_BYPOSITION | MF_GRAYED);
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));

  Canvas radio(200, 22), expected(200, 22);
  Paint(menu, 0, ODS_CHECKED | ODS_GRAYED, radio);
  expected.Fill(kWhite);
  DrawTransparentBitmap(expected.dc(), GetCurrentFaceBitmap(15), 5, 6);  // IDB_KWBTN_RADIOCX
  // Compares the 13 by 13 block at (5, 6), that is x from 5 to 17 and y from 6 to 18. Differences
  // are summed so that a wrong mark gives one failure with a pixel count instead of up to 169
  // messages.
  int differing = 0;
  for (int y = 6; y < 19; ++y)
    for (int x = 5; x < 18; ++x) differing += radio.At(x, y) != expected.At(x, y);
  EXPECT_EQ(0, differing);
  EXPECT_GT(radio.Count(kMenuGrayText, 24, 0, 185, 22), 0);

  // A plain check mark is copied as it is, and only as large as it is.
  Canvas check(200, 22);
  Paint(menu, 1, ODS_CHECKED, check);
  HDC source = CreateCompatibleDC(check.hdc());
  // A bitmap can be selected into only one DC at a time, so the item is painted before the mark is
  // selected here for reading, and the mark is deselected again before the DC goes.
  HGDIOBJ old = SelectObject(source, GetCurrentFaceBitmap(4));  // IDB_KWBTN_CHECKD
  EXPECT_EQ(GetPixel(source, 6, 6), check.At(5 + 6, 6 + 6));
  EXPECT_EQ(GetPixel(source, 0, 12), check.At(5, 6 + 12));
  SelectObject(source, old);
  DeleteDC(source);
  // The mark covers 13 by 13 pixels from (5, 6), so (18, 12) and (11, 19) are the first pixels
  // beyond its right and bottom edges. They would be coloured if the mark were stretched.
  EXPECT_EQ(kWhite, check.At(5 + 13, 6 + 6));
  EXPECT_EQ(kWhite, check.At(5 + 6, 6 + 13));
}

TEST_F(MenuFixture, SystemCommandsShowTheirSymbolGlyphs) {
  HMENU popup = CreatePopupMenu();
  for (UINT id = 0xF003; id <= 0xF006; ++id) AppendMenuW(popup, MF_STRING, id, L"命令");
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));
  const COLORREF black = FaceColour(IDS_COLOR_NORMALTEXT);
  // The expected shadow is computed from the menu's own colours, so the check follows the skin
  // instead of fixed values.
  const COLORREF shadow = GlyphShadowColor(menu.crSelect, menu.crBack);

  std::vector<std::vector<COLORREF>> glyphs;
  for (int i = 0; i < 4; ++i) {
    Canvas plain(200, 22), selected(200, 22), grayed(200, 22);
    Paint(menu, i, 0, plain);
    Paint(menu, i, ODS_SELECTED, selected);
    Paint(menu, i, ODS_GRAYED, grayed);
    // Only columns 0 to 19 are examined. The label starts at 24, so its pixels cannot be mistaken
    // for the glyph's.
    const int ink = plain.Count(black, 0, 0, 20, 22);
    EXPECT_GT(ink, 0) << i;
    EXPECT_GT(selected.Count(shadow, 0, 0, 20, 22), 0) << i;  // embossed
    EXPECT_GT(grayed.Count(FaceColour(IDS_COLOR_GRAYTEXT), 0, 0, 20, 22), 0) << i;
    EXPECT_EQ(0, grayed.Count(black, 0, 0, 20, 22)) << i;
    std::vector<COLORREF> column;
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 20; ++x) column.push_back(plain.At(x, y));
    glyphs.push_back(column);
  }
  // Compares each pair of glyph images once. A mapping that gave two commands the same symbol
  // would pass the ink counts above and fail here.
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) EXPECT_NE(glyphs[a], glyphs[b]) << a << " " << b;
}

TEST_F(MenuFixture, ItemIconsAreCentredInTheIconColumn) {
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, ID_SAVE, L"保存");
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));
  menu.FindMenuItem(ID_SAVE)->pImageList = MakeSolidIconList(RGB(200, 30, 30));

  Canvas plain(200, 22), grayed(200, 22), selected(200, 22);
  Paint(menu, 0, 0, plain);
  // A 16 pixel icon centred in a column 20 wide and 22 high starts at x = (20 - 16) / 2 = 2 and y
  // = (22 - 16) / 2 = 3. The counted box is exactly the icon's size, so all 256 pixels must have
  // its colour.
  EXPECT_EQ(16 * 16, plain.Count(RGB(200, 30, 30), 2, 3, 18, 19));
  Paint(menu, 0, ODS_GRAYED, grayed);
  EXPECT_EQ(0, grayed.Count(RGB(200, 30, 30), 0, 0, 20, 22));
  EXPECT_GT(grayed.Count(FaceColour(IDS_COLOR_GRAYTEXT), 2, 3, 18, 19), 0);
  Paint(menu, 0, ODS_SELECTED, selected);
  EXPECT_EQ(16 * 16, selected.Count(RGB(200, 30, 30), 1, 2, 17, 18));  // lifted up and left
  // The lifted icon ends at column 16, so the strip from column 17 on shows what it leaves
  // uncovered: a shadow of black blended into the selection colour.
  EXPECT_GT(selected.Count(BlendColor(RGB(0, 0, 0), menu.crSelect, 68), 17, 3, 19, 20), 0);
}

TEST_F(MenuFixture, SeparatorsAreAOnePixelLineFromTheTextArea) {
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));
  Canvas canvas(200, 12);
  Paint(menu, 0, 0, canvas, 200, 12);
  const COLORREF gray = FaceColour(IDS_COLOR_GRAYTEXT);
  // On a 12 pixel high item the line sits at y = 12 / 2 = 6 and runs from x = 24 to the right
  // edge, 176 pixels. The same count over the whole canvas below proves that no other row or
  // column holds that gray.
  EXPECT_EQ(200 - 24, canvas.Count(gray, 0, 6, 200, 7));
  EXPECT_EQ(gray, canvas.At(24, 6));
  EXPECT_EQ(200 - 24, canvas.Count(gray, 0, 0, 200, 12));
}

TEST_F(MenuFixture, BarItemsAreRaisedWhenHotAndSunkenWhileTheirPopupIsOpen) {
  // The face is shared with the other tests, so its two frame colours are saved here and put back
  // at the end. The replacements are a bright yellow and a dark blue, which makes the lit and the
  // shaded edge easy to tell apart.
  CKwSysCtrlFace* face = GetDefaultFace();
  const COLORREF savedLight = face->crColor[IDS_COLOR_MENU_TOPLEFT];
  const COLORREF savedDark = face->crColor[IDS_COLOR_MENU_BOTTOMRIGHT];
  face->crColor[IDS_COLOR_MENU_TOPLEFT] = RGB(250, 250, 10);
  face->crColor[IDS_COLOR_MENU_BOTTOMRIGHT] = RGB(10, 10, 150);
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_STRING, ID_OPEN, L"文件");
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(bar, FALSE));

  // Frame rectangle: the item 4 px lower, less 2 px on the right and 1 px at the bottom.
  Canvas hot(60, 30);
  Paint(menu, 0, ODS_SELECTED, hot, 60, 20);
  EXPECT_EQ(RGB(250, 250, 10), hot.At(20, 4));
  EXPECT_EQ(RGB(10, 10, 150), hot.At(20, 22));
  EXPECT_EQ(RGB(10, 10, 150), hot.At(57, 10));
  EXPECT_EQ(CRect(0, 4, 58, 23), menu.rcBarItem);  // no window: the DC's own coordinates
  EXPECT_GT(hot.Count(FaceColour(IDS_COLOR_MENU_SELECTTEXT), 0, 4, 58, 23), 0);

  // With a popup open, the same selected state swaps the two edge colours: dark on top and light
  // at the bottom makes the item look pressed in.
  menu.nOpenPopups = 1;
  Canvas pressed(60, 30);
  Paint(menu, 0, ODS_SELECTED, pressed, 60, 20);
  EXPECT_EQ(RGB(10, 10, 150), pressed.At(20, 4));
  EXPECT_EQ(RGB(250, 250, 10), pressed.At(20, 22));
  EXPECT_GT(pressed.Count(FaceColour(IDS_COLOR_MENU_SELECTTEXT), 0, 4, 58, 23), 0);

  menu.nOpenPopups = 0;
  Canvas normal(60, 30);
  Paint(menu, 0, 0, normal, 60, 20);
  // Without selection there is no frame: the row where the top edge would run keeps the
  // background.
  EXPECT_EQ(kWhite, normal.At(20, 4));
  face->crColor[IDS_COLOR_MENU_TOPLEFT] = savedLight;
  face->crColor[IDS_COLOR_MENU_BOTTOMRIGHT] = savedDark;
}

TEST_F(MenuFixture, ADialogsOwnBarItemIsPaintedThroughItsDrawItem) {
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_STRING, ID_OPEN, L"文件");
  AppendMenuW(bar, MF_STRING | MF_GRAYED, ID_SAVE, L"编辑");
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(bar, FALSE));
  MenuOwnerWindow owner(bar);
  // Lays out the bar so that GetMenuItemRect below has positions to report.
  DrawMenuBar(owner.m_hWnd);

  CRect item, window;
  ASSERT_TRUE(GetMenuItemRect(owner.m_hWnd, bar, 1, &item));
  owner.GetWindowRect(&window);
  // GetMenuItemRect answers in screen coordinates. Subtracting the window's corner turns them into
  // window coordinates, which the canvas, as large as the whole window, uses too.
  item.OffsetRect(-window.left, -window.top);
  Canvas canvas(window.Width(), window.Height());
  EXPECT_TRUE(CKwNewMenu::DrawMenuBarItem(1, canvas.dc(), nullptr, &menu, &owner));
  // Only the second item is grayed, so its text colour identifies it. The box reaches 4 pixels
  // further down because bar items are drawn that much lower.
  EXPECT_GT(canvas.Count(kMenuGrayText, item.left, item.top, item.right, item.bottom + 4), 0);
  EXPECT_EQ(0, canvas.Count(kMenuGrayText, 0, 0, item.left, canvas.height()));

  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, ID_OPEN, L"打开");
  CKwNewMenu popupMenu;
  ASSERT_TRUE(popupMenu.LoadOwnerDrawMenu(popup, TRUE));
  // A popup is refused, because the function paints items of menu bars only.
  EXPECT_FALSE(CKwNewMenu::DrawMenuBarItem(0, canvas.dc(), nullptr, &popupMenu, &owner));
  owner.DestroyWindow();
  // Destroying a window destroys its menu as well, so the object gives up the handle instead of
  // destroying it again in its destructor.
  menu.DetachOwnerDrawMenu();
}

// Item data is only used once it is known as one of the menu's records: a menu given back
// keeps owner-drawn items that point at records freed with their object.
TEST_F(MenuFixture, AnItemWhoseDataIsNoRecordOfTheMenuIsLeftAlone) {
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, ID_OPEN, L"打开");
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));
  // The record has the same id as the real item but is not in the menu's list, so only a check of
  // its address can tell that it is foreign.
  CNewMenuItem stranger;
  stranger.nID = ID_OPEN;
  stranger.strText = L"别的";

  MEASUREITEMSTRUCT measure = {};
  measure.CtlType = ODT_MENU;
  measure.itemID = ID_OPEN;
  measure.itemData = reinterpret_cast<ULONG_PTR>(&stranger);
  menu.MeasureItem(&measure);
  // The height keeps its initial zero, whereas a record of the menu would have set at least 22.
  EXPECT_EQ(0u, measure.itemHeight);

  Canvas canvas(200, 22);
  DRAWITEMSTRUCT draw = {};
  draw.CtlType = ODT_MENU;
  draw.itemID = ID_OPEN;
  draw.hwndItem = reinterpret_cast<HWND>(popup);
  draw.hDC = canvas.hdc();
  draw.rcItem = {0, 0, 200, 22};
  draw.itemData = reinterpret_cast<ULONG_PTR>(&stranger);
  menu.DrawItem(&draw);
  // All 4400 pixels still have the canvas's paper colour, so not even the background was painted.
  EXPECT_EQ(200 * 22, canvas.Count(kPaper, 0, 0, 200, 22));
}

// Measuring finds the menu whether the popup is shown through the framework (which notes the
// tracked popup) or straight through the system (the owner's WM_INITMENUPOPUP announces it).
TEST_F(MenuFixture, TrackedPopupsAreMeasuredEitherWay) {
  for (bool framework : {true, false}) {
    MenuOwnerWindow owner;
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, ID_OPEN, L"打开");
    AppendMenuW(popup, MF_STRING, ID_SAVE, L"保存");
    RecordingNewMenu menu;
    ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));
    // Tracking a popup runs a modal loop that returns only once the menu is closed, so the script
    // has to be set up beforehand.
    RunMenuScript({[] {}});
    if (framework)
      menu.TrackPopupMenu(TPM_RETURNCMD, 80, 80, &owner);
    else
      TrackPopupMenu(popup, TPM_RETURNCMD, 80, 80, 0, owner.m_hWnd, nullptr);
    StopMenuScript();
    // Sorting makes the check independent of the order in which the system asks. The comparison
    // still requires that each of the two items was measured exactly once.
    std::sort(menu.measured.begin(), menu.measured.end());
    EXPECT_EQ((std::vector<UINT>{ID_OPEN, ID_SAVE}), menu.measured) << framework;
    EXPECT_FALSE(menu.drawn.empty()) << framework;
    // Only the framework route has to clear the tracked popup by itself. The reset after it keeps
    // a handle left over from one round from helping the next.
    if (framework) {
      EXPECT_EQ(nullptr, g_hCurrentPopupMenu);
    }
    g_hCurrentPopupMenu = nullptr;
  }
}

// A command id can equal the low word of a live menu's handle, which the system also accepts
// as that menu: the item is still measured by the menu that holds it.
TEST_F(MenuFixture, ACommandIdThatPassesForAMenuHandleIsStillMeasured) {
  HMENU other = CreatePopupMenu();
  const UINT id = LOWORD(reinterpret_cast<UINT_PTR>(other));
  // Whether a bare low word passes for a menu handle depends on the system, so the test probes for
  // it first. The skip returns at once, so the helper menu is destroyed before it.
  if (!IsMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))) {
    DestroyMenu(other);
    GTEST_SKIP() << "this system knows menus only by their full handle";
  }
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, id, L"打开");
  CKwNewMenu menu;
  ASSERT_TRUE(menu.LoadOwnerDrawMenu(popup, TRUE));
  MenuOwnerWindow owner;
  // Announces the popup as the owner would when it is about to open, without showing anything. The
  // helper menu stays alive until the end so that the id still passes for a handle while the item
  // is measured.
  CKwNewMenu::InitPopupMenu(&menu, &owner);

  MEASUREITEMSTRUCT measure = {};
  measure.CtlType = ODT_MENU;
  measure.itemID = id;
  measure.itemData = reinterpret_cast<ULONG_PTR>(menu.arrItems[0]);
  EXPECT_TRUE(MeasureMenuItemOfWindow(&measure, &owner));
  EXPECT_GE(measure.itemHeight, 22u);
  g_hCurrentPopupMenu = nullptr;
  DestroyMenu(other);
}

// The label is the text before the first tab and the accelerator the text after the last one, so a
// middle part is dropped. These tests need no fixture, as the functions work without a menu or a
// canvas.
TEST(MenuRules, LabelAndAcceleratorSplitAtTabs) {
  struct Case {
    const wchar_t* text;
    const wchar_t* label;
    const wchar_t* accelerator;
  };
  const Case cases[] = {
      {L"打开", L"打开", L""},
      {L"打开\tCtrl+O", L"打开", L"Ctrl+O"},
      {L"打开\t中间\tCtrl+O", L"打开", L"Ctrl+O"},
      {L"\tF1", L"", L"F1"},
      {L"关闭\t", L"关闭", L""},
  };
  for (const Case& c : cases) {
    // Both outputs start as x, so the cases expecting an empty string prove that the function
    // clears them and does not just leave them alone.
    CString label = L"x", accelerator = L"x";
    SplitMenuText(c.text, label, accelerator);
    EXPECT_EQ(CString(c.label), label) << c.text;
    EXPECT_EQ(CString(c.accelerator), accelerator) << c.text;
  }
}

TEST(MenuRules, GlyphsAndColours) {
  EXPECT_EQ(L'0', SystemCommandGlyph(0xF003));
  EXPECT_EQ(L'1', SystemCommandGlyph(0xF004));
  EXPECT_EQ(L'r', SystemCommandGlyph(0xF005));
  EXPECT_EQ(L'2', SystemCommandGlyph(0xF006));
  // Zero means that the command has no glyph.
  EXPECT_EQ(0, SystemCommandGlyph(0xF001));
  EXPECT_EQ(0, SystemCommandGlyph(0xF060));

  // The second argument runs from 0, unchanged, to 255, black. At 30 each channel keeps 225/255 of
  // its value: 200 gives 176.47, 100 gives 88.2 and 50 gives 44.1, hence 176, 88 and 44.
  EXPECT_EQ(RGB(200, 100, 50), DarkenColor(RGB(200, 100, 50), 0));
  EXPECT_EQ(RGB(0, 0, 0), DarkenColor(RGB(200, 100, 50), 255));
  EXPECT_EQ(RGB(176, 88, 44), DarkenColor(RGB(200, 100, 50), 30));
}
