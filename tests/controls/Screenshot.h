// Screenshots of windows under test, saved as 24-bit BMP files, and pictures made with GDI+.
#pragma once
#include <windows.h>

#include <string>

namespace Gdiplus {
class Bitmap;
}

// The bitmap (not selected into any DC but compatible with `dc`) written to `path`.
bool SaveBitmapFile(HDC dc, HBITMAP bitmap, int width, int height, const std::wstring& path);
// What the DC shows in the rectangle (its coordinates), written to `path`.
bool SaveDcArea(HDC source, const RECT& area, const std::wstring& path);
// What the screen shows in the rectangle (screen coordinates), written to `path`.
bool SaveScreenArea(const RECT& area, const std::wstring& path);
// The screen area saved as `name` in the samples folder when one is set; true when there is none.
bool SaveSampleScreenshot(const RECT& area, const wchar_t* name);
// The GDI+ bitmap written to `path` in the format of the MIME type ("image/png"); false when no
// encoder writes it.
bool SaveGdiplusBitmap(Gdiplus::Bitmap& bitmap, const std::wstring& path, const wchar_t* mime);
