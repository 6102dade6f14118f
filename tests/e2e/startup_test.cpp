// The test environment itself: Chinese code pages, a Chinese font that draws, and both programs
// starting, showing their window and ending cleanly when it is closed.
#include <gtest/gtest.h>
#include "tests/e2e/ProgramRunner.h"

TEST(Environment, CodePagesAreChinese) {
  EXPECT_EQ(936u, GetACP());
  EXPECT_EQ(936u, GetOEMCP());
}

// Draws `text` in the face at 12 px on a white memory bitmap; returns the count of inked pixels
// and whether the selected font has a glyph for every character.
static int InkedPixels(const wchar_t* face, const wchar_t* text, bool* allGlyphs) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 64, 24);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  RECT rc = {0, 0, 64, 24};
  FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  LOGFONTW lf = {};
  lf.lfHeight = -12;
  lf.lfCharSet = GB2312_CHARSET;
  lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ oldFont = SelectObject(dc, font);
  int len = lstrlenW(text);
  WORD glyphs[16] = {};
  GetGlyphIndicesW(dc, text, len, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
  *allGlyphs = true;
  for (int i = 0; i < len; ++i)
    if (glyphs[i] == 0xFFFF) *allGlyphs = false;
  SetTextColor(dc, RGB(0, 0, 0));
  TextOutW(dc, 2, 4, text, len);
  int inked = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 64; ++x)
      if (GetPixel(dc, x, y) != RGB(255, 255, 255)) ++inked;
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBmp);
  DeleteObject(bmp);
  DeleteDC(dc);
  return inked;
}

TEST(Environment, SongTiFaceDrawsChinese) {
  bool allGlyphs = false;
  int inked = InkedPixels(L"宋体", L"翻页电子书", &allGlyphs);
  EXPECT_TRUE(allGlyphs);
  EXPECT_GT(inked, 60);
}

struct ProgramCase {
  const wchar_t* exe;
  const wchar_t* caption;
};

class ProgramStartup : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramStartup, ShowsItsWindowAndExitsWhenClosed) {
  ProgramRunner program(GetParam().exe);
  ASSERT_TRUE(program.Start());
  HWND main = program.WaitForWindow(GetParam().caption);
  ASSERT_NE(nullptr, main);
  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD code = 1234;
  ASSERT_TRUE(program.WaitForExit(15000, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramStartup,
                         ::testing::Values(ProgramCase{L"Pagora.exe", L"[Untitled] - Pagora v1.7"},
                                           ProgramCase{L"PagoraReader.exe", L"[PagoraReader] - PagoraReader v1.7"},
                                           ProgramCase{L"PagoraViewer.exe", L"[PagoraViewer] - PagoraReader v1.7"}));
