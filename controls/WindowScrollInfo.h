// Skinned scroll bars for ordinary windows (in the authoring program: system list controls). The
// window's own bars are hidden and three sibling windows, two skinned bars and a corner stub, are
// laid over their places. Twelve User32 functions are replaced in every module but the program's
// (CAPIHook), so when a system control updates, shows, moves or hides its bars, the skinned bars
// follow; the program's own calls reach the real functions and leave them alone.
#pragma once
#include <windows.h>

namespace NS_KwWinCtrl {

class CKwScrollBar;
class CKwStubWnd;

struct WindowScrollInfo {
  HWND hWnd = nullptr;
  CKwScrollBar* pVertBar = nullptr;   // owned
  CKwScrollBar* pHorzBar = nullptr;   // owned
  CKwStubWnd* pStub = nullptr;        // owned
  BOOL bVisible = TRUE;
  BOOL bVertShown = FALSE;
  BOOL bHorzShown = FALSE;
};

void InstallScrollApiHooks();
void RemoveScrollApiHooks();
BOOL AttachWindowScrollBars(HWND hWnd);
BOOL DetachWindowScrollBars(HWND hWnd);
// The record's index; -1 when the window is gone (its record is then detached), -3 without one.
INT_PTR FindWindowScrollInfo(HWND hWnd);
// Copies the record; -1 when the window does not exist or has no record.
INT_PTR CopyWindowScrollInfo(WindowScrollInfo* info, HWND hWnd);
void LayoutWindowScrollBars(INT_PTR index, BOOL bHorzShown, BOOL bVertShown, RECT rect);
// Throws the framework's invalid-argument error for an index outside the list.
WindowScrollInfo* GetWindowScrollInfoAt(INT_PTR index);

// ---- rules the layer applies, as functions of plain values ----

// Where the bars and the stub go. rect empty: the window's client rectangle in its parent's
// coordinates, less the room of a bar that is newly shown.
struct ScrollBarPlacement {
  RECT rcVert = {};
  RECT rcHorz = {};
  RECT rcStub = {};
  BOOL bShowVert = FALSE;
  BOOL bShowHorz = FALSE;
  BOOL bShowStub = FALSE;
};
ScrollBarPlacement PlaceWindowScrollBars(BOOL bHorz, BOOL bVert, BOOL bWasHorz, BOOL bWasVert,
                                         RECT rect, const RECT& rcClientInParent, BOOL bLeftScroll,
                                         int cxVScroll, int cyHScroll);

// A caller's SetScrollInfo merged into the bar's current information: whether the bar is to be
// hidden, and the position passed on to the skinned bar (clamped into the range less the page).
struct MergedScrollInfo {
  SCROLLINFO merged = {};
  BOOL bHide = FALSE;
  int nPassedPos = 0;
};
MergedScrollInfo MergeScrollInfo(const SCROLLINFO& current, const SCROLLINFO& caller);

}  // namespace NS_KwWinCtrl
