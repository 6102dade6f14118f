// Screenshots of windows under test, saved as 24-bit BMP files.
#pragma once
#include <windows.h>

#include <string>

// The bitmap (not selected into any DC but compatible with `dc`) written to `path`.
bool SaveBitmapFile(HDC dc, HBITMAP bitmap, int width, int height, const std::wstring& path);
// What the DC shows in the rectangle (its coordinates), written to `path`.
bool SaveDcArea(HDC source, const RECT& area, const std::wstring& path);
// What the screen shows in the rectangle (screen coordinates), written to `path`.
bool SaveScreenArea(const RECT& area, const std::wstring& path);
// The screen area saved as `name` in the samples folder when one is set; true when there is none.
bool SaveSampleScreenshot(const RECT& area, const wchar_t* name);
