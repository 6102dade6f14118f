// The state bitmaps of the programs' bitmap buttons and caption tool-bar items; the caller owns
// them.
#pragma once
#include <windows.h>

#include "platform/framework/CString.h"

// hBitmaps[0..3] := the skin bitmaps strName + "U", "F", "D", "X" (up, hover, pressed, disabled);
// a missing one leaves NULL in its slot. Names are matched without regard to case.
void LoadButtonBitmaps(const CString& strName, HBITMAP hBitmaps[4]);
