/*
 * Turns pixels into image files by two separate routes. A screen rectangle goes from
 * SaveSampleScreenshot through SaveScreenArea to SaveDcArea, which copies it into a temporary
 * bitmap that SaveBitmapFile writes out. The GDI+ route looks up an encoder and leaves the writing
 * to GDI+, which the caller must have started. No state is kept between calls.
 */
#include "tests/controls/Screenshot.h"

#include <gdiplus.h>

#include <cstdio>
#include <vector>

#include "tests/SamplesDir.h"

bool SaveBitmapFile(HDC dc, HBITMAP bitmap, int width, int height, const std::wstring& path) {
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof(header);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  // BMP rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12.
  const int rowSize = (width * 3 + 3) & ~3;
  std::vector<BYTE> pixels(static_cast<size_t>(rowSize) * height);
  if (!GetDIBits(dc, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header),
                 DIB_RGB_COLORS))
    return false;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  // A 24-bit image has no colour table, so the pixels follow the two headers directly, at byte 14
  // + 40 = 54.
  file.bfOffBits = sizeof(file) + sizeof(header);
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) return false;
  fwrite(&file, sizeof(file), 1, out);
  fwrite(&header, sizeof(header), 1, out);
  fwrite(pixels.data(), 1, pixels.size(), out);
  fclose(out);
  return true;
}

bool SaveDcArea(HDC source, const RECT& area, const std::wstring& path) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC shot = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(shot, bitmap);
  BitBlt(shot, 0, 0, width, height, source, area.left, area.top, SRCCOPY);
  // GetDIBits requires a bitmap that is not selected into a DC, so it is taken out before saving.
  SelectObject(shot, old);
  bool saved = SaveBitmapFile(shot, bitmap, width, height, path);
  DeleteObject(bitmap);
  DeleteDC(shot);
  ReleaseDC(nullptr, screen);
  return saved;
}

bool SaveScreenArea(const RECT& area, const std::wstring& path) {
  HDC screen = GetDC(nullptr);
  const bool saved = SaveDcArea(screen, area, path);
  ReleaseDC(nullptr, screen);
  return saved;
}

bool SaveSampleScreenshot(const RECT& area, const wchar_t* name) {
  const std::wstring dir = SamplesDir();
  return dir.empty() || SaveScreenArea(area, dir + name);
}

bool SaveGdiplusBitmap(Gdiplus::Bitmap& bitmap, const std::wstring& path, const wchar_t* mime) {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  // Sized in bytes, not in count entries: the strings the entries point to lie in the same block.
  std::vector<BYTE> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (!size || Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i)
    if (lstrcmpW(codecs[i].MimeType, mime) == 0)
      return bitmap.Save(path.c_str(), &codecs[i].Clsid, nullptr) == Gdiplus::Ok;
  return false;
}
