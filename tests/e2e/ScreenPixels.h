// Pixels of a rectangle of the display as it shows them, whichever program drew them.
//
// Under Wine a program cannot read another process's windows: a block transfer from the screen
// DC gives black, and PrintWindow asks the window to paint itself again, which leaves out what
// the program drew straight onto its window outside its paint (the reader's reading line). So
// the shot comes from the display itself: the X display's own screenshot program writes a PNG,
// (ProgramDriver::ShootScreen), which GDI+ decodes.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

class ScreenPixels {
 public:
  // Shoots the rectangle (screen coordinates, clipped to the screen); Empty() when it could not.
  // With a file name the shot stays there as a PNG.
  explicit ScreenPixels(RECT rc, const std::wstring& keepAs = L"");

  bool Empty() const { return pixels_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  COLORREF At(int x, int y) const;
  // How many pixels have exactly this colour.
  int Count(COLORREF colour) const;
  // The longest row of pixels of exactly this colour.
  int LongestRun(COLORREF colour) const;

 private:
  bool Decode(const std::wstring& file);

  int width_ = 0;
  int height_ = 0;
  std::vector<COLORREF> pixels_;
};
