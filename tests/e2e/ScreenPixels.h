// The pixels of a rectangle of the screen as the display shows it (ProgramDriver::SaveScreen),
// for checks of what another program painted.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

class ScreenPixels {
 public:
  // Reads the rectangle now; false when it could not be read.
  bool Take(const RECT& rc);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The colour at a point of the rectangle (0, 0 its top left corner).
  COLORREF At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Pixels of the colour in the part of the rectangle (relative to its top left corner).
  int Count(const RECT& part, COLORREF colour) const;
  // Pixels in the part whose colour differs from the colour at its top left corner.
  int CountUnlikeCorner(const RECT& part) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<COLORREF> pixels_;
};
