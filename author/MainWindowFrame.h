// What the two programs' main windows share in their frame: the tab strip and tool bar in one
// band along the top, the scrolling page panel below, and the icon drawn while minimised.
#pragma once
#include "controls/CKwDialog.h"

// Height of the band that holds the tab strip and the tool bar.
constexpr int kMainBarHeight = 23;

// Stretches the tool bar from the tab strip's right edge across the band and the panel over the
// rest of the main window's client area.
void LayoutMainWindowBands(CWnd& main, CWnd& tabs, CWnd& toolBar, CWnd& panel);

// Paints `hIcon` centred in the client area of the minimised window `wnd`.
void PaintMinimizedIcon(CWnd& wnd, HICON hIcon);
