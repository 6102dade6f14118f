// Owner-drawn menus in the colours and bitmaps of the skin: a CKwNewMenu wraps a menu and all its
// submenus, turns every item into an owner-drawn item carrying a CNewMenuItem record, measures
// and paints the items, and keeps the menu-bar item of an open popup painted as pressed.
//
// Owners: construct; LoadOwnerDrawMenu; on every WM_INITMENUPOPUP InitPopupMenu; WM_MEASUREITEM
// through MeasureMenuItemOfWindow, WM_DRAWITEM through the framework's owner-draw dispatch;
// popups are shown with CKwNewMenu::TrackPopupMenu; a menu wrapped for one showing is given back
// with DetachOwnerDrawMenu before its object goes.
#pragma once
#include <windows.h>

#include "controls/CNewMenuItem.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

// The popup last announced by InitPopupMenu; the popup-menu window hook takes it for a new
// popup window that cannot yet tell its menu, and TrackPopupMenu clears it when it returns.
extern HMENU g_hCurrentPopupMenu;

class CKwNewMenu : public CMenu {
  DECLARE_DYNCREATE(CKwNewMenu)

 public:
  // Copies the current face's menu colours (a current face is required).
  CKwNewMenu();
  // Deletes the submenu objects and records and destroys the menu.
  ~CKwNewMenu() override;

  // Attaches the menu, wraps every submenu in an object of its own (one another object already
  // holds stays with it) and converts all items. FALSE when the handle is no menu or already
  // has an object.
  BOOL LoadOwnerDrawMenu(HMENU hMenu, BOOL bPopupMenu);
  // Gives the menu back (it stays owner-drawn) and frees the submenu objects and records.
  BOOL DetachOwnerDrawMenu();
  void DestroyOwnerDrawMenu();
  // Makes every item owner-drawn, reusing the records of the last pass by id in menu order (an
  // item already owner-drawn keeps the record it carries).
  void ConvertToOwnerDraw();

  // WM_INITMENUPOPUP of the owner: announces the popup and, for one of these menus, fetches the
  // owner's skin value, converts the popup and counts it open in its parent (a menu bar's item
  // is then repainted pressed).
  static void InitPopupMenu(CMenu* pPopupMenu, CWnd* pOwner);
  virtual void OnInitPopup();
  // The popup's window went away: its parent counts it closed; a menu bar's item is repainted
  // normal (TRUE then).
  virtual BOOL OnExitPopup();

  // The menu of the tree holding the command id (for a submenu's own handle: its parent) and
  // the item's position; NULL and -1 when none does.
  CKwNewMenu* FindMenuByItemID(UINT_PTR nID, int& nPosition);
  // The record of the command id anywhere in the tree, or NULL.
  CNewMenuItem* FindMenuItem(UINT_PTR nID);
  // Paints one item of a dialog's own menu bar (a CKwNewMenu) by sending it WM_DRAWITEM.
  static BOOL DrawMenuBarItem(int nPosition, CDC* pDC, LPCRECT lpOffset, CMenu* pMenu,
                              CWnd* pDialog);
  BOOL IsMenuBar() const;
  // CMenu::TrackPopupMenu (the thread remembers the tracked menu meanwhile), then forgets the
  // announced popup.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

  HMENU hParentMenu = nullptr;    // the menu that holds this one as a submenu
  BOOL bPopup = FALSE;            // shown as a popup, not as a menu bar
  CArray<CNewMenuItem*, CNewMenuItem*> arrItems;  // in menu order after a conversion, owned
  CArray<CKwNewMenu*, CKwNewMenu*> arrSubMenus;   // submenu objects this menu made, owned
  int nIconWidth = 20;            // icon column of popup items
  int nGlyphHeight = 20;          // box of a system-command glyph
  int nMinTextHeight = 19;
  COLORREF crMenu, crBack, crSelect, crTopLeft, crBottomRight;
  int nOpenPopups = 0;            // open popups of a menu bar
  CRect rcBarItem;                // screen rectangle of the bar item last drawn hot or pressed
  HWND hOwner = nullptr;          // window owning the shown popup
  int nSkinValue = 0;             // the owner's WM_KWSKIN_GETVALUE value, handed to submenus
  HBITMAP hSelectBitmap = nullptr;  // face bitmap of the last highlighted popup item

 protected:
  // A new record for the item at the position, made owner-drawn with it; a system command's
  // text is translated once more.
  CNewMenuItem* AddMenuItem(int nPosition, UINT nFlags, UINT_PTR nID, const CString& strText);

 private:
  struct ItemPaint;

  // The first record of the id not yet taken in this pass, marked taken; NULL when none.
  CNewMenuItem* TakeRecord(UINT_PTR nID);
  // The record an owner-drawn item carries, when it is one of this menu's not yet taken.
  CNewMenuItem* TakeItemRecord(ULONG_PTR nItemData, UINT_PTR nID);
  // The item made owner-drawn with the id's record (updated) or a new one.
  CNewMenuItem* PlaceItem(int nPosition, UINT nFlags, UINT_PTR nID, const CString& strText);
  // A submenu's object takes this menu as its parent.
  void AdoptSubMenu(HMENU hSubMenu);
  CKwNewMenu* ParentMenu() const;
  // Whether the pointer is a live record of this menu's tree (item data is checked before use).
  BOOL HoldsRecord(const CNewMenuItem* pRecord) const;
  // The record an item's data points at, with the menu of the tree holding its id and the
  // item's position there; NULL when the data is no live record of this tree.
  const CNewMenuItem* ItemRecord(ULONG_PTR nItemData, CKwNewMenu*& holder, int& nPosition);
  BOOL TreeHoldsRecord(const CNewMenuItem* pRecord) const;

  void PaintBarFrame(ItemPaint& paint);
  void PaintSelection(ItemPaint& paint);
  void PaintText(ItemPaint& paint);
  void PaintSystemGlyph(ItemPaint& paint);
  void PaintCheck(ItemPaint& paint);
  void PaintIcon(ItemPaint& paint);
};

// WM_MEASUREITEM of menus for a window: the submenu object of a submenu's item, else the menu
// holding the item (by id and data) in the popup the thread tracks for the window, the popup
// last announced, the window's menu or its system menu. FALSE when no menu measured.
BOOL MeasureMenuItemOfWindow(LPMEASUREITEMSTRUCT lpMeasureItemStruct, CWnd* pWnd);
// The (sub)menu holding an item of that id and item data, or NULL.
CMenu* FindMenuByItemData(HMENU hMenu, UINT_PTR nID, ULONG_PTR nItemData);
// The owner-drawn menu object of a menu handle, or NULL.
CKwNewMenu* NewMenuFromHandle(HMENU hMenu);
// Each channel times (255 - amount) / 255.
COLORREF DarkenColor(COLORREF colour, int amount);

// Pure rules of the item painting.
// Label and accelerator: without a tab all of the text is the label; otherwise the label is
// what precedes the first tab and the accelerator what follows the last.
void SplitMenuText(const CString& text, CString& label, CString& accelerator);
// The symbol-font character of a system command's glyph, 0 for commands without one.
wchar_t SystemCommandGlyph(UINT nID);
// The colour of a selected glyph's shadow, from the menu's selection and back colours.
COLORREF GlyphShadowColor(COLORREF select, COLORREF back);

}  // namespace NS_KwWinCtrl
