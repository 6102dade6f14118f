// The records of the list control: columns, rows, cells, the hit record and the edit record. The
// control owns every column and row; a row owns its cells and its thumbnail pixels.
#pragma once
#include <windows.h>

#include "platform/framework/CArray.h"
#include "platform/framework/CImageList.h"
#include "platform/framework/CString.h"
#include "platform/framework/Collections.h"

namespace NS_KwWinCtrl {

struct _tagKwListCtrlColumn;
struct _tagKwListCtrlItem;

// Editor types of a column's cells.
enum KwListEditor {
  kEditorNone = 0,
  kEditorEdit = 1,
  kEditorAccept = 2,     // an edit request succeeds without an editor
  kEditorCombo = 3,
  kEditorDropList = 4,
  kEditorCheck = 5,
  kEditorOwner = 6,
  kEditorAccept2 = 7,    // like 2
};

// Non-zero when row i sorts after row j (or equal) by the column.
using KwListCompareProc = BOOL(CALLBACK*)(_tagKwListCtrlColumn* column, _tagKwListCtrlItem* i,
                                          _tagKwListCtrlItem* j);

struct _tagKwListCtrlColumn {
  _tagKwListCtrlColumn() = default;
  _tagKwListCtrlColumn(const _tagKwListCtrlColumn&) = delete;
  _tagKwListCtrlColumn& operator=(const _tagKwListCtrlColumn&) = delete;

  int nIndex = 0;
  int nOrder = 0;
  int nWidth = 100;
  int nFormat = 0;                  // 0 left, 1 centre, 2 right
  int nImage = -1;
  CString strHeading;
  RECT rcHeader = {0, 0, 0, 0};     // scroll coordinates, as last painted
  BOOL bSortAscending = FALSE;
  BOOL bSortMark = FALSE;
  BOOL bVisible = TRUE;
  BOOL bSortable = TRUE;
  int nReserved = 0;
  CImageList imageList;
  int nEditor = kEditorNone;
  CStringArray arrChoices;
  KwListCompareProc pfnCompare = nullptr;
};

struct _tagKwListCtrlItemData {
  _tagKwListCtrlItemData() = default;
  _tagKwListCtrlItemData(const _tagKwListCtrlItemData&) = delete;
  _tagKwListCtrlItemData& operator=(const _tagKwListCtrlItemData&) = delete;

  int nImage = -1;
  CString strText;                  // a check-box cell is checked when not empty
  RECT rcCell = {0, 0, 0, 0};       // scroll coordinates, as last painted
  int nAlign = 0;
  CImageList imageList;
  int nReserved = 0;
  COLORREF crFill = 0;              // non-zero: a framed colour box
  COLORREF crText = 0;              // non-zero: the text colour
  BOOL bOwnerDraw = FALSE;
};

struct _tagKwListCtrlItem {
  _tagKwListCtrlItem() = default;
  ~_tagKwListCtrlItem();
  _tagKwListCtrlItem(const _tagKwListCtrlItem&) = delete;
  _tagKwListCtrlItem& operator=(const _tagKwListCtrlItem&) = delete;

  // A column below 0 reads the row text, one past the cells "".
  CString GetText(int column) const;
  // A column below 0 writes the row text (not the alignment); one past the cells nothing.
  void SetText(int column, const CString& text, int alignment);

  int nIndex = -1;
  CArray<_tagKwListCtrlItemData*, _tagKwListCtrlItemData*> arrCells;
  int nReportImage = -1;
  int nReserved = 0;
  BOOL bSelected = FALSE;
  DWORD dwSelectTime = static_cast<DWORD>(-1);
  int nRowAlign = 1;
  CString strRowText;
  CImageList imageList;
  RECT rcRow = {0, 0, 0, 0};
  int nReserved2 = 0;
  RECT rcReserved = {0, 0, 0, 0};
  COLORREF crBack = 0;
  BYTE* pThumbPixels = nullptr;     // 32-bit top-down BGRA, freed with the row (delete[])
  int nThumbWidth = 0;
  int nThumbHeight = 0;
  RECT rcCell = {0, 0, 0, 0};
  RECT rcLabel = {0, 0, 0, 0};
  RECT rcImage = {0, 0, 0, 0};
  int nLargeImage = -1;
  int nSmallImage = -1;
  int nReserved3 = 0;
};

struct _tagLogListHitInfo {
  int nArea = 0;                    // 0 rows, 1 header band
  BOOL bOnImage = FALSE;
  BOOL bOnLabel = FALSE;
  int nEdge = -1;                   // header: 0 inside, 1 left edge, 2 right edge
  int nRow = -1;                    // in the header band the column
  int nColumn = -1;
  void* pObject = nullptr;          // cell, column record or the row's slot
};

struct _tagLogListEditInfo {
  int nReserved[3] = {0, 0, 0};
  int nReserved2 = -1;
  int nRow = -1;
  int nColumn = -1;
  void* pObject = nullptr;          // report: the cell; grid views: the row
  BOOL bEditing = FALSE;
};

}  // namespace NS_KwWinCtrl
