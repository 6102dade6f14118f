#include "tests/e2e/ScreenPixels.h"

#include <gdiplus.h>

#include <algorithm>
#include <cwchar>

#include "tests/e2e/ProgramDriver.h"

ScreenPixels::ScreenPixels(RECT rc, const std::wstring& keepAs) {
  wchar_t temp[MAX_PATH] = L"";
  ::GetTempPathW(MAX_PATH, temp);
  wchar_t name[64];
  swprintf(name, 64, L"pagora-screen-%lu.png", ::GetCurrentProcessId());
  const std::wstring file = keepAs.empty() ? std::wstring(temp) + name : keepAs;
  // A file whose size held may be one the screenshot program has not closed yet.
  if (ProgramDriver::ShootScreen(rc, file))
    ProgramDriver::WaitUntil([&] { return Decode(file); }, 10000);
  if (keepAs.empty()) ::DeleteFileW(file.c_str());
}

bool ScreenPixels::Decode(const std::wstring& file) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  {
    Gdiplus::Bitmap bitmap(file.c_str());
    Gdiplus::BitmapData data;
    const Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()),
                            static_cast<INT>(bitmap.GetHeight()));
    if (bitmap.GetLastStatus() == Gdiplus::Ok &&
        bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) ==
            Gdiplus::Ok) {
      width_ = static_cast<int>(data.Width);
      height_ = static_cast<int>(data.Height);
      pixels_.clear();
      for (int y = 0; y < height_; ++y) {
        const auto* row = static_cast<const BYTE*>(data.Scan0) + y * data.Stride;
        for (int x = 0; x < width_; ++x) {
          const BYTE* px = row + 4 * x;  // blue, green, red, alpha
          pixels_.push_back(RGB(px[2], px[1], px[0]));
        }
      }
      bitmap.UnlockBits(&data);
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return !pixels_.empty();
}

COLORREF ScreenPixels::At(int x, int y) const {
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

int ScreenPixels::Count(COLORREF colour) const {
  return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), colour));
}

int ScreenPixels::LongestRun(COLORREF colour) const {
  int longest = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0, run = 0; x < width_; ++x) {
      run = At(x, y) == colour ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  return longest;
}
