/*
 * Turns the items of a Windows menu into owner-drawn ones and measures and paints them in the
 * skin's colours. Each converted item carries the address of a CNewMenuItem as its item data; the
 * menu object owns these records and finds them again by that address when Windows asks for a size
 * or a drawing. Menus form a tree through their handles, and requests are passed to the object
 * that holds the item. InitPopupMenu converts a popup again when it opens, and together with
 * OnExitPopup counts open popups, which decides whether a bar item is drawn hot or pressed.
 */
#include "controls/CKwNewMenu.h"

#include <algorithm>

#include "controls/CKwSysCtrlFace.h"
#include "controls/KwDrawing.h"
#include "controls/KwMessages.h"
#include "controls/StringDictionary.h"

namespace NS_KwWinCtrl {

// Set when a popup is announced to InitPopupMenu and cleared when TrackPopupMenu returns;
// MeasureMenuItemOfWindow searches it as one of its root menus.
HMENU g_hCurrentPopupMenu = nullptr;

namespace {

constexpr UINT_PTR kFirstSystemCommand = 0xF000;
constexpr UINT_PTR kLastSystemCommand = 0xF120;
constexpr int kSeparatorHeight = 12;
constexpr int kPopupExtraWidth = 40;
constexpr int kPopupTextLeftInset = 4;
constexpr int kPopupTextRightInset = 15;
constexpr int kBarItemDrop = 4;
// The icon column's tint: this share of the client back colour in the menu colour.
constexpr int kIconColumnBlend = 83;
// The place of a check mark in the icon column.
constexpr int kCheckLeft = 5, kCheckTop = 6;
// Face bitmap slots of the check marks and of the selection bar.
constexpr UINT kSlotCheck = 4, kSlotCheckGrayed = 7, kSlotRadio = 12, kSlotRadioGrayed = 15;
constexpr UINT kSlotMenuSelect = 166;
// Redrawing a bar item takes this much more on the right and at the bottom.
constexpr int kBarRedrawMargin = 10;

bool IsSystemCommand(UINT_PTR nID) {
  return nID >= kFirstSystemCommand && nID <= kLastSystemCommand;
}

// Takes the item in screen coordinates and maps it to the owner's client area. A menu bar lies
// outside that area, so the mapped rectangle usually has negative y values, and RDW_FRAME is
// needed for the non-client part to be repainted.
void RedrawBarItem(const CRect& barItem, HWND owner) {
  CRect rc = barItem;
  rc.right += kBarRedrawMargin;
  rc.bottom += kBarRedrawMargin;
  ::MapWindowPoints(nullptr, owner, reinterpret_cast<LPPOINT>(&rc), 2);
  ::RedrawWindow(owner, &rc, nullptr, RDW_FRAME | RDW_NOERASE | RDW_INVALIDATE);
}

// The font's height follows the box after 2 pixels are taken off each side, so a 16-pixel box
// gives a 12-pixel glyph. The old font is selected back before the local font is destroyed, as a
// font still selected in a DC must not be deleted.
void DrawMarlettGlyph(CDC* dc, CRect box, wchar_t glyph, COLORREF colour, bool bold) {
  box.DeflateRect(2, 2);
  CFont font;
  font.CreateFont(box.Height(), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0,
                  0, 0, 0, L"Marlett");
  CFont* old = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(colour);
  dc->DrawText(&glyph, 1, &box, DT_CENTER | DT_SINGLELINE);
  dc->SelectObject(old);
}

}  // namespace

// What one DrawItem works with, after the menu-bar and popup geometry rules.
struct CKwNewMenu::ItemPaint {
  CDC* dc;
  CKwSysCtrlFace* face;
  const CNewMenuItem* record;
  UINT id;
  // The item state from Windows, except that a highlighted bar item without an open popup has
  // ODS_SELECTED exchanged for ODS_HOTLIGHT.
  UINT state;
  bool bar;
  bool selected;   // hot or inactive counts as selected
  // Because this also sets selected, code that draws a highlight has to test selected and not
  // inactive.
  bool inactive;
  bool grayed;
  CRect item;
  CRect frame;
  CRect icon;      // popup items only
  // The area behind the text while it is filled; for popup items it is narrowed afterwards to the
  // text's own margins.
  CRect text;
};

IMPLEMENT_DYNCREATE(CKwNewMenu, CMenu)

CKwNewMenu::CKwNewMenu() {
  arrItems.SetSize(0, 5);
  arrSubMenus.SetSize(0, 5);
  CKwSysCtrlFace* face = GetDefaultFace();
  crMenu = face->crColor[IDS_COLOR_MENU];
  crBack = face->crColor[IDS_COLOR_BACK_CLIENT];
  crSelect = face->crColor[IDS_COLOR_MENUSELECT];
  crTopLeft = face->crColor[IDS_COLOR_MENU_TOPLEFT];
  crBottomRight = face->crColor[IDS_COLOR_MENU_BOTTOMRIGHT];
}

CKwNewMenu::~CKwNewMenu() { DestroyOwnerDrawMenu(); }

// Wraps the submenus first and converts this menu's items last, so that AdoptSubMenu finds their
// objects during the conversion. Fails when the handle is no menu or cannot be attached.
BOOL CKwNewMenu::LoadOwnerDrawMenu(HMENU hMenu, BOOL bPopupMenu) {
  if (!::IsMenu(hMenu) || !Attach(hMenu)) return FALSE;
  bPopup = bPopupMenu;
  const int count = ::GetMenuItemCount(m_hMenu);
  for (int pos = 0; pos < count; ++pos) {
    HMENU sub = ::GetSubMenu(m_hMenu, pos);
    if (!sub) continue;
    auto* child = new CKwNewMenu;
    child->hParentMenu = m_hMenu;
    child->bPopup = TRUE;
    // Set before the recursive load, so that deeper submenus inherit the same value.
    child->nSkinValue = nSkinValue;
    // A submenu another object already holds stays with that object.
    if (child->LoadOwnerDrawMenu(sub, TRUE))
      arrSubMenus.Add(child);
    else
      delete child;
  }
  ConvertToOwnerDraw();
  return TRUE;
}

// Frees the objects and records but leaves the Windows menu alive. Each child is detached before
// it is deleted; otherwise its destructor would destroy a submenu handle that still belongs to the
// menu. Returns whether a handle was attached.
BOOL CKwNewMenu::DetachOwnerDrawMenu() {
  for (int i = 0; i < arrSubMenus.GetSize(); ++i) {
    arrSubMenus[i]->DetachOwnerDrawMenu();
    delete arrSubMenus[i];
  }
  arrSubMenus.RemoveAll();
  for (int i = 0; i < arrItems.GetSize(); ++i) delete arrItems[i];
  arrItems.RemoveAll();
  return Detach() != nullptr;
}

void CKwNewMenu::DestroyOwnerDrawMenu() {
  // The submenus go with the menu that holds them.
  HMENU menu = m_hMenu;
  // Detaching clears m_hMenu, so the handle was copied beforehand. DestroyMenu then destroys the
  // submenus along with it, and no object holds one of them any longer.
  DetachOwnerDrawMenu();
  if (menu) ::DestroyMenu(menu);
}

// Claims the first unclaimed record with this id. The bUsed mark lets items with equal ids, such
// as several separators with id 0, each get a record of their own, in order.
CNewMenuItem* CKwNewMenu::TakeRecord(UINT_PTR nID) {
  for (int i = 0; i < arrItems.GetSize(); ++i) {
    CNewMenuItem* record = arrItems[i];
    if (record->nID == nID && !record->bUsed) {
      record->bUsed = TRUE;
      return record;
    }
  }
  return nullptr;
}

// Compares the item data purely as an address and never reads through it, because an owner-drawn
// item may carry data that is not a record of this menu.
CNewMenuItem* CKwNewMenu::TakeItemRecord(ULONG_PTR nItemData, UINT_PTR nID) {
  for (int i = 0; i < arrItems.GetSize(); ++i) {
    CNewMenuItem* record = arrItems[i];
    if (reinterpret_cast<ULONG_PTR>(record) != nItemData || record->nID != nID || record->bUsed)
      continue;
    record->bUsed = TRUE;
    return record;
  }
  return nullptr;
}

// Creates the record and hands its address to Windows as the item's data, where measure and draw
// requests will find it. The record is not put into arrItems here: ConvertToOwnerDraw collects it
// in its new list.
CNewMenuItem* CKwNewMenu::AddMenuItem(int nPosition, UINT nFlags, UINT_PTR nID,
                                      const CString& strText) {
  auto* record = new CNewMenuItem;
  record->nFlags = nFlags;
  record->nID = nID;
  record->strText = IsSystemCommand(nID) ? TranslateText(strText) : strText;
  if (nFlags & MF_POPUP) AdoptSubMenu(reinterpret_cast<HMENU>(nID));
  ::ModifyMenuW(m_hMenu, nPosition, nFlags, nID, reinterpret_cast<LPCWSTR>(record));
  record->bUsed = TRUE;
  return record;
}

// Reuses a record with the same id where one is free. Only flags and text are rewritten, so an
// image list already set on the record survives the conversion.
CNewMenuItem* CKwNewMenu::PlaceItem(int nPosition, UINT nFlags, UINT_PTR nID,
                                    const CString& strText) {
  CNewMenuItem* record = TakeRecord(nID);
  if (!record) return AddMenuItem(nPosition, nFlags, nID, strText);
  record->nFlags = nFlags;
  record->strText = strText;
  ::ModifyMenuW(m_hMenu, nPosition, nFlags, nID, reinterpret_cast<LPCWSTR>(record));
  return record;
}

// Links a submenu that already has a CKwNewMenu object to this menu; a submenu without one is left
// alone, as no object is created here.
void CKwNewMenu::AdoptSubMenu(HMENU hSubMenu) {
  CKwNewMenu* sub = NewMenuFromHandle(hSubMenu);
  if (!sub) return;
  sub->hParentMenu = m_hMenu;
  sub->bPopup = TRUE;
  sub->nSkinValue = nSkinValue;
}

// Can be run again and again on the same menu. It unmarks the old records, walks the items while
// claiming or creating one record for each, and then deletes the records nobody claimed. The new
// list is in menu order, which FindMenuByItemID relies on when it returns a list index as a
// position.
void CKwNewMenu::ConvertToOwnerDraw() {
  for (int i = 0; i < arrItems.GetSize(); ++i) arrItems[i]->bUsed = FALSE;
  CArray<CNewMenuItem*, CNewMenuItem*> converted;
  converted.SetSize(0, 5);
  const int count = ::GetMenuItemCount(m_hMenu);
  for (int pos = 0; pos < count; ++pos) {
    const UINT state = ::GetMenuState(m_hMenu, pos, MF_BYPOSITION);
    if (state == static_cast<UINT>(-1)) break;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_SUBMENU | MIIM_TYPE | MIIM_DATA;
    ::GetMenuItemInfoW(m_hMenu, pos, TRUE, &info);
    // MIIM_TYPE gives no text for an item already owner-drawn; the menu still holds it.
    CString menuText;
    GetMenuString(pos, menuText, MF_BYPOSITION);
    CNewMenuItem* record;
    if (info.hSubMenu) {
      // The high byte of a submenu item's state counts its items: only the low byte holds flags.
      const UINT flags = (LOBYTE(state) & ~(MF_SEPARATOR | MF_USECHECKBITMAPS)) | MF_BYPOSITION |
                         MF_OWNERDRAW | MF_POPUP;
      // A submenu item is known by its handle in place of a command id, both in its record and in
      // the lookups.
      record = PlaceItem(pos, flags, reinterpret_cast<UINT_PTR>(info.hSubMenu),
                         TranslateText(menuText));
      AdoptSubMenu(info.hSubMenu);
    } else if (info.fType & MFT_SEPARATOR) {
      const UINT flags = state | MF_BYPOSITION | MF_OWNERDRAW;
      // Separators share the id 0, so they are paired with old separator records simply in order.
      record = TakeRecord(0);
      if (record) {
        record->nFlags = flags;
        ::ModifyMenuW(m_hMenu, pos, flags, 0, reinterpret_cast<LPCWSTR>(record));
      } else {
        record = AddMenuItem(pos, flags, 0, CString());
      }
    } else if (info.fType & MFT_OWNERDRAW) {
      const UINT id = ::GetMenuItemID(m_hMenu, pos);
      // The item counts as converted when its data is the address of a record here with the same
      // id; it then stays as it is. Otherwise it gets a new record, and its item data is replaced
      // by that record's address.
      record = TakeItemRecord(info.dwItemData, id);
      if (!record)
        record = AddMenuItem(pos, state | MF_BYPOSITION | MF_OWNERDRAW, id, TranslateText(menuText));
    } else {
      record = PlaceItem(pos, state | MF_BYPOSITION | MF_OWNERDRAW,
                         ::GetMenuItemID(m_hMenu, pos), TranslateText(menuText));
    }
    converted.Add(record);
  }
  // Unclaimed records are deleted before the copy, which overwrites the old list and with it the
  // last pointers to them.
  for (int i = 0; i < arrItems.GetSize(); ++i)
    if (!arrItems[i]->bUsed) delete arrItems[i];
  arrItems.Copy(converted);
}

// Meant for the moment before a popup is displayed. The handle is noted even if the popup has no
// CKwNewMenu object; the rest needs one.
void CKwNewMenu::InitPopupMenu(CMenu* pPopupMenu, CWnd* pOwner) {
  if (!pPopupMenu) return;
  g_hCurrentPopupMenu = pPopupMenu->m_hMenu;
  CKwNewMenu* popup = NewMenuFromHandle(pPopupMenu->m_hMenu);
  if (!popup) return;
  // The owner is asked only while the value is still 0, so a value inherited from the parent menu
  // stays.
  if (popup->nSkinValue == 0 && pOwner)
    popup->nSkinValue = static_cast<int>(pOwner->SendMessage(WM_KWSKIN_GETVALUE));
  popup->hOwner = pOwner->GetSafeHwnd();
  popup->OnInitPopup();
  CKwNewMenu* parent = popup->ParentMenu();
  if (!parent) return;
  // The first popup opened from a menu bar turns its item from hot to pressed, because DrawItem
  // looks at this count. The item is therefore redrawn, provided PaintBarFrame has already stored
  // its rectangle.
  ++parent->nOpenPopups;
  if (parent->nOpenPopups == 1 && !parent->bPopup && !parent->rcBarItem.IsRectEmpty())
    RedrawBarItem(parent->rcBarItem, popup->hOwner);
}

void CKwNewMenu::OnInitPopup() {
  bPopup = TRUE;
  ConvertToOwnerDraw();
}

// Undoes the count made in InitPopupMenu. For a parent that is itself a popup nothing more happens
// and FALSE is returned. For a menu bar the count is forced to 0, whatever was left, so that the
// redrawn item no longer looks pressed.
BOOL CKwNewMenu::OnExitPopup() {
  CKwNewMenu* parent = ParentMenu();
  if (!parent) return FALSE;
  --parent->nOpenPopups;
  if (parent->bPopup) return FALSE;
  parent->nOpenPopups = 0;
  if (!parent->rcBarItem.IsRectEmpty()) RedrawBarItem(parent->rcBarItem, hOwner);
  return TRUE;
}

CKwNewMenu* CKwNewMenu::ParentMenu() const { return NewMenuFromHandle(hParentMenu); }

BOOL CKwNewMenu::IsMenuBar() const {
  return ::IsMenu(m_hMenu) && !hParentMenu && !bPopup;
}

// The base call normally returns once the menu has closed, so the popup handle noted meanwhile is
// dropped here.
BOOL CKwNewMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  BOOL result = CMenu::TrackPopupMenu(nFlags, x, y, pWnd, lpRect);
  g_hCurrentPopupMenu = nullptr;
  return result;
}

// Returns the menu that holds the item, together with its position. If the id is this menu's own
// handle, the holder is the parent, and the position is the index of the parent's record, or -1 if
// there is none. A search for a submenu therefore descends into that submenu, which then answers
// with its parent.
CKwNewMenu* CKwNewMenu::FindMenuByItemID(UINT_PTR nID, int& nPosition) {
  nPosition = -1;
  if (nID == reinterpret_cast<UINT_PTR>(m_hMenu)) {
    CKwNewMenu* parent = ParentMenu();
    if (!parent) return nullptr;
    for (int i = static_cast<int>(parent->arrItems.GetSize()) - 1; i >= 0; --i) {
      if (parent->arrItems[i]->nID != nID) continue;
      nPosition = i;
      break;
    }
    return parent;
  }
  const int count = ::GetMenuItemCount(m_hMenu);
  for (int pos = 0; pos < count; ++pos) {
    // Items with a submenu are descended into and not compared, since Windows reports no command
    // id for them; their handle is compared at the start of the recursive call.
    if (HMENU sub = ::GetSubMenu(m_hMenu, pos)) {
      CKwNewMenu* subMenu = NewMenuFromHandle(sub);
      if (!subMenu) continue;
      if (CKwNewMenu* found = subMenu->FindMenuByItemID(nID, nPosition)) return found;
    } else if (static_cast<UINT_PTR>(::GetMenuItemID(m_hMenu, pos)) == nID) {
      nPosition = pos;
      return this;
    }
  }
  nPosition = -1;
  return nullptr;
}

// Looks through this menu's own records before those of its submenus, so for a repeated id the
// record nearest the top of a branch wins.
CNewMenuItem* CKwNewMenu::FindMenuItem(UINT_PTR nID) {
  for (int i = 0; i < arrItems.GetSize(); ++i)
    if (arrItems[i]->nID == nID) return arrItems[i];
  const int count = ::GetMenuItemCount(m_hMenu);
  for (int pos = 0; pos < count; ++pos) {
    CKwNewMenu* sub = NewMenuFromHandle(::GetSubMenu(m_hMenu, pos));
    if (!sub) continue;
    if (CNewMenuItem* found = sub->FindMenuItem(nID)) return found;
  }
  return nullptr;
}

// Climbs to the topmost menu first, so any menu of the tree gives the same answer. Only addresses
// are compared; the pointer may therefore be arbitrary item data and is not read.
BOOL CKwNewMenu::HoldsRecord(const CNewMenuItem* pRecord) const {
  const CKwNewMenu* root = this;
  while (CKwNewMenu* parent = root->ParentMenu()) root = parent;
  return root->TreeHoldsRecord(pRecord);
}

BOOL CKwNewMenu::TreeHoldsRecord(const CNewMenuItem* pRecord) const {
  for (int i = 0; i < arrItems.GetSize(); ++i)
    if (arrItems[i] == pRecord) return TRUE;
  const int count = ::GetMenuItemCount(m_hMenu);
  for (int pos = 0; pos < count; ++pos) {
    CKwNewMenu* sub = NewMenuFromHandle(::GetSubMenu(m_hMenu, pos));
    if (sub && sub->TreeHoldsRecord(pRecord)) return TRUE;
  }
  return FALSE;
}

// The item data is treated as a record only once HoldsRecord has found its address in the tree.
// The holder is searched from this menu downwards, so it can be null although the record exists,
// for example when the item belongs to a sibling menu.
const CNewMenuItem* CKwNewMenu::ItemRecord(ULONG_PTR nItemData, CKwNewMenu*& holder,
                                          int& nPosition) {
  const auto* record = reinterpret_cast<const CNewMenuItem*>(nItemData);
  if (!HoldsRecord(record)) return nullptr;
  holder = FindMenuByItemID(record->nID, nPosition);
  return record;
}

void CKwNewMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (lpMeasureItemStruct->CtlType != ODT_MENU) return;
  CKwNewMenu* holder = nullptr;
  int position = -1;
  const CNewMenuItem* record = ItemRecord(lpMeasureItemStruct->itemData, holder, position);
  if (!record) return;
  // The holder measures its own item, because the minimum height and the extra width for popups
  // depend on the menu it is in.
  if (holder && holder != this) {
    holder->MeasureItem(lpMeasureItemStruct);
    return;
  }
  // Only the height is set for a separator; the width stays as Windows supplied it.
  if (record->nFlags & MF_SEPARATOR) {
    lpMeasureItemStruct->itemHeight = kSeparatorHeight;
    return;
  }
  const CString text = TranslateText(record->strText);
  CRect extent(0, 0, 0, 0);
  CClientDC dc(nullptr);
  HGDIOBJ oldFont = dc.SelectObject(GetDefaultFace()->hFont[0]);
  dc.DrawText(text, &extent, DT_CALCRECT | DT_CENTER | DT_VCENTER);
  dc.SelectObject(oldFont);
  // A text 16 pixels high with a minimum of 18 gives a row of 21. A text 60 pixels wide takes 100
  // in a popup, where the icon column and margins need room, but 60 in a menu bar.
  lpMeasureItemStruct->itemHeight = std::max(nMinTextHeight, extent.Height()) + 3;
  lpMeasureItemStruct->itemWidth = extent.Width() + (IsMenuBar() ? 0 : kPopupExtraWidth);
}

// Works out the geometry and state once in an ItemPaint, then paints from back to front:
// backgrounds, frame or selection bar, text, and for popups the glyph with the check mark or icon.
// Without a holder and a position nothing is drawn.
void CKwNewMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct->CtlType != ODT_MENU) return;
  CKwNewMenu* holder = nullptr;
  int position = -1;
  const CNewMenuItem* record = ItemRecord(lpDrawItemStruct->itemData, holder, position);
  if (!record || !holder || position < 0) return;
  if (holder != this) {
    holder->DrawItem(lpDrawItemStruct);
    return;
  }

  ItemPaint paint = {};
  paint.dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  paint.face = GetDefaultFace();
  paint.record = record;
  paint.id = lpDrawItemStruct->itemID;
  paint.state = lpDrawItemStruct->itemState;
  paint.bar = IsMenuBar() != FALSE;
  paint.item = lpDrawItemStruct->rcItem;
  const COLORREF* colour = paint.face->crColor;
  if (paint.bar) {
    // No popup open: the highlighted bar item is only hot.
    if (nOpenPopups == 0 && (paint.state & ODS_SELECTED))
      paint.state = (paint.state & ~ODS_SELECTED) | ODS_HOTLIGHT;
    // The whole bar item moves down, so one at 20 to 40 is drawn at 24 to 44; its frame then ends
    // at 43 and 2 pixels short of the right edge.
    paint.item.OffsetRect(0, kBarItemDrop);
    paint.frame = paint.item;
    paint.frame.right -= 2;
    paint.frame.bottom -= 1;
    paint.text = paint.item;
  } else {
    paint.icon = paint.item;
    paint.icon.right = paint.icon.left + nIconWidth;
    paint.dc->FillSolidRect(&paint.icon,
                            BlendColor(colour[IDS_COLOR_MENU], colour[IDS_COLOR_BACK_CLIENT],
                                       kIconColumnBlend));
    paint.text = paint.item;
    paint.text.left = paint.icon.right;
    paint.frame = paint.item;
  }
  // Filled before the text margins are taken off, so that the margins get the menu colour too.
  paint.dc->FillSolidRect(&paint.text, colour[IDS_COLOR_MENU]);
  if (!paint.bar) {
    paint.text.left += kPopupTextLeftInset;
    paint.text.right -= kPopupTextRightInset;
  }
  paint.inactive = (paint.state & ODS_INACTIVE) != 0;
  paint.selected = (paint.state & (ODS_SELECTED | ODS_HOTLIGHT | ODS_INACTIVE)) != 0;
  paint.grayed = (paint.state & (ODS_GRAYED | ODS_DISABLED)) != 0;

  if (paint.bar && paint.selected && !paint.inactive) PaintBarFrame(paint);
  // Separators end here with a one-pixel line from the text's left edge to the item's right edge,
  // across the right margin. In a row 12 high starting at 100 the line is at 106.
  if (record->nFlags & MF_SEPARATOR) {
    const int middle = paint.text.top + paint.text.Height() / 2;
    paint.dc->FillSolidRect(paint.text.left, middle, paint.item.right - paint.text.left, 1,
                            colour[IDS_COLOR_GRAYTEXT]);
    return;
  }
  // The selection bar covers the whole row, icon column included, so it has to come before the
  // text and the marks.
  if (!paint.bar && paint.selected && !paint.inactive) PaintSelection(paint);
  PaintText(paint);
  if (paint.bar) return;
  PaintSystemGlyph(paint);
  if (paint.state & ODS_CHECKED)
    PaintCheck(paint);
  else
    PaintIcon(paint);
}

// Besides drawing the frame, stores where the item is on screen, since RedrawBarItem expects
// screen coordinates. The window's origin is added to the frame: left 10 in a window at 300 is
// stored as 310.
void CKwNewMenu::PaintBarFrame(ItemPaint& paint) {
  CRect screen = paint.frame;
  RECT window = {};
  if (::GetWindowRect(::WindowFromDC(paint.dc->GetSafeHdc()), &window))
    screen.OffsetRect(window.left, window.top);
  rcBarItem = screen;
  const COLORREF light = paint.face->crColor[IDS_COLOR_MENU_TOPLEFT];
  const COLORREF dark = paint.face->crColor[IDS_COLOR_MENU_BOTTOMRIGHT];
  // Hot: raised; pressed (its popup open): sunken.
  if (paint.state & ODS_HOTLIGHT)
    paint.dc->Draw3dRect(&paint.frame, light, dark);
  else
    paint.dc->Draw3dRect(&paint.frame, dark, light);
}

void CKwNewMenu::PaintSelection(ItemPaint& paint) {
  // The system may lay a row out wider than the popup's client, whose edge the menu's frame ring
  // covers: the bar and its frame stay inside what shows.
  CRect row = paint.item;
  RECT client;
  const HWND window = ::WindowFromDC(paint.dc->GetSafeHdc());
  // If the DC belongs to no window, there is no client area to clip to and the full row is used.
  if (window && ::GetClientRect(window, &client)) row.IntersectRect(&row, &client);
  hSelectBitmap = GetFaceBitmap(paint.face, kSlotMenuSelect);
  StretchBitmapToRect(paint.dc, hSelectBitmap, row.left, row.top, row.right, row.bottom);
  paint.dc->Draw3dRect(&row, crSelect, crSelect);
}

void CKwNewMenu::PaintText(ItemPaint& paint) {
  if (paint.record->strText.IsEmpty()) return;
  CString label, accelerator;
  SplitMenuText(paint.record->strText, label, accelerator);
  const COLORREF* colour = paint.face->crColor;
  COLORREF text = colour[IDS_COLOR_MENU_TEXT];
  // The order of the tests matters: a grayed item keeps the gray text even while selected. An
  // inactive item is gray in a menu bar but has the normal text colour in a popup.
  if (paint.grayed || (paint.bar && paint.inactive))
    text = colour[IDS_COLOR_MENU_GRAYTEXT];
  else if (paint.selected && !paint.inactive)
    text = colour[IDS_COLOR_MENU_SELECTTEXT];
  CDC* dc = paint.dc;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(text);
  HGDIOBJ oldFont = dc->SelectObject(paint.face->hFont[0]);
  if (paint.bar) {
    dc->DrawText(label, &paint.frame, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else {
    // Label and accelerator share one rectangle, the first at its left and the second at its right
    // edge. The extra width added in MeasureItem leaves room for the margins.
    dc->DrawText(label, &paint.text, DT_VCENTER | DT_SINGLELINE);
    if (!accelerator.IsEmpty())
      dc->DrawText(accelerator, &paint.text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
  dc->SelectObject(oldFont);
}

void CKwNewMenu::PaintSystemGlyph(ItemPaint& paint) {
  const wchar_t glyph = SystemCommandGlyph(paint.id);
  if (!glyph) return;
  CRect box = paint.icon;
  // Centres the glyph box in the row: with an icon cell 22 high and a glyph height of 16 the box
  // starts 3 pixels down.
  box.top = paint.icon.top + (paint.icon.Height() - nGlyphHeight) / 2;
  box.bottom = box.top + nGlyphHeight;
  const bool bold = (paint.state & ODS_DEFAULT) != 0;
  const COLORREF* colour = paint.face->crColor;
  if (paint.grayed || paint.inactive) {
    DrawMarlettGlyph(paint.dc, box, glyph, colour[IDS_COLOR_GRAYTEXT], bold);
  } else if (!paint.selected) {
    DrawMarlettGlyph(paint.dc, box, glyph, colour[IDS_COLOR_NORMALTEXT], bold);
  } else {
    // A selected item's glyph looks raised: the shadow lies one pixel right and down, and the
    // glyph itself is drawn over it one pixel left and up.
    CRect shadow = box;
    shadow.OffsetRect(1, 1);
    DrawMarlettGlyph(paint.dc, shadow, glyph, GlyphShadowColor(crSelect, crBack), bold);
    box.OffsetRect(-1, -1);
    DrawMarlettGlyph(paint.dc, box, glyph, colour[IDS_COLOR_NORMALTEXT], bold);
  }
}

void CKwNewMenu::PaintCheck(ItemPaint& paint) {
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_CHECKMARKS | MIIM_TYPE;
  ::GetMenuItemInfoW(m_hMenu, paint.id, FALSE, &info);
  const int x = paint.icon.left + kCheckLeft, y = paint.item.top + kCheckTop;
  // A checked bitmap set on the item merely selects the round mark from the face; the item's own
  // bitmap is not drawn.
  if ((info.fType & MFT_RADIOCHECK) || info.hbmpChecked) {
    HBITMAP radio = GetFaceBitmap(paint.face, paint.grayed ? kSlotRadioGrayed : kSlotRadio);
    DrawTransparentBitmap(paint.dc, radio, x, y);
    return;
  }
  HBITMAP check = GetFaceBitmap(paint.face, paint.grayed ? kSlotCheckGrayed : kSlotCheck);
  // The cell is wider and taller than the mark: only the mark itself is copied.
  const SIZE size = BitmapSize(check);
  // The size copied is limited by both the cell and the bitmap. With an icon column of 16 and a
  // bitmap of 25 the width is 18, with a bitmap of 13 it is 13.
  const int width = std::min<int>(paint.icon.Width() + 2, size.cx);
  const int height = std::min<int>(paint.item.Height() - 1, size.cy);
  CDC source;
  source.CreateCompatibleDC(paint.dc);
  HGDIOBJ old = source.SelectObject(check);
  paint.dc->BitBlt(x, y, width, height, &source, 0, 0, SRCCOPY);
  source.SelectObject(old);
}

// Image 0 is the normal icon, 1 the selected and 2 the grayed one. When the list lacks the special
// image, it is imitated with a one-colour silhouette of image 0. Records without a usable image
// list draw nothing.
void CKwNewMenu::PaintIcon(ItemPaint& paint) {
  CImageList* images = paint.record->pImageList;
  if (!images || !images->GetSafeHandle()) return;
  int cx = 0, cy = 0;
  images->GetIconSize(&cx, &cy);
  const int x = paint.icon.left + (paint.icon.Width() - cx) / 2;
  const int y = paint.item.top + (paint.item.Height() - cy) / 2;
  const int count = images->GetImageCount();
  CDC* dc = paint.dc;
  // DSS_MONO paints the icon's shape in the brush's colour. The extracted icon is a new one owned
  // by this code, so it is destroyed after each use.
  auto silhouette = [&](int left, int top, COLORREF colour) {
    HICON icon = images->ExtractIcon(0);
    CBrush brush(colour);
    dc->DrawState(CPoint(left, top), CSize(cx, cy), icon, DSS_MONO, &brush);
    ::DestroyIcon(icon);
  };
  if (paint.grayed) {
    if (count > 2)
      images->Draw(dc, 2, CPoint(x, y), ILD_TRANSPARENT);
    else
      silhouette(x, y, paint.face->crColor[IDS_COLOR_GRAYTEXT]);
  } else if (paint.selected) {
    if (count > 1) {
      images->Draw(dc, 1, CPoint(x + 1, y + 1), ILD_TRANSPARENT);
    } else {
      // Without a selected image, a dark silhouette one pixel right and down serves as shadow for
      // the normal icon, which is shifted the other way.
      silhouette(x + 1, y + 1, BlendColor(RGB(0, 0, 0), crSelect, 68));
      images->Draw(dc, 0, CPoint(x - 1, y - 1), ILD_TRANSPARENT);
    }
  } else {
    images->Draw(dc, 0, CPoint(x, y), ILD_TRANSPARENT);
  }
}

// Paints one bar item outside the normal menu drawing by sending the dialog a WM_DRAWITEM message
// of its own making. Returns FALSE if the menu is no CKwNewMenu bar, the item's rectangle is
// unavailable or the item is not owner-drawn.
BOOL CKwNewMenu::DrawMenuBarItem(int nPosition, CDC* pDC, LPCRECT lpOffset, CMenu* pMenu,
                                 CWnd* pDialog) {
  CKwNewMenu* bar = pMenu ? NewMenuFromHandle(pMenu->m_hMenu) : nullptr;
  if (!bar || !bar->IsMenuBar() || !pDialog) return FALSE;
  bar->nSkinValue = static_cast<int>(pDialog->SendMessage(WM_KWSKIN_GETVALUE));
  CRect item;
  if (!::GetMenuItemRect(pDialog->m_hWnd, bar->m_hMenu, nPosition, &item)) return FALSE;
  CRect window;
  pDialog->GetWindowRect(&window);
  // GetMenuItemRect answers in screen coordinates, while a window DC counts from the window's
  // corner.
  item.OffsetRect(-window.left, -window.top);
  // Only the left and top of the offset rectangle are used, but it must not be empty: {5, 3, 5, 3}
  // moves nothing, {5, 3, 6, 4} moves the item by 5 and 3.
  if (lpOffset && !::IsRectEmpty(lpOffset)) item.OffsetRect(lpOffset->left, lpOffset->top);
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STATE | MIIM_ID | MIIM_FTYPE | MIIM_DATA;
  if (!::GetMenuItemInfoW(bar->m_hMenu, nPosition, TRUE, &info) || !(info.fType & MFT_OWNERDRAW))
    return FALSE;
  // ODS_DEFAULT stands for an item that is neither highlighted nor disabled and is removed in both
  // cases. An item that is both ends up with ODS_SELECTED and ODS_GRAYED.
  UINT state = ODS_DEFAULT;
  if (info.fState & MFS_CHECKED) state |= ODS_CHECKED;
  if (info.fState & MFS_HILITE) state = (state & ~ODS_DEFAULT) | ODS_SELECTED;
  if (info.fState & (MFS_GRAYED | MFS_DISABLED)) state = (state & ~ODS_DEFAULT) | ODS_GRAYED;
  HDC dc = pDC ? pDC->GetSafeHdc() : ::GetWindowDC(pDialog->m_hWnd);
  DRAWITEMSTRUCT draw = {};
  draw.CtlType = ODT_MENU;
  draw.itemID = info.wID;
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = state;
  draw.hwndItem = reinterpret_cast<HWND>(bar->m_hMenu);
  draw.hDC = dc;
  draw.rcItem = item;
  draw.itemData = info.dwItemData;
  // Sent and not posted: the structure is on this stack and the DC may be released on the next
  // line, so the drawing has to be finished when the call returns.
  pDialog->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
  if (!pDC) ::ReleaseDC(pDialog->m_hWnd, dc);
  return TRUE;
}

// Finds the menu object for a measure request that names only an item, and returns whether one was
// found and asked.
BOOL MeasureMenuItemOfWindow(LPMEASUREITEMSTRUCT lpMeasureItemStruct, CWnd* pWnd) {
  if (lpMeasureItemStruct->CtlType != ODT_MENU) return FALSE;
  // A submenu's item carries the submenu's handle as its id. A command id can pass for a menu
  // handle too (a handle is also known by its low word alone), so only a submenu with an
  // object of its own is taken; anything else is looked up by its item data.
  HMENU asMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(lpMeasureItemStruct->itemID));
  if (::IsMenu(asMenu)) {
    if (CMenu* sub = CMenu::FromHandlePermanent(asMenu)) {
      sub->MeasureItem(lpMeasureItemStruct);
      return TRUE;
    }
  }
  // The tracking state is there only for popups shown through the framework; a popup shown
  // otherwise is still found as the one its owner announced.
  const HWND window = pWnd->GetSafeHwnd();
  const CWndThreadState& state = CWndThreadState::Current();
  // The menus are searched in this order: the tracked popup if this window owns the tracking, the
  // announced popup, the window's menu bar and its system menu. The first one with a match ends
  // the search.
  const HMENU roots[] = {state.hTrackingWindow == window ? state.hTrackingMenu : nullptr,
                         g_hCurrentPopupMenu, ::GetMenu(window), ::GetSystemMenu(window, FALSE)};
  for (HMENU root : roots) {
    if (!root) continue;
    CMenu* menu = FindMenuByItemData(root, lpMeasureItemStruct->itemID,
                                     lpMeasureItemStruct->itemData);
    // FindMenuByItemData can return a temporary wrapper around a handle, which has no records to
    // measure with; only the permanently attached object is accepted.
    if (!menu || CMenu::FromHandlePermanent(menu->m_hMenu) != menu) continue;
    menu->MeasureItem(lpMeasureItemStruct);
    return TRUE;
  }
  return FALSE;
}

// Searches the menu and its submenus depth first. The id and the item data must both agree,
// because command ids alone can occur in more than one place.
CMenu* FindMenuByItemData(HMENU hMenu, UINT_PTR nID, ULONG_PTR nItemData) {
  const int count = ::GetMenuItemCount(hMenu);
  for (int pos = 0; pos < count; ++pos) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    if (!::GetMenuItemInfoW(hMenu, pos, TRUE, &info)) continue;
    const UINT_PTR id = info.hSubMenu ? reinterpret_cast<UINT_PTR>(info.hSubMenu) : info.wID;
    if (id == nID && info.dwItemData == nItemData) return CMenu::FromHandle(hMenu);
    if (info.hSubMenu) {
      if (CMenu* found = FindMenuByItemData(info.hSubMenu, nID, nItemData)) return found;
    }
  }
  return nullptr;
}

// Looks among permanent objects only, so no temporary wrapper is made, and the class check makes
// the cast valid. Null means the handle has no CKwNewMenu, which callers treat as no parent or no
// submenu.
CKwNewMenu* NewMenuFromHandle(HMENU hMenu) {
  CMenu* menu = CMenu::FromHandlePermanent(hMenu);
  if (!menu || !menu->IsKindOf(RUNTIME_CLASS(CKwNewMenu))) return nullptr;
  return static_cast<CKwNewMenu*>(menu);
}

// Scales each channel by (255 - amount) / 255, rounded to the nearest value: with an amount of 30
// a channel of 200 becomes 176. An amount of 0 changes nothing and 255 gives black.
COLORREF DarkenColor(COLORREF colour, int amount) {
  const int keep = 255 - amount;
  return RGB(MulDiv(GetRValue(colour), keep, 255), MulDiv(GetGValue(colour), keep, 255),
             MulDiv(GetBValue(colour), keep, 255));
}

// The label ends at the first tab and the accelerator starts after the last one, so in a text with
// two tabs the middle part is dropped. Without a tab the accelerator is empty.
void SplitMenuText(const CString& text, CString& label, CString& accelerator) {
  const int first = text.Find(L'\t');
  if (first < 0) {
    label = text;
    accelerator.Empty();
    return;
  }
  label = text.Left(first);
  accelerator = text.Mid(text.ReverseFind(L'\t') + 1);
}

// Maps the system command ids to characters of the Marlett font, whose glyphs are the window
// button symbols. The result 0 tells PaintSystemGlyph to draw nothing.
wchar_t SystemCommandGlyph(UINT nID) {
  switch (nID) {
    case 0xF003: return L'0';  // minimize
    case 0xF004: return L'1';  // maximize
    case 0xF005: return L'r';  // close
    case 0xF006: return L'2';  // restore
    default: return 0;
  }
}

// Mixes and darkens the two colours, then takes seven tenths of each channel, with blue raised by
// 55 first for a bluish shadow: red 100 becomes 70, blue 105 becomes 112. Blue reaches 217 at
// most, so the masks cut nothing off.
COLORREF GlyphShadowColor(COLORREF select, COLORREF back) {
  const COLORREF c = DarkenColor(BlendColor(select, back, 70), 30);
  const int red = MulDiv(GetRValue(c), 7, 10) & 0xFF;
  const int green = MulDiv(GetGValue(c), 7, 10) & 0xFF;
  const int blue = MulDiv(GetBValue(c) + 55, 7, 10) & 0xFF;
  return RGB(red, green, blue);
}

}  // namespace NS_KwWinCtrl
