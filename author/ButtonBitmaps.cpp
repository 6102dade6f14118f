/*
 * Builds four resource names from one base name and fills the caller's array in state order.
 */
#include "author/ButtonBitmaps.h"

#include "controls/CKwSysCtrlFace.h"

void LoadButtonBitmaps(const CString& strName, HBITMAP hBitmaps[4]) {
  static const wchar_t* const kSuffixes[4] = {L"U", L"F", L"D", L"X"};
  for (int i = 0; i < 4; ++i) hBitmaps[i] = NS_KwWinCtrl::LoadSkinBitmap(strName + kSuffixes[i]);
}
