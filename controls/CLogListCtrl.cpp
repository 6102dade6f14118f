#include "controls/CLogListCtrl.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "controls/CKwEdit.h"
#include "controls/CKwScrollBar.h"
#include "controls/KwDrawing.h"
#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"
#include "platform/framework/AfxModule.h"
#ifndef PAGORA_READER_BUILD
#include "controls/CKwComboBox.h"
#endif

namespace NS_KwWinCtrl {

namespace {

// DrawText formats of the painters.
constexpr UINT kLabelFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS;
constexpr UINT kCellFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS;
constexpr UINT kWrappedFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
constexpr UINT kDragLabelFormat = kWrappedFormat | DT_CENTER;
constexpr UINT kListFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kCornerFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// The header band's colour; no face slot holds it.
constexpr COLORREF kHeaderColour = RGB(77, 157, 230);
// Edit editor styles: a report cell, a label that scrolls sideways, a label that wraps.
constexpr DWORD kCellEditStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_CENTER;
constexpr DWORD kLabelLineStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_CENTER | ES_AUTOHSCROLL;
constexpr DWORD kLabelWrapStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_CENTER | ES_AUTOVSCROLL;
// The key colour around the hand of the drag cursor.
constexpr COLORREF kHandKey = RGB(0, 128, 128);

SIZE IconSize(HIMAGELIST list) {
  int cx = 0, cy = 0;
  if (list) ImageList_GetIconSize(list, &cx, &cy);
  return {cx, cy};
}

BOOL HasImage(HIMAGELIST list, int image) { return list && image >= 0; }

void DrawImage(CDC* pDC, HIMAGELIST list, int image, int x, int y, UINT style = ILD_TRANSPARENT) {
  if (HasImage(list, image)) ImageList_Draw(list, image, *pDC, x, y, style);
}

void FillBelowTop(CDC* pDC, const CRect& r, COLORREF colour) {
  pDC->FillSolidRect(CRect(r.left, r.top + 1, r.right, r.bottom), colour);
}

DWORD DibColour(COLORREF cr) { return (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr); }

// The box filled around a label's text: v rows in from top and bottom, the right edge pulled in to
// the text; the tile view keeps both margins from going negative.
CRect TextBox(const RECT& label, SIZE text, BOOL bClamp) {
  int v = ((label.bottom - label.top) - text.cy) / 2 - 1;
  int h = (label.right - label.left) - text.cx - 1;
  if (bClamp) {
    v = std::max(0, v);
    h = std::max(0, h);
  }
  return CRect(label.left - 1, label.top + v, label.right - h, label.bottom - v);
}

}  // namespace

int CLogListCtrl::s_nInstances = 0;
HCURSOR CLogListCtrl::s_hCursors[4] = {};

BEGIN_MESSAGE_MAP(CLogListCtrl, CWnd)
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(WM_KWEDIT_ENDEDIT, &CLogListCtrl::OnEditEnded)
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CLogListCtrl::OnSetFace)
  ON_MESSAGE(WM_KWSKIN_GETVALUE, &CLogListCtrl::OnGetValue)
  ON_MESSAGE(WM_KWSKIN_SETVALUE, &CLogListCtrl::OnSetValue)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------------------------
// Life cycle

CLogListCtrl::CLogListCtrl() {
  m_nHScrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
  m_nVScrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  const CKwSysCtrlFace* face = GetDefaultFace();
  m_crHeader = kHeaderColour;
  m_crBack = face->crColor[IDS_COLOR_LISTBOX];
  m_crBackDisabled = face->crColor[IDS_COLOR_LISTBOXGRAY];
  m_crSelectFill = face->crColor[IDS_COLOR_LISTBOX_SELECTBACK];
  m_crFrameBottomRight = face->crColor[IDS_COLOR_LISTBOX_BOTTOMRIGHT];
  m_crFrameTopLeft = face->crColor[IDS_COLOR_LISTBOX_TOPLEFT];
  m_crText = face->crColor[IDS_COLOR_LISTBOX_TEXT];
  m_crTextSelected = face->crColor[IDS_COLOR_LISTBOX_TEXTSELECT];
  m_crGridLine = face->crColor[IDS_COLOR_GRIDWND_LINE];
  m_crMarker = face->crColor[IDS_COLOR_LISTBOX_SELECTBACK];
  if (s_nInstances++ == 0) {
    s_hCursors[kArrow] = ::LoadCursorW(nullptr, IDC_ARROW);
    s_hCursors[kListCursor] = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(KW_LIST_CURSOR_ID));
    s_hCursors[kSizeWE] = ::LoadCursorW(nullptr, IDC_SIZEWE);
    s_hCursors[kHand] = ::LoadCursorW(nullptr, IDC_HAND);
  }
}

CLogListCtrl::~CLogListCtrl() {
  if (--s_nInstances == 0) {
    for (HCURSOR& cursor : s_hCursors) {
      if (cursor) ::DestroyCursor(cursor);
      cursor = nullptr;
    }
  }
  if (m_hDragCursor) ::DestroyCursor(m_hDragCursor);
  if (m_pFont) {
    m_pFont->DeleteObject();
    delete m_pFont;
  }
  delete m_pVBar;
  delete m_pHBar;
  delete m_pEdit;
#ifndef PAGORA_READER_BUILD
  delete m_pCombo;
#endif
  delete m_pOwnerEditor;
  m_imlLarge.DeleteImageList();
  m_imlHeader.DeleteImageList();
  for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i) delete m_arrColumns[i];
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) FreeRow(m_arrItems[i], FALSE);
  m_bmColumnDrag.DeleteObject();
  DetachWindowFromFace(m_pFace, this);
}

BOOL CLogListCtrl::Create(CWnd* pParent, UINT nID, const RECT& rect) {
  const BOOL bCreated = CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, rect, pParent, nID);
  m_pOwner = pParent;
  const CRect none(0, 0, 0, 0);
  m_pVBar = new CKwScrollBar;
  m_pVBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, none, this, KW_LIST_VSCROLL_ID);
  m_pHBar = new CKwScrollBar;
  m_pHBar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ | SBS_BOTTOMALIGN, none, this, KW_LIST_HSCROLL_ID);
  if (m_pVBar->GetSafeHwnd()) m_pVBar->ShowWindow(SW_SHOW);
  if (m_pHBar->GetSafeHwnd()) m_pHBar->ShowWindow(SW_SHOW);
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, ControlFont());
  ::GetTextExtentPoint32W(dc, L"WQ", 2, &m_szText);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  m_nDialogValue = static_cast<int>(Notify(WM_KWSKIN_GETVALUE, 0, 0));
  return bCreated;
}

void CLogListCtrl::OnDestroy() {
  CWnd::OnDestroy();
  CWnd* children[] = {m_pVBar, m_pHBar, m_pEdit,
#ifndef PAGORA_READER_BUILD
                      m_pCombo,
#endif
  };
  for (CWnd* child : children) {
    if (child && child->GetSafeHwnd()) child->DestroyWindow();
  }
}

void CLogListCtrl::FreeRow(_tagKwListCtrlItem* row, BOOL bCallDelete) {
  if (bCallDelete && m_pfnDeleteItem) m_pfnDeleteItem(row);
  delete row;
}

LRESULT CLogListCtrl::Notify(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND owner = m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
  return owner ? ::SendMessageW(owner, message, wParam, lParam) : 0;
}

CKwSysCtrlFace* CLogListCtrl::SetFace(CKwSysCtrlFace* face, BOOL bRedraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  const UINT redraw = RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;
  for (CKwScrollBar* bar : {m_pVBar, m_pHBar}) {
    if (bar) bar->SetFace(m_pFace, TRUE);
  }
  if (m_pEdit) {
    m_pEdit->SetFace(m_pFace, FALSE);
    if (m_pEdit->GetSafeHwnd()) m_pEdit->RedrawWindow(nullptr, nullptr, redraw);
    m_pEdit->UpdateFont();
  }
#ifndef PAGORA_READER_BUILD
  if (m_pCombo) {
    m_pCombo->SetFace(m_pFace, FALSE);
    if (m_pCombo->GetSafeHwnd()) {
      m_pCombo->Invalidate();
      m_pCombo->UpdateWindow();
    }
    m_pCombo->OnFaceChanged(TRUE);
  }
#endif
  if (bRedraw && m_hWnd) RedrawWindow(nullptr, nullptr, redraw);
  return previous;
}

LRESULT CLogListCtrl::OnSetFace(WPARAM wParam, LPARAM lParam) {
  SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam), static_cast<BOOL>(wParam));
  return 1;
}

LRESULT CLogListCtrl::OnGetValue(WPARAM, LPARAM) { return m_nDialogValue; }

LRESULT CLogListCtrl::OnSetValue(WPARAM wParam, LPARAM) {
  m_nDialogValue = static_cast<int>(wParam);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Model

_tagKwListCtrlColumn* CLogListCtrl::GetColumn(int column) const {
  return column >= 0 && column < GetColumnCount() ? m_arrColumns[column] : nullptr;
}

_tagKwListCtrlItem* CLogListCtrl::GetItem(int row) const {
  return row >= 0 && row < GetItemCount() ? m_arrItems[row] : nullptr;
}

_tagKwListCtrlItemData* CLogListCtrl::GetCell(int row, int column) const {
  _tagKwListCtrlItem* item = GetItem(row);
  return item && column >= 0 && column < item->arrCells.GetSize() ? item->arrCells[column] : nullptr;
}

void CLogListCtrl::RecalcLayout() {
  if (m_editInfo.bEditing) {
    if (m_nViewMode == kViewReport) {
      EndReportEdit(TRUE);
    } else {
      EndGridEdit(TRUE);
    }
  }
  if (m_nViewMode == kViewReport) {
    LayoutReportView();
  } else {
    LayoutGridView();
  }
}

int CLogListCtrl::InsertColumn(int index, const CString& heading, int width, int format) {
  _tagKwListCtrlColumn* column = new _tagKwListCtrlColumn;
  column->nIndex = column->nOrder = index;
  column->nWidth = width;
  column->nFormat = format;
  column->strHeading = heading;
  const INT_PTR at = std::clamp<INT_PTR>(index, 0, m_arrColumns.GetSize());
  m_arrColumns.InsertAt(at, column);
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto& cells = m_arrItems[i]->arrCells;
    cells.InsertAt(std::min(at, cells.GetSize()), new _tagKwListCtrlItemData);
  }
  RecalcLayout();
  if (m_hWnd) {
    CRect client;
    GetClientRect(&client);
    InvalidateRect(CRect(client.left, client.top, client.right, client.top + m_nHeaderHeight));
  }
  return index;
}

int CLogListCtrl::InsertItem(int index, const CString& text, int alignment, BOOL bRedraw) {
  _tagKwListCtrlItem* row = new _tagKwListCtrlItem;
  for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i) row->arrCells.Add(new _tagKwListCtrlItemData);
  row->SetText(0, text, alignment);
  row->nIndex = index;
  m_arrItems.InsertAt(std::clamp<INT_PTR>(index, 0, m_arrItems.GetSize()), row);
  if (bRedraw) {
    RecalcLayout();
    if (m_hWnd) {
      Invalidate();
      UpdateWindow();
    }
  }
  return index;
}

// An open edit ends before rows go: committed while the edited row stays (its notice still names
// the row by its index before the removal), cancelled when the edited row itself is removed, so
// the editor never writes into a freed cell.
void CLogListCtrl::EndEditBeforeRemoving(int row) {
  if (m_editInfo.bEditing) EndEdit(row >= 0 && m_editInfo.nRow != row);
}

BOOL CLogListCtrl::DeleteItem(int index) {
  _tagKwListCtrlItem* row = GetItem(index);
  if (!row) return FALSE;
  EndEditBeforeRemoving(index);
  FreeRow(row, TRUE);
  m_arrItems.RemoveAt(index);
  RecalcLayout();
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
  return TRUE;
}

BOOL CLogListCtrl::DeleteAllItems() {
  EndEditBeforeRemoving(-1);
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) FreeRow(m_arrItems[i], TRUE);
  m_arrItems.RemoveAll();
#ifndef PAGORA_READER_BUILD
  if (m_pCombo) {
    if (m_pCombo->GetSafeHwnd()) m_pCombo->DestroyWindow();
    delete m_pCombo;
    m_pCombo = nullptr;
  }
#endif
  RecalcLayout();
  if (m_hWnd) Invalidate();
  return TRUE;
}

CString CLogListCtrl::GetItemText(int row, int column) const {
  _tagKwListCtrlItem* item = GetItem(row);
  return item ? item->GetText(column) : CString();
}

BOOL CLogListCtrl::SetItemText(int row, int column, const CString& text, int alignment) {
  _tagKwListCtrlItem* item = GetItem(row);
  if (!item) return FALSE;
  if (m_editInfo.bEditing) {
    if (m_nViewMode == kViewReport) {
      EndReportEdit(FALSE);
    } else {
      EndGridEdit(FALSE);
    }
  }
  item->SetText(column, text, alignment);
  if (m_hWnd) Invalidate();
  return TRUE;
}

CString CLogListCtrl::GetColumnText(int column) const {
  if (column < 0) return m_strRowHeaderHeading;
  _tagKwListCtrlColumn* record = GetColumn(column);
  return record ? record->strHeading : CString();
}

void CLogListCtrl::SetColumnWidth(int column, int width) {
  if (column >= GetColumnCount()) return;
  if (column < 0) {
    m_nRowHeaderWidth = std::max(width, 1);
    if (m_hWnd) Invalidate();
    return;
  }
  _tagKwListCtrlColumn* record = m_arrColumns[column];
  const int grown = width - record->nWidth;
  record->nWidth = width;
  if (m_pHBar && m_pHBar->GetSafeHwnd()) {
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    m_pHBar->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
    info.fMask = SIF_RANGE;
    info.nMax += grown;
    m_pHBar->SendMessage(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  }
  RecalcLayout();
  if (m_hWnd) Invalidate();
}

void CLogListCtrl::SortItems(int column, BOOL bAscending) {
  BeginWaitCursor();
  _tagKwListCtrlColumn* record = GetColumn(column);
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      const BOOL after = record && record->pfnCompare
                             ? record->pfnCompare(record, m_arrItems[i], m_arrItems[j])
                             : CompareItems(column, i, j);
      if ((after != 0) == (bAscending != 0)) std::swap(m_arrItems[i], m_arrItems[j]);
    }
  }
  EndWaitCursor();
}

BOOL CLogListCtrl::CompareItems(int column, int i, int j) {
  return ListTextNotLess(GetItemText(i, column), GetItemText(j, column));
}

void CLogListCtrl::DrawOwnerCell(CDC*, _tagKwListCtrlItem*, _tagKwListCtrlItemData*) {}

BOOL CLogListCtrl::OnCellClick(UINT, _tagKwListCtrlItemData*, UINT, int, int) { return TRUE; }

RECT CLogListCtrl::GetCellEditRect(_tagKwListCtrlItemData* cell) {
  CRect rect(cell->rcCell);
  rect.OffsetRect(-m_nHPos, -m_nVPos);
  rect.right += 1;
  rect.bottom += 1;
  return rect;
}

// ---------------------------------------------------------------------------------------------
// Selection

int CLogListCtrl::GetFirstSelectedItem() const {
  for (int i = 0; i < GetItemCount(); ++i) {
    if (m_arrItems[i]->bSelected) return i;
  }
  return -1;
}

void CLogListCtrl::SelectItem(int index) {
  if (index >= GetItemCount()) return;
  const DWORD now = ::GetTickCount();
  for (int i = 0; i < GetItemCount(); ++i) {
    if (index < 0 || i == index) {
      m_arrItems[i]->bSelected = TRUE;
      m_arrItems[i]->dwSelectTime = now;
    }
  }
  if (m_hWnd) Invalidate();
}

void CLogListCtrl::ClearSelection() {
  for (int i = 0; i < GetItemCount(); ++i) m_arrItems[i]->bSelected = FALSE;
}

void CLogListCtrl::SelectRange(int a, int b) {
  const int last = GetItemCount() - 1;
  if (last < 0) return;
  a = std::clamp(a, 0, last);
  b = std::clamp(b, 0, last);
  for (int i = 0; i <= last; ++i) m_arrItems[i]->bSelected = i >= std::min(a, b) && i <= std::max(a, b);
}

int CLogListCtrl::GetSelectedItems(CArray<int, int>& out, BOOL bByTime) const {
  std::vector<int> rows;
  for (int i = 0; i < GetItemCount(); ++i) {
    if (m_arrItems[i]->bSelected) rows.push_back(i);
  }
  if (bByTime) {
    std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) {
      return m_arrItems[a]->dwSelectTime < m_arrItems[b]->dwSelectTime;
    });
  }
  out.RemoveAll();
  for (int row : rows) out.Add(row);
  return static_cast<int>(out.GetSize());
}

BOOL CLogListCtrl::SameSelection(const CArray<int, int>& before) const {
  CArray<int, int> now;
  GetSelectedItems(now, FALSE);
  if (now.GetSize() != before.GetSize()) return FALSE;
  for (INT_PTR i = 0; i < now.GetSize(); ++i) {
    if (now[i] != before[i]) return FALSE;
  }
  return TRUE;
}

void CLogListCtrl::NotifySelectionChange(const CArray<int, int>& before) {
  if (!SameSelection(before)) Notify(WM_LOGLIST_SELCHANGED, GetDlgCtrlID(), reinterpret_cast<LPARAM>(this));
}

void CLogListCtrl::EnsureVisible(int row) {
  _tagKwListCtrlItem* item = GetItem(row);
  if (!item) return;
  if (m_nViewMode == kViewReport) {
    m_nVPos = (m_bShowHeader ? m_nHeaderHeight : 0) + row * m_nRowHeight;
  } else if (m_nViewMode == kViewThumbnail) {
    m_nVPos = item->rcCell.top;
  } else {
    return;
  }
  if (m_bVertShown) SetBarPos(m_pVBar, m_nVPos, TRUE);
}

int CLogListCtrl::GetCheck(int row, int column, int& checked) const {
  _tagKwListCtrlColumn* record = GetColumn(column);
  if (!GetItem(row) || !record || record->nEditor != kEditorCheck) return -1;
  checked = !GetItemText(row, column).IsEmpty();
  return 0;
}

void CLogListCtrl::SetCheck(int row, int column, BOOL bChecked) {
  _tagKwListCtrlColumn* record = GetColumn(column);
  if (GetItem(row) && record && record->nEditor == kEditorCheck) {
    SetItemText(row, column, bChecked ? L"m" : L"", 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Layout

SKwListMetrics CLogListCtrl::Metrics() const {
  return {m_nRowHeight, m_nSpacingX, m_nSpacingY, m_szThumb, m_szIcon, m_szTile, m_bShowLabels};
}

SIZE CLogListCtrl::GridCell() const { return ListGridCell(m_nViewMode, Metrics()); }

void CLogListCtrl::PlaceBar(CKwScrollBar* bar, BOOL bShown, int x, int y, int w, int h) {
  if (!bar->GetSafeHwnd()) return;
  if (bShown) {
    bar->MoveWindow(x, y, w, h, TRUE);
  } else {
    bar->MoveWindow(0, 0, 0, 0, TRUE);
  }
}

void CLogListCtrl::SetBarRange(CKwScrollBar* bar, int maximum, int page) {
  SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE, 0, maximum, static_cast<UINT>(std::max(page, 0))};
  bar->SetScrollInfo(&info, TRUE);
}

void CLogListCtrl::SetBarPos(CKwScrollBar* bar, int pos, BOOL bRedraw) {
  if (bar && bar->GetSafeHwnd()) bar->SetScrollPos(pos, bRedraw);
}

int CLogListCtrl::BarMaximum(CKwScrollBar* bar) const {
  int minimum = 0, maximum = 0;
  if (bar && bar->GetSafeHwnd()) bar->GetScrollRange(&minimum, &maximum);
  return maximum;
}

int CLogListCtrl::BarPage(CKwScrollBar* bar) const {
  SCROLLINFO info = {sizeof(info), SIF_PAGE};
  if (bar && bar->GetSafeHwnd()) bar->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  return static_cast<int>(info.nPage);
}

void CLogListCtrl::LayoutReportView() {
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  m_rcItemArea = client;
  if (!m_pVBar) return;
  m_rcItemArea.left -= m_nRowHeaderWidth;
  m_rcItemArea.top += m_nHeaderHeight;
  m_nContentWidth = 0;
  for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i) m_nContentWidth += m_arrColumns[i]->nWidth;
  m_nContentHeight = GetItemCount() * m_nRowHeight;
  const SKwReportSizes sizes = {client.Width(), client.Height(), m_nContentWidth, m_nContentHeight,
                                m_nRowHeaderWidth, m_nHeaderHeight, m_bShowHeader, m_nVScrollWidth,
                                m_nHScrollHeight};
  ReportBars(sizes, m_bVertShown, m_bHorzShown);
  const int w1 = client.Width() - 1;
  const int h1 = client.Height() - 1;
  const BOOL both = m_bVertShown && m_bHorzShown;
  PlaceBar(m_pVBar, m_bVertShown, w1 - m_nVScrollWidth, 1, m_nVScrollWidth,
           both ? h1 - m_nHScrollHeight : h1 - 1);
  PlaceBar(m_pHBar, m_bHorzShown, 1, h1 - m_nHScrollHeight,
           both ? w1 - m_nHScrollHeight - 1 : w1 - 1, m_nHScrollHeight);
  SetBarRange(m_pHBar, m_nContentWidth, w1 - 2 * m_nVScrollWidth - m_nRowHeaderWidth);
  CRect hbarClient(0, 0, 0, 0);
  if (m_pHBar->GetSafeHwnd()) m_pHBar->GetClientRect(&hbarClient);
  SetBarRange(m_pVBar, m_nContentHeight + hbarClient.Height() + 5, m_rcItemArea.Height());
  if (!m_bVertShown) m_nVPos = 0;
  if (!m_bHorzShown) m_nHPos = 0;
  SetBarPos(m_pVBar, m_nVPos, TRUE);
  SetBarPos(m_pHBar, m_nHPos, TRUE);
  if (m_bVertShown) m_rcItemArea.right -= m_nVScrollWidth;
  if (m_bHorzShown) m_rcItemArea.bottom -= m_nHScrollHeight;
}

void CLogListCtrl::LayoutGridView() {
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  m_rcItemArea = client;
  if (!m_pVBar) return;
  const int w = client.Width() - 2;
  const int h = client.Height() - 2;
  const SKwGridFlow flow = GridFlow(w, h, GridCell(), GetItemCount(), m_nVScrollWidth, m_nViewMode == kViewList);
  m_nContentHeight = flow.nContentHeight;
  m_bVertShown = flow.bVertical;
  m_bHorzShown = FALSE;
  PlaceBar(m_pVBar, m_bVertShown, w + 1 - m_nVScrollWidth, 1, m_nVScrollWidth, h);
  PlaceBar(m_pHBar, FALSE, 0, 0, 0, 0);
  if (m_nViewMode == kViewIcon) {
    SetBarRange(m_pVBar, m_nContentHeight + 15, h);
  } else {
    SetBarRange(m_pVBar, m_nContentHeight + 5, client.Height());
  }
  if (!m_bVertShown) m_nVPos = 0;
  m_nHPos = 0;
  SetBarPos(m_pVBar, m_nVPos, m_nViewMode != kViewThumbnail);
  if (m_bVertShown) m_rcItemArea.right -= m_nVScrollWidth + 2;
}

void CLogListCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx <= 0) return;
  RecalcLayout();
  if (m_bVertShown && m_nVPos > BarMaximum(m_pVBar) - cy) {
    m_nVPos = std::max(0, BarMaximum(m_pVBar) - cy);
    SetBarPos(m_pVBar, m_nVPos, TRUE);
  }
  if (m_bHorzShown && m_nHPos > BarMaximum(m_pHBar) - cx) {
    m_nHPos = std::max(0, BarMaximum(m_pHBar) - cx);
    SetBarPos(m_pHBar, m_nHPos, TRUE);
  }
}

// ---------------------------------------------------------------------------------------------
// Painting

HFONT CLogListCtrl::ControlFont() const {
  if (m_pFace) return m_pFace->hFont[0];
  if (m_pFont && m_pFont->GetSafeHandle()) return static_cast<HFONT>(m_pFont->GetSafeHandle());
  return GetDefaultFace()->hFont[0];
}

HIMAGELIST CLogListCtrl::SmallList() const {
  return m_hSmallOverride ? m_hSmallOverride : m_imlSmall.GetSafeHandle();
}

HIMAGELIST CLogListCtrl::LargeList() const {
  return m_hSmallOverride ? m_hLargeOverride : m_imlLarge.GetSafeHandle();
}

COLORREF CLogListCtrl::FaceOr(int slot, COLORREF copy) const {
  return m_pFace ? m_pFace->crColor[slot] : copy;
}

CString CLogListCtrl::LabelText(_tagKwListCtrlItem* row) const { return row->GetText(m_nLabelColumn); }

void CLogListCtrl::OnPaint() {
  CPaintDC dc(this);
  DrawContent(&dc);
  if (m_bRubberBand) {
    dc.SetROP2(R2_XORPEN);
    CRect band(m_ptPress, m_ptRubber);
    band.NormalizeRect();
    dc.DrawFocusRect(band);
  }
}

void CLogListCtrl::ExcludeChildWindowsFromRegion(CWnd* window, CRgn* region) {
  for (HWND child = ::GetTopWindow(window->m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child) || ::GetParent(child) != window->m_hWnd) continue;
    CRect rect;
    ::GetWindowRect(child, &rect);
    window->ScreenToClient(&rect);
    HRGN cut = ::CreateRectRgnIndirect(&rect);
    HRGN rest = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(rest, static_cast<HRGN>(region->GetSafeHandle()), cut, RGN_DIFF);
    ::CombineRgn(static_cast<HRGN>(region->GetSafeHandle()), rest, nullptr, RGN_COPY);
    ::DeleteObject(cut);
    ::DeleteObject(rest);
  }
}

void CLogListCtrl::DrawContent(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height());
  HGDIOBJ oldBitmap = mem.SelectObject(bitmap.GetSafeHandle());
  mem.FillSolidRect(client, IsWindowEnabled() ? FaceOr(IDS_COLOR_LISTBOX, m_crBack)
                                              : FaceOr(IDS_COLOR_LISTBOXGRAY, m_crBackDisabled));
  HGDIOBJ oldFont = mem.SelectObject(ControlFont());
  mem.SetBkMode(TRANSPARENT);
  switch (m_nViewMode) {
    case kViewReport: DrawReportView(&mem, client); break;
    case kViewIcon: DrawIconView(&mem, client); break;
    case kViewTile: DrawTileView(&mem, client); break;
    case kViewThumbnail: DrawThumbnailView(&mem, client); break;
    case kViewList: DrawListView(&mem, client); break;
    default: break;
  }
  mem.SetViewportOrg(0, 0);
  ::SelectClipRgn(mem, nullptr);
  mem.IntersectClipRect(client);
  if (m_pFace) {
    mem.Draw3dRect(client, m_pFace->crColor[IDS_COLOR_BOTTOMRIGHT], m_pFace->crColor[IDS_COLOR_TOPLEFT]);
  } else {
    mem.Draw3dRect(client, m_crFrameTopLeft, m_crFrameBottomRight);
  }
  CRgn region;
  region.CreateRectRgnIndirect(client);
  ExcludeChildWindowsFromRegion(this, &region);
  pDC->SelectClipRgn(&region);
  pDC->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
}

void CLogListCtrl::DrawReportView(CDC* pDC, CRect rect) {
  rect.DeflateRect(1, 1);
  if (m_bShowHeader) DrawHeader(pDC, rect);
  DrawReportRows(pDC, rect);
}

void CLogListCtrl::DrawHeader(CDC* pDC, const CRect& rect) {
  const int w = rect.Width();
  pDC->SetViewportOrg(1 - m_nHPos, 0);
  pDC->SetTextColor(m_crText);
  const CRect band(m_nHPos, 2, m_nHPos + w, m_nHeaderHeight);
  pDC->FillSolidRect(band, m_crHeader);
  if (m_b3dFrames) pDC->Draw3dRect(band, m_crFrameBottomRight, m_crFrameTopLeft);
  int x = m_nRowHeaderWidth;
  for (int i = 0; i < GetColumnCount(); ++i) {
    _tagKwListCtrlColumn* column = m_arrColumns[i];
    column->nIndex = i;
    if (!column->bVisible) {
      ::SetRectEmpty(&column->rcHeader);
      continue;
    }
    column->rcHeader = CRect(x, 2, x + column->nWidth, m_nHeaderHeight);
    if (x + column->nWidth >= m_nHPos && i > m_nLastFrozenColumn && x <= m_nHPos + w) {
      DrawHeaderCell(pDC, column, column->rcHeader);
    }
    x += column->nWidth;
  }
  x = m_nRowHeaderWidth;
  for (int i = 0; i <= m_nLastFrozenColumn && i < GetColumnCount() && x <= w; ++i) {
    _tagKwListCtrlColumn* column = m_arrColumns[i];
    if (!column->bVisible) continue;
    column->rcHeader = CRect(m_nHPos + x, 2, m_nHPos + x + column->nWidth, m_nHeaderHeight);
    pDC->FillSolidRect(&column->rcHeader, m_crHeader);
    DrawHeaderCell(pDC, column, column->rcHeader);
    x += column->nWidth;
  }
  if (m_nMouseState == 10 && m_bmColumnDrag.GetSafeHandle()) {
    CDC image;
    image.CreateCompatibleDC(pDC);
    HGDIOBJ old = image.SelectObject(m_bmColumnDrag.GetSafeHandle());
    pDC->BitBlt(m_rcColumnDrag.left, m_rcColumnDrag.top, m_rcColumnDrag.Width() - 1,
                m_rcColumnDrag.Height() - 1, &image, 1, 1, SRCPAINT);
    image.SelectObject(old);
  }
  if (m_nRowHeaderWidth > 1) {
    pDC->FillSolidRect(CRect(m_nHPos - 1, 2, m_nHPos + m_nRowHeaderWidth - 1, m_nHeaderHeight - 1), m_crHeader);
    if (!m_strRowHeaderHeading.IsEmpty()) {
      CRect text(m_nHPos + 5, 2, m_nHPos + m_nRowHeaderWidth - 5, m_nHeaderHeight - 1);
      pDC->DrawText(m_strRowHeaderHeading, text, kCornerFormat);
    }
    if (m_b3dFrames) {
      pDC->Draw3dRect(CRect(m_nHPos, 2, m_nHPos + m_nRowHeaderWidth, m_nHeaderHeight), m_crFrameTopLeft,
                      m_crFrameBottomRight);
    }
  }
}

// Draws the image before a cell's text and moves the text's rectangle past it.
void CLogListCtrl::DrawImageAndText(CDC* pDC, CRect rect, int alignment, HIMAGELIST list, int image,
                                    const CString& text, BOOL bCentreMinimum) {
  const int textWidth = pDC->GetTextExtent(text).cx;
  const SIZE size = IconSize(list);
  if (HasImage(list, image) && size.cx + 4 < rect.Width() && size.cy < rect.Height()) {
    const int y = rect.top + (rect.Height() - size.cy) / 2;
    int x = rect.left + 2;
    if (alignment == 2) {
      x = std::max<int>(rect.left + 2, rect.right - 4 - size.cx - textWidth);
    } else if (alignment == 1) {
      const int offset = (rect.Width() - size.cx - textWidth - 4) / 2 + 2;
      x = rect.left + (bCentreMinimum ? std::max(2, offset) : offset);
    }
    DrawImage(pDC, list, image, x, y);
    rect.left = x + size.cx + 2;
    if (alignment == 1) rect.right = std::min<int>(rect.right, rect.left + textWidth);
  }
  pDC->DrawText(text, rect, alignment | kCellFormat);
}

void CLogListCtrl::DrawHeaderCell(CDC* pDC, _tagKwListCtrlColumn* column, CRect rect) {
  if (column->nFormat == 0) rect.left += 4;
  if (column->nFormat == 2) rect.right -= 4;
  HIMAGELIST list = column->nImage >= 0 ? m_imlHeader.GetSafeHandle() : column->imageList.GetSafeHandle();
  const int image = column->nImage >= 0 ? column->nImage : 0;
  if (m_nHeaderHeight > m_szText.cy) {
    if (m_bHeaderSort && column->nWidth > 20 && m_nHeaderHeight > 16 && column->bSortable &&
        column->bSortMark) {
      const int textWidth = pDC->GetTextExtent(column->strHeading).cx;
      int x;
      if (column->nFormat == 2) {
        x = rect.right - 15;
        rect.right = x;
        x = std::max<int>(x, rect.left + 10);
      } else if (column->nFormat == 1) {
        x = std::min<int>(rect.right - 5, rect.left + (rect.Width() + textWidth) / 2 + 15);
      } else {
        x = std::min<int>(textWidth + rect.left + 15, rect.right - 10);
      }
      DrawTriangleArrow(pDC, column->bSortAscending ? 0 : 1, x, rect.top + (m_nHeaderHeight - 16) / 2);
      rect.right -= 16;
    }
    DrawImageAndText(pDC, rect, column->nFormat, list, image, column->strHeading, TRUE);
  } else {
    DrawImageAndText(pDC, rect, column->nFormat, list, image, CString(), TRUE);
  }
  const CRect& header = column->rcHeader;
  if (m_b3dFrames) {
    const BOOL pressed = column->nIndex == m_nPressedColumn;
    pDC->Draw3dRect(&header, pressed ? m_crFrameTopLeft : m_crFrameBottomRight,
                    pressed ? m_crFrameBottomRight : m_crFrameTopLeft);
    if (column->nIndex == GetColumnCount() - 1) {
      pDC->Draw3dRect(CRect(header.right, header.top, header.right + 1, header.bottom - 1), m_crFrameTopLeft,
                      m_crFrameBottomRight);
    }
  }
  if (m_nMouseState == 10) {
    if (m_nDropIndex == column->nIndex) {
      pDC->Draw3dRect(CRect(header.left - 1, header.top, header.left + 1, header.bottom), m_crMarker, m_crMarker);
    } else if (m_nDropIndex == GetColumnCount() && column->nIndex == GetColumnCount() - 1) {
      pDC->Draw3dRect(CRect(header.right - 1, header.top, header.right + 1, header.bottom), m_crMarker, m_crMarker);
    }
  }
}

void CLogListCtrl::DrawReportRows(CDC* pDC, const CRect& rect) {
  HRGN clip = ::CreateRectRgn(m_rcItemArea.left, m_bShowHeader ? m_rcItemArea.top + 1 : 0,
                              m_rcItemArea.right - 1, m_rcItemArea.bottom - 1);
  ::SelectClipRgn(*pDC, clip);
  ::DeleteObject(clip);
  CPen pen(PS_SOLID, 1, m_crGridLine);
  HGDIOBJ oldPen = pDC->SelectObject(pen.GetSafeHandle());
  int y = m_bShowHeader ? m_nHeaderHeight : 0;
  pDC->SetViewportOrg(1 - m_nHPos, -m_nVPos);
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    row->nIndex = i;
    if (m_bRowNumbers) row->strRowText.Format(L"%d", i + 1);
    row->rcRow = CRect(rect.left, y, rect.right, y + m_nRowHeight);
    if (y + m_nRowHeight < m_nVPos || y > m_nVPos + rect.Height()) {
      int x = m_nRowHeaderWidth;
      for (int j = 0; j < row->arrCells.GetSize() && j < GetColumnCount(); ++j) {
        _tagKwListCtrlItemData* cell = row->arrCells[j];
        if (!m_arrColumns[j]->bVisible) {
          ::SetRectEmpty(&cell->rcCell);
          continue;
        }
        cell->rcCell = CRect(x, y, x + m_arrColumns[j]->nWidth, y + m_nRowHeight);
        x += m_arrColumns[j]->nWidth;
      }
    } else {
      pDC->SetTextColor(IsHighlighted(row) ? m_crTextSelected : m_crText);
      DrawReportRow(pDC, row, y, rect);
      if (m_nMouseState == 22) {
        const int right = std::min<int>(rect.right, m_nContentWidth + m_nRowHeaderWidth);
        CPen marker(PS_SOLID, 1, m_crMarker);
        HGDIOBJ old = pDC->SelectObject(marker.GetSafeHandle());
        for (int line : {m_nDropIndex == i ? y : INT_MIN,
                         i == count - 1 && m_nDropIndex == count ? y + m_nRowHeight : INT_MIN}) {
          if (line == INT_MIN) continue;
          pDC->MoveTo(rect.left, line);
          pDC->LineTo(right, line);
        }
        pDC->SelectObject(old);
      }
    }
    y += m_nRowHeight;
    m_nItemsBottom = y;
  }
  pDC->SelectObject(oldPen);
}

void CLogListCtrl::PaintCell(CDC* pDC, _tagKwListCtrlItem* row, int column, const CRect& rect) {
  _tagKwListCtrlItemData* cell = row->arrCells[column];
  if (cell->bOwnerDraw) {
    cell->rcCell = rect;
    DrawOwnerCell(pDC, row, cell);
  } else {
    DrawSubItem(pDC, row, column, rect);
  }
}

void CLogListCtrl::DrawReportRow(CDC* pDC, _tagKwListCtrlItem* row, int y, const CRect& rect) {
  const COLORREF fill = m_pFace ? m_pFace->crColor[IDS_COLOR_WINDOW] : m_crHeader;
  const COLORREF topLeft = m_pFace ? m_pFace->crColor[IDS_COLOR_BOTTOMRIGHT] : m_crFrameTopLeft;
  const COLORREF bottomRight = m_pFace ? m_pFace->crColor[IDS_COLOR_TOPLEFT] : m_crFrameBottomRight;
  const int cells = static_cast<int>(std::min<INT_PTR>(row->arrCells.GetSize(), m_arrColumns.GetSize()));
  int x = m_nRowHeaderWidth;
  for (int j = 0; j < cells; ++j) {
    _tagKwListCtrlColumn* column = m_arrColumns[j];
    _tagKwListCtrlItemData* cell = row->arrCells[j];
    if (!column->bVisible) {
      ::SetRectEmpty(&cell->rcCell);
      continue;
    }
    const CRect box(x, y, x + column->nWidth, y + m_nRowHeight);
    cell->rcCell = box;
    if (box.right >= m_nHPos && j > m_nLastFrozenColumn) PaintCell(pDC, row, j, box);
    x = box.right;
    if (!m_bDragCursor && x > m_nHPos + rect.Width()) break;
  }
  x = m_nRowHeaderWidth;
  for (int j = 0; j <= m_nLastFrozenColumn && j < cells && x <= rect.Width(); ++j) {
    _tagKwListCtrlColumn* column = m_arrColumns[j];
    if (!column->bVisible) continue;
    const CRect box(m_nHPos + x, y, m_nHPos + x + column->nWidth, y + m_nRowHeight);
    FillBelowTop(pDC, box, fill);
    PaintCell(pDC, row, j, box);
    x += column->nWidth;
  }
  if (m_nRowHeaderWidth > 1) {
    CRect box(m_nHPos, y, m_nHPos + m_nRowHeaderWidth, y + m_nRowHeight + 1);
    if (row->nIndex > 0) box.top += 1;
    pDC->FillSolidRect(box, fill);
    row->rcRow = box;
    if (m_b3dFrames) pDC->Draw3dRect(box, topLeft, bottomRight);
    if (m_nRowHeight > m_szText.cy) {
      if (row->nRowAlign == 0) box.left += 4;
      if (row->nRowAlign == 2) box.right -= 4;
      const BOOL own = row->nReportImage < 0;
      DrawImageAndText(pDC, box, row->nRowAlign, own ? row->imageList.GetSafeHandle() : SmallList(),
                       own ? 0 : row->nReportImage, row->strRowText, FALSE);
    }
  }
}

void CLogListCtrl::DrawSubItem(CDC* pDC, _tagKwListCtrlItem* row, int column, CRect rect) {
  _tagKwListCtrlItemData* cell = row->arrCells[column];
  cell->rcCell = rect;
  if (IsHighlighted(row)) {
    FillBelowTop(pDC, rect, FaceOr(IDS_COLOR_LISTBOX_SELECTBACK, m_crSelectFill));
  } else if (row->crBack) {
    FillBelowTop(pDC, rect, row->crBack);
  }
  if (cell->crFill) {
    CRect box(rect);
    box.DeflateRect(2, 2);
    pDC->FillSolidRect(box, cell->crFill);
    pDC->Draw3dRect(box, 0, 0);
  }
  if (m_bGridLines) {
    pDC->MoveTo(rect.right - 1, rect.top);
    pDC->LineTo(rect.right - 1, rect.bottom);
    pDC->LineTo(rect.left - 1, rect.bottom);
  }
  if (m_nRowHeight <= m_szText.cy) return;
  if (m_arrColumns[column]->nEditor == kEditorCheck) {
    HBITMAP glyph = GetCurrentFaceBitmap(cell->strText.IsEmpty() ? 0 : 1);
    BITMAP info = {};
    if (glyph && ::GetObjectW(glyph, sizeof(info), &info)) {
      CDC image;
      image.CreateCompatibleDC(pDC);
      HGDIOBJ old = image.SelectObject(glyph);
      pDC->BitBlt(rect.left + (rect.Width() - info.bmWidth) / 2, rect.top + (rect.Height() - info.bmHeight) / 2,
                  info.bmWidth, info.bmHeight, &image, 0, 0, SRCCOPY);
      image.SelectObject(old);
    }
    return;
  }
  if (cell->nAlign == 0) rect.left += 4;
  if (cell->nAlign == 2) rect.right -= 4;
  const COLORREF oldText = cell->crText ? pDC->SetTextColor(cell->crText) : pDC->GetTextColor();
  HIMAGELIST list = cell->imageList.GetSafeHandle() ? cell->imageList.GetSafeHandle() : SmallList();
  DrawImageAndText(pDC, rect, cell->nAlign, list, cell->nImage, cell->strText, TRUE);
  pDC->SetTextColor(oldText);
}

void CLogListCtrl::DrawIconImage(CDC* pDC, _tagKwListCtrlItem* row, int x, int y) {
  HIMAGELIST list = LargeList();
  if (IsHighlighted(row) && list) {
    const COLORREF old = ImageList_SetBkColor(list, GetDefaultFace()->crColor[IDS_COLOR_HIGHLIGHT]);
    DrawImage(pDC, list, row->nLargeImage, x, y, ILD_TRANSPARENT | ILD_BLEND50);
    ImageList_SetBkColor(list, old);
  } else {
    DrawImage(pDC, list, row->nLargeImage, x, y);
  }
}

void CLogListCtrl::DrawDropMarker(CDC* pDC, _tagKwListCtrlItem* row) {
  if (m_nMouseState != 22) return;
  CPen marker(PS_SOLID, 1, m_crMarker);
  HGDIOBJ old = pDC->SelectObject(marker.GetSafeHandle());
  const RECT& cell = row->rcCell;
  if (m_nDropIndex == row->nIndex) {
    pDC->MoveTo(cell.left - 2, cell.top + 2);
    pDC->LineTo(cell.left - 2, cell.bottom - 2);
  }
  if (row->nIndex == GetItemCount() - 1 && m_nDropIndex == GetItemCount()) {
    pDC->MoveTo(cell.right + 2, cell.top + 2);
    pDC->LineTo(cell.right + 2, cell.bottom - 2);
  }
  pDC->SelectObject(old);
}

void CLogListCtrl::DrawIconView(CDC* pDC, CRect rect) {
  const int barWidth = m_bVertShown ? m_nVScrollWidth : 0;
  rect.right -= barWidth;
  HRGN clip = ::CreateRectRgnIndirect(&m_rcItemArea);
  ::SelectClipRgn(*pDC, clip);
  ::DeleteObject(clip);
  pDC->SetViewportOrg(1 - m_nHPos, -m_nVPos);
  const SIZE cell = GridCell();
  const int sx = m_nSpacingX, sy = m_nSpacingY;
  int x = 5, y = 0;
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    row->nIndex = i;
    row->rcCell = CRect(x + sx, y + sy, x + cell.cx, y + cell.cy);
    row->rcLabel = CRect(x + sx + 1, y + m_szIcon.cy + sy + 6, x + cell.cx - 1, y + cell.cy + 6);
    row->rcImage = CRect(x + sx, y + sy + 3, x + cell.cx, y + m_szIcon.cy + sy + 3);
    if (x + 2 * cell.cx > rect.Width()) {
      x = 5;
      y += cell.cy;
    } else {
      x += cell.cx;
    }
  }
  const int iconWidth = IconSize(LargeList()).cx;
  for (int i = count - 1; i >= 0; --i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    if (row->rcCell.bottom < m_nVPos || row->rcCell.top > m_nVPos + rect.Height()) continue;
    const CRect image(row->rcImage);
    if (!IsHighlighted(row) && row->crBack) pDC->FillSolidRect(&row->rcLabel, row->crBack);
    DrawIconImage(pDC, row, image.left + std::max(0, (image.Width() - iconWidth) / 2), image.top);
    if (m_bShowLabels) {
      const CString text = LabelText(row);
      if (IsHighlighted(row)) {
        pDC->SetTextColor(m_crTextSelected);
        row->rcLabel = WrappedLabelRect(*pDC, text, row->rcLabel);
        pDC->FillSolidRect(&row->rcLabel, m_crSelectFill);
        pDC->DrawText(text, &row->rcLabel, kWrappedFormat);
      } else {
        pDC->SetTextColor(m_crText);
        pDC->DrawText(text, &row->rcLabel, kLabelFormat);
      }
    }
    DrawDropMarker(pDC, row);
  }
  if (count > 0) m_nItemsBottom = m_arrItems[count - 1]->rcCell.bottom;
  rect.right += barWidth;
  HRGN back = ::CreateRectRgnIndirect(&rect);
  ::SelectClipRgn(*pDC, back);
  ::DeleteObject(back);
}

BOOL CLogListCtrl::EnsureThumbnail(_tagKwListCtrlItem* row) {
  if (!row->pThumbPixels && m_pfnThumbnail) {
    row->nThumbWidth = m_szThumb.cx;
    row->nThumbHeight = m_szThumb.cy;
    if (!m_pfnThumbnail(row, this)) row->nThumbWidth = row->nThumbHeight = 0;
  }
  return row->pThumbPixels && row->nThumbWidth > 0 && row->nThumbHeight > 0;
}

void CLogListCtrl::DrawThumbnailPixels(CDC* pDC, _tagKwListCtrlItem* row, const RECT& rect) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = row->nThumbWidth;
  info.bmiHeader.biHeight = -row->nThumbHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int oldMode = pDC->SetStretchBltMode(COLORONCOLOR);
  ::StretchDIBits(*pDC, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0,
                  row->nThumbWidth, row->nThumbHeight, row->pThumbPixels, &info, DIB_RGB_COLORS, SRCCOPY);
  pDC->SetStretchBltMode(oldMode);
}

void CLogListCtrl::DrawThumbnailView(CDC* pDC, CRect rect) {
  if (m_bVertShown) rect.right -= m_nVScrollWidth;
  const SIZE cell = GridCell();
  const int columns = rect.Width() / cell.cx;
  const int x0 = (rect.Width() - columns * cell.cx - m_nSpacingX) / 2;
  pDC->SetViewportOrg(-m_nHPos, -m_nVPos);
  const int sx = m_nSpacingX, sy = m_nSpacingY;
  const SIZE icon = IconSize(LargeList());
  int x = x0, y = 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    row->nIndex = i;
    if (m_bRowNumbers) row->strRowText.Format(L"%d", i + 1);
    row->rcCell = CRect(x + sx, y + sy, x + sx + m_szThumb.cx + 6, y + cell.cy);
    row->rcRow = row->rcCell;
    row->rcLabel = CRect(x + sx + 3, y + m_szThumb.cy + sy + 6, x + sx + m_szThumb.cx + 3, y + cell.cy);
    row->rcImage = CRect(x + sx + 3, y + sy + 3, x + sx + m_szThumb.cx + 3, y + m_szThumb.cy + sy + 3);
    if (row->rcCell.bottom >= m_nVPos && row->rcCell.top <= m_nVPos + rect.Height()) {
      const BOOL lit = IsHighlighted(row);
      pDC->SetTextColor(lit ? m_crTextSelected : m_crText);
      pDC->FillSolidRect(&row->rcCell, lit ? m_crSelectFill : row->crBack ? row->crBack : m_crHeader);
      pDC->Draw3dRect(&row->rcCell, m_crFrameBottomRight, m_crFrameTopLeft);
      const CRect image(row->rcImage);
      if (EnsureThumbnail(row)) {
        DrawThumbnailPixels(pDC, row, FitThumbnail(image, row->nThumbWidth, row->nThumbHeight));
      } else {
        DrawImage(pDC, LargeList(), row->nLargeImage, image.left + std::max<int>(0, (image.Width() - icon.cx) / 2),
                  image.top + std::max<int>(0, (image.Height() - icon.cy) / 2));
      }
      pDC->Draw3dRect(image, m_crFrameTopLeft, m_crFrameBottomRight);
      if (m_bShowLabels) pDC->DrawText(LabelText(row), &row->rcLabel, kLabelFormat);
      DrawDropMarker(pDC, row);
    }
    x += cell.cx;
    if (x + cell.cx > rect.Width()) {
      y += cell.cy;
      x = x0;
    }
    m_nItemsBottom = row->rcCell.bottom;
  }
}

void CLogListCtrl::DrawTileView(CDC* pDC, CRect rect) {
  if (m_bVertShown) rect.right -= m_nVScrollWidth;
  pDC->SetViewportOrg(1 - m_nHPos, -m_nVPos);
  const SIZE cell = GridCell();
  const int sx = m_nSpacingX, sy = m_nSpacingY;
  const int tileHeight = IconSize(SmallList()).cy;
  int x = 5, y = 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    row->nIndex = i;
    row->rcCell = CRect(x + sx, y + sy, x + cell.cx, y + cell.cy);
    row->rcLabel = CRect(x + m_szTile.cx + sx + 10, y + sy, x + cell.cx, y + cell.cy);
    row->rcImage = CRect(x + sx + 4, y + sy, x + m_szTile.cx + sx + 10, y + cell.cy);
    if (row->rcCell.bottom >= m_nVPos && row->rcCell.top <= m_nVPos + rect.Height()) {
      const CString text = LabelText(row);
      if (IsHighlighted(row)) {
        pDC->SetTextColor(m_crTextSelected);
        pDC->FillSolidRect(TextBox(row->rcLabel, pDC->GetTextExtent(text), TRUE), m_crSelectFill);
      } else {
        pDC->SetTextColor(m_crText);
      }
      const CRect image(row->rcImage);
      DrawImage(pDC, SmallList(), row->nSmallImage, image.left,
                image.top + std::max(0, (image.Height() - tileHeight) / 2));
      pDC->DrawText(text, &row->rcLabel, kCellFormat);
      DrawDropMarker(pDC, row);
    }
    x += cell.cx;
    if (x + cell.cx > rect.Width()) {
      x = 5;
      y += cell.cy;
    }
    m_nItemsBottom = row->rcCell.bottom;
  }
}

void CLogListCtrl::DrawListView(CDC* pDC, CRect rect) {
  const int full = rect.Width();
  if (m_bVertShown) rect.right -= m_nVScrollWidth;
  pDC->SetViewportOrg(1 - m_nHPos, -m_nVPos);
  const SIZE cell = GridCell();
  const int sx = m_nSpacingX, sy = m_nSpacingY;
  const int tileHeight = IconSize(SmallList()).cy;
  int y = 3;
  for (int i = 0; i < GetItemCount(); ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    row->nIndex = i;
    row->rcCell = CRect(sx + 5, y + sy, full + 5, y + cell.cy);
    row->rcLabel = CRect(sx + m_szTile.cx + 15, y + sy, full + 5, y + cell.cy);
    row->rcImage = CRect(sx + 9, y + sy, sx + m_szTile.cx + 15, y + cell.cy);
    if (row->rcCell.bottom >= m_nVPos && row->rcCell.top <= m_nVPos + rect.Height()) {
      const CString text = LabelText(row);
      const CRect box = TextBox(row->rcLabel, pDC->GetTextExtent(text), FALSE);
      if (IsHighlighted(row)) {
        pDC->FillSolidRect(box, m_crSelectFill);
        pDC->SetTextColor(m_crTextSelected);
      } else {
        if (row->crBack) pDC->FillSolidRect(box, row->crBack);
        pDC->SetTextColor(m_crText);
      }
      const CRect image(row->rcImage);
      DrawImage(pDC, SmallList(), row->nSmallImage, image.left,
                image.top + std::max(0, (image.Height() - tileHeight) / 2));
      pDC->DrawText(text, &row->rcLabel, kListFormat);
      DrawDropMarker(pDC, row);
    }
    y += cell.cy;
    m_nItemsBottom = row->rcCell.bottom;
  }
}

// ---------------------------------------------------------------------------------------------
// Hit tests

BOOL CLogListCtrl::HitTest(_tagLogListHitInfo* out, int x, int y) {
  *out = _tagLogListHitInfo();
  return m_nViewMode == kViewReport ? HitTestReport(out, x, y) : HitTestGrid(out, x, y);
}

BOOL CLogListCtrl::HitTestReport(_tagLogListHitInfo* out, int x, int y) {
  if (y < m_nHeaderHeight && m_bShowHeader) {
    out->nArea = 1;
    const POINT point = {x + m_nHPos, y};
    for (int i = 0; i < GetColumnCount(); ++i) {
      _tagKwListCtrlColumn* column = m_arrColumns[i];
      if (!column->bVisible || !::PtInRect(&column->rcHeader, point)) continue;
      out->nRow = i;
      out->pObject = column;
      out->nEdge = 0;
      if (m_bResizing) {
        if (point.x <= column->rcHeader.left + 4) {
          out->nEdge = 1;
        } else if (point.x >= column->rcHeader.right - 4) {
          out->nEdge = 2;
        }
      }
      return TRUE;
    }
    return FALSE;
  }
  const POINT point = {x + m_nHPos, y + m_nVPos};
  for (int i = 0; i < GetItemCount(); ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    for (int j = 0; j < row->arrCells.GetSize(); ++j) {
      if (!::PtInRect(&row->arrCells[j]->rcCell, point)) continue;
      out->nRow = i;
      out->nColumn = j;
      out->pObject = row->arrCells[j];
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CLogListCtrl::HitTestGrid(_tagLogListHitInfo* out, int x, int y) {
  const POINT point = {x + m_nHPos, y + m_nVPos};
  for (int i = 0; i < GetItemCount(); ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    if (!::PtInRect(&row->rcCell, point)) continue;
    out->nRow = i;
    out->nColumn = 0;
    out->bOnLabel = ::PtInRect(&row->rcLabel, point);
    out->bOnImage = !out->bOnLabel && ::PtInRect(&row->rcImage, point);
    out->pObject = m_arrItems.GetData() + i;
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Selection by the mouse

void CLogListCtrl::PressSelect(int row) {
  CArray<int, int> before;
  const int selected = GetSelectedItems(before, FALSE);
  m_nDropIndex = -1;
  m_bClickedSelected = FALSE;
  const BOOL ctrlOrShift = KeyDown(VK_CONTROL) || KeyDown(VK_SHIFT);
  if (selected > 0 && m_bMultiSelect && (selected > 1 || ctrlOrShift)) {
    if (m_arrItems[row]->bSelected && m_bItemDrag) m_nMouseState = 21;
  } else {
    const DWORD now = ::GetTickCount();
    for (int i = 0; i < GetItemCount(); ++i) {
      _tagKwListCtrlItem* item = m_arrItems[i];
      if (i != row) {
        item->bSelected = FALSE;
        continue;
      }
      if (m_bItemDrag) m_nMouseState = 21;
      if (item->bSelected) {
        m_bClickedSelected = TRUE;
      } else if (!(ctrlOrShift && selected == 0 && m_bMultiSelect)) {
        item->bSelected = TRUE;
        item->dwSelectTime = now;
      }
    }
    Invalidate();
    NotifySelectionChange(before);
  }
  NotifyHit(WM_LOGLIST_ITEMDOWN, &m_hit);
}

// TRUE when the release opened the editor (the release handling stops there).
BOOL CLogListCtrl::ReleaseSelect(int row, int column) {
  CArray<int, int> before;
  const int selected = GetSelectedItems(before, FALSE);
  const DWORD now = ::GetTickCount();
  if (KeyDown(VK_SHIFT)) {
    int other = -1;
    for (int i = 0; i < selected && other < 0; ++i) {
      if (before[i] != row) other = before[i];
    }
    if (other >= 0) {
      for (int i = 0; i < GetItemCount(); ++i) {
        m_arrItems[i]->bSelected = i >= std::min(row, other) && i <= std::max(row, other);
        m_arrItems[i]->dwSelectTime = now;
      }
    }
  } else if (KeyDown(VK_CONTROL)) {
    m_arrItems[row]->bSelected = !m_arrItems[row]->bSelected;
    m_arrItems[row]->dwSelectTime = now;
  } else {
    if (selected == 1 && before[0] == row && m_bClickedSelected && m_bClickToEdit &&
        (m_nViewMode == kViewReport || m_bShowLabels)) {
      EditItem(row, column);
      return TRUE;
    }
    for (int i = 0; i < GetItemCount(); ++i) m_arrItems[i]->bSelected = i == row;
    m_arrItems[row]->dwSelectTime = now;
  }
  Invalidate();
  NotifySelectionChange(before);
  return FALSE;
}

// Makes the row the only selected one when it is not selected; returns the row.
int CLogListCtrl::SelectOnlyIfUnselected(int row, BOOL bStamp) {
  if (m_arrItems[row]->bSelected) return row;
  for (int i = 0; i < GetItemCount(); ++i) m_arrItems[i]->bSelected = i == row;
  if (bStamp) m_arrItems[row]->dwSelectTime = ::GetTickCount();
  return row;
}

// ---------------------------------------------------------------------------------------------
// Left button

void CLogListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnLButtonDown(nFlags, point);
  if (m_editInfo.bEditing) EndEdit(TRUE);
  if (GetFocus() != this) SetFocus();
  if (m_nViewMode == kViewReport) {
    OnLButtonDownReport(nFlags, point);
  } else {
    OnLButtonDownGrid(nFlags, point);
  }
  m_ptPress = point;
  m_bButtonDown = TRUE;
}

void CLogListCtrl::OnLButtonDownGrid(UINT, CPoint point) {
  if (HitTest(&m_hit, point.x, point.y)) {
    m_nAnchor = m_nRangeEnd = m_nCaret = m_hit.nRow;
    PressSelect(m_hit.nRow);
  }
  Invalidate();
}

void CLogListCtrl::OnLButtonDownReport(UINT nFlags, CPoint point) {
  const BOOL hit = HitTest(&m_hit, point.x, point.y);
  if (hit) m_nAnchor = m_nRangeEnd = m_nCaret = m_hit.nRow;
  if (m_nRowHeaderWidth - 10 < point.x && point.x < m_nRowHeaderWidth && m_bResizing) {
    m_nMouseState = 13;
    SetCapture();
    m_ptPress = m_ptMove = point;
    ::SetCursor(s_hCursors[kSizeWE]);
    return;
  }
  if (!hit) {
    Invalidate();
    if (GetFirstSelectedItem() >= 0) Notify(WM_LOGLIST_SELCHANGED, GetDlgCtrlID(), reinterpret_cast<LPARAM>(this));
    return;
  }
  if (m_hit.nArea == 0) {
    const int row = m_hit.nRow;
    const int column = m_hit.nColumn;
    int checked = 0;
    if (GetColumn(column) && m_arrColumns[column]->nEditor == kEditorCheck && GetCheck(row, column, checked) == 0) {
      BOOL locked = FALSE;
      for (INT_PTR i = 0; i < m_arrLockedRows.GetSize() && i < m_arrLockedColumns.GetSize(); ++i) {
        locked = locked || (m_arrLockedRows[i] == row && m_arrLockedColumns[i] == column);
      }
      if (!locked) SetCheck(row, column, !checked);
    }
    auto* cell = static_cast<_tagKwListCtrlItemData*>(m_hit.pObject);
    if (cell && !OnCellClick(WM_LBUTTONDOWN, cell, nFlags, point.x, point.y)) return;
    PressSelect(row);
    return;
  }
  m_rcTrackLine.SetRectEmpty();
  auto* column = static_cast<_tagKwListCtrlColumn*>(m_hit.pObject);
  m_nPressedColumn = m_hit.nRow;
  if (m_hit.nEdge == 0) {
    InvalidateRect(CRect(0, 0, m_rcItemArea.right, m_nHeaderHeight));
    if (m_bColumnDrag) {
      m_nMouseState = 9;
      m_ptPress = point;
      m_ptMove.x = point.x + m_nHPos - column->rcHeader.left;
    }
  } else if (m_hit.nEdge == 1) {
    m_nMouseState = 5;
    SetCapture();
    m_ptPress = m_ptMove = point;
  } else {
    m_nMouseState = 7;
    SetCapture();
    m_ptPress = point;
    ::SetCursor(s_hCursors[kSizeWE]);
  }
  if (m_hit.nRow >= 0) NotifyHit(WM_LOGLIST_HEADERDOWN, &m_hit);
}

void CLogListCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bButtonDown = FALSE;
  CWnd::OnLButtonUp(nFlags, point);
  if (!m_bRubberBand) {
    if (m_nViewMode == kViewReport) {
      OnLButtonUpReport(nFlags, point);
    } else {
      OnLButtonUpGrid(nFlags, point);
    }
  }
  _tagLogListHitInfo local;
  if (!HitTest(&local, point.x, point.y)) ClearSelection();
  m_bRubberBand = FALSE;
  ::ReleaseCapture();
  Invalidate();
}

void CLogListCtrl::OnLButtonUpGrid(UINT, CPoint point) {
  if (m_nMouseState == 22) {
    Drop(point);
  } else if (m_nPressedColumn >= 0) {
    m_nPressedColumn = -1;
    InvalidateRect(CRect(0, 0, m_rcItemArea.right, m_nHeaderHeight));
  } else if (HitTest(&m_hit, point.x, point.y) && ReleaseSelect(m_hit.nRow, m_hit.nColumn)) {
    return;
  }
  m_rcTrackLine.SetRectEmpty();
  m_nMouseState = 0;
}

void CLogListCtrl::EndTracking(int cursor) {
  ::ReleaseCapture();
  m_nPressedColumn = -1;
  Invalidate();
  ::SetCursor(s_hCursors[cursor]);
}

void CLogListCtrl::OnLButtonUpReport(UINT nFlags, CPoint point) {
  const int xx = point.x + m_nHPos;
  _tagKwListCtrlColumn* pressed = GetColumn(m_nPressedColumn);
  switch (m_nMouseState) {
    case 6:
      if (pressed) {
        int first = 0;
        while (first < GetColumnCount() && !m_arrColumns[first]->bVisible) ++first;
        if (m_nPressedColumn == first) {
          m_nRowHeaderWidth = m_bShowHeader ? std::max<int>(1, m_nRowHeaderWidth + xx - m_ptMove.x) : 1;
        } else if (_tagKwListCtrlColumn* previous = GetColumn(m_nPressedColumn - 1)) {
          previous->nWidth = std::max<int>(0, xx - previous->rcHeader.left);
        }
        RecalcLayout();
        Invalidate();
      }
      EndTracking(kArrow);
      break;
    case 8:
      if (pressed && xx >= pressed->rcHeader.left) {
        pressed->nWidth = xx - pressed->rcHeader.left;
        RecalcLayout();
        Invalidate();
      }
      EndTracking(kArrow);
      break;
    case 14:
      m_nRowHeaderWidth = m_bShowHeader ? std::max<int>(1, m_nRowHeaderWidth + m_nHPos - m_ptMove.x + point.x) : 1;
      EndTracking(kArrow);
      break;
    case 5:
    case 7:
    case 13:
      EndTracking(kArrow);
      break;
    case 10:
      ReleaseColumnDrag(point);
      ReleaseHeaderPress(point);
      break;
    case 9:
      ReleaseHeaderPress(point);
      break;
    case 22:
      Drop(point);
      break;
    default:
      if (m_nPressedColumn >= 0) {
        m_nPressedColumn = -1;
        InvalidateRect(CRect(0, 0, m_rcItemArea.right, m_nHeaderHeight));
      } else if (HitTest(&m_hit, point.x, point.y) && m_hit.nArea == 0) {
        auto* cell = static_cast<_tagKwListCtrlItemData*>(m_hit.pObject);
        if (cell && !OnCellClick(WM_LBUTTONUP, cell, nFlags, point.x, point.y)) return;
        if (ReleaseSelect(m_hit.nRow, m_hit.nColumn)) return;
      }
      break;
  }
  m_rcTrackLine.SetRectEmpty();
  m_nMouseState = 0;
}

void CLogListCtrl::ReleaseColumnDrag(CPoint point) {
  ::ReleaseCapture();
  _tagLogListHitInfo local;
  if (!HitTest(&local, point.x, 5) || local.nArea != 1) return;
  if (local.nRow == m_nPressedColumn || local.nRow <= m_nLastFrozenColumn) return;
  const int to = ColumnDropIndex(point.x);
  const int from = m_nPressedColumn;
  if (to < 0 || to == from) return;
  MoveColumn(from, to);
  RecalcLayout();
  Notify(WM_LOGLIST_COLUMNMOVED, MAKELONG(from, to), reinterpret_cast<LPARAM>(this));
}

void CLogListCtrl::MoveColumn(int from, int to) {
  const INT_PTR removeAt = from > to ? from + 1 : from;
  m_arrColumns.InsertAt(to, m_arrColumns[from]);
  m_arrColumns.RemoveAt(removeAt);
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto& cells = m_arrItems[i]->arrCells;
    if (from >= cells.GetSize() || to > cells.GetSize()) continue;
    cells.InsertAt(to, cells[from]);
    cells.RemoveAt(removeAt);
  }
}

void CLogListCtrl::ReleaseHeaderPress(CPoint point) {
  _tagLogListHitInfo local;
  HitTest(&local, point.x, 5);
  if (local.nArea == 0) {
    NotifyHit(WM_LOGLIST_ITEMDBLCLK, &local);
  } else if (m_bHeaderSort && local.nRow < GetColumnCount()) {
    // The hit names the column record; after a column move its place is looked up again.
    auto* column = static_cast<_tagKwListCtrlColumn*>(local.pObject);
    if (column && column->bSortable) {
      int index = 0;
      while (m_arrColumns[index] != column) ++index;
      column->bSortAscending = !column->bSortAscending;
      SortItems(index, column->bSortAscending);
      for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i) m_arrColumns[i]->bSortMark = FALSE;
      column->bSortMark = TRUE;
      Invalidate();
      UpdateWindow();
    }
    NotifyHit(WM_LOGLIST_HEADERCLICK, &local);
  }
  Invalidate();
  m_rcColumnDrag.SetRectEmpty();
  m_nPressedColumn = -1;
  m_nDropIndex = -1;
  ::SetCursor(s_hCursors[kArrow]);
}

int CLogListCtrl::ColumnDropIndex(int x) const {
  const int xx = x + m_nHPos;
  const int count = GetColumnCount();
  if (count == 0) return -1;
  if (xx < m_arrColumns[0]->rcHeader.left) return 0;
  if (xx > m_arrColumns[count - 1]->rcHeader.right) return count;
  for (int i = 0; i < count; ++i) {
    const RECT& header = m_arrColumns[i]->rcHeader;
    if (xx >= header.left && xx < header.right) return xx < (header.left + header.right) / 2 ? i : i + 1;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Mouse moves

void CLogListCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  CWnd::OnMouseMove(nFlags, point);
  if (m_nViewMode == kViewReport) {
    TrackMouseReport(nFlags, point.x, point.y);
  } else {
    TrackMouseGrid(nFlags, point.x, point.y);
  }
  if (m_bDragCursor && m_bButtonDown) BuildDragCursor(m_ptPress.x, m_ptPress.y);
  m_bButtonDown = FALSE;
}

void CLogListCtrl::MoveTrackingLine(int x) {
  CClientDC dc(this);
  if (!m_rcTrackLine.IsRectEmpty()) dc.InvertRect(m_rcTrackLine);
  int bottom = m_nItemsBottom - m_nVPos;
  if (m_bHorzShown && m_rcItemArea.bottom < bottom) {
    bottom -= m_nHScrollHeight + 5;
  } else if (!m_bHorzShown && m_nHeaderHeight >= bottom) {
    bottom = m_nHeaderHeight - 2;
  }
  m_rcTrackLine = CRect(x, 2, x + 1, bottom);
  dc.InvertRect(m_rcTrackLine);
}

void CLogListCtrl::TrackMouseReport(UINT nFlags, int x, int y) {
  const int xx = x + m_nHPos;
  _tagKwListCtrlColumn* pressed = GetColumn(m_nPressedColumn);
  switch (m_nMouseState) {
    case 5:
    case 6: {
      m_nMouseState = 6;
      if (x == m_ptPress.x || !pressed) break;
      int first = 0;
      while (first < GetColumnCount() && !m_arrColumns[first]->bVisible) ++first;
      _tagKwListCtrlColumn* previous = GetColumn(m_nPressedColumn - 1);
      if (m_nPressedColumn != first && previous && xx < previous->rcHeader.left) break;
      MoveTrackingLine(x);
      break;
    }
    case 7:
    case 8:
      m_nMouseState = 8;
      if (x != m_ptPress.x && pressed && xx >= pressed->rcHeader.left) MoveTrackingLine(x);
      break;
    case 9:
      SetCapture();
      CaptureColumnImage();
      [[fallthrough]];
    case 10:
      m_nMouseState = 10;
      if (x != m_ptPress.x && pressed) TrackColumnDrag(x);
      break;
    case 13:
    case 14:
      m_nMouseState = 14;
      if (x != m_ptPress.x) MoveTrackingLine(xx);
      break;
    case 21:
    case 22:
      TrackDrag(nFlags, x, y, TRUE);
      break;
    default:
      break;
  }
  _tagLogListHitInfo local;
  if ((nFlags & MK_LBUTTON) && !HitTest(&local, m_ptPress.x, m_ptPress.y)) TrackRubberBand(nFlags, CPoint(x, y));
}

void CLogListCtrl::CaptureColumnImage() {
  _tagKwListCtrlColumn* column = GetColumn(m_nPressedColumn);
  if (!column) return;
  const CRect header(column->rcHeader);
  CClientDC dc(this);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  m_bmColumnDrag.DeleteObject();
  m_bmColumnDrag.CreateCompatibleBitmap(&dc, header.Width(), header.Height());
  HGDIOBJ oldBitmap = mem.SelectObject(m_bmColumnDrag.GetSafeHandle());
  mem.FillSolidRect(CRect(0, 0, header.Width(), header.Height()), m_crBack);
  mem.SetTextColor(m_crText);
  mem.SetBkMode(TRANSPARENT);
  HGDIOBJ oldFont = mem.SelectObject(ControlFont());
  mem.SetViewportOrg(-header.left, -header.top);
  const int drop = m_nDropIndex;
  m_nDropIndex = -1;
  DrawHeaderCell(&mem, column, header);
  m_nDropIndex = drop;
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
}

void CLogListCtrl::TrackColumnDrag(int x) {
  if (x < m_nRowHeaderWidth) {
    m_nHPos = std::max(0, m_nHPos - 10);
  } else if (x > m_rcItemArea.right) {
    m_nHPos = std::min(BarMaximum(m_pHBar), m_nHPos + 10);
  }
  SetBarPos(m_pHBar, m_nHPos, TRUE);
  Invalidate();
  _tagKwListCtrlColumn* column = m_arrColumns[m_nPressedColumn];
  m_rcColumnDrag = column->rcHeader;
  m_rcColumnDrag.OffsetRect(m_nHPos + x - m_ptMove.x - m_rcColumnDrag.left, 0);
  m_nDropIndex = ColumnDropIndex(x);
  InvalidateRect(CRect(0, 0, m_rcItemArea.right, m_nHeaderHeight));
  UpdateWindow();
}

void CLogListCtrl::TrackRubberBand(UINT, CPoint point) {
  if (!m_bRubberBand) {
    m_bRubberBand = TRUE;
    ClearSelection();
    Invalidate();
  }
  m_ptRubber = point;
  CRect band(m_ptPress, point);
  band.NormalizeRect();
  band.OffsetRect(m_nHPos, m_nVPos);
  SelectItemsInRect(band);
  Invalidate();
}

void CLogListCtrl::SelectItemsInRect(const CRect& rect) {
  // A band one pixel wide still meets the rows it crosses.
  CRect band(rect);
  band.right = std::max(band.right, band.left + 1);
  band.bottom = std::max(band.bottom, band.top + 1);
  const DWORD now = ::GetTickCount();
  for (int i = 0; i < GetItemCount(); ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    RECT meet;
    const BOOL inside = ::IntersectRect(&meet, &row->rcRow, &band);
    if (inside && !row->bSelected) row->dwSelectTime = now;
    row->bSelected = inside;
  }
}

void CLogListCtrl::TrackMouseGrid(UINT nFlags, int x, int y) {
  if (m_nMouseState == 21 || m_nMouseState == 22) TrackDrag(nFlags, x, y, FALSE);
}

void CLogListCtrl::AutoScrollVertical(int y, BOOL bRecalc) {
  if (y < m_rcItemArea.top) {
    m_nVPos = std::max(0, m_nVPos - 10);
    SetBarPos(m_pVBar, m_nVPos, TRUE);
    Invalidate();
  } else if (y > m_rcItemArea.bottom) {
    m_nVPos = std::min(BarMaximum(m_pVBar), m_nVPos + 10);
    SetBarPos(m_pVBar, m_nVPos, TRUE);
    if (bRecalc) RecalcLayout();
    Invalidate();
  }
}

void CLogListCtrl::TrackDrag(UINT nFlags, int x, int y, BOOL bReport) {
  if (!bReport && !(nFlags & MK_LBUTTON)) {
    m_nMouseState = 0;
    return;
  }
  const CPoint point(x, y);
  if (point == m_ptPress) return;
  if (m_nMouseState == 21) {
    if (!bReport) ::SetCursor(s_hCursors[kHand]);
    SetCapture();
    m_nMouseState = 22;
  }
  if (!bReport) AutoScrollVertical(y, TRUE);
  CRect client;
  GetClientRect(&client);
  if (m_bDragOutsideNotify && !client.PtInRect(point)) {
    m_nDropIndex = -2;
    Notify(WM_LOGLIST_DRAGOUTSIDE, 0, reinterpret_cast<LPARAM>(this));
    if (bReport) return;
  } else {
    if (m_nDropIndex == -2) {
      m_nDropIndex = -1;
      Notify(WM_LOGLIST_DRAGOUTSIDE, 0, reinterpret_cast<LPARAM>(this));
    }
    if (m_bVertShown) AutoScrollVertical(y, FALSE);
  }
  const BOOL hit = HitTest(&m_hit, x, y) && (!bReport || m_hit.nArea == 0);
  if (hit) {
    m_ptPress = point;
    if (m_hit.nRow == m_nDropIndex) return;
    CArray<int, int> selected;
    if (GetSelectedItems(selected, FALSE) == 0) return;
    if (m_hit.nRow < selected[0] || m_hit.nRow > selected[selected.GetSize() - 1]) {
      m_nDropIndex = m_hit.nRow;
      Invalidate();
    } else if (m_nDropIndex != -1) {
      m_nDropIndex = -1;
      Invalidate();
    } 
  } else if (y + m_nVPos >= m_nItemsBottom && m_nDropIndex != GetItemCount()) {
    m_nDropIndex = GetItemCount();
    Invalidate();
  }
}

void CLogListCtrl::Drop(CPoint point) {
  ::ReleaseCapture();
  ::SetCursor(s_hCursors[kArrow]);
  CRect client;
  GetClientRect(&client);
  if (m_bDragOutsideNotify && !client.PtInRect(point)) {
    Notify(WM_LOGLIST_DRAGOUTSIDE, 1, reinterpret_cast<LPARAM>(this));
  } else {
    MoveSelectedItems(m_nDropIndex);
  }
  Invalidate();
  m_nDropIndex = -1;
  m_nMouseState = 0;
}

void CLogListCtrl::MoveSelectedItems(int target) {
  if (target < 0 || target > GetItemCount()) return;
  CArray<int, int> selected;
  if (GetSelectedItems(selected, FALSE) == 0) return;
  if (Notify(WM_LOGLIST_DROPQUERY, target, reinterpret_cast<LPARAM>(&selected))) return;
  MoveSelectedEntries(m_arrItems, selected, target);
  Notify(WM_LOGLIST_ITEMSDROPPED, target, reinterpret_cast<LPARAM>(&selected));
}

// ---------------------------------------------------------------------------------------------
// Double click and right button

void CLogListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CWnd::OnLButtonDblClk(nFlags, point);
  if (m_nViewMode == kViewReport) {
    ReportDoubleClick(point.x, point.y);
  } else if (HitTest(&m_hit, point.x, point.y)) {
    NotifyHit(WM_LOGLIST_ITEMDBLCLK, &m_hit);
  }
}

void CLogListCtrl::ReportDoubleClick(int x, int y) {
  m_hit = _tagLogListHitInfo();
  if (!HitTestReport(&m_hit, x, y)) return;
  if (m_hit.nArea == 1 && (m_hit.nEdge == 1 || m_hit.nEdge == 2) && m_nMouseState != 9 && m_nMouseState != 10) {
    auto width = [this](int i) {
      return i < 0 ? m_nRowHeaderWidth : i < GetColumnCount() ? m_arrColumns[i]->nWidth : 0;
    };
    int d = x + m_nHPos;
    int i = -1;
    BOOL found = FALSE;
    while (i <= m_hit.nRow + 1) {
      d -= width(i);
      if (d >= -5 && d <= 5) {
        found = TRUE;
        break;
      }
      ++i;
    }
    if (found) {
      CClientDC dc(this);
      HGDIOBJ old = dc.SelectObject(ControlFont());
      int widest = dc.GetTextExtent(GetColumnText(i)).cx;
      for (int row = 0; row < GetItemCount(); ++row) {
        widest = std::max<int>(widest, dc.GetTextExtent(GetItemText(row, i)).cx);
      }
      dc.SelectObject(old);
      if (width(i) < widest + 10) SetColumnWidth(i, widest + 10);
    }
  }
  NotifyHit(WM_LOGLIST_ITEMDBLCLK, &m_hit);
}

void CLogListCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnRButtonDown(nFlags, point);
  SetFocus();
  if (m_nViewMode == kViewReport) {
    OnRButtonDownReport(nFlags, point);
  } else {
    OnRButtonDownGrid(nFlags, point);
  }
  m_ptPress = point;
}

void CLogListCtrl::OnRButtonDownReport(UINT nFlags, CPoint point) {
  if (m_nRowHeaderWidth - 10 < point.x && point.x < m_nRowHeaderWidth && m_bResizing) {
    ::SetCursor(s_hCursors[kSizeWE]);
    return;
  }
  if (HitTest(&m_hit, point.x, point.y)) {
    if (m_hit.nArea != 0) return;
    auto* cell = static_cast<_tagKwListCtrlItemData*>(m_hit.pObject);
    if (!cell || OnCellClick(WM_RBUTTONDOWN, cell, nFlags, point.x, point.y)) {
      CArray<int, int> before;
      GetSelectedItems(before, FALSE);
      SelectOnlyIfUnselected(m_hit.nRow, FALSE);
      m_nDropIndex = -1;
      m_bClickedSelected = FALSE;
      NotifySelectionChange(before);
      Invalidate();
      NotifyHit(WM_LOGLIST_RBUTTONDOWN, &m_hit);
    }
    return;
  }
  Invalidate();
  if (GetFirstSelectedItem() >= 0) Notify(WM_LOGLIST_SELCHANGED, GetDlgCtrlID(), reinterpret_cast<LPARAM>(this));
  Notify(WM_LOGLIST_RBUTTONDOWN, 0, reinterpret_cast<LPARAM>(this));
}

void CLogListCtrl::OnRButtonDownGrid(UINT, CPoint point) {
  if (KeyDown(VK_CONTROL) || KeyDown(VK_SHIFT)) {
    Notify(WM_LOGLIST_RBUTTONDOWN, GetFirstSelectedItem() >= 0 ? 1 : 0, reinterpret_cast<LPARAM>(this));
    return;
  }
  if (HitTest(&m_hit, point.x, point.y)) {
    CArray<int, int> before;
    GetSelectedItems(before, FALSE);
    SelectOnlyIfUnselected(m_hit.nRow, FALSE);
    Invalidate();
    NotifySelectionChange(before);
    NotifyHit(WM_LOGLIST_RBUTTONDOWN, &m_hit);
  } else {
    Notify(WM_LOGLIST_RBUTTONDOWN, 0, reinterpret_cast<LPARAM>(this));
  }
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void CLogListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  if (m_editInfo.bEditing) EndEdit(TRUE);
  SetFocus();
  if (!m_pVBar || !m_pVBar->GetSafeHwnd()) return;
  const int before = m_pVBar->GetScrollPos();
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  m_pVBar->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  int thumb = static_cast<int>(nPos);
  if (thumb < 0) thumb += 65536;
  BOOL set = TRUE;
  switch (nSBCode) {
    case SB_LINEUP: info.nPos -= m_nRowHeight; break;
    case SB_LINEDOWN: info.nPos += m_nRowHeight; break;
    case SB_PAGEUP: info.nPos -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: info.nPos += static_cast<int>(info.nPage); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: info.nPos = thumb; break;
    case SB_TOP: info.nPos = info.nMin; break;
    case SB_BOTTOM: info.nPos = info.nMax; break;
    default: set = FALSE; break;
  }
  if (set) {
    info.fMask = SIF_POS;
    m_pVBar->SetScrollInfo(&info, TRUE);
    m_nVPos = m_pVBar->GetScrollPos();
  } else {
    m_nVPos = before;
  }
  Invalidate();
}

void CLogListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  if (m_editInfo.bEditing) EndEdit(TRUE);
  SetFocus();
  if (!m_pHBar || !m_pHBar->GetSafeHwnd()) return;
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  m_pHBar->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  CRect client;
  GetClientRect(&client);
  int delta = 0;
  switch (nSBCode) {
    case SB_LINELEFT: delta = -10; break;
    case SB_LINERIGHT: delta = 10; break;
    case SB_PAGELEFT: delta = -(client.Width() - 1); break;
    case SB_PAGERIGHT: delta = client.Width() - 1; break;
    case SB_THUMBPOSITION:
      m_pHBar->SetScrollPos(static_cast<int>(nPos), TRUE);
      m_nHPos = static_cast<int>(nPos);
      break;
    case SB_THUMBTRACK: m_nHPos = static_cast<int>(nPos); break;
    default: m_nHPos = m_pHBar->GetScrollPos(); break;
  }
  if (delta) {
    m_pHBar->SetScrollPos(info.nPos + delta, TRUE);
    m_nHPos = m_pHBar->GetScrollPos();
  }
  Invalidate();
  UpdateWindow();
}

BOOL CLogListCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if (m_bVertShown) {
    m_pVBar->SetScrollPos(m_pVBar->GetScrollPos() + (zDelta < 0 ? 1 : -1), TRUE);
    OnVScroll(zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
  } else if (m_bHorzShown) {
    m_pHBar->SetScrollPos(m_pHBar->GetScrollPos() + (zDelta <= 0 ? 5 : -5), TRUE);
    OnHScroll(zDelta <= 0 ? SB_LINERIGHT : SB_LINELEFT, 0, nullptr);
  } else {
    CWnd::OnMouseWheel(nFlags, zDelta, pt);
  }
  return TRUE;
}

void CLogListCtrl::EnsureRowVisible(int row) {
  if (m_nViewMode != kViewReport || !GetItem(row)) return;
  const int top = row * m_nRowHeight;
  if (top < m_nVPos) {
    m_nVPos = top;
  } else if (top >= m_nVPos + m_rcItemArea.Height() - m_nRowHeight) {
    m_nVPos = top + m_nRowHeight - m_rcItemArea.Height();
  }
  m_nVPos = std::max(0, m_nVPos);
  if (m_bVertShown) SetBarPos(m_pVBar, m_nVPos, TRUE);
  Invalidate();
}

void CLogListCtrl::ScrollToItem(int index) {
  if (m_nViewMode == kViewReport) {
    EnsureRowVisible(index);
    return;
  }
  const SIZE cell = GridCell();
  m_nGridCellHeight = cell.cy;
  CRect client;
  GetClientRect(&client);
  int x = 5, y = 0;
  for (int i = 0; i < index; ++i) {
    if (m_nViewMode == kViewList || client.Width() < 2 * cell.cx + x) {
      x = 5;
      y += cell.cy;
    } else {
      x += cell.cx;
    }
  }
  if (y >= m_nVPos && y <= m_nVPos + client.Height()) return;
  m_nVPos = y;
  if (m_bVertShown) m_nVPos = std::min(m_nVPos, BarMaximum(m_pVBar) - BarPage(m_pVBar) + 1);
  SetBarPos(m_pVBar, m_nVPos, TRUE);
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Keyboard

BOOL CLogListCtrl::TabToNextControl() {
  CWnd* ancestor = GetParent();
  while (ancestor && (ancestor->GetExStyle() & WS_EX_CONTROLPARENT)) ancestor = ancestor->GetParent();
  if (!ancestor) return FALSE;
  CWnd* next = ancestor->GetNextDlgTabItem(this, KeyDown(VK_SHIFT));
  if (next) next->SetFocus();
  return TRUE;
}

BOOL CLogListCtrl::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE && m_hDragCursor) {
    ::SetCursor(m_hDragCursor);
  } else if (pMsg->message == WM_LBUTTONUP && m_hDragCursor) {
    ::DestroyCursor(m_hDragCursor);
    m_hDragCursor = nullptr;
  } else if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    if (m_editInfo.bEditing) EndEdit(FALSE);
    return TRUE;
  } else if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
    if (OnListKeyDown(static_cast<UINT>(pMsg->wParam))) return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CLogListCtrl::OnListKeyDown(UINT vk) {
  if (vk == VK_TAB) return TabToNextControl();
  switch (m_nViewMode) {
    case kViewReport:
      return OnKeyDownReport(vk);
    case kViewIcon:
      m_nGridCellHeight = GridCell().cy;
      OnKeyDownIconGrid(vk, TRUE);
      return TRUE;
    case kViewThumbnail:
      m_nGridCellHeight = GridCell().cy;
      return OnKeyDownIconGrid(vk, TRUE);
    case kViewTile:
    case kViewList:
      m_nGridCellHeight = GridCell().cy;
      return OnKeyDownIconGrid(vk, FALSE);
    default:
      return FALSE;
  }
}

void CLogListCtrl::ScrollCaretIntoView(int row) {
  if (m_nViewMode == kViewReport) {
    EnsureRowVisible(row);
  } else {
    ScrollToItem(row);
  }
}

void CLogListCtrl::SingleTail() {
  ClearSelection();
  SelectItem(m_nCaret);
  m_nAnchor = m_nRangeEnd = m_nCaret;
  ScrollCaretIntoView(m_nCaret);
  Invalidate();
}

void CLogListCtrl::RangeTail() {
  SelectRange(m_nRangeEnd, m_nAnchor);
  ScrollCaretIntoView(m_nRangeEnd);
  m_nCaret = m_nRangeEnd;
  Invalidate();
}

// The keys every view moves by; FALSE for a key it does not handle. Up (and Left where the arrows
// move both ways) stop at row 0, also without a caret: a caret of -1 would select every row.
BOOL CLogListCtrl::NavigateKey(UINT vk, int page, BOOL bArrowsBothWays) {
  const int last = GetItemCount() - 1;
  const BOOL extending = KeyDown(VK_SHIFT) && m_bMultiSelect;
  if (KeyDown(VK_CONTROL) && towupper(vk) == L'A') {
    ClearSelection();
    for (int i = 0; i <= last; ++i) m_arrItems[i]->bSelected = TRUE;
    if (m_bVertShown) SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    return TRUE;
  }
  const BOOL up = vk == VK_UP || (bArrowsBothWays && vk == VK_LEFT);
  const BOOL down = vk == VK_DOWN || (bArrowsBothWays && vk == VK_RIGHT);
  if (vk == VK_PRIOR || up) {
    const int step = up ? 1 : page;
    if (extending) {
      m_nRangeEnd = std::max(0, m_nRangeEnd - step);
      RangeTail();
    } else {
      m_nCaret = std::max(0, m_nCaret - step);
      SingleTail();
    }
    return TRUE;
  }
  if (vk == VK_NEXT || down) {
    const int step = down ? 1 : page;
    m_nAnchor = std::min(m_nAnchor, last);
    if (extending) {
      m_nAnchor = std::max(m_nAnchor, 0);
      m_nRangeEnd = std::min(last, m_nRangeEnd + step);
      RangeTail();
    } else {
      m_nCaret = std::min(last, m_nCaret + step);
      SingleTail();
    }
    return TRUE;
  }
  if (vk == VK_END || vk == VK_HOME) {
    const int row = vk == VK_END ? last : 0;
    if (extending) {
      SelectRange(m_nAnchor, row);
    } else {
      ClearSelection();
      SelectItem(row);
      m_nAnchor = row;
    }
    if (m_bVertShown) SendMessage(WM_VSCROLL, vk == VK_END ? SB_BOTTOM : SB_TOP, 0);
    m_nRangeEnd = m_nCaret = row;
    Invalidate();
    return TRUE;
  }
  return FALSE;
}

BOOL CLogListCtrl::OnKeyDownIconGrid(UINT vk, BOOL bArrowsBothWays) {
  const int page = BarPage(m_pVBar) / std::max(1, m_nGridCellHeight) + 1;
  if (NavigateKey(vk, page, bArrowsBothWays)) return TRUE;
  return Notify(WM_LOGLIST_KEYDOWN, vk, reinterpret_cast<LPARAM>(this)) != 0;
}

BOOL CLogListCtrl::OnKeyDownReport(UINT vk) {
  const int page = BarPage(m_pVBar) / std::max(1, m_nRowHeight) + 1;
  BOOL handled = NavigateKey(vk, page, FALSE);
  if (!handled && (vk == VK_LEFT || vk == VK_RIGHT) && m_bHorzShown) {
    m_nHPos = std::clamp(m_nHPos + (vk == VK_LEFT ? -10 : 10), 0, BarMaximum(m_pHBar));
    SetBarPos(m_pHBar, m_nHPos, TRUE);
    Invalidate();
    handled = TRUE;
  }
#ifdef PAGORA_READER_BUILD
  // The reader's owners see only the keys the list leaves to them, as in the grid views.
  if (handled) return TRUE;
#endif
  // A key the list moved by is consumed whatever the owner answers: the dialog would take an
  // arrow on to the next control.
  return Notify(WM_LOGLIST_KEYDOWN, vk, reinterpret_cast<LPARAM>(this)) != 0 || handled;
}

// ---------------------------------------------------------------------------------------------
// In-place editing

BOOL CLogListCtrl::EditItem(int row, int column) {
  m_bClickedSelected = FALSE;
  if (m_nViewMode == kViewReport) return EditReportCell(column, row);
  if (m_nViewMode >= kViewIcon && m_nViewMode <= kViewList) return EditGridLabel(row);
  return FALSE;
}

BOOL CLogListCtrl::AskToEdit() {
  return Notify(WM_LOGLIST_EDITCELL, 1, reinterpret_cast<LPARAM>(&m_editInfo)) != -1;
}

void CLogListCtrl::OpenEdit(const RECT& rect, const CString& text) {
  m_pEdit->MoveWindow(&rect, TRUE);
  m_pEdit->SetWindowText(text);
  m_pEdit->ShowWindow(SW_SHOW);
  m_pEdit->SetFocus();
  m_pEdit->SendMessage(EM_SETSEL, 0, -1);
  m_pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
  m_editInfo.bEditing = TRUE;
}

void CLogListCtrl::EnsureEditEditor(DWORD style) {
  if (m_pEdit) return;
  m_pEdit = new CKwEdit;
  m_pEdit->CreateEdit(nullptr, KW_LIST_EDIT_ID, style, L"", this);
  // Made for a request the owner may still refuse: it shows only when an edit opens.
  m_pEdit->ShowWindow(SW_HIDE);
}

BOOL CLogListCtrl::OpenOwnerEditor(const RECT& rect) {
  if (!m_pOwnerEditor || !AskToEdit()) return FALSE;
  m_pOwnerEditor->MoveWindow(&rect, TRUE);
  m_pOwnerEditor->ShowWindow(SW_SHOW);
  m_pOwnerEditor->SetFocus();
  m_editInfo.bEditing = TRUE;
  return TRUE;
}

BOOL CLogListCtrl::EditReportCell(int column, int row) {
  _tagKwListCtrlColumn* record = GetColumn(column);
  if (!record || !GetItem(row)) return FALSE;
  _tagKwListCtrlItemData* cell = GetCell(row, column);
  m_editInfo.nRow = row;
  m_editInfo.nColumn = column;
  m_editInfo.pObject = cell;
  if (!cell) return FALSE;
  CRect rect;
  if (cell->bOwnerDraw) {
    rect = GetCellEditRect(cell);
    rect.OffsetRect(0, -m_nVPos);
  } else {
    rect = cell->rcCell;
    rect.OffsetRect(-m_nHPos, -m_nVPos);
  }
  rect.right = std::min<int>(rect.right, m_rcItemArea.right - 1);
  if (rect.top < m_rcItemArea.top) return FALSE;
  switch (record->nEditor) {
    case kEditorEdit:
      EnsureEditEditor(kCellEditStyle);
      if (!AskToEdit()) return FALSE;
      OpenEdit(rect, cell->strText);
      return TRUE;
    case kEditorAccept:
    case kEditorAccept2:
      return TRUE;
    case kEditorCombo:
    case kEditorDropList:
#ifdef PAGORA_READER_BUILD
      // The reader carries no combo editor: these cells accept the request like type 2.
      return TRUE;
#else
      return OpenCombo(record, rect, cell->strText);
#endif
    case kEditorOwner:
      return OpenOwnerEditor(rect);
    default:
      return FALSE;
  }
}

#ifndef PAGORA_READER_BUILD
BOOL CLogListCtrl::OpenCombo(_tagKwListCtrlColumn* column, const RECT& rect, const CString& text) {
  if (!m_pCombo) {
    m_pCombo = new CKwComboBox;
    m_pCombo->CreateBox(CRect(0, 0, 0, 100), this);
    if (m_pCombo->GetSafeHwnd()) m_pCombo->ShowWindow(SW_HIDE);
  }
  if (!AskToEdit()) return FALSE;
  m_pCombo->SetDropList(column->nEditor == kEditorDropList);
  m_pCombo->MoveWindow(&rect, TRUE);
  m_pCombo->ResetContent();
  for (INT_PTR i = 0; i < column->arrChoices.GetSize(); ++i) m_pCombo->AddString(column->arrChoices[i]);
  m_pCombo->SelectMatchingText(text);
  m_pCombo->ShowWindow(SW_SHOW);
  m_pCombo->SetFocus();
  m_editInfo.bEditing = TRUE;
  return TRUE;
}
#endif

BOOL CLogListCtrl::EditGridLabel(int row) {
  _tagKwListCtrlColumn* record = GetColumn(m_nLabelColumn);
  _tagKwListCtrlItem* item = GetItem(row);
  if (!record || !item) return FALSE;
  m_editInfo.nRow = row;
  m_editInfo.nColumn = m_nLabelColumn;
  m_editInfo.pObject = item;
  const CString text = item->GetText(0);
  CRect rect = CalcEditRect(text, item->rcLabel);
  if (m_nViewMode == kViewList) rect.right -= 10 + m_nVScrollWidth;
  const BOOL oneLine = rect.Height() == item->rcLabel.bottom - item->rcLabel.top || m_nViewMode == kViewList;
  rect.OffsetRect(-m_nHPos, -m_nVPos);
  rect.right += 1;
  rect.bottom += 1;
  switch (record->nEditor) {
    case kEditorEdit:
      EnsureEditEditor(oneLine ? kLabelLineStyle : kLabelWrapStyle);
      if (!AskToEdit()) return FALSE;
      OpenEdit(rect, text);
      return TRUE;
    case kEditorOwner:
      return OpenOwnerEditor(rect);
    default:
      return FALSE;
  }
}

RECT CLogListCtrl::CalcEditRect(const CString& text, const RECT& in) {
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, GetDefaultFace()->hFont[0]);
  const RECT out = WrappedLabelRect(dc, text, in);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  return out;
}

// Hides the editor, takes its text into the target on commit and tells the owner; nothing when
// the editor does not exist.
void CLogListCtrl::CloseEditor(CWnd* editor, BOOL bCommit, CString* target) {
  if (!editor || !editor->GetSafeHwnd()) return;
  editor->ShowWindow(SW_HIDE);
  if (bCommit && target) editor->GetWindowText(*target);
  Notify(WM_LOGLIST_EDITCELL, bCommit ? 3 : 2, reinterpret_cast<LPARAM>(&m_editInfo));
  Invalidate();
}

void CLogListCtrl::EndReportEdit(BOOL bCommit) {
  if (!m_editInfo.bEditing) return;
  m_editInfo.bEditing = FALSE;
  auto* cell = static_cast<_tagKwListCtrlItemData*>(m_editInfo.pObject);
  _tagKwListCtrlColumn* column = GetColumn(m_editInfo.nColumn);
  if (!cell || !column) return;
  switch (column->nEditor) {
    case kEditorEdit: CloseEditor(m_pEdit, bCommit, &cell->strText); break;
#ifndef PAGORA_READER_BUILD
    case kEditorCombo:
    case kEditorDropList:
      if (m_pCombo && m_pCombo->GetSafeHwnd()) {
        if (bCommit) m_pCombo->GetText(cell->strText);
        CloseEditor(m_pCombo, bCommit, nullptr);
      }
      break;
#endif
    case kEditorOwner: CloseEditor(m_pOwnerEditor, bCommit, nullptr); break;
    default: break;
  }
}

void CLogListCtrl::EndGridEdit(BOOL bCommit) {
  if (!m_editInfo.bEditing) return;
  m_editInfo.bEditing = FALSE;
  auto* row = static_cast<_tagKwListCtrlItem*>(m_editInfo.pObject);
  _tagKwListCtrlColumn* column = GetColumn(m_nLabelColumn);
  if (!row || !column) return;
  switch (column->nEditor) {
    case kEditorEdit:
      CloseEditor(m_pEdit, bCommit, row->arrCells.IsEmpty() ? nullptr : &row->arrCells[0]->strText);
      break;
    case kEditorOwner: CloseEditor(m_pOwnerEditor, bCommit, nullptr); break;
    default: break;
  }
}

void CLogListCtrl::EndEdit(BOOL bCommit) {
  if (m_nViewMode == kViewReport) {
    EndReportEdit(bCommit);
  } else if (m_nViewMode >= kViewIcon && m_nViewMode <= kViewList) {
    EndGridEdit(bCommit);
  }
}

LRESULT CLogListCtrl::OnEditEnded(WPARAM, LPARAM) {
  if (m_editInfo.bEditing) EndEdit(TRUE);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Drag cursor

CRect CLogListCtrl::DragItemBounds(CDC* pDC, const CArray<int, int>& rows) {
  CRect bounds(0, 0, 0, 0);
  for (INT_PTR k = 0; k < rows.GetSize(); ++k) {
    _tagKwListCtrlItem* row = m_arrItems[rows[k]];
    CRect part;
    switch (m_nViewMode) {
      case kViewIcon:
        row->rcLabel = WrappedLabelRect(*pDC, row->GetText(0), row->rcLabel);
        part = CRect(row->rcCell.left, row->rcCell.top, row->rcImage.right, row->rcLabel.bottom);
        break;
      case kViewTile: {
        CRect& label = reinterpret_cast<CRect&>(row->rcLabel);
        const CSize text = pDC->GetTextExtent(LabelText(row));
        const int v = std::max<int>(0, (label.Height() - text.cy) / 2 - 1);
        label.left -= 1;
        label.right = label.left + text.cx;
        label.top += v;
        label.bottom -= v;
        part = CRect(row->rcCell.left, row->rcCell.top, label.right, row->rcCell.bottom);
        break;
      }
      case kViewReport: part = row->rcRow; break;
      default: part = row->rcCell; break;
    }
    bounds = bounds.IsRectEmpty() ? part : bounds | part;
  }
  if (m_nViewMode == kViewIcon) bounds.right += 1;
  if (m_nViewMode == kViewReport) {
    bounds.right = bounds.left;
    for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i) bounds.right += m_arrColumns[i]->nWidth;
    bounds.InflateRect(0, 2);
  }
  return bounds;
}

void CLogListCtrl::DrawDragItem(CDC* pDC, _tagKwListCtrlItem* row) {
  const CRect image(row->rcImage);
  const CString text = row->GetText(0);
  switch (m_nViewMode) {
    case kViewIcon:
      DrawIconImage(pDC, row, image.left + std::max<int>(0, (image.Width() - IconSize(LargeList()).cx) / 2), image.top);
      pDC->DrawText(text, &row->rcLabel, kDragLabelFormat);
      break;
    case kViewThumbnail: {
      pDC->Draw3dRect(&row->rcCell, m_crFrameBottomRight, m_crFrameTopLeft);
      pDC->Draw3dRect(image, m_crFrameBottomRight, m_crFrameTopLeft);
      if (EnsureThumbnail(row)) {
        DrawThumbnailPixels(pDC, row, image);
      } else {
        const SIZE icon = IconSize(LargeList());
        DrawIconImage(pDC, row, image.left + std::max<int>(0, (image.Width() - icon.cx) / 2),
                      image.top + std::max<int>(0, (image.Height() - icon.cy) / 2));
      }
      pDC->DrawText(text, &row->rcLabel, kDragLabelFormat);
      break;
    }
    case kViewTile:
    case kViewList:
      DrawImage(pDC, SmallList(), row->nSmallImage, image.left,
                image.top + std::max<int>(0, (image.Height() - IconSize(SmallList()).cy) / 2));
      pDC->DrawText(text, &row->rcLabel, m_nViewMode == kViewTile ? kDragLabelFormat : kListFormat);
      break;
    default: {
      CPen pen(PS_SOLID, 1, m_crGridLine);
      HGDIOBJ old = pDC->SelectObject(pen.GetSafeHandle());
      for (int j = 0; j < row->arrCells.GetSize() && j < GetColumnCount(); ++j) {
        const CRect cell(row->arrCells[j]->rcCell);
        if (cell.IsRectEmpty()) continue;
        DrawSubItem(pDC, row, j, cell);
        pDC->MoveTo(cell.left, cell.top);
        pDC->LineTo(cell.right, cell.top);
        if (j == 0) {
          pDC->MoveTo(cell.left, cell.top);
          pDC->LineTo(cell.left, cell.bottom);
        }
      }
      pDC->SelectObject(old);
      break;
    }
  }
}

void CLogListCtrl::BuildDragCursor(int x, int y) {
  CArray<int, int> rows;
  GetSelectedItems(rows, TRUE);
  _tagLogListHitInfo hit;
  if (!HitTest(&hit, x, y) || hit.nArea != 0 || !GetItem(hit.nRow) || !m_arrItems[hit.nRow]->bSelected) return;
  CClientDC dc(this);
  HGDIOBJ oldFont = dc.SelectObject(GetDefaultFace()->hFont[0]);
  const CRect bounds = DragItemBounds(&dc, rows);
  dc.SelectObject(oldFont);
  if (bounds.IsRectEmpty()) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap picture;
  picture.CreateCompatibleBitmap(&dc, bounds.Width(), bounds.Height());
  HGDIOBJ oldBitmap = mem.SelectObject(picture.GetSafeHandle());
  mem.FillSolidRect(CRect(0, 0, bounds.Width(), bounds.Height()), m_crSelectFill);
  oldFont = mem.SelectObject(GetDefaultFace()->hFont[0]);
  mem.SetBkMode(TRANSPARENT);
  mem.SetViewportOrg(-bounds.left, -bounds.top);
  for (INT_PTR k = 0; k < rows.GetSize(); ++k) DrawDragItem(&mem, m_arrItems[rows[k]]);
  mem.SetViewportOrg(0, 0);
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
  CPoint pointer;
  ::GetCursorPos(&pointer);
  ScreenToClient(&pointer);
  const CPoint hotSpot(pointer.x + m_nHPos - bounds.left, pointer.y + m_nVPos - bounds.top);
  m_rcDrag = bounds;
  BITMAPINFO info = {};
  BuildDragImage(&picture, &dc, &info, hotSpot.x, hotSpot.y);
  HBITMAP colour = ::CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, m_dragPixels[0].data(), &info, DIB_RGB_COLORS);
  ICONINFO icon = {FALSE, static_cast<DWORD>(std::max<LONG>(0, hotSpot.x)), static_cast<DWORD>(std::max<LONG>(0, hotSpot.y)),
                   colour, colour};
  if (m_hDragCursor) ::DestroyCursor(m_hDragCursor);
  m_hDragCursor = ::CreateIconIndirect(&icon);
  ::DeleteObject(colour);
  for (auto& pixels : m_dragPixels) std::vector<DWORD>().swap(pixels);
}

BOOL CLogListCtrl::BuildDragImage(CBitmap* bitmap, CDC* pDC, BITMAPINFO* info, int px, int py) {
  m_rcDrag.NormalizeRect();
  const int width = m_rcDrag.Width();
  const int height = m_rcDrag.Height();
  const int w = width + 32;
  const int h = height + 32;
  for (auto& pixels : m_dragPixels) pixels.assign(static_cast<size_t>(w) * h, 0);
  *info = BITMAPINFO();
  info->bmiHeader.biSize = sizeof(info->bmiHeader);
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 32;
  info->bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> picture(static_cast<size_t>(width) * height);
  ::GetDIBits(*pDC, static_cast<HBITMAP>(bitmap->GetSafeHandle()), 0, height, picture.data(), info, DIB_RGB_COLORS);
  // Bottom-up rows: the picture's rows are the top rows of the larger image.
  for (int r = 0; r < height; ++r) {
    std::copy_n(picture.begin() + static_cast<size_t>(r) * width, width,
                m_dragPixels[0].begin() + static_cast<size_t>(r + 32) * w);
  }
  for (DWORD& pixel : m_dragPixels[0]) pixel = (pixel & 0xFFFFFF) | 0x80000000;
  info->bmiHeader.biWidth = w;
  info->bmiHeader.biHeight = h;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(pDC, w, h);
  HGDIOBJ old = mem.SelectObject(canvas.GetSafeHandle());
  mem.FillSolidRect(CRect(0, 0, w, h), kHandKey);
  if (HBITMAP hand = LoadSkinBitmap(L"IDB_CURHAND")) {
    BITMAP size = {};
    ::GetObjectW(hand, sizeof(size), &size);
    CDC handDC;
    handDC.CreateCompatibleDC(pDC);
    HGDIOBJ oldHand = handDC.SelectObject(hand);
    mem.BitBlt(px, py, size.bmWidth, size.bmHeight, &handDC, 0, 0, SRCCOPY);
    handDC.SelectObject(oldHand);
    ::DeleteObject(hand);
  }
  mem.SelectObject(old);
  ::GetDIBits(*pDC, static_cast<HBITMAP>(canvas.GetSafeHandle()), 0, h, m_dragPixels[1].data(), info, DIB_RGB_COLORS);
  const DWORD fill = DibColour(m_crSelectFill);
  const DWORD key = DibColour(kHandKey);
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      DWORD& pixel = m_dragPixels[0][static_cast<size_t>(r) * w + c];
      const DWORD hand = m_dragPixels[1][static_cast<size_t>(r) * w + c] & 0xFFFFFF;
      if ((pixel & 0xFFFFFF) == fill) pixel &= 0xFFFFFF;
      if (hand != key) {
        pixel = hand | 0xFF000000;
      } else if (r < 32 || c >= w - 32) {
        pixel &= 0xFFFFFF;
      }
    }
  }
  return TRUE;
}

}  // namespace NS_KwWinCtrl
