#include "bookview/DialogListSetup.h"

#include "controls/WindowScrollInfo.h"

void CreateDialogList(NS_KwWinCtrl::CLogListCtrl& list, CWnd* pParent, UINT nPlaceId, UINT nId) {
  CRect rect;
  ::GetWindowRect(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nPlaceId)), &rect);
  pParent->ScreenToClient(&rect);
  list.Create(pParent, nId, rect);
  NS_KwWinCtrl::AttachWindowScrollBars(list.m_hWnd);
  list.m_nViewMode = NS_KwWinCtrl::kViewReport;
  list.SetColumnWidth(-1, 0);
  list.m_nHeaderHeight = 20;
  list.m_nRowHeight = 20;
  list.m_bResizing = TRUE;
  list.m_bHeaderSort = FALSE;
  list.m_bMultiSelect = FALSE;
  // Rows and columns stand for the owner's data in its order: a drag would reorder the list
  // under it.
  list.m_bColumnDrag = FALSE;
  list.m_bItemDrag = FALSE;
  list.m_nVScrollWidth = 15;
  list.m_nHScrollHeight = 15;
}
