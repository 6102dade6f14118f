// The page geometry the authoring program derives from the screen: the scale (screen height over
// 768, a float) and, from that stored float, the canvas size and the line pitch.
#pragma once

struct ScreenGeometry {
  float fScale;
  int nCanvasWidth;   // truncate(960 x scale)
  int nCanvasHeight;  // truncate(640 x scale)
  int nLinePitch;     // truncate(25 x scale): text lines, reading lines, catalog lines
};

ScreenGeometry ComputeScreenGeometry(int nScreenHeight);
