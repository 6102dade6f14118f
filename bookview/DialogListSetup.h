// The report lists of the authoring dialogs (catalog editor, background music, music-box panel)
// all look alike: made over a hidden placeholder static, skinned scroll bars, the same header,
// row and bar sizes, and none lets its columns or rows be dragged.
#pragma once
#include "controls/CLogListCtrl.h"

// Creates `list` with control id nId on the placeholder static's rectangle, gives it skinned
// scroll bars and the options the dialogs share: report view, the row-number column shrunk to
// nothing, header and rows 20 pixels, one row selectable, no sorting by the header, columns
// resized at their heading edges but neither columns nor rows dragged, bars 15 pixels.
void CreateDialogList(NS_KwWinCtrl::CLogListCtrl& list, CWnd* pParent, UINT nPlaceId, UINT nId);
