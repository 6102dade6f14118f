/*
 * Frees the cells and thumbnail pixels a row owns, and finds the text a column number stands for.
 */
#include "controls/LogListRecords.h"

namespace NS_KwWinCtrl {

_tagKwListCtrlItem::~_tagKwListCtrlItem() {
  for (INT_PTR i = 0; i < arrCells.GetSize(); ++i) delete arrCells[i];
  // A row without a thumbnail holds a null pointer here, for which delete[] does nothing.
  delete[] pThumbPixels;
}

CString _tagKwListCtrlItem::GetText(int column) const {
  if (column < 0) return strRowText;
  if (column < arrCells.GetSize()) return arrCells[column]->strText;
  return CString();
}

void _tagKwListCtrlItem::SetText(int column, const CString& text, int alignment) {
  if (column < 0) {
    strRowText = text;
  } else if (column < arrCells.GetSize()) {
    arrCells[column]->strText = text;
    arrCells[column]->nAlign = alignment;
  }
}

}  // namespace NS_KwWinCtrl
