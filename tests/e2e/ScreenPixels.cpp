/*
 * Turns a screen rectangle into a row-by-row array of COLORREF values by having ProgramDriver save
 * it as a PNG and decoding that with GDI+. Take has to succeed before the counts mean anything.
 * Both counts compare stored pixels exactly, without tolerance, and clip the requested part to the
 * stored size.
 */
#include "tests/e2e/ScreenPixels.h"

#include <gdiplus.h>

#include <algorithm>

#include "tests/book/ScratchFolder.h"
#include "tests/e2e/ProgramDriver.h"

namespace {

class GdiplusSession {
 public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusSession() {
    if (ok_) Gdiplus::GdiplusShutdown(token_);
  }
  bool ok() const { return ok_; }

 private:
  ULONG_PTR token_ = 0;
  bool ok_ = false;
};

}  // namespace

bool ScreenPixels::Take(const RECT& rc) {
  ScratchFolder folder;
  const std::wstring path = folder.File(L"screen.png");
  if (!ProgramDriver::SaveScreen(rc, path)) return false;
  // Declared before the bitmap so that it is destroyed after it: GDI+ objects must be gone before
  // GdiplusShutdown runs.
  GdiplusSession session;
  if (!session.ok()) return false;
  Gdiplus::Bitmap bitmap(path.c_str());
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
  width_ = static_cast<int>(bitmap.GetWidth());
  height_ = static_cast<int>(bitmap.GetHeight());
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  Gdiplus::Rect all(0, 0, width_, height_);
  Gdiplus::BitmapData data;
  if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
    return false;
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
    for (int x = 0; x < width_; ++x) {
      const DWORD argb = row[x];
      // The locked format reads as 0xAARRGGBB while a COLORREF is 0x00BBGGRR: 0xFFCFE0F6 becomes
      // 0x00F6E0CF, the alpha dropped.
      pixels_[static_cast<size_t>(y) * width_ + x] = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }
  }
  bitmap.UnlockBits(&data);
  return true;
}

int ScreenPixels::Count(const RECT& part, COLORREF colour) const {
  int count = 0;
  for (int y = std::max(0L, part.top); y < std::min<LONG>(height_, part.bottom); ++y)
    for (int x = std::max(0L, part.left); x < std::min<LONG>(width_, part.right); ++x)
      if (At(x, y) == colour) ++count;
  return count;
}

int ScreenPixels::CountUnlikeCorner(const RECT& part) const {
  if (part.left < 0 || part.top < 0 || part.left >= width_ || part.top >= height_) return 0;
  const RECT inside = {part.left, part.top, std::min<LONG>(width_, part.right), std::min<LONG>(height_, part.bottom)};
  // The area is that of the clipped part: at a width of 640, columns 600 to 700 over 10 rows give
  // 40 * 10 = 400, so pixels beyond the edge do not count as unlike.
  const int area = (inside.right - inside.left) * (inside.bottom - inside.top);
  return area - Count(inside, At(part.left, part.top));
}
