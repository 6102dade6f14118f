// The popup palette of the colour picker: a top-most "ColorPalette" window of 19 x 12 colour
// cells, a preview band and a more-colours button, registered for each opening. One palette is
// open at a time; it reports to the picker that opened it with posted messages.
#pragma once
#include <windows.h>

namespace NS_KwWinCtrl {

constexpr wchar_t kColorPaletteClass[] = L"ColorPalette";
constexpr int kPaletteWidth = 191, kPaletteHeight = 150;
constexpr int kPaletteColumns = 19, kPaletteRows = 12;
constexpr int kPaletteGridHeight = 120;
constexpr UINT kMoreColorsButtonId = 100;
// Picker to palette: wParam is the current and initial colour.
constexpr UINT WM_PALETTE_SETCOLOR = WM_USER + 1;
// Palette to picker: close the palette and open the colour dialog.
constexpr UINT WM_PALETTE_MORECOLORS = WM_USER + 2;

// The colour of a cell: greys down column 0, the 216 web colours in columns 1-18.
COLORREF PaletteCellColour(int column, int row);
// The cell index (column + row x 19) under a point of the palette's grid, -1 on a grid line or
// outside the grid.
int PaletteCellAt(POINT point);
// The palette's top-left corner for a picker window rectangle on a screen of that size: under the
// picker, kept on the screen.
POINT PalettePosition(const RECT& picker, int screenWidth, int screenHeight);
// "#RRGGBB".
void FormatPaletteColour(COLORREF colour, wchar_t (&text)[8]);

LRESULT CALLBACK ColorPaletteProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The library's 1-px black, white and dark-shadow pens.
HPEN KwBlackPen();
HPEN KwWhitePen();
HPEN KwDarkShadowPen();

}  // namespace NS_KwWinCtrl
