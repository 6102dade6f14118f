// A top-down 32-bit DIB selected into a memory DC, filled with paper colour, whose pixels the
// painting tests read back.
#pragma once
#include <windows.h>

#include "platform/framework/CDC.h"

constexpr COLORREF kPaper = RGB(250, 240, 230);
// The default face's dialog colour: the background a skinned dialog paints.
constexpr COLORREF kDialogColour = 0xF6E0CF;

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  CDC* dc() { return &dc_; }
  HDC hdc() { return dc_.GetSafeHdc(); }
  int width() const { return width_; }
  int height() const { return height_; }
  void Fill(COLORREF colour);
  COLORREF At(int x, int y);
  // Pixels of that colour in [left, right) x [top, bottom).
  int Count(COLORREF colour, int left, int top, int right, int bottom);

 private:
  int width_, height_;
  HBITMAP dib_ = nullptr;
  DWORD* bits_ = nullptr;
  CDC dc_;
  HGDIOBJ old_ = nullptr;
};

// For the length of a test a font of the current face (the control font, slot 0, unless another
// slot is given) is drawn without antialiasing, so text shows in exactly its colour.
class CrispFaceFont {
 public:
  explicit CrispFaceFont(int fontSlot = 0);
  ~CrispFaceFont();
  CrispFaceFont(const CrispFaceFont&) = delete;
  CrispFaceFont& operator=(const CrispFaceFont&) = delete;

 private:
  int slot_;
  HFONT saved_;
};

// A device-compatible bitmap of four quarters in their own colours (top-left, top-right,
// bottom-left, bottom-right); the caller deletes it.
HBITMAP QuarterBitmap(int width, int height, const COLORREF (&colours)[4]);
