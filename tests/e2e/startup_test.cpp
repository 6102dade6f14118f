// The test environment itself: Chinese code pages, a Chinese font that draws, and both programs
// starting, showing their window (the readers their default book) and ending cleanly when it is
// closed.
#include <gtest/gtest.h>

#include "book/NewBook.h"
#include "tests/book/TestBookHost.h"
#include "tests/e2e/ProgramRunner.h"
#include "tests/e2e/ReaderDriver.h"
#include "tests/e2e/ReaderViews.h"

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
  ASSERT_TRUE(program.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramStartup,
                         ::testing::Values(ProgramCase{L"Pagora.exe", L"[Untitled] - Pagora v1.7"}));

// A reader without a book of its own (the programs in bin/, before publishing stores one) shows
// the default book: a new text book on its cover, an empty status and an empty playlist.
class BareReader : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(BareReader, ShowsTheDefaultBookWithAnEmptyStatusAndPlaylistAndExitsWhenClosed) {
  TestBookHost host;
  BookDocument defaultBook;
  NewBook(defaultBook, BookType::Normal);
  // Its caption is "[<program name>] - PagoraReader v1.7".
  ReaderDriver reader(std::wstring(PAGORA_BIN_DIR) + L"\\" + GetParam());
  ASSERT_TRUE(reader.Start());
  // The music button answers once the window has started its loader; the status empties when the
  // loader is done.
  HWND playlist = OpenPlaylist(reader);
  ASSERT_NE(nullptr, playlist);
  EXPECT_TRUE(reader.WaitForStatusEmpty());
  EXPECT_EQ(0, PlaylistInkedLines(reader, playlist));
  ::PostMessageW(playlist, WM_CLOSE, 0, 0);
  EXPECT_TRUE(ReaderDriver::WaitUntil("the playlist to hide",
                                      [&] { return !::IsWindowVisible(playlist); }));
  EXPECT_EQ(5, VisiblePageButtons(reader)) << "cover, preface, catalog, one content page, back cover";
  EXPECT_TRUE(PageButtonPressed(reader, 0));
  EXPECT_TRUE(ShowsPageColour(reader, defaultBook.sections[SectionId::Cover].crColor));
  EXPECT_TRUE(reader.Screenshot((std::wstring(GetParam()) + L"-bare").c_str()));
  reader.Post(WM_CLOSE);
  DWORD code = 1234;
  ASSERT_TRUE(reader.Program().WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

INSTANTIATE_TEST_SUITE_P(Readers, BareReader,
                         ::testing::Values(L"PagoraReader.exe", L"PagoraViewer.exe"));
