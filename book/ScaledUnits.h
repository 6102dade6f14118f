// Book-file units and canvas pixels. A book stores positions and font sizes in units of a
// 768-pixel-high screen; in memory they are pixels of this screen, units times the screen scale.
// Every conversion between the two is one float product or quotient (or a float sum holding
// one) truncated toward zero, in single precision on both builds (see the top CMakeLists.txt):
// the numbers written decide what every later open and save of the book gives back.
#pragma once
#include <windows.h>

#include <cstddef>
#include <vector>

// Truncates toward zero. Numbers read from a book can be anything an int holds, so a value
// beyond an int saturates instead of overflowing the conversion, and NaN gives 0.
int TruncateScaled(float fValue);

// trunc(units x scale): a stored position or font size on this screen.
int UnitsToPixels(int nUnits, float fScale);

// A position of this screen as the book stores it: the unit count that UnitsToPixels gives back
// as these pixels, trunc(pixels / scale) or its neighbour; trunc(pixels / scale) when no count
// does. An unchanged book is thus saved as it was read, at every screen height.
int PixelsToUnits(int nPixels, float fScale);

// An element's rectangle as the book file stored it, in units, and as it was read, in pixels of
// this screen.
struct StoredRect {
  RECT rcUnits;
  RECT rcPixels;
};

// UnitsToPixels of each side.
RECT RectToPixels(const RECT& rcUnits, float fScale);

// The units to store element nIndex's rectangle as. Below scale 1 several counts read as one
// pixel, so an element still where the book put it (its pixels those of a rectangle as read: its
// own entry of `read` first, then any) keeps the units it was read with; otherwise PixelsToUnits
// of each side.
RECT RectToUnits(const RECT& rc, float fScale, const std::vector<StoredRect>& read, size_t nIndex);

// trunc(base + units x scale): a position of the default layout, that many units from a base
// in pixels.
int OffsetByUnits(int nBase, float fUnits, float fScale);

// The screen scale of a screen that many pixels high: height / 768, stored as a float; both
// programs derive their canvas size and line pitch from it with UnitsToPixels.
float ScreenScale(int nScreenHeight);

// What both programs derive from the screen: the scale and, from that stored float, the canvas
// size and the line pitch, each truncated on its own.
struct ScreenGeometry {
  float fScale;
  int nCanvasWidth;   // truncate(960 x scale)
  int nCanvasHeight;  // truncate(640 x scale)
  int nLinePitch;     // truncate(25 x scale): text lines, reading lines, catalog lines
};

ScreenGeometry ComputeScreenGeometry(int nScreenHeight);
