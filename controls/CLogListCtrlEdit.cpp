// In-place editing of the list control's cells and labels (see CLogListCtrl.h).
#include "controls/CLogListCtrl.h"

#include <algorithm>

#include "controls/CKwEdit.h"
#include "controls/KwMessages.h"
#ifndef PAGORA_READER_BUILD
#include "controls/CKwComboBox.h"
#endif

namespace NS_KwWinCtrl {

namespace {

// Edit editor styles: a report cell, a label that scrolls sideways, a label that wraps.
constexpr DWORD kCellEditStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_CENTER;
constexpr DWORD kLabelLineStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_CENTER | ES_AUTOHSCROLL;
constexpr DWORD kLabelWrapStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_CENTER | ES_AUTOVSCROLL;

}  // namespace

// ---------------------------------------------------------------------------------------------
// In-place editing

BOOL CLogListCtrl::EditItem(int row, int column) {
  // Drops the mark PressSelect leaves when the press hits a row already selected, so ReleaseSelect
  // needs a fresh press on that row before it opens an editor again.
  m_bClickedSelected = FALSE;
  PaintPendingRows();
  if (m_nViewMode == kViewReport) return EditReportCell(column, row);
  if (m_nViewMode >= kViewIcon && m_nViewMode <= kViewList) return EditGridLabel(row);
  return FALSE;
}

// Sends code 1 with the address of m_editInfo, so row, column and pObject must be filled in before
// the call. The owner refuses with -1; any other answer, 0 included, lets the edit go on.
BOOL CLogListCtrl::AskToEdit() {
  return Notify(WM_LOGLIST_EDITCELL, 1, reinterpret_cast<LPARAM>(&m_editInfo)) != -1;
}

// Called once the owner has agreed. The box is placed and filled before it is shown, and its text
// is selected so that the first key typed replaces it. Setting bEditing is what makes a later
// EndEdit act.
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

// TRUE means that the request was accepted, not that an editor is open: the accept types return it
// without asking the owner or setting bEditing.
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
  // Keeps the editor inside the item area when the column runs past its right edge. A cell whose
  // top is scrolled above the area is refused instead of being edited half hidden.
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
  // One combo serves both combo types, so the mode is set and the old choices are cleared at each
  // opening. The matching text can be selected only after the new choices are in.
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
  // Compares the heights before the extra pixel is added to the bottom below, which would make
  // equal heights differ. A label 16 high that measures 16 is one line; one that measures 32
  // wraps, except in list view, which is one line throughout.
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
  // A target given on commit already holds the new text here, so the owner can read it through
  // pObject. Code 3 means committed and 2 cancelled; the answer is not used, so a commit can't be
  // refused at this point.
  Notify(WM_LOGLIST_EDITCELL, bCommit ? 3 : 2, reinterpret_cast<LPARAM>(&m_editInfo));
  Invalidate();
}

void CLogListCtrl::EndReportEdit(BOOL bCommit) {
  if (!m_editInfo.bEditing) return;
  // Cleared before the editor is hidden and the owner told, so that an EndEdit set off by either
  // finds no edit open and returns at once.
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
      // The label text goes back into cell 0, where EditGridLabel read it. An item without cells
      // gets a null target: the text is dropped, but the editor still closes and the owner is
      // told.
      CloseEditor(m_pEdit, bCommit, row->arrCells.IsEmpty() ? nullptr : &row->arrCells[0]->strText);
      break;
    case kEditorOwner: CloseEditor(m_pOwnerEditor, bCommit, nullptr); break;
    default: break;
  }
}

void CLogListCtrl::EndEdit(BOOL bCommit) {
  // The view must still be the one the edit began in: pObject points to a cell in report view and
  // to an item in the grid views, and each branch casts it accordingly.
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

}  // namespace NS_KwWinCtrl
