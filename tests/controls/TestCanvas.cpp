/*
 * Gives painting tests a surface whose pixels they can read as plain memory, and fonts and bitmaps
 * to draw on it. GDI draws through the memory DC into the same 32-bit buffer that Fill writes and
 * At reads, so both flush GDI's batched calls before they touch it. CrispFaceFont swaps a font
 * handle inside the shared default face and puts the old one back when it ends.
 */
#include "tests/controls/TestCanvas.h"

#include "controls/CKwSysCtrlFace.h"

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // The negative height makes row 0 the top one, which the index y * width_ + x in At relies on.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                          nullptr, 0);
  dc_.Attach(CreateCompatibleDC(nullptr));
  old_ = SelectObject(dc_, dib_);
  Fill(kPaper);
}

Canvas::~Canvas() {
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back in first.
  SelectObject(dc_, old_);
  DeleteObject(dib_);
}

void Canvas::Fill(COLORREF colour) {
  GdiFlush();
  // A DIB pixel is 0x00RRGGBB and a COLORREF 0x00BBGGRR, so red and blue trade places: RGB(250,
  // 240, 230) is stored as 0x00FAF0E6.
  for (int i = 0; i < width_ * height_; ++i)
    bits_[i] = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

COLORREF Canvas::At(int x, int y) {
  GdiFlush();
  DWORD p = bits_[y * width_ + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int Canvas::Count(COLORREF colour, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += At(x, y) == colour ? 1 : 0;
  return n;
}

CrispFaceFont::CrispFaceFont(int fontSlot) : slot_(fontSlot) {
  NS_KwWinCtrl::InitSkinFaces();
  HFONT& slot = NS_KwWinCtrl::GetDefaultFace()->hFont[slot_];
  saved_ = slot;
  LOGFONTW lf = {};
  GetObjectW(saved_, sizeof(lf), &lf);
  lf.lfQuality = NONANTIALIASED_QUALITY;
  slot = CreateFontIndirectW(&lf);
}

CrispFaceFont::~CrispFaceFont() {
  HFONT& slot = NS_KwWinCtrl::GetDefaultFace()->hFont[slot_];
  DeleteObject(slot);
  slot = saved_;
}

HBITMAP QuarterBitmap(int width, int height, const COLORREF (&colours)[4]) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  for (int q = 0; q < 4; ++q) {
    // The second half takes an odd pixel: a width of 5 gives columns 0 to 1 and 2 to 4.
    RECT rect = {q % 2 ? width / 2 : 0, q / 2 ? height / 2 : 0, q % 2 ? width : width / 2,
                 q / 2 ? height : height / 2};
    HBRUSH brush = ::CreateSolidBrush(colours[q]);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
  }
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}
