/*
 * Keeps the items, selection and scroll state of a list box itself, answers the LB_* messages from
 * them and paints the rows. Texts, item data and selection flags are parallel containers of
 * m_nCount entries, changed together in InsertItem and OnDeleteString. Layout starts from
 * m_rcClient: RecalcLayout derives rows, columns and column width, which painting, hit testing and
 * scrolling share, so the rectangle has to be refreshed first. A single-selection box relies on
 * m_nCurSel, a multiple-selection box on the flags as well. Mouse and keyboard handlers change
 * that state, redraw the rows concerned and tell the parent through Notify.
 */
#include "controls/CKwListBox.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "controls/CKwListBoxTip.h"
#include "controls/CKwPaintBuffer.h"
#include "controls/CKwScrollBar.h"
#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"
#include "controls/StringDictionary.h"

namespace NS_KwWinCtrl {

namespace {

int VScrollWidth() { return ::GetSystemMetrics(SM_CXVSCROLL); }
int HScrollHeight() { return ::GetSystemMetrics(SM_CYHSCROLL); }

// Does nothing without a bar, so callers need no test of their own. The page is held at 0 or more
// because nPage is unsigned: a page of -1, from a column count of 0, would become 4294967295.
void SetBarInfo(CKwScrollBar* bar, UINT mask, int minimum, int maximum, int page, int pos) {
  if (!bar) return;
  SCROLLINFO info = {sizeof(info), mask};
  info.nMin = minimum;
  info.nMax = maximum;
  info.nPage = static_cast<UINT>(std::max(page, 0));
  info.nPos = pos;
  bar->SetScrollInfo(&info, TRUE);
}

}  // namespace

IMPLEMENT_DYNAMIC(CKwListBox, CWnd)

BEGIN_MESSAGE_MAP(CKwListBox, CWnd)
  ON_MESSAGE(LB_ADDSTRING, &CKwListBox::OnAddString)
  ON_MESSAGE(LB_INSERTSTRING, &CKwListBox::OnInsertString)
  ON_MESSAGE(LB_DELETESTRING, &CKwListBox::OnDeleteString)
  ON_MESSAGE(LB_SELITEMRANGEEX, &CKwListBox::OnSelItemRangeEx)
  ON_MESSAGE(LB_RESETCONTENT, &CKwListBox::OnResetContent)
  ON_MESSAGE(LB_SETSEL, &CKwListBox::OnSetSel)
  ON_MESSAGE(LB_SETCURSEL, &CKwListBox::OnSetCurSel)
  ON_MESSAGE(LB_GETSEL, &CKwListBox::OnGetSel)
  ON_MESSAGE(LB_GETCURSEL, &CKwListBox::OnGetCurSel)
  ON_MESSAGE(LB_GETTEXT, &CKwListBox::OnGetText)
  ON_MESSAGE(LB_GETTEXTLEN, &CKwListBox::OnGetTextLen)
  ON_MESSAGE(LB_GETCOUNT, &CKwListBox::OnGetCount)
  ON_MESSAGE(LB_DIR, &CKwListBox::OnAddNothing)
  ON_MESSAGE(LB_ADDFILE, &CKwListBox::OnAddNothing)
  ON_MESSAGE(LB_GETTOPINDEX, &CKwListBox::OnGetTopIndex)
  ON_MESSAGE(LB_FINDSTRING, &CKwListBox::OnFindString)
  ON_MESSAGE(LB_GETSELCOUNT, &CKwListBox::OnGetSelCount)
  ON_MESSAGE(LB_GETSELITEMS, &CKwListBox::OnGetSelItems)
  ON_MESSAGE(LB_SETTABSTOPS, &CKwListBox::OnSetTabStops)
  ON_MESSAGE(LB_GETHORIZONTALEXTENT, &CKwListBox::OnGetHorizontalExtent)
  ON_MESSAGE(LB_SETHORIZONTALEXTENT, &CKwListBox::OnSetHorizontalExtent)
  ON_MESSAGE(LB_SETCOLUMNWIDTH, &CKwListBox::OnSetColumnWidth)
  ON_MESSAGE(LB_SETTOPINDEX, &CKwListBox::OnSetTopIndex)
  ON_MESSAGE(LB_GETITEMRECT, &CKwListBox::OnGetItemRect)
  ON_MESSAGE(LB_GETITEMDATA, &CKwListBox::OnGetItemData)
  ON_MESSAGE(LB_SETITEMDATA, &CKwListBox::OnSetItemData)
  ON_MESSAGE(LB_GETCARETINDEX, &CKwListBox::OnGetCaretIndex)
  ON_MESSAGE(LB_SETITEMHEIGHT, &CKwListBox::OnSetItemHeight)
  ON_MESSAGE(LB_GETITEMHEIGHT, &CKwListBox::OnGetItemHeight)
  ON_MESSAGE(LB_ITEMFROMPOINT, &CKwListBox::OnItemFromPoint)
  ON_MESSAGE(WM_GETFONT, &CKwListBox::OnGetFont)
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CKwListBox::OnSetFace)
  ON_MESSAGE(WM_KWSKIN_GETVALUE, &CKwListBox::OnGetValue)
  ON_MESSAGE(WM_KWSKIN_SETVALUE, &CKwListBox::OnSetValue)
  ON_WM_ERASEBKGND()
  ON_WM_NCPAINT()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CKwListBox::CKwListBox() {
  // These copies are only the fallback for a box without a face; FaceColor prefers the attached
  // one.
  CKwSysCtrlFace* face = GetDefaultFace();
  m_crSelectBack = face->crColor[IDS_COLOR_LISTBOX_SELECTBACK];
  m_crSelectText = face->crColor[IDS_COLOR_LISTBOX_TEXTSELECT];
  m_crBack = face->crColor[IDS_COLOR_LISTBOX];
  m_crText = face->crColor[IDS_COLOR_LISTBOX_TEXT];
  m_crTopLeft = face->crColor[IDS_COLOR_LISTBOX_TOPLEFT];
  m_crBottomRight = face->crColor[IDS_COLOR_LISTBOX_BOTTOMRIGHT];
  m_brBack.CreateSolidBrush(m_crBack);
  // Made here and kept until the destructor, so the other methods use m_pTip without a NULL test
  // and check only its window handle.
  m_pTip = new CKwListBoxTip;
}

CKwListBox::~CKwListBox() {
  delete m_pHorzScrollBar;
  delete m_pVertScrollBar;
  delete m_pTip;
  delete[] m_pTabStops;
  ChangeWindowFace(this, m_pFace, nullptr);
}

// Taking over a dialog item

BOOL CKwListBox::SkinDlgItem(UINT nID, CWnd* pDialog) {
  // m_bAutoDelete is set only after the subclassing succeeded. On FALSE, which includes the case
  // of a box already owned by another object, this object stays with the caller.
  ChangeWindowFace(this, m_pFace, GetDefaultFace());
  OnFaceChanged(FALSE);
  if (!SubclassListBox(nID, pDialog)) return FALSE;
  m_bAutoDelete = TRUE;
  FinishTakeOver();
  return TRUE;
}

void CKwListBox::FinishTakeOver() {
  ModifyStyle(WS_BORDER, WS_CLIPCHILDREN);
  ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_STATICEDGE, SWP_NOMOVE | SWP_NOZORDER);
  // A move to one pixel shorter and back makes the system compute the new frame.
  CRect window;
  // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its parent's
  // client coordinates.
  GetWindowRect(&window);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&window);
  MoveWindow(window.left, window.top, window.Width(), window.Height() - 1, TRUE);
  MoveWindow(&window, TRUE);
  // The take-over can run again on the same box, so an existing tip window is kept.
  if (!m_pTip->GetSafeHwnd()) m_pTip->Create(this);
  m_pTip->ShowWindow(SW_HIDE);
}

BOOL CKwListBox::SubclassListBox(UINT nID, CWnd* pDialog) {
  const HWND item = ::GetDlgItem(pDialog->GetSafeHwnd(), static_cast<int>(nID));
  if (!item) return FALSE;
  RECT client;
  ::GetClientRect(item, &client);
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(item, GWL_STYLE));
  // Read through the item's handle, because this object has no window yet. For the same reason the
  // RecalcLayout below computes sizes but creates no bars.
  m_rcClient = client;
  m_dwStyle = style;
  m_nID = nID;
  RecalcLayout();
  if (CWnd* owner = CWnd::FromHandlePermanent(item)) {
    // The item already has its CKwListBox: that one gets the new style, id and layout, and a face
    // only if it has none. The object this was called on takes nothing over, hence FALSE.
    if (CKwListBox* existing = dynamic_cast<CKwListBox*>(owner)) {
      existing->ModifyStyle(WS_BORDER, WS_CLIPCHILDREN);
      existing->ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_STATICEDGE, SWP_NOMOVE | SWP_NOZORDER);
      existing->m_dwStyle = style;
      existing->ApplyStyle(style);
      existing->RefreshClientRect();
      // Has to follow ApplyStyle, which derives the bar flags from the style and would overwrite
      // it. The vertical bar is thus allowed even without WS_VSCROLL, and UpdateScrollBars makes
      // it once the items need it.
      existing->m_bVertBar = TRUE;
      existing->RecalcLayout();
      existing->m_nID = nID;
      if (!existing->m_pFace) {
        ChangeWindowFace(existing, existing->m_pFace, GetDefaultFace());
        existing->OnFaceChanged(FALSE);
      }
      existing->FinishTakeOver();
    }
    return FALSE;
  }
  ApplyStyle(style);
  m_bHorzBar = FALSE;
  m_bVertBar = TRUE;
  return SubclassDlgItem(nID, pDialog);
}

void CKwListBox::ApplyStyle(DWORD dwStyle) {
  m_bMultiSel = (dwStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  m_bSorted = (dwStyle & LBS_SORT) != 0;
  m_bMultiColumn = (dwStyle & LBS_MULTICOLUMN) != 0;
  m_bVertBar = (dwStyle & WS_VSCROLL) != 0;
  m_bHorzBar = (dwStyle & WS_HSCROLL) != 0;
  m_bTabStops = (dwStyle & LBS_USETABSTOPS) != 0;
  // A multi-column box scrolls sideways only, so it loses the vertical bar. A single-column box
  // keeps the horizontal one only together with tab stops: WS_HSCROLL without LBS_USETABSTOPS ends
  // with m_bHorzBar FALSE.
  if (m_bMultiColumn) m_bVertBar = FALSE;
  if (!m_bMultiColumn) m_bHorzBar = m_bHorzBar && m_bTabStops;
}

// Faces

CKwSysCtrlFace* CKwListBox::SetFace(CKwSysCtrlFace* face, BOOL bRedraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  if (m_hWnd && bRedraw) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  OnFaceChanged(bRedraw);
  return previous;
}

void CKwListBox::OnFaceChanged(BOOL) {
  // The tip holds its own copies of the colours, so they are renewed at each change, and a visible
  // tip is hidden rather than left standing in the old ones.
  m_pTip->m_crBack = FaceColor(IDS_COLOR_LISTBOX, m_crBack);
  m_pTip->m_crSelectBack = FaceColor(IDS_COLOR_LISTBOX_SELECTBACK, m_crSelectBack);
  if (m_pTip->GetSafeHwnd() && m_pTip->IsWindowVisible()) m_pTip->Hide();
  for (CKwScrollBar* bar : {m_pVertScrollBar, m_pHorzScrollBar}) {
    if (!bar || !bar->GetSafeHwnd()) continue;
    bar->SetFace(m_pFace, FALSE);
    bar->Invalidate();
    bar->UpdateWindow();
  }
}

LRESULT CKwListBox::OnSetFace(WPARAM, LPARAM lParam) {
  ChangeWindowFace(this, m_pFace, reinterpret_cast<CKwSysCtrlFace*>(lParam));
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  OnFaceChanged(TRUE);
  return 1;
}

COLORREF CKwListBox::FaceColor(int slot, COLORREF member) const {
  return m_pFace ? m_pFace->crColor[slot] : member;
}

HFONT CKwListBox::TextFont() const { return FaceOrCurrent(m_pFace)->hFont[0]; }

LRESULT CKwListBox::OnGetFont(WPARAM, LPARAM) {
  return m_pFace ? reinterpret_cast<LRESULT>(m_pFace->hFont[0]) : 0;
}

LRESULT CKwListBox::OnGetValue(WPARAM, LPARAM) { return static_cast<LRESULT>(m_dwSkinValue); }

LRESULT CKwListBox::OnSetValue(WPARAM wParam, LPARAM) {
  m_dwSkinValue = static_cast<DWORD>(wParam);
  return 0;
}

// Lifecycle

BOOL CKwListBox::DestroyWindow() {
  // The reset comes before the base call because destroying the window reaches PostNcDestroy,
  // which may delete this object. No member may be touched after CWnd::DestroyWindow.
  m_arrTexts.RemoveAll();
  m_arrData.RemoveAll();
  DeleteBar(m_pHorzScrollBar);
  DeleteBar(m_pVertScrollBar);
  m_bHorzBar = TRUE;
  m_bVertBar = TRUE;
  m_bMultiColumn = FALSE;
  m_bSorted = FALSE;
  m_bMultiSel = FALSE;
  m_bTabStops = FALSE;
  m_strSelFlags.Empty();
  m_nItemHeight = 14;
  m_nTopIndex = 0;
  m_nCurSel = -1;
  m_brBack.DeleteObject();
  m_nCount = 0;
  delete[] m_pTabStops;
  m_pTabStops = nullptr;
  m_nTabStops = 0;
  if (m_pTip->GetSafeHwnd()) m_pTip->DestroyWindow();
  return CWnd::DestroyWindow();
}

void CKwListBox::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

// Items and selection flags

BOOL CKwListBox::IsFlagged(int index) const {
  // Each item has one character, '1' or '0', at its own index, so inserting or deleting a
  // character keeps the flags in step with the items. An invalid index reads as not selected, and
  // SetFlag ignores it.
  return IsValidIndex(index) && m_strSelFlags.GetAt(index) == L'1';
}

void CKwListBox::SetFlag(int index, BOOL selected) {
  if (IsValidIndex(index)) m_strSelFlags.SetAt(index, selected ? L'1' : L'0');
}

int CKwListBox::FirstFlagged() const {
  for (int i = 0; i < m_nCount; ++i) {
    if (IsFlagged(i)) return i;
  }
  return -1;
}

void CKwListBox::Notify(UINT code) {
  // Sent like a system list box's notification, with m_nID and the code packed into wParam. The
  // call is synchronous: the parent may change the items before it returns, so callers should not
  // rely on indices read earlier.
  const HWND parent = ::GetParent(m_hWnd);
  if (parent) {
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(m_nID, code), reinterpret_cast<LPARAM>(m_hWnd));
  }
}

void CKwListBox::RefreshClientRect() {
  if (m_hWnd) GetClientRect(&m_rcClient);
}

// The caller has already checked the index. The count must be raised before UpdateScrollBars,
// which compares it with m_nRows.
int CKwListBox::InsertItem(int index, LPCWSTR text) {
  m_arrTexts.InsertAt(index, CString(text));
  m_arrData.InsertAt(index, DWORD{0});
  m_strSelFlags.Insert(index, L'0');
  ++m_nCount;
  UpdateScrollBars();
  if (m_hWnd) Invalidate();
  return index;
}

LRESULT CKwListBox::OnAddString(WPARAM, LPARAM lParam) {
  // The translated text is what gets stored, so sorting, LB_GETTEXT and LB_FINDSTRING all work on
  // the translation.
  const CString text = TranslateText(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
  // The first item sets the column width afresh from the client width, at most 150 for
  // multi-column boxes: a client 400 wide gives 150, one 120 wide gives 120.
  if (m_nCount == 0) {
    m_nColumnWidth = m_rcClient.Width();
    if (m_bMultiColumn) m_nColumnWidth = std::min(m_nColumnWidth, 150);
  }
  const int index = m_bSorted && m_nCount > 0 ? ListBoxSortedIndex(m_arrTexts, text) : m_nCount;
  return InsertItem(index, text);
}

LRESULT CKwListBox::OnInsertString(WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  // Both -1 and m_nCount append. The position is taken as given, even in a sorted box.
  if (index < -1 || index > m_nCount) return LB_ERR;
  if (index == -1) index = m_nCount;
  return InsertItem(index, TranslateText(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L""));
}

LRESULT CKwListBox::OnDeleteString(WPARAM wParam, LPARAM) {
  const int index = static_cast<int>(wParam);
  if (!IsValidIndex(index)) return LB_ERR;
  m_arrTexts.RemoveAt(index);
  m_arrData.RemoveAt(index);
  m_strSelFlags.Delete(index);
  --m_nCount;
  if (m_pVertScrollBar) {
    // With 10 rows, going from 12 items to 11 keeps the bar with a range of 0 to 11. Going from 11
    // to 10 removes it, returns the top to item 0 and gives its width back to the column.
    if (m_nRows < m_nCount) {
      SetBarInfo(m_pVertScrollBar, SIF_RANGE | SIF_PAGE | SIF_POS, 0, m_nCount, m_nRows,
                 m_pVertScrollBar->GetScrollPos() - 1);
    } else {
      DeleteBar(m_pVertScrollBar);
      if (m_nTopIndex != 0) SendMessage(LB_SETTOPINDEX, 0, 0);
      m_nColumnWidth += VScrollWidth();
      RefreshClientRect();
    }
  }
  if (m_pHorzScrollBar) {
    // Everything now fits one column, so the bar goes and the rows are counted again over the full
    // height.
    if (m_nCount == m_nRows) {
      DeleteBar(m_pHorzScrollBar);
      m_nColumnWidth = m_rcClient.Width();
      m_nRows = ListBoxRows(m_rcClient.Height(), m_nItemHeight, TRUE);
    } else {
      SetBarInfo(m_pHorzScrollBar, SIF_RANGE | SIF_PAGE, 0,
                 ListBoxColumnsOfItems(m_nCount, m_nRows) - 1, m_nColumns - 1, 0);
    }
  }
  SelectAfterDeletion();
  if (m_hWnd) Invalidate();
  return m_nCount;
}

void CKwListBox::SelectAfterDeletion() {
  // Deleting below the current index can leave it past the end: with 5 items and current 4, one
  // deletion makes it 3 and the parent is told. An index still in range keeps its number, so after
  // the current item is deleted the one behind it becomes current.
  if (m_nCurSel >= m_nCount) {
    m_nCurSel = m_nCount - 1;
    Notify(LBN_SELCHANGE);
  }
  if (m_nCount == 0) {
    m_nCurSel = -1;
    m_nColumnWidth = m_rcClient.Width();
    m_nTopIndex = 0;
  }
}

LRESULT CKwListBox::OnSelItemRangeEx(WPARAM wParam, LPARAM lParam) {
  const int first = static_cast<int>(wParam);
  const int last = static_cast<int>(lParam);
  if (!m_bMultiSel || !IsValidIndex(first) || !IsValidIndex(last)) return LB_ERR;
  // The order of the two ends decides: 2 and 5 select items 2 to 5, 5 and 2 deselect the same
  // items.
  const BOOL select = first <= last;
  for (int i = std::min(first, last); i <= std::max(first, last); ++i) SetFlag(i, select);
  Invalidate();
  UpdateWindow();
  return 1;
}

// Deletes item by item so that the bars, the column width and the current index are wound down by
// OnDeleteString as well. The parent can therefore receive LBN_SELCHANGE while the box is being
// emptied.
LRESULT CKwListBox::OnResetContent(WPARAM, LPARAM) {
  while (m_nCount > 0) SendMessage(LB_DELETESTRING, 0, 0);
  m_nTopIndex = 0;
  return 0;
}

LRESULT CKwListBox::OnSetSel(WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(lParam);
  if (!m_bMultiSel || !IsValidIndex(index)) return LB_ERR;
  SetFlag(index, wParam != 0);
  Invalidate();
  UpdateWindow();
  return 1;
}

LRESULT CKwListBox::OnSetCurSel(WPARAM wParam, LPARAM) {
  const int index = static_cast<int>(wParam);
  if (index < -1 || index >= m_nCount) return LB_ERR;
  m_nCurSel = index;
  // Scrolls until a row is left on either side of the item where the list allows it. With 20
  // items, 10 rows and top 0, selecting 12 raises the top to 4, showing 4 to 13. Selecting 19
  // raises it to 11, and the clamp below brings it back to 10 so that the last page is full.
  if (m_pVertScrollBar) {
    // The top stops at 0, so selecting nothing (-1) cannot scroll for ever.
    while (index < m_nTopIndex + 1 && m_nTopIndex > 0) {
      --m_nTopIndex;
      MoveBarPos(m_pVertScrollBar, -1);
    }
    while (index > m_nTopIndex + m_nRows - 2) {
      ++m_nTopIndex;
      MoveBarPos(m_pVertScrollBar, 1);
    }
    m_nTopIndex = std::max(0, std::min(m_nTopIndex, m_nCount - m_nRows));
  }
  Invalidate();
  // Sent for a selection made by message too, which a system list box does not do. A parent that
  // answers with another LB_SETCURSEL re-enters this handler.
  Notify(LBN_SELCHANGE);
  return 0;
}

LRESULT CKwListBox::OnGetSel(WPARAM wParam, LPARAM) {
  const int index = static_cast<int>(wParam);
  if (!IsValidIndex(index)) return LB_ERR;
  return m_bMultiSel ? IsFlagged(index) : index == m_nCurSel;
}

LRESULT CKwListBox::OnGetCurSel(WPARAM, LPARAM) {
  return IsValidIndex(m_nCurSel) ? m_nCurSel : LB_ERR;
}

LRESULT CKwListBox::OnGetText(WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  if (!IsValidIndex(index) || !lParam) return LB_ERR;
  const CString& text = m_arrTexts[index];
  wchar_t* buffer = reinterpret_cast<wchar_t*>(lParam);
  // The message carries no buffer size: the caller must provide room for LB_GETTEXTLEN characters
  // plus the closing NUL.
  std::wmemcpy(buffer, text, static_cast<size_t>(text.GetLength()));
  buffer[text.GetLength()] = L'\0';
  return text.GetLength();
}

LRESULT CKwListBox::OnGetTextLen(WPARAM wParam, LPARAM) {
  const int index = static_cast<int>(wParam);
  return IsValidIndex(index) ? m_arrTexts[index].GetLength() : LB_ERR;
}

LRESULT CKwListBox::OnGetCount(WPARAM, LPARAM) { return m_nCount; }

LRESULT CKwListBox::OnAddNothing(WPARAM, LPARAM) { return 0; }

LRESULT CKwListBox::OnGetTopIndex(WPARAM, LPARAM) { return m_nTopIndex; }

LRESULT CKwListBox::OnFindString(WPARAM wParam, LPARAM lParam) {
  if (!lParam) return LB_ERR;
  return ListBoxFindString(m_arrTexts, static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam));
}

LRESULT CKwListBox::OnGetSelCount(WPARAM, LPARAM) {
  if (!m_bMultiSel) return LB_ERR;
  int selected = 0;
  for (int i = 0; i < m_nCount; ++i) selected += IsFlagged(i) ? 1 : 0;
  return selected;
}

LRESULT CKwListBox::OnGetSelItems(WPARAM wParam, LPARAM lParam) {
  if (!m_bMultiSel || !lParam) return LB_ERR;
  int* items = reinterpret_cast<int*>(lParam);
  const int size = static_cast<int>(wParam);
  int written = 0;
  for (int i = 0; i < m_nCount && written < size; ++i) {
    if (IsFlagged(i)) items[written++] = i;
  }
  return written;
}

LRESULT CKwListBox::OnSetTabStops(WPARAM wParam, LPARAM lParam) {
  if (!m_bTabStops) return 0;
  const int n = static_cast<int>(wParam);
  // The stops are copied because the caller's array need only live as long as the message. A count
  // of 0 or no array just clears the old ones.
  delete[] m_pTabStops;
  m_pTabStops = nullptr;
  m_nTabStops = 0;
  if (n > 0 && lParam) {
    m_pTabStops = new int[static_cast<size_t>(n)];
    std::copy_n(reinterpret_cast<const int*>(lParam), n, m_pTabStops);
    m_nTabStops = n;
  }
  return 1;
}

LRESULT CKwListBox::OnGetHorizontalExtent(WPARAM, LPARAM) { return m_nHorizontalExtent; }

LRESULT CKwListBox::OnSetHorizontalExtent(WPARAM wParam, LPARAM) {
  m_nHorizontalExtent = static_cast<int>(wParam);
  if (!m_bHorzBar || m_bMultiColumn) return 0;
  RefreshClientRect();
  // The bar is needed when the extent exceeds the width left beside the vertical bar. A client 200
  // wide with a 17-pixel bar leaves 183. An extent of 300 then gives the range 0 to 299 with a
  // page of 183, and OnHScroll can shift the text by up to 300 - 183 = 117 pixels.
  int available = m_rcClient.Width();
  if (m_pVertScrollBar && m_bVertBar) available -= VScrollWidth();
  m_nColumnWidth = available;
  if (m_nColumnWidth < m_nHorizontalExtent) {
    if (!m_pHorzScrollBar) {
      CRect rect(m_rcClient.left, m_rcClient.bottom - HScrollHeight(), m_rcClient.right,
                 m_rcClient.bottom);
      if (m_pVertScrollBar) rect.right -= HScrollHeight();
      m_pHorzScrollBar = CreateBar(FALSE, rect);
      m_nRows = ListBoxRows(m_rcClient.Height() - HScrollHeight(), m_nItemHeight, TRUE);
      // The vertical bar gives up the bottom strip, so the two do not overlap in the corner.
      if (m_pVertScrollBar) {
        CRect vertical;
        m_pVertScrollBar->GetWindowRect(&vertical);
        ScreenToClient(&vertical);
        vertical.bottom -= HScrollHeight();
        m_pVertScrollBar->MoveWindow(&vertical);
      }
    }
    SetBarInfo(m_pHorzScrollBar, SIF_RANGE | SIF_PAGE | SIF_POS, 0, m_nHorizontalExtent - 1,
               m_nColumnWidth, 0);
  } else {
    DeleteBar(m_pHorzScrollBar);
    m_nRows = ListBoxRows(m_rcClient.Height(), m_nItemHeight, TRUE);
  }
  if (m_hWnd) Invalidate();
  return 0;
}

LRESULT CKwListBox::OnSetColumnWidth(WPARAM wParam, LPARAM) {
  const int width = static_cast<int>(wParam);
  if (!m_bMultiColumn || width < 1) return LB_ERR;
  if (width != m_nColumnWidth) {
    m_nColumnWidth = width;
    const int client = m_rcClient.Width();
    // A partly visible column counts as one unless the box may have a vertical bar: a client 500
    // wide with columns of 150 has 4 columns without it and 3 with it.
    m_nColumns = client / width + (client % width && !m_bVertBar ? 1 : 0);
    if (m_hWnd) Invalidate();
  }
  return 0;
}

LRESULT CKwListBox::OnSetTopIndex(WPARAM wParam, LPARAM) {
  const int index = static_cast<int>(wParam);
  if (!IsValidIndex(index)) return LB_ERR;
  if (index != m_nTopIndex) {
    m_nTopIndex = index;
    Invalidate();
  }
  return 0;
}

LRESULT CKwListBox::OnGetItemRect(WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  if (!IsValidIndex(index) || !lParam || index < m_nTopIndex ||
      index > m_nTopIndex + m_nRows * m_nColumns) {
    return LB_ERR;
  }
  *reinterpret_cast<RECT*>(lParam) = GetItemRect(index);
  return 0;
}

LRESULT CKwListBox::OnGetItemData(WPARAM wParam, LPARAM) {
  const int index = static_cast<int>(wParam);
  return IsValidIndex(index) ? static_cast<LRESULT>(m_arrData[index]) : 0;
}

LRESULT CKwListBox::OnSetItemData(WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  if (!IsValidIndex(index)) return LB_ERR;
  // Kept as a DWORD, so only the low 32 bits of lParam come back from LB_GETITEMDATA.
  m_arrData[index] = static_cast<DWORD>(lParam);
  return 1;
}

LRESULT CKwListBox::OnGetCaretIndex(WPARAM, LPARAM) { return m_nCurSel; }

LRESULT CKwListBox::OnSetItemHeight(WPARAM wParam, LPARAM lParam) {
  const int height = LOWORD(lParam);
  // A height of 0 would leave no row to divide by.
  if (!IsValidIndex(static_cast<int>(wParam)) || height == 0 || height > m_rcClient.Height()) {
    return LB_ERR;
  }
  if (height != m_nItemHeight) {
    // One height serves all items; the index in wParam is only checked.
    m_nItemHeight = height;
    m_nRows = ListBoxRows(m_rcClient.Height(), m_nItemHeight, m_bMultiColumn);
    if (m_hWnd) Invalidate();
  }
  return 0;
}

LRESULT CKwListBox::OnGetItemHeight(WPARAM wParam, LPARAM) {
  return IsValidIndex(static_cast<int>(wParam)) ? m_nItemHeight : LB_ERR;
}

LRESULT CKwListBox::OnItemFromPoint(WPARAM, LPARAM lParam) {
  // Looks for the visible item under the point, otherwise the one whose centre is nearest; squared
  // distances are enough to compare. With three rows of 14 pixels in one column the centres lie at
  // 7, 21 and 35, so a point at y = 100 yields item 2. The high word is 1 only when the point is
  // outside the client area, and an empty box yields item 0.
  const POINT point = {static_cast<int>(LOWORD(lParam)), static_cast<int>(HIWORD(lParam))};
  CRect client;
  GetClientRect(&client);
  const BOOL inside = client.PtInRect(point);
  const int end = std::min(m_nTopIndex + m_nRows * m_nColumns, m_nCount);
  int nearest = -1;
  double best = 0;
  for (int i = m_nTopIndex; i < end; ++i) {
    const CRect rect = GetItemRect(i);
    if (inside && rect.PtInRect(point)) return MAKELONG(i, 0);
    const double dx = (rect.left + rect.right) / 2.0 - point.x;
    const double dy = (rect.top + rect.bottom) / 2.0 - point.y;
    const double distance = dx * dx + dy * dy;
    if (nearest < 0 || distance < best) {
      nearest = i;
      best = distance;
    }
  }
  return MAKELONG(std::max(nearest, 0), inside ? 0 : 1);
}

// Layout

SKwListBoxGeometry CKwListBox::Geometry() const {
  // Item rectangles and hit testing both take their values from here, so what is painted and what
  // is clicked agree.
  return {m_rcClient, m_nItemHeight, m_nColumnWidth, m_nRows, m_nColumns, m_nTopIndex,
          m_bMultiColumn};
}

CRect CKwListBox::GetItemRect(int index) const { return ListBoxItemRect(Geometry(), index); }

void CKwListBox::RecalcLayout() {
  // The rows come first because UpdateScrollBars compares them with the count. It may create a bar
  // and thereby change m_nRows, so the top index and the ranges are worked out only afterwards.
  m_nRows = ListBoxRows(m_rcClient.Height(), m_nItemHeight, m_bMultiColumn);
  UpdateScrollBars();
  if (m_pVertScrollBar) m_pVertScrollBar->ShowWindow(m_nRows < m_nCount ? SW_SHOW : SW_HIDE);
  // Keeps the last page full: with 25 items, 10 rows and top 20 the top becomes 15. With fewer
  // items than rows the difference is negative and the top becomes 0.
  m_nTopIndex = std::max(0, std::min(m_nTopIndex, m_nCount - m_nRows));
  SetBarInfo(m_pVertScrollBar, SIF_RANGE | SIF_PAGE, 0, m_nCount, m_nRows, 0);
  m_nColumnWidth = m_rcClient.Width();
  if (m_bMultiColumn) m_nColumnWidth = std::min(m_nColumnWidth, 150);
  // An empty client rectangle would otherwise give a width of 0, and column counts come from
  // dividing by the width.
  m_nColumnWidth = std::max(m_nColumnWidth, 1);
  m_nColumns = ListBoxColumns(m_rcClient.Width(), m_nColumnWidth);
  if (m_pHorzScrollBar) {
    SetBarInfo(m_pHorzScrollBar, SIF_RANGE | SIF_PAGE | SIF_POS, 0,
               ListBoxColumnsOfItems(m_nCount, m_nRows), m_nColumns - 1,
               m_pHorzScrollBar->GetScrollPos());
  }
  if (m_bVertBar) m_nColumns = 1;
}

void CKwListBox::UpdateScrollBars() {
  if (m_bVertBar && m_nRows <= m_nCount) {
    // Bars are made on demand and need this window as parent. Before the window exists only the
    // numbers are kept, and a later layout call creates the bar.
    if (!m_pVertScrollBar && m_hWnd) {
      CRect rect(m_rcClient.right - VScrollWidth(), m_rcClient.top, m_rcClient.right,
                 m_rcClient.bottom);
      if (m_rcClient.left + m_nColumnWidth > rect.left) m_nColumnWidth = rect.left;
      if (IsHorzBarVisible()) {
        CRect horizontal;
        m_pHorzScrollBar->GetWindowRect(&horizontal);
        ScreenToClient(&horizontal);
        horizontal.right -= VScrollWidth() + 1;
        m_pHorzScrollBar->MoveWindow(&horizontal);
        rect.bottom -= HScrollHeight();
      }
      m_pVertScrollBar = CreateBar(TRUE, rect);
    }
    SetBarInfo(m_pVertScrollBar, SIF_RANGE | SIF_PAGE, 0, m_nCount, m_nRows, 0);
  }
  // A single-column box with tab stops is left out here; its horizontal bar depends on the text
  // width and is made in OnSetHorizontalExtent.
  if (m_bHorzBar && (m_bMultiColumn || !m_bTabStops) && m_nRows < m_nCount) {
    if (m_bMultiColumn && !m_pHorzScrollBar && m_hWnd) {
      // Goes through the message so that m_nColumns is computed again too: 150 becomes 115. A
      // width of 35 or less stays as it is, because OnSetColumnWidth refuses results below 1.
      SendMessage(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(m_nColumnWidth - 35), 0);
    }
    if (!m_pHorzScrollBar) {
      if (!m_hWnd) return;
      CRect rect(m_rcClient.left, m_rcClient.bottom - HScrollHeight() - 1, m_rcClient.right,
                 m_rcClient.bottom);
      m_pHorzScrollBar = CreateBar(FALSE, rect);
      // The new bar takes height from the columns, so fewer rows fit.
      m_nRows = ListBoxRows(m_rcClient.Height() - HScrollHeight() - 1, m_nItemHeight, TRUE);
      SetBarInfo(m_pHorzScrollBar, SIF_RANGE, 0, 1, 0, 0);
    } else {
      // m_nRows can be 0 when the client area is lower than one item, hence the test before
      // dividing.
      SetBarInfo(m_pHorzScrollBar, SIF_RANGE | SIF_PAGE, 0,
                 m_nRows > 0 ? m_nCount / m_nRows - 1 : 0, m_nColumns, 0);
    }
  }
}

CKwScrollBar* CKwListBox::CreateBar(BOOL vertical, const CRect& rect) {
  // Returns NULL when there is no window or the creation fails. The caller's pointer then stays
  // NULL, which the rest of the class reads as having no bar. A bar that is returned belongs to
  // this box and is freed by DeleteBar or the destructor.
  if (!m_hWnd) return nullptr;
  CKwScrollBar* bar = new CKwScrollBar;
  const DWORD style = WS_CHILD | WS_VISIBLE | (vertical ? SBS_VERT | SBS_RIGHTALIGN : SBS_HORZ | SBS_BOTTOMALIGN);
  if (!bar->Create(style, rect, this, vertical ? KW_LISTBOX_VSCROLL_ID : KW_LISTBOX_HSCROLL_ID)) {
    delete bar;
    return nullptr;
  }
  bar->SetFace(m_pFace, FALSE);
  return bar;
}

void CKwListBox::DeleteBar(CKwScrollBar*& bar) {
  if (!bar) return;
  if (bar->GetSafeHwnd()) bar->DestroyWindow();
  delete bar;
  // Clears the caller's own member through the reference; a stale pointer would pass every later
  // test for a bar.
  bar = nullptr;
}

void CKwListBox::MoveBarPos(CKwScrollBar* bar, int delta) {
  if (bar && bar->GetSafeHwnd()) bar->SetScrollPos(bar->GetScrollPos() + delta);
}

BOOL CKwListBox::IsVertBarVisible() const {
  // Looks at the bar's own style bit instead of IsWindowVisible, which is also false while a
  // parent is hidden. The layout thus comes out right before the dialog is shown.
  return m_pVertScrollBar && m_pVertScrollBar->GetSafeHwnd() &&
         (m_pVertScrollBar->GetStyle() & WS_VISIBLE);
}

BOOL CKwListBox::IsHorzBarVisible() const {
  return m_pHorzScrollBar && m_pHorzScrollBar->GetSafeHwnd() &&
         (m_pHorzScrollBar->GetStyle() & WS_VISIBLE);
}

void CKwListBox::PlaceBars() {
  const BOOL vertical = IsVertBarVisible();
  const BOOL horizontal = IsHorzBarVisible();
  const CRect& c = m_rcClient;
  if (vertical) {
    // When both bars show, each stops short of the other, leaving the corner square free.
    m_pVertScrollBar->SetWindowPos(nullptr, c.right - VScrollWidth(), c.top, VScrollWidth(),
                                   c.Height() - (horizontal ? HScrollHeight() : 0), SWP_NOZORDER);
    m_pVertScrollBar->Invalidate();
  }
  if (horizontal) {
    m_pHorzScrollBar->SetWindowPos(nullptr, c.left, c.bottom - HScrollHeight(),
                                   c.Width() - (vertical ? VScrollWidth() : 0), HScrollHeight(),
                                   SWP_NOZORDER);
    m_pHorzScrollBar->Invalidate();
  }
}

CRect CKwListBox::VisibleArea() const {
  CRect area = m_rcClient;
  if (m_pHorzScrollBar) area.bottom -= HScrollHeight();
  if (m_pVertScrollBar) area.right -= VScrollWidth();
  return area;
}

int CKwListBox::HitTest(CPoint point, int& index) const {
  // The result is -1 outside the client area, 0 over empty space, 1 over an item, 2 over the
  // vertical bar and 3 over the horizontal one. Only for 1 is index set; otherwise it is -1. The
  // bars are tested before the items because they lie over the item area.
  index = -1;
  if (!m_rcClient.PtInRect(point)) return -1;
  for (int code = 2; code <= 3; ++code) {
    const BOOL visible = code == 2 ? IsVertBarVisible() : IsHorzBarVisible();
    if (!visible) continue;
    CRect bar;
    (code == 2 ? m_pVertScrollBar : m_pHorzScrollBar)->GetWindowRect(&bar);
    ScreenToClient(&bar);
    if (bar.PtInRect(point)) return code;
  }
  const int slot = ListBoxSlotAt(Geometry(), point);
  if (slot < 0 || !IsValidIndex(m_nTopIndex + slot)) return 0;
  index = m_nTopIndex + slot;
  return 1;
}

void CKwListBox::OnSize(UINT, int, int) {
  // The order matters: the layout needs the new client rectangle, and the bars are placed last
  // because RecalcLayout may create, show or hide them.
  Default();
  RefreshClientRect();
  RecalcLayout();
  PlaceBars();
}

// Painting

void CKwListBox::OnNcPaint() {
  CWindowDC dc(this);
  CRect window;
  GetWindowRect(&window);
  CRect client;
  GetClientRect(&client);
  // Both rectangles are brought to the window DC's coordinates, the client one by way of the
  // screen. Excluding it from the clip lets the fill below colour the frame without wiping the
  // items.
  ClientToScreen(&client);
  client.OffsetRect(-window.left, -window.top);
  window.OffsetRect(-window.left, -window.top);
  dc.ExcludeClipRect(&client);
  dc.FillSolidRect(&window, FaceColor(IDS_COLOR_LISTBOX, m_crBack));
  dc.Draw3dRect(&window, FaceColor(IDS_COLOR_LISTBOX_TOPLEFT, m_crTopLeft),
                FaceColor(IDS_COLOR_LISTBOX_BOTTOMRIGHT, m_crBottomRight));
}

void CKwListBox::OnPaint() {
  CPaintDC dc(this);
  const BOOL enabled = IsWindowEnabled();
  for (CKwScrollBar* bar : {m_pVertScrollBar, m_pHorzScrollBar}) {
    if (bar && bar->GetSafeHwnd()) bar->EnableWindow(enabled);
  }
  RefreshClientRect();
  CRect area = m_rcClient;
  if (IsVertBarVisible()) area.right -= VScrollWidth();
  if (IsHorzBarVisible()) area.bottom -= HScrollHeight();
  // All rows are drawn in memory and copied in one go, which avoids flicker. The bars are left out
  // of the area, as they are windows that paint themselves.
  CKwPaintBuffer buffer(&dc, area.Width(), area.Height());
  CDC* memory = buffer.GetDC();
  memory->FillSolidRect(&area, enabled ? FaceColor(IDS_COLOR_LISTBOX, m_crBack)
                                       : FaceOrCurrent(m_pFace)->crColor[IDS_COLOR_LISTBOXGRAY]);
  const int visible = m_nRows * m_nColumns;
  if (m_bMultiSel) {
    const int end = std::min(m_nTopIndex + visible, m_nCount);
    for (int i = m_nTopIndex; i < end; ++i) {
      IsFlagged(i) ? DrawSelectedItem(memory, i) : DrawItem(memory, i);
    }
  } else {
    // The range may run past the last item; DrawItem returns for such an index, and m_nCurSel is
    // kept below the count.
    for (int i = m_nTopIndex; i < m_nTopIndex + visible; ++i) {
      i == m_nCurSel ? DrawSelectedItem(memory, i) : DrawItem(memory, i);
    }
  }
  buffer.CopyToTarget();
  PlaceBars();
}

void CKwListBox::PaintItem(CDC* pDC, int index, BOOL selected) {
  CDC* dc = pDC;
  // Without a DC the item is painted straight onto the window, and the DC taken here must be
  // released at the end.
  if (!dc) dc = GetDC();
  CString text;
  GetItemString(index, text);
  const CRect rect = GetItemRect(index);
  const BOOL enabled = IsWindowEnabled();
  CKwSysCtrlFace* face = FaceOrCurrent(m_pFace);
  COLORREF back, fore;
  if (selected) {
    back = FaceColor(IDS_COLOR_LISTBOX_SELECTBACK, m_crSelectBack);
    fore = FaceColor(IDS_COLOR_LISTBOX_TEXTSELECT, m_crSelectText);
  } else if (enabled) {
    back = FaceColor(IDS_COLOR_LISTBOX, m_crBack);
    fore = FaceColor(IDS_COLOR_LISTBOX_TEXT, m_crText);
  } else {
    back = face->crColor[IDS_COLOR_LISTBOXGRAY];
    fore = face->crColor[IDS_COLOR_LISTBOX_TEXTGRAY];
  }
  const int saved = dc->SaveDC();
  HGDIOBJ oldFont = dc->SelectObject(face->hFont[0]);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(fore);
  dc->FillSolidRect(&rect, back);
  // Long or shifted text is cut at the item's edges; RestoreDC lifts this clip again. With tab
  // stops stored, a count of 1 is passed, which makes TabbedTextOut repeat the first stop at equal
  // distances. m_nTextOffset is 0 or negative and moves the text to the left.
  dc->IntersectClipRect(&rect);
  ::TabbedTextOutW(dc->GetSafeHdc(), rect.left + m_nTextOffset, rect.top, text, text.GetLength(),
                   m_pTabStops ? 1 : 0, m_pTabStops, 0);
  dc->SelectObject(oldFont);
  dc->RestoreDC(saved);
  if (!pDC) ReleaseDC(dc);
}

void CKwListBox::DrawItem(CDC* pDC, int index) {
  // An index outside the visible rows is simply skipped, so callers may ask for a redraw of items
  // that are scrolled away, or of -1.
  if (index < m_nTopIndex || index >= std::min(m_nTopIndex + m_nRows * m_nColumns, m_nCount)) return;
  if (!m_hWnd && !pDC) return;
  PaintItem(pDC, index, FALSE);
}

void CKwListBox::DrawSelectedItem(CDC* pDC, int index) {
  if (index < m_nTopIndex || index >= m_nTopIndex + m_nRows * m_nColumns) return;
  if (!m_hWnd && !pDC) return;
  PaintItem(pDC, index, TRUE);
}

void CKwListBox::RedrawItem(int index, BOOL selected) {
  // Draws at once instead of waiting for WM_PAINT, so a state change and its picture stay
  // together; the flag or m_nCurSel still has to be set for the next full paint.
  if (!m_hWnd) return;
  selected ? DrawSelectedItem(nullptr, index) : DrawItem(nullptr, index);
}

int CKwListBox::GetItemString(int index, CString& text) {
  text.Empty();
  if (!IsValidIndex(index)) return -1;
  text = m_arrTexts[index];
  return text.GetLength();
}

// Scrolling

void CKwListBox::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  const int thumb = m_pVertScrollBar ? m_pVertScrollBar->GetScrollPos() : 0;
  // The new top and the new thumb position are computed together from the old ones; the bar is
  // only moved when its position differs.
  const SKwListBoxScroll scroll = ListBoxVScroll(nSBCode, m_nTopIndex, thumb, m_nCount, m_nRows,
                                                 static_cast<int>(nPos));
  m_nTopIndex = scroll.top;
  if (scroll.thumb != thumb && m_pVertScrollBar) m_pVertScrollBar->SetScrollPos(scroll.thumb);
  Invalidate();
}

BOOL CKwListBox::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (IsVertBarVisible() && zDelta != 0) {
    // One line per wheel message, whatever the size of the delta; a negative one, towards the
    // user, scrolls down.
    OnVScroll(zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
    Invalidate();
  }
  return static_cast<BOOL>(Default());
}

void CKwListBox::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  const int position = static_cast<int>(nPos);
  if (!m_bMultiColumn && m_bTabStops) {
    // Pixel scrolling of the texts.
    const int before = m_nTextOffset;
    int thumbDelta = 0;
    if (nSBCode == SB_LINELEFT && m_nTextOffset != 0) {
      m_nTextOffset = std::min(m_nTextOffset + 1, 0);
      thumbDelta = -1;
    } else if (nSBCode == SB_LINERIGHT && m_nTextOffset != m_nColumnWidth - m_nHorizontalExtent) {
      m_nTextOffset = -std::min(std::abs(m_nTextOffset - 1), m_nHorizontalExtent - m_nColumnWidth);
      thumbDelta = 1;
    } else if (nSBCode == SB_THUMBTRACK) {
      m_nTextOffset = -position;
      if (m_pHorzScrollBar) m_pHorzScrollBar->SetScrollPos(position);
    }
    MoveBarPos(m_pHorzScrollBar, thumbDelta);
    if (before != m_nTextOffset || thumbDelta) {
      CRect area = m_rcClient;
      if (m_pHorzScrollBar) area.bottom -= HScrollHeight();
      if (m_pVertScrollBar) area.right -= VScrollWidth();
      InvalidateRect(&area);
    }
    return;
  }
  // A multi-column box scrolls by whole columns, so the top moves in steps of m_nRows: with 7
  // rows, a step right goes from 14 to 21, and thumb position 3 also means item 21.
  const int before = m_nTopIndex;
  if (nSBCode == SB_LINELEFT && m_nTopIndex - m_nRows >= 0) {
    m_nTopIndex -= m_nRows;
    MoveBarPos(m_pHorzScrollBar, -1);
  } else if (nSBCode == SB_LINERIGHT && m_nTopIndex + m_nRows < m_nCount) {
    m_nTopIndex += m_nRows;
    MoveBarPos(m_pHorzScrollBar, 1);
  } else if (nSBCode == SB_THUMBPOSITION && m_pHorzScrollBar) {
    int minimum = 0, maximum = 0;
    m_pHorzScrollBar->GetScrollRange(&minimum, &maximum);
    if (position > minimum && position < maximum - std::max(m_nColumns - 1, 0)) {
      m_pHorzScrollBar->SetScrollPos(position);
      m_nTopIndex = m_nRows * position;
    }
  }
  if (before != m_nTopIndex) Invalidate();
  Default();
}

// Mouse

void CKwListBox::OnLButtonDown(UINT nFlags, CPoint point) {
  int index = -1;
  const int hit = HitTest(point, index);
  if (hit != -1) SetFocus();
  if (hit == 2 || hit == 3) {
    CKwScrollBar* bar = hit == 2 ? m_pVertScrollBar : m_pHorzScrollBar;
    // A press on a bar is handed to it in its own client coordinates and does not touch the
    // selection.
    MapWindowPoints(bar, &point, 1);
    bar->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
    return;
  }
  if (hit != 1) return;
  if (!(nFlags & (MK_CONTROL | MK_SHIFT))) {
    // A plain click leaves only the clicked item selected. The old current item is redrawn
    // separately because in a single-selection box it carries no flag and the loop would miss it.
    RedrawItem(m_nCurSel, FALSE);
    SetFlag(m_nCurSel, FALSE);
    for (int i = 0; i < m_nCount; ++i) {
      if (!IsFlagged(i)) continue;
      SetFlag(i, FALSE);
      RedrawItem(i, FALSE);
    }
    if (m_bMultiSel) SetFlag(index, TRUE);
    m_nCurSel = index;
    RedrawItem(index, TRUE);
  } else if (m_bMultiSel) {
    if (!IsFlagged(index)) {
      SetFlag(index, TRUE);
      RedrawItem(index, TRUE);
      m_nCurSel = index;
    } else {
      SetFlag(index, FALSE);
      RedrawItem(index, FALSE);
      // The item just deselected cannot stay current, so the first one still selected takes over,
      // or -1 when none is.
      m_nCurSel = FirstFlagged();
    }
  }
}

void CKwListBox::OnLButtonUp(UINT, CPoint) { Notify(LBN_SELCHANGE); }

// The native box underneath is not given the double click: with LBS_NOTIFY it would tell the
// parent a second time (and for any point, item or not).
void CKwListBox::OnLButtonDblClk(UINT, CPoint point) {
  int index = -1;
  if (HitTest(point, index) == 1) Notify(LBN_DBLCLK);
}

void CKwListBox::HideTip() {
  if (m_pTip->GetSafeHwnd() && m_pTip->IsWindowVisible()) m_pTip->Hide();
}

void CKwListBox::OnMouseMove(UINT nFlags, CPoint point) {
  int index = -1;
  const int hit = HitTest(point, index);
  if (hit == 0) return;
  // No item under the mouse now or at the last move, so there is nothing to update.
  if (index < 0 && m_nLastMouseItem < 0) return;
  m_nLastMouseItem = index;
  if ((nFlags & MK_LBUTTON) && m_bMultiSel) {
    // Dragging only adds items; moving back over a selected one leaves it selected.
    if (index >= 0 && !IsFlagged(index)) {
      SetFlag(index, TRUE);
      RedrawItem(index, TRUE);
    }
    return;
  }
  if (index < 0) {
    HideTip();
    return;
  }
  CString text;
  GetItemString(index, text);
  SIZE extent = {0, 0};
  {
    CClientDC dc(this);
    HGDIOBJ oldFont = dc.SelectObject(GetDefaultFace()->hFont[0]);
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), text, text.GetLength(), &extent);
    dc.SelectObject(oldFont);
  }
  const CRect item = GetItemRect(index);
  // True for an item cut by the bottom edge, whose tip is shown even when the text fits the width.
  // With the client bottom at 100 and a height of 14, an item at 90 reaches 104 and counts; so
  // does one at 86, which ends exactly at 100.
  const BOOL straddles = item.top <= m_rcClient.bottom && m_rcClient.bottom <= item.top + m_nItemHeight;
  if (item.left + extent.cx < m_rcClient.right && !straddles) {
    HideTip();
    return;
  }
  CRect area(item.left, item.top, item.left + m_nColumnWidth, item.top + m_nItemHeight);
  ClientToScreen(&area);
  area.InflateRect(1, 1);
  m_pTip->Show(text, index == m_nCurSel, area);
  // A topmost box would cover an ordinary tip, so the tip is made topmost as well, without moving
  // or activating the list's own window order.
  if ((GetExStyle() & WS_EX_TOPMOST) && m_pTip->GetSafeHwnd()) {
    m_pTip->SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_pTip->BringWindowToTop();
  }
}

// Keyboard

BOOL CKwListBox::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd &&
      (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP || pMsg->wParam == VK_RIGHT ||
       pMsg->wParam == VK_DOWN)) {
    // Arrow keys are delivered directly, before a dialog can use them to move the focus. Returning
    // TRUE keeps them from being dispatched a second time.
    SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CKwListBox::MoveCurrent(int from, int to) {
  // Changes state only; the caller redraws. In a multiple-selection box the flag travels along
  // with the current item.
  if (m_bMultiSel) {
    SetFlag(from, FALSE);
    SetFlag(to, TRUE);
  }
  m_nCurSel = to;
}

void CKwListBox::InvalidateItemColumn(int index) {
  const CRect item = GetItemRect(index);
  // After scrolling by one line every row shows a different item, so the full height is repainted,
  // from the left edge to the end of this item's column.
  const CRect column(m_rcClient.left, m_rcClient.top, item.left + m_nColumnWidth, m_rcClient.bottom);
  InvalidateRect(&column);
}

void CKwListBox::CollapseToCurrent() {
  for (int i = 0; i < m_nCount; ++i) {
    if (i == m_nCurSel || !IsFlagged(i)) continue;
    SetFlag(i, FALSE);
    RedrawItem(i, FALSE);
  }
}

void CKwListBox::OnKeyDown(UINT nChar, UINT, UINT) {
  // Pressing a modifier alone must not reach CollapseToCurrent below, or a multiple selection
  // would be lost before the Ctrl click meant to extend it. Other keys, even those without a
  // branch here, do collapse the selection and notify the parent.
  if (nChar == VK_CONTROL || nChar == VK_SHIFT) return;
  const CRect visible = VisibleArea();
  const int current = m_nCurSel;
  const BOOL columns = m_bMultiColumn;
  if (nChar == VK_LEFT && columns) {
    // One column to the left is m_nRows items back: with 7 rows, 16 becomes 9. In the first column
    // nothing moves.
    if (IsValidIndex(current) && current - m_nRows >= 0) {
      m_nTopIndex = std::max(0, m_nTopIndex - m_nRows);
      MoveCurrent(current, current - m_nRows);
      MoveBarPos(m_pHorzScrollBar, -1);
      InvalidateRect(&visible);
    }
  } else if (nChar == VK_UP || nChar == VK_LEFT) {
    if (current > 0) {
      RedrawItem(current, FALSE);
      MoveCurrent(current, current - 1);
      // If the new current item lies above the top, the view follows by one line, or by one whole
      // column in a multi-column box.
      if (m_nCurSel >= m_nTopIndex) {
        RedrawItem(m_nCurSel, TRUE);
      } else if (!columns) {
        --m_nTopIndex;
        MoveBarPos(m_pVertScrollBar, -1);
        InvalidateItemColumn(m_nCurSel);
      } else {
        m_nTopIndex = std::max(0, m_nTopIndex - m_nRows);
        MoveBarPos(m_pHorzScrollBar, -1);
        InvalidateRect(&visible);
      }
    }
  } else if (nChar == VK_RIGHT && columns) {
    if (m_nTopIndex + m_nRows < m_nCount) {
      m_nTopIndex += m_nRows;
      // The next column may be shorter, so the target is cut to the last item.
      MoveCurrent(current, std::min(current + m_nRows, m_nCount - 1));
      MoveBarPos(m_pHorzScrollBar, 1);
      InvalidateRect(&visible);
    }
  } else if (nChar == VK_DOWN || nChar == VK_RIGHT) {
    // An empty box has no item to make current.
    if (m_nCount > 0) {
      if (current < 0) {
        MoveCurrent(current, 0);
      } else {
        RedrawItem(current, FALSE);
        if (current < m_nCount - 1) MoveCurrent(current, current + 1);
      }
      // A single column starts scrolling when the current item reaches the bottom row: with 10
      // rows and top 0, item 8 is just redrawn, while item 9 moves the top to 1. With several
      // columns the view moves on only when the item passes the end of the first visible column.
      const int last = m_nTopIndex + m_nRows - (columns ? 0 : 1);
      if (m_nCurSel < last) {
        RedrawItem(m_nCurSel, TRUE);
      } else if (!columns) {
        ++m_nTopIndex;
        MoveBarPos(m_pVertScrollBar, 1);
        InvalidateItemColumn(m_nCurSel);
      } else {
        m_nTopIndex += m_nRows;
        MoveBarPos(m_pHorzScrollBar, 1);
        InvalidateRect(&visible);
      }
    }
  }
  CollapseToCurrent();
  Notify(LBN_SELCHANGE);
}

void CKwListBox::OnChar(UINT nChar, UINT, UINT) {
  SelectByPrefix(m_matcher.TypeAheadAppend(static_cast<WCHAR>(nChar)));
  Default();
}

void CKwListBox::SelectByPrefix(const CString& prefix) {
  if (prefix.IsEmpty()) return;
  const BOOL multiple = (m_dwStyle & LBS_MULTIPLESEL) != 0;
  int start = 0;
  if (multiple) {
    const int selected = static_cast<int>(SendMessage(LB_GETSELCOUNT, 0, 0));
    if (selected > 0) {
      CArray<int, int> items;
      items.SetSize(selected);
      SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&items[0]));
      // The search continues from the last selected item. The whole selection is cleared before
      // searching, so without a match nothing stays selected.
      start = items[selected - 1];
      for (int i = 0; i < selected; ++i) SendMessage(LB_SETSEL, FALSE, items[i]);
    }
  } else {
    start = static_cast<int>(SendMessage(LB_GETCURSEL, 0, 0));
  }
  if (!IsValidIndex(start)) start = 0;
  // A single character looks behind the current item, so typing the same letter again steps on to
  // the next match. A longer prefix starts at the current item, which stays selected while it
  // still matches: with item 3 current, "b" starts at 4 and "ba" at 3.
  if (prefix.GetLength() == 1) ++start;
  // The second pass starts at item 0, so the search wraps around the end of the list.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = pass == 0 ? start : 0; i < m_nCount; ++i) {
      CString text;
      GetItemString(i, text);
      if (!CKwMatchPronounce::MatchPronounce(text, prefix)) continue;
      if (multiple) {
        SendMessage(LB_SETSEL, TRUE, i);
      } else {
        SendMessage(LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      }
      Invalidate();
      return;
    }
  }
  Invalidate();
}

// Focus

void CKwListBox::OnSetFocus(CWnd*) { Notify(LBN_SETFOCUS); }

void CKwListBox::OnKillFocus(CWnd*) { Notify(LBN_KILLFOCUS); }

}  // namespace NS_KwWinCtrl
