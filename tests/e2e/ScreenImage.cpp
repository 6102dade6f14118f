/*
 * Takes shots of the display with an external program and turns the PNG it writes into an array of
 * pixels that can be counted and compared. Capture and Of both go through Shoot, which starts the
 * command, waits for its status file and judges the shot by its file size. Of then decodes the
 * whole display with FromFile and copies out the wanted part. A failure at any of these stages
 * leaves an image of width 0 whose trouble text carries the reason up to the caller.
 */
#include "tests/e2e/ScreenImage.h"

#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "tests/HangBound.h"
#include "tests/UnixCommand.h"

namespace {

// Gives -1 for a file that cannot be queried, which is below any real size, so a missing shot
// fails the same size test as one that is too small.
LONGLONG FileSize(const std::wstring& file) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (LONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// GDI+ for the life of the test program.
bool StartGdiplus() {
  static ULONG_PTR token = 0;
  // The initialiser of a static local runs once, so later calls only return the first result, a
  // failure included.
  static const bool started = [] {
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

std::string Describe(const RECT& rc) {
  return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom) + ")";
}

// The process id keeps test programs running at the same time apart, and the counter keeps the
// shots of one process apart.
std::wstring ShotFile() {
  static int counter = 0;
  wchar_t folder[MAX_PATH] = L"";
  ::GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + L"pagora-shot-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
         std::to_wstring(++counter) + L".png";
}

// The screenshot program is the test's own and waits on no program under test: it keeps its
// bound also once a wait of the test has hung (HangBound), when the failure's report shows what
// the screen shows.
bool WaitForExitStatus(const std::wstring& statusFile, int* exitCode) {
  // A negative number means no status yet. The file is read before the clock is checked, so a
  // status already there is accepted. The unsigned subtraction stays right when the tick count
  // wraps to 0.
  for (const DWORD start = ::GetTickCount(); (*exitCode = NumberLineIn(statusFile)) < 0; ::Sleep(50))
    if (::GetTickCount() - start > kHangMs) return false;
  return true;
}

}  // namespace

bool ColoursNear(COLORREF a, COLORREF b, int tolerance) {
  // The channels are bytes widened to int before subtracting, so 10 - 250 gives -240 and a
  // distance of 240 instead of wrapping.
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

bool ScreenImage::Capture(RECT rc, const std::wstring& file, std::string* trouble) {
  // Only the left and top edges move, so the size shrinks with them: left -10 and right 100 become
  // a crop 100 wide at offset 0.
  rc.left = std::max(0L, rc.left);
  rc.top = std::max(0L, rc.top);
  char crop[80];
  snprintf(crop, sizeof crop, "-crop %ldx%ld+%ld+%ld", rc.right - rc.left, rc.bottom - rc.top, rc.left, rc.top);
  // Also catches a rectangle wholly left of or above the display, whose right or bottom edge is
  // not above 0 after the clipping.
  if (rc.right <= rc.left || rc.bottom <= rc.top) {
    const std::string notes = "an empty rectangle " + Describe(rc);
    fprintf(stderr, "ScreenImage: no shot: %s\n", notes.c_str());
    if (trouble) *trouble = notes;
    return false;
  }
  return Shoot(crop, file, trouble);
}

bool ScreenImage::Shoot(const std::string& crop, const std::wstring& file, std::string* trouble) {
  std::string notes;
  const auto note = [&](const std::string& text) { notes += (notes.empty() ? "" : "; ") + text; };
  const std::wstring statusFile = file + L".status";
  const std::string target = UnixPath(file), status = UnixPath(statusFile);
  // The screenshot program's exit status tells the wait that it has ended, and how.
  const std::string command = "/usr/bin/import -window root " + crop + " '" + target + "'";
  constexpr LONGLONG kEmptyDisplayBytes = 2048;  // a shot of one or two flat colours
  if (target.empty() || status.empty()) {
    note("no Unix path");
  } else {
    // A failed exit status or a shot that is too small is tried again, up to 20 times; a program
    // that does not start or does not end stops the loop. The old file is deleted first, so that
    // the size measured afterwards belongs to this attempt.
    for (int attempt = 0; attempt < 20; ++attempt) {
      ::DeleteFileW(file.c_str());
      if (!StartUnixCommand(command, statusFile)) {
        note("the screenshot program did not start (error " + std::to_string(::GetLastError()) + ")");
        break;
      }
      int exitCode = -1;
      if (!WaitForExitStatus(statusFile, &exitCode)) {
        note("no exit status within " + std::to_string(kHangMs) + " ms");
        break;
      }
      if (exitCode != 0) {
        note("attempt " + std::to_string(attempt + 1) + " ended with status " + std::to_string(exitCode));
        continue;
      }
      if (FileSize(file) > kEmptyDisplayBytes) break;
      note("attempt " + std::to_string(attempt + 1) + " wrote " + std::to_string(FileSize(file)) + " bytes");
    }
  }
  ::DeleteFileW(statusFile.c_str());
  // The file's size decides, whichever way the loop ended.
  const bool shot = FileSize(file) > kEmptyDisplayBytes;
  if (!shot) {
    note("command (" + std::to_string(command.size()) + " bytes, paths of " + std::to_string(target.size()) +
         " and " + std::to_string(status.size()) + "): " + command);
    fprintf(stderr, "ScreenImage: no shot: %s\n", notes.c_str());
    if (trouble) *trouble = notes;
  }
  return shot;
}

ScreenImage ScreenImage::Of(const RECT& rc) {
  // The whole display is taken: a shot of a small plain rectangle cannot be told from one of an
  // empty display. Its size is the display's own, as the shot gives it.
  const std::wstring file = ShotFile();
  std::string trouble;
  ScreenImage all;
  if (Shoot("", file, &trouble)) {
    all = FromFile(file);
    // Replaces the shot's notes with the decoder's, which are empty when decoding succeeded.
    trouble = all.trouble_;
  }
  ::DeleteFileW(file.c_str());
  const RECT screen = {0, 0, all.Width(), all.Height()};
  RECT part;
  ScreenImage image;
  // Tested first, because an empty shot would also make the intersection fail and be reported as a
  // rectangle off the display.
  if (!all.Width()) {
    image.trouble_ = "no shot of the display: " + trouble;
  } else if (!::IntersectRect(&part, &rc, &screen)) {
    image.trouble_ = "the rectangle " + Describe(rc) + " lies off the display " + Describe(screen);
  } else {
    // Pixel (0,0) of the result is the corner of the clipped part. For (-10,-10)-(30,20) the image
    // is 30 by 20 and starts at screen position (0,0), not at the rectangle's own corner.
    image.width_ = part.right - part.left;
    image.height_ = part.bottom - part.top;
    image.pixels_.reserve(static_cast<size_t>(image.width_) * image.height_);
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x) image.pixels_.push_back(all.At(x, y));
  }
  return image;
}

ScreenImage ScreenImage::OfWindow(HWND wnd) {
  RECT rc = {};
  const bool found = ::GetWindowRect(wnd, &rc) != FALSE;
  // Without a window the rectangle stays all zero, which intersects nothing, so the image comes
  // back empty and gets the longer explanation below.
  ScreenImage image = Of(rc);
  if (!image.Width())
    image.trouble_ = (found ? "window " : "no window ") + Describe(rc) +
                     (::IsWindowVisible(wnd) ? ", visible: " : ", hidden: ") + image.trouble_;
  return image;
}

ScreenImage ScreenImage::FromFile(const std::wstring& file) {
  ScreenImage image;
  if (!StartGdiplus()) {
    image.trouble_ = "GDI+ did not start";
    return image;
  }
  Gdiplus::Bitmap bitmap(file.c_str());
  if (bitmap.GetLastStatus() != Gdiplus::Ok) {
    image.trouble_ = "GDI+ status " + std::to_string(bitmap.GetLastStatus()) + " decoding a file of " +
                     std::to_string(FileSize(file)) + " bytes";
    return image;
  }
  const int w = static_cast<int>(bitmap.GetWidth()), h = static_cast<int>(bitmap.GetHeight());
  Gdiplus::Rect all(0, 0, w, h);
  Gdiplus::BitmapData data;
  // Asking for 32 bits per pixel makes GDI+ convert whatever format the PNG has, so the loop below
  // can step 4 bytes per pixel.
  const Gdiplus::Status locked = bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data);
  if (locked != Gdiplus::Ok) {
    image.trouble_ = "GDI+ status " + std::to_string(locked) + " reading the pixels of a " + std::to_string(w) +
                     "x" + std::to_string(h) + " shot";
    return image;
  }
  // The size is set only once the pixels can be read, so each earlier return leaves width 0, the
  // sign of an empty image.
  image.width_ = w;
  image.height_ = h;
  image.pixels_.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Stride is the signed distance between rows and may include padding or be negative, so the
    // offset is computed in a signed type.
    const auto* row = reinterpret_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    for (int x = 0; x < w; ++x) {
      const BYTE* px = row + 4 * x;  // blue, green, red, unused
      image.pixels_[static_cast<size_t>(y) * w + x] = RGB(px[2], px[1], px[0]);
    }
  }
  bitmap.UnlockBits(&data);
  return image;
}

COLORREF ScreenImage::MostCommon(const RECT& rc) const {
  std::map<COLORREF, int> counts;
  for (int y = std::max(0L, rc.top); y < std::min<LONG>(height_, rc.bottom); ++y)
    for (int x = std::max(0L, rc.left); x < std::min<LONG>(width_, rc.right); ++x) ++counts[At(x, y)];
  // Stays CLR_INVALID when the rectangle holds no pixel of the image. On a tie the lowest COLORREF
  // value wins, since the map is ordered and only a higher count replaces the best.
  COLORREF best = CLR_INVALID;
  int most = 0;
  for (const auto& entry : counts)
    if (entry.second > most) {
      best = entry.first;
      most = entry.second;
    }
  return best;
}

int ScreenImage::CountNear(const RECT& rc, COLORREF colour, int tolerance) const {
  int n = 0;
  // Parts of the rectangle outside the image are skipped and add nothing to the count.
  for (int y = std::max(0L, rc.top); y < std::min<LONG>(height_, rc.bottom); ++y)
    for (int x = std::max(0L, rc.left); x < std::min<LONG>(width_, rc.right); ++x)
      n += ColoursNear(At(x, y), colour, tolerance) ? 1 : 0;
  return n;
}

int ScreenImage::LongestRun(COLORREF colour) const {
  int longest = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0, run = 0; x < width_; ++x) {
      // The run starts at 0 in each row, so it cannot continue from one row's end into the next.
      // Matches of 2, a gap and then 3 give 3.
      run = At(x, y) == colour ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  return longest;
}

int ScreenImage::Differing(const ScreenImage& other, const RECT& ignored) const {
  // Two empty images also give -1, so a result of 0 means that real pixels were compared.
  if (!width_ || width_ != other.width_ || height_ != other.height_) return -1;
  int n = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const POINT at = {x, y};
      // PtInRect leaves out the right and bottom edges, and the default empty rectangle contains
      // no point, so then every pixel is compared.
      n += !::PtInRect(&ignored, at) && At(x, y) != other.At(x, y);
    }
  return n;
}
