// The caption tool-bar items of the two programs' main windows: placed one after the other from
// the caption icon, each with the four state bitmaps of its base name. Both programs' home
// buttons open the maker's home page.
#pragma once
#include "controls/CKwDialog.h"

// The maker's home page.
extern const wchar_t kPagoraHomePage[];

// "博客(" + the home page + ")": the home button's tip.
CString HomePageTip();
// Opens the home page in the browser.
void OpenHomePage();

// Appends an item sending nMessage: the i-th (from 0) at (33 + 23i, 3), 22 pixels square.
void AddCaptionToolBarItem(NS_KwWinCtrl::CKwDialog& dlg, UINT nMessage, const CString& strTip,
                           LPCWSTR pszBitmap);
// Deletes the bitmaps the items own (the window's destructor).
void DeleteCaptionToolBarBitmaps(NS_KwWinCtrl::CKwDialog& dlg);
