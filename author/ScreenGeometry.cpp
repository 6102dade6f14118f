/*
 * Turns a screen height into page sizes: 1080 gives scale 1.40625, a 1350 by 900 canvas and pitch
 * 35.
 */
#include "author/ScreenGeometry.h"

#include "book/ScaledUnits.h"

ScreenGeometry ComputeScreenGeometry(int nScreenHeight) {
  ScreenGeometry geometry;
  geometry.fScale = static_cast<float>(nScreenHeight / 768.0);
  geometry.nCanvasWidth = UnitsToPixels(960, geometry.fScale);
  geometry.nCanvasHeight = UnitsToPixels(640, geometry.fScale);
  geometry.nLinePitch = UnitsToPixels(25, geometry.fScale);
  return geometry;
}
