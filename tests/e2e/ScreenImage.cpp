#include "tests/e2e/ScreenImage.h"

#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "tests/e2e/ProgramDriver.h"

namespace {

// The Unix path of a Windows path, through Wine's own conversion; "" outside Wine.
std::string UnixPath(const std::wstring& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  static const ToUnix toUnix = [] {
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    ToUnix proc = nullptr;
    static_assert(sizeof(proc) == sizeof(found), "function pointers of one size");
    std::memcpy(&proc, &found, sizeof proc);
    return proc;
  }();
  if (!toUnix) return std::string();
  char* unix = toUnix(path.c_str());
  if (!unix) return std::string();
  std::string result = unix;
  ::HeapFree(::GetProcessHeap(), 0, unix);
  return result;
}

LONGLONG FileSize(const std::wstring& file) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (LONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The exit status a finished shell wrote into the file as a line; -1 while there is no whole line.
int ExitStatus(const std::wstring& file) {
  HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  char text[16] = "";
  DWORD read = 0;
  const BOOL ok = ::ReadFile(h, text, sizeof text - 1, &read, nullptr);
  ::CloseHandle(h);
  if (!ok || read == 0 || text[read - 1] != '\n') return -1;
  return std::atoi(text);
}

// GDI+ for the life of the test program.
bool StartGdiplus() {
  static ULONG_PTR token = 0;
  static const bool started = [] {
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

std::wstring ShotFile() {
  static int counter = 0;
  wchar_t folder[MAX_PATH] = L"";
  ::GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + L"pagora-shot-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
         std::to_wstring(++counter) + L".png";
}

}  // namespace

bool ColoursNear(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

bool ScreenImage::Capture(RECT rc, const std::wstring& file) {
  rc.left = std::max(0L, rc.left);
  rc.top = std::max(0L, rc.top);
  const std::wstring statusFile = file + L".status";
  const std::string target = UnixPath(file), status = UnixPath(statusFile);
  if (target.empty() || status.empty() || rc.right <= rc.left || rc.bottom <= rc.top) return false;
  // The screenshot program runs as a Unix process, which gives no handle to wait on: a shell runs
  // it and then writes its exit status, so the wait ends when the program has ended, and says how.
  char command[3 * MAX_PATH + 120];
  snprintf(command, sizeof command,
           "/bin/sh -c \"/usr/bin/import -window root -crop %ldx%ld+%ld+%ld '%s'; echo $? > '%s'\"",
           rc.right - rc.left, rc.bottom - rc.top, rc.left, rc.top, target.c_str(), status.c_str());
  std::wstring wideCommand(command, command + strlen(command));
  constexpr LONGLONG kEmptyDisplayBytes = 2048;  // a shot of one or two flat colours
  constexpr DWORD kShotTimeoutMs = 120000;       // one shot, however busy the machine
  for (int attempt = 0; attempt < 20; ++attempt) {
    ::DeleteFileW(file.c_str());
    ::DeleteFileW(statusFile.c_str());
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(nullptr, &wideCommand[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi)) {
      fprintf(stderr, "ScreenImage: cannot start the screenshot program (error %lu)\n", ::GetLastError());
      return false;
    }
    if (pi.hProcess) ::CloseHandle(pi.hProcess);
    if (pi.hThread) ::CloseHandle(pi.hThread);
    int exitCode = -1;
    if (!ProgramDriver::WaitUntil(
            "the screenshot program's exit status",
            [&] { return (exitCode = ExitStatus(statusFile)) >= 0; }, kShotTimeoutMs)) {
      fprintf(stderr, "ScreenImage: the screenshot program did not end within %lu ms\n", kShotTimeoutMs);
      break;
    }
    if (exitCode != 0) {
      fprintf(stderr, "ScreenImage: the screenshot program ended with status %d\n", exitCode);
      continue;
    }
    if (FileSize(file) > kEmptyDisplayBytes) break;
  }
  ::DeleteFileW(statusFile.c_str());
  return FileSize(file) > kEmptyDisplayBytes;
}

ScreenImage ScreenImage::Of(const RECT& rc) {
  // The whole screen is taken: a shot of a small plain rectangle cannot be told from one of an
  // empty display.
  const RECT screen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  const std::wstring file = ShotFile();
  const ScreenImage all = Capture(screen, file) ? FromFile(file) : ScreenImage();
  ::DeleteFileW(file.c_str());
  RECT part;
  if (!::IntersectRect(&part, &rc, &screen) || all.Width() != screen.right) return ScreenImage();
  ScreenImage image;
  image.width_ = part.right - part.left;
  image.height_ = part.bottom - part.top;
  image.pixels_.reserve(static_cast<size_t>(image.width_) * image.height_);
  for (int y = part.top; y < part.bottom; ++y)
    for (int x = part.left; x < part.right; ++x) image.pixels_.push_back(all.At(x, y));
  return image;
}

ScreenImage ScreenImage::OfWindow(HWND wnd) {
  RECT rc = {};
  ::GetWindowRect(wnd, &rc);
  return Of(rc);
}

ScreenImage ScreenImage::FromFile(const std::wstring& file) {
  ScreenImage image;
  if (!StartGdiplus()) return image;
  Gdiplus::Bitmap bitmap(file.c_str());
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return image;
  const int w = static_cast<int>(bitmap.GetWidth()), h = static_cast<int>(bitmap.GetHeight());
  Gdiplus::Rect all(0, 0, w, h);
  Gdiplus::BitmapData data;
  if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) != Gdiplus::Ok)
    return image;
  image.width_ = w;
  image.height_ = h;
  image.pixels_.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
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
  for (int y = std::max(0L, rc.top); y < std::min<LONG>(height_, rc.bottom); ++y)
    for (int x = std::max(0L, rc.left); x < std::min<LONG>(width_, rc.right); ++x)
      n += ColoursNear(At(x, y), colour, tolerance) ? 1 : 0;
  return n;
}

int ScreenImage::LongestRun(COLORREF colour) const {
  int longest = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0, run = 0; x < width_; ++x) {
      run = At(x, y) == colour ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  return longest;
}
