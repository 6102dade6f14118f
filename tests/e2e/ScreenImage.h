// What the display shows in a rectangle of the screen, read back as pixels. Under Wine another
// process's windows cannot be read through this process's screen DC (each process draws into its
// own surfaces), so the rectangle is taken from the X display by its screenshot program and the
// PNG it writes is decoded.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

class ScreenImage {
 public:
  // Writes the rectangle of the display (screen coordinates, clipped at 0) as a PNG at `file`,
  // a Windows path. The program's last paint reaches the display a little later than its
  // message queue empties, so a shot of an empty display is taken again. False when no shot came;
  // then `trouble` (when given) says what the attempts held.
  static bool Capture(RECT rc, const std::wstring& file, std::string* trouble = nullptr);

  // The rectangle (clipped to the screen) as the display shows it now; empty (Width() 0) when no
  // shot came.
  static ScreenImage Of(const RECT& rc);
  // The window's rectangle.
  static ScreenImage OfWindow(HWND wnd);
  // Decodes a PNG; empty when it cannot be read.
  static ScreenImage FromFile(const std::wstring& file);

  // Why the image is empty (what its shot and decoding held); "" when it is not.
  const std::string& Trouble() const { return trouble_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  COLORREF At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // The colour most pixels of the rectangle (image coordinates) have.
  COLORREF MostCommon(const RECT& rc) const;
  // Pixels of the rectangle whose red, green and blue each lie within `tolerance` of the colour.
  int CountNear(const RECT& rc, COLORREF colour, int tolerance) const;
  // The longest row of pixels of exactly this colour.
  int LongestRun(COLORREF colour) const;
  // Pixels that differ from `other`'s outside `ignored` (image coordinates: a blinking caret);
  // -1 when the sizes differ or no shot came.
  int Differing(const ScreenImage& other, const RECT& ignored = {}) const;

 private:
  // Writes the display, cropped by the screenshot program's `crop` options ("" for all of it), as
  // a PNG at `file`; see Capture.
  static bool Shoot(const std::string& crop, const std::wstring& file, std::string* trouble);

  int width_ = 0;
  int height_ = 0;
  std::vector<COLORREF> pixels_;
  std::string trouble_;
};

// Whether each of red, green and blue of the two colours lie within `tolerance`.
bool ColoursNear(COLORREF a, COLORREF b, int tolerance);
