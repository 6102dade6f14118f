// The geometry of the section background dialog's page preview: one page of the book shown at
// 1 / 2.2 of its size on the screen.
#pragma once
#include <windows.h>

// The preview rectangle for a page area of nWidth (the two-page spread) by nHeight at the scale.
RECT PagePreviewRect(int nWidth, int nHeight, float fScale);
// The size of one preview tile of an image of that size; never below 1 × 1, so a tiny image
// still tiles a finite number of times.
SIZE PreviewTileSize(int nImageWidth, int nImageHeight, float fScale);
// How far the coloured text area stands inside the preview for a page margin.
int PreviewMargin(int nMarginLeft, float fScale);
