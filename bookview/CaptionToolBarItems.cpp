/*
 * Builds the caption's buttons and opens the home page. An item's place follows from how many were
 * added before it, so the order of the calls is the order on screen.
 */
#include "bookview/CaptionToolBarItems.h"

#include <shellapi.h>

#include "controls/CKwSysCtrlFace.h"

const wchar_t kPagoraHomePage[] = L"http://www.pagora.example/";

CString HomePageTip() { return CString(L"博客(") + kPagoraHomePage + L")"; }

void OpenHomePage() {
  ::ShellExecuteW(nullptr, L"open", L"iexplore", kPagoraHomePage, nullptr, SW_SHOWNORMAL);
}

void AddCaptionToolBarItem(NS_KwWinCtrl::CKwDialog& dlg, UINT nMessage, const CString& strTip,
                           LPCWSTR pszBitmap) {
  const int i = static_cast<int>(dlg.m_arrToolBar.GetSize());
  NS_KwWinCtrl::SKwCaptionToolBar item;
  item.nMessage = nMessage;
  // The third item (i = 2) spans 79 to 101, one pixel short of the next at 102.
  item.rect = {33 + 23 * i, 3, 55 + 23 * i, 25};
  item.strTip = strTip;
  HBITMAP hStates[4];  // up, hover, pressed, disabled
  NS_KwWinCtrl::LoadButtonBitmaps(pszBitmap, hStates);
  item.hBitmap[0] = hStates[0];
  // Items keep pressed before hover, the loader hover before pressed, so the middle two swap.
  item.hBitmap[1] = hStates[2];
  item.hBitmap[2] = hStates[1];
  item.hBitmap[3] = hStates[3];
  dlg.m_arrToolBar.Add(item);
}

void DeleteCaptionToolBarBitmaps(NS_KwWinCtrl::CKwDialog& dlg) {
  for (int i = 0; i < dlg.m_arrToolBar.GetSize(); ++i)
    for (HBITMAP hBitmap : dlg.m_arrToolBar[i].hBitmap)
      if (hBitmap) ::DeleteObject(hBitmap);
}
