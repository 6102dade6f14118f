// New books of each type made through the authoring program's own windows: the new-book command
// and "新建文档", a text file imported and formatted text typed, pictures loaded by
// double-clicking image elements and "打开图像文件", a movie inserted through the toolbar; each
// book saved, read back with the book code and published. A book given author information, a
// catalog entry and section backgrounds through the program's dialogs is also opened again.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/BookText.h"
#include "bookview/PageTurnPainter.h"
#include "tests/FedFifo.h"
#include "tests/SamplesDir.h"
#include "tests/book/BookEquality.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/PagoraDriver.h"
#include "tests/e2e/ReaderDriver.h"
#include "tests/e2e/ReaderViews.h"
#include "tests/e2e/ScreenImage.h"
#include "tests/platform/imagekit/ForgedPictures.h"
#include "tests/platform/imagekit/PictureFiles.h"

namespace {

constexpr int kCoverTab = 1011, kPrefaceTab = 1012, kContentTab = 1014, kCatalogTab = 1016;
constexpr int kImportTextButton = 205;
constexpr int kBoldButton = 194;
constexpr int kEffectCombo = 204;
constexpr int kSizeCombo = 192;
constexpr int kMusicBoxAdd = 207, kMusicBoxImport = 1072;  // "添加音乐", "导入歌词" of the music-box panel

// The caret's rectangle in the window's coordinates, a pixel wider on each side; empty when the
// program shows none.
RECT CaretRectIn(HWND wnd) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  RECT rc = {0, 0, 0, 0};
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(wnd, nullptr), &info) || !info.hwndCaret) return rc;
  rc = info.rcCaret;
  ::MapWindowPoints(info.hwndCaret, nullptr, reinterpret_cast<POINT*>(&rc), 2);
  RECT rcWnd;
  ::GetWindowRect(wnd, &rcWnd);
  ::OffsetRect(&rc, -rcWnd.left, -rcWnd.top);
  ::InflateRect(&rc, 1, 1);
  return rc;
}

// The window as the display shows it once painted (ProgramDriver::Reference), the blinking caret
// left out; saved as "<name>.png" in the samples folder when one is set.
ScreenImage SettledShot(const PagoraDriver& pagora, HWND wnd, const wchar_t* name) {
  RECT rc;
  ::GetWindowRect(wnd, &rc);
  ScreenImage shot;
  EXPECT_TRUE(pagora.Reference(rc, shot, {wnd}, {}, CaretRectIn(wnd)));
  if (!SamplesDir().empty()) ScreenImage::Capture(rc, SamplesDir() + name + L".png");
  return shot;
}

// Saves through the save dialog, reads the book back, publishes it and closes the program.
void SaveReadPublish(PagoraDriver& pagora, const ScratchFolder& folder, const wchar_t* name,
                     BookDocument& saved) {
  const std::wstring book = folder.File(std::wstring(name) + L".efx");
  const std::wstring program = folder.File(std::wstring(name) + L".exe");
  pagora.Post(kCaptionSave);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"保存Pagora书籍文件", book));
  ASSERT_TRUE(
      PagoraDriver::WaitUntil("the saved book file", [&] { return ScratchFolder::Exists(book); }));
  ASSERT_TRUE(pagora.WaitForStatusEmpty());
  ASSERT_EQ(1, ReadBookFile(saved, book.c_str()));
  pagora.Post(kCaptionPublish);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"保存Pagora电子书籍文件", program));
  ASSERT_TRUE(PagoraDriver::WaitUntil("the published e-book file",
                                      [&] { return ScratchFolder::Exists(program); }));
  ASSERT_TRUE(pagora.WaitForStatusEmpty());
  const std::wstring samples = SamplesDir();
  if (!samples.empty()) ::CopyFileW(book.c_str(), (samples + L"e2e-" + name + L".efx").c_str(), FALSE);
}

TEST(PagoraEditing, AlbumTakesAJpegByDoubleClick) {
  TestBookHost host;
  ScratchFolder folder;
  const std::wstring jpeg = folder.File(L"red.jpg");
  ASSERT_TRUE(WritePicture(jpeg, L"image/jpeg", 120, 90, RGB(255, 0, 0)));
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(NewBookOfType(pagora, 1001));
  EXPECT_EQ(L"[Untitled] - Pagora v1.7", pagora.Title());
  ASSERT_NO_FATAL_FAILURE(AddContentPage(pagora));  // shows the new content page 1
  ASSERT_NO_FATAL_FAILURE(LoadPictureAt(pagora, 0.35, 0.5, jpeg));
  EXPECT_TRUE(pagora.Screenshot(L"album"));
  BookDocument saved;
  ASSERT_NO_FATAL_FAILURE(SaveReadPublish(pagora, folder, L"album", saved));
  EXPECT_EQ(BookType::Album, saved.nBookType);
  const std::vector<BookPage>& pages = saved.sections[SectionId::Content].arrPages;
  ASSERT_EQ(2u, pages.size());
  EXPECT_FALSE(pages[0].arrImage[0].IsValid());
  ASSERT_TRUE(pages[1].arrImage[0].IsValid());
  EXPECT_EQ(120, pages[1].arrImage[0].GetWidth());
  CloseProgram(pagora);
}

// What the picture dialog tells of a file it refused: a picture too large is named with the size
// it declares.
std::wstring RefusalMessage(const std::wstring& file, const PictureFile& picture) {
  std::wstring why = L"不是可以读取的图片，或已损坏。";
  if (picture.nWidth != 0) {
    why = L"图片太大（" + std::to_wstring(picture.nWidth) + L" × " + std::to_wstring(picture.nHeight) +
          L" 像素），无法读取。";
  }
  return L"以下文件未能加入书中：\n" + file + L"\n" + why;
}

// A new album with a content page for each picture file, written into the folder and taken in
// through the picture dialog (a refused one answered at its message box), saved, read back and
// published as "<name>": each shown picture is stored at its size on its page (content page 1
// on), each refused one left its page empty.
void AlbumOfPictures(PagoraDriver& pagora, const ScratchFolder& folder, const std::vector<PictureFile>& pictures,
                     const wchar_t* name, BookDocument& saved) {
  ASSERT_NO_FATAL_FAILURE(NewBookOfType(pagora, 1001));
  for (const PictureFile& picture : pictures) {
    SCOPED_TRACE(picture.pszFile);
    const std::wstring file = folder.File(picture.pszFile);
    ScratchFolder::WriteBytes(file, picture.bytes);
    ASSERT_NO_FATAL_FAILURE(AddContentPage(pagora));
    ASSERT_NO_FATAL_FAILURE(LoadPictureAt(pagora, 0.35, 0.5, file));
    if (!picture.bShown) {
      EXPECT_TRUE(pagora.AnswerMessageBox(RefusalMessage(file, picture).c_str(), IDOK));
    }
  }
  ASSERT_NO_FATAL_FAILURE(SaveReadPublish(pagora, folder, name, saved));
  const std::vector<BookPage>& pages = saved.sections[SectionId::Content].arrPages;
  ASSERT_EQ(1 + pictures.size(), pages.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(pictures[i].pszFile);
    const CRasterImage& stored = pages[i + 1].arrImage[0];
    ASSERT_EQ(pictures[i].bShown, stored.IsValid());
    if (!stored.IsValid()) continue;
    EXPECT_EQ(pictures[i].nWidth, stored.GetWidth());
    EXPECT_EQ(pictures[i].nHeight, stored.GetHeight());
  }
}

// GIFs through the album's picture dialog, a page each, as the e-book takes them: one whose first
// frame is whole is taken at the size of that frame on its logical screen, whatever follows the
// frame, and saved as its file holds it; one whose first frame's data do not end is refused, with
// the reason.
TEST(PagoraEditing, AlbumTakesEachGifTheEbookShowsAndRefusesTheOthers) {
  TestBookHost host;
  ScratchFolder folder;
  const std::vector<PictureFile> gifs = {
      {L"frame-beyond-screen.gif", GifFrameOnScreen(40, 30, 20, 15, 40, 30), true, 40, 30},
      {L"frame-far-below-screen.gif", GifFrameOnScreen(256, 24, 8, 28928, 40, 24), true, 256, 24},
      {L"frame-wider-than-screen.gif", GifFrameOnScreen(40, 30, 0, 5, 64, 20), true, 64, 30},
      {L"comment-unterminated.gif", GifCommentUnterminatedAfterItsFrame(), true, 1, 1},
      {L"cut-in-second-frame.gif", GifCutInItsSecondFrame(), true, 8, 6},
      {L"first-frame-unterminated.gif", GifFirstFrameUnterminated(), false, 0, 0},
  };
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  BookDocument saved;
  ASSERT_NO_FATAL_FAILURE(AlbumOfPictures(pagora, folder, gifs, L"gifs", saved));
  const std::vector<BookPage>& pages = saved.sections[SectionId::Content].arrPages;
  for (size_t i = 0; i < gifs.size(); ++i) {
    SCOPED_TRACE(gifs[i].pszFile);
    const CRasterImage& picture = pages[i + 1].arrImage[0];
    if (!picture.IsValid()) continue;
    const std::shared_ptr<const std::vector<BYTE>> stored = picture.EncodedBytes(ImageFormatGif);
    ASSERT_NE(nullptr, stored);
    EXPECT_TRUE(*stored == gifs[i].bytes) << "stored as the file holds it";
  }
  CloseProgram(pagora);
}

// The rectangle (image coordinates) inside the album's picture frames where the e-book draws a
// page's picture. The three frames of an element (l, t)-(r, b) reach from (l, t + 3) to
// (r - 3, b), the bounds of their pen on a page shot; the picture stands 10 pixels inside the
// element.
RECT PictureAreaOf(const ScreenImage& page) {
  RECT frames = {page.Width(), page.Height(), 0, 0};
  for (int y = 0; y < page.Height(); ++y)
    for (int x = 0; x < page.Width(); ++x)
      if (page.At(x, y) == PictureFramePen) {
        frames = {std::min<LONG>(frames.left, x), std::min<LONG>(frames.top, y),
                  std::max<LONG>(frames.right, x + 1), std::max<LONG>(frames.bottom, y + 1)};
      }
  return {frames.left + 10, frames.top - 3 + 10, frames.right + 3 - 10, frames.bottom - 10};
}

// Where a w x h picture shows in the area: at its own size when it fits, else scaled down to fit
// keeping its aspect; centred.
RECT PlacedIn(const RECT& area, int w, int h) {
  const double fScale = std::min({1.0, double(area.right - area.left) / w, double(area.bottom - area.top) / h});
  const LONG cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
  const LONG halfW = static_cast<LONG>(w * fScale / 2), halfH = static_cast<LONG>(h * fScale / 2);
  return {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
}

// The pixels of the rectangle where the two shots of one size differ: their bounds and count.
RECT DifferingIn(const ScreenImage& a, const ScreenImage& b, const RECT& rc, int& count) {
  RECT bounds = {rc.right, rc.bottom, rc.left, rc.top};
  count = 0;
  for (LONG y = rc.top; y < rc.bottom; ++y)
    for (LONG x = rc.left; x < rc.right; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        ++count;
        bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                  std::max(bounds.bottom, y + 1)};
      }
  return bounds;
}

std::string RectText(const RECT& rc) {
  return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) +
         ", " + std::to_string(rc.bottom) + ")";
}

// The picture files that once ended, stalled or split the two programs' reads, the whole road
// through the windows: each taken in through the album's picture dialog on a page of its own, a
// refused one named at its message box and its page left empty; the book saved, published and
// opened again without a word. The e-book names no picture as unreadable and shows each kept
// picture on its page where its size places it, nothing but the frames for one too small to draw
// (a side of one pixel) or refused ("picture-files-<n>" in the samples folder).
TEST(PagoraEditing, AlbumOfPictureFilesShowsInTheEbookAsTaken) {
  TestBookHost host;
  ScratchFolder folder;
  const std::vector<PictureFile>& pictures = PictureFiles();
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  BookDocument saved;
  ASSERT_NO_FATAL_FAILURE(AlbumOfPictures(pagora, folder, pictures, L"picture-files", saved));
  EXPECT_TRUE(pagora.Screenshot(L"picture-files-album"));
  // Publishing marked the book modified to flush it: the open asks first.
  pagora.Post(kCaptionOpen);
  ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO));
  ASSERT_TRUE(pagora.AnswerFileDialog(L"打开Pagora书籍文件", folder.File(L"picture-files.efx")));
  ASSERT_TRUE(PagoraDriver::WaitUntil("the title of the reopened book", [&] {
    return pagora.Title() == L"[picture-files.efx] - Pagora v1.7";
  }));
  ASSERT_TRUE(pagora.WaitForStatusEmpty());
  ASSERT_TRUE(pagora.Settle() && pagora.Settle());
  EXPECT_EQ(std::vector<std::wstring>{}, pagora.OtherWindows()) << "a word on opening the book";
  CloseProgram(pagora);

  ReaderDriver ebook(folder.File(L"picture-files.exe"));
  ASSERT_TRUE(ebook.Start());
  // A picture the e-book could not read would be named in a box over its cover by now.
  EXPECT_EQ(std::vector<std::wstring>{}, ebook.OtherWindows()) << "a word over the cover";
  const int nContentPages = static_cast<int>(1 + pictures.size());
  ASSERT_TRUE(ebook.Click(ReaderDriver::kTabIds[SectionId::Content]));
  ASSERT_TRUE(ebook.WaitForPage(3, nContentPages));
  // Content page 0, the album's own, has no picture: its frames stand empty.
  ScreenImage empty;
  ASSERT_TRUE(ShotOfPageArea(ebook, empty));
  const RECT area = PictureAreaOf(empty);
  ASSERT_LT(area.left, area.right);
  ASSERT_LT(area.top, area.bottom);
  for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
    const PictureFile& picture = pictures[static_cast<size_t>(i)];
    SCOPED_TRACE(picture.pszFile);
    ASSERT_TRUE(ebook.Click(ReaderDriver::kNext));
    ASSERT_TRUE(ebook.WaitForPage(4 + i, nContentPages));
    ScreenImage page;
    ASSERT_TRUE(ShotOfPageArea(ebook, page));
    EXPECT_TRUE(ebook.Screenshot((L"picture-files-" + std::to_wstring(i + 1)).c_str()));
    ASSERT_EQ(empty.Width(), page.Width());
    ASSERT_EQ(empty.Height(), page.Height());
    int nDrawn = 0;
    const RECT drawn = DifferingIn(empty, page, area, nDrawn);
    std::printf("%ls: %d pixels drawn in %s\n", picture.pszFile, nDrawn, RectText(drawn).c_str());
    if (!picture.bShown || picture.nWidth <= 1 || picture.nHeight <= 1) {
      EXPECT_EQ(0, nDrawn) << "drawn in " << RectText(drawn);
      continue;
    }
    // Where its size places it, give or take the rounding of a scaled picture's edges; a note
    // written instead would reach beyond a small picture's place, and fill little of a large one's.
    RECT placed = PlacedIn(area, picture.nWidth, picture.nHeight);
    const int nPlaced = (placed.right - placed.left) * (placed.bottom - placed.top);
    ::InflateRect(&placed, 1, 1);
    RECT outside;
    ::UnionRect(&outside, &placed, &drawn);
    const std::string where = "drawn in " + RectText(drawn) + ", placed in " + RectText(placed);
    EXPECT_TRUE(::EqualRect(&outside, &placed)) << where;
    EXPECT_GE(nDrawn * 2, nPlaced) << where;
  }
  EXPECT_EQ(std::vector<std::wstring>{}, ebook.OtherWindows());
  EXPECT_TRUE(ebook.Close());
}

// A song whose length cannot be known, a Unix named pipe another program feeds, picked through the
// music box's 添加音乐: refused, with the reason told, and neither listed nor saved.
TEST(PagoraEditing, MusicBoxRefusesAPipeForASongWithTheReason) {
  TestBookHost host;
  ScratchFolder folder;
  FedFifo fifo(folder.File(L"fifo.wav"), 1 << 20);
  ASSERT_TRUE(fifo.Made());
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(NewBookOfType(pagora, 1000 + BookType::MusicBox));
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kContentTab));
  const HWND import = pagora.Child(kMusicBoxImport);
  ASSERT_NE(nullptr, import);
  const HWND panel = ::GetParent(import);
  ASSERT_TRUE(PagoraDriver::WaitUntil("the music-box panel to show",
                                      [&] { return ::IsWindowVisible(panel) != FALSE; }));
  ASSERT_TRUE(pagora.Click(kMusicBoxAdd, panel));
  // Picked as a user picks it: the dialog moved to its folder, the file chosen in its list. The
  // dialog lets it through, and the program names it by the dialog's path.
  HWND dialog = nullptr;
  PickListedFile(pagora, folder.File(L""), dialog);
  if (HasFatalFailure()) {
    EXPECT_TRUE(pagora.Screenshot(L"pipe-not-picked", ::GetDesktopWindow()));
    return;
  }
  ASSERT_TRUE(PagoraDriver::WaitUntil("the file dialog to close", [&] { return !::IsWindow(dialog); }));
  const std::wstring path = folder.File(L"fifo.wav");
  const std::wstring told = L"以下文件未能加入书中：\n" + path +
                            L"\n无法得知文件的大小：它不是磁盘上的文件（可能是管道或设备），或系统没有给出它的大小。";
  ASSERT_NE(nullptr, pagora.WaitForMessageBox(told.c_str()));
  EXPECT_TRUE(pagora.Screenshot(L"refused-pipe-song", ::GetDesktopWindow()));
  ASSERT_TRUE(pagora.AnswerMessageBox(told.c_str(), IDOK));
  BookDocument saved;
  ASSERT_NO_FATAL_FAILURE(SaveReadPublish(pagora, folder, L"pipe-song", saved));
  const std::vector<BookPage>& pages = saved.sections[SectionId::Content].arrPages;
  ASSERT_FALSE(pages.empty());
  EXPECT_TRUE(pages[0].arrAudio.empty()) << "a song of the pipe was saved";
  CloseProgram(pagora);
}

TEST(PagoraEditing, PictureStoryTakesAJpegAndAPngCroppedToItsElements) {
  TestBookHost host;
  ScratchFolder folder;
  const std::wstring jpeg = folder.File(L"wide.jpg");
  const std::wstring png = folder.File(L"square.png");
  ASSERT_TRUE(WritePicture(jpeg, L"image/jpeg", 200, 100, RGB(0, 0, 255)));
  ASSERT_TRUE(WritePicture(png, L"image/png", 100, 100, RGB(0, 255, 0)));
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(NewBookOfType(pagora, 1002));
  ASSERT_NO_FATAL_FAILURE(AddContentPage(pagora));
  ASSERT_NO_FATAL_FAILURE(LoadPictureAt(pagora, 0.25, 0.5, jpeg));
  ASSERT_NO_FATAL_FAILURE(LoadPictureAt(pagora, 0.75, 0.5, png));
  EXPECT_TRUE(pagora.Screenshot(L"picture-story"));
  BookDocument saved;
  ASSERT_NO_FATAL_FAILURE(SaveReadPublish(pagora, folder, L"story", saved));
  EXPECT_EQ(BookType::Comic, saved.nBookType);
  const BookPage& page = saved.sections[SectionId::Content].arrPages.at(1);
  for (size_t j = 0; j < 2; ++j) {
    ASSERT_TRUE(page.arrImage[j].IsValid()) << j;
    EXPECT_EQ(page.arrImageRect[j].right - page.arrImageRect[j].left, page.arrImage[j].GetWidth());
  }
  CloseProgram(pagora);
}

TEST(PagoraEditing, FlashCollectionTakesAMovieFromTheToolbar) {
  TestBookHost host;
  ScratchFolder folder;
  host.strTempDir = folder.Path().c_str();  // the movie read back gets its working copy here
  const std::wstring movie = folder.File(L"clip.swf");
  ScratchFolder::WriteBytes(movie, std::vector<BYTE>(300, 0x46));
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(NewBookOfType(pagora, 1003));
  ASSERT_NO_FATAL_FAILURE(AddContentPage(pagora));
  ASSERT_TRUE(pagora.Click(kInsertFlashButton));
  const std::wstring title = FileDialogTitle(pagora);
  ASSERT_FALSE(title.empty());
  ASSERT_TRUE(pagora.AnswerFileDialog(title.c_str(), movie));
  ASSERT_TRUE(pagora.Settle());
  // The first Flash element's player shows, holding the chosen movie.
  HWND player = ::FindWindowExW(pagora.Child(3224), nullptr, L"KwShockwaveFlash", nullptr);
  ASSERT_NE(nullptr, player);
  EXPECT_TRUE(::IsWindowVisible(player));
  wchar_t text[MAX_PATH] = L"";
  ::GetWindowTextW(player, text, MAX_PATH);
  EXPECT_EQ(movie, text);
  BookDocument saved;
  ASSERT_NO_FATAL_FAILURE(SaveReadPublish(pagora, folder, L"flash", saved));
  EXPECT_EQ(BookType::FlashCollection, saved.nBookType);
  const BookPage& page = saved.sections[SectionId::Content].arrPages.at(1);
  ASSERT_FALSE(page.arrFlash.empty());
  EXPECT_EQ(300u, page.arrFlash[0].nSize);
  CloseProgram(pagora);
}

TEST(PagoraEditing, AuthorCatalogAndBackgroundsSurviveSaveAndReopen) {
  TestBookHost host;
  ScratchFolder folder;
  const std::wstring paper = folder.File(L"paper.png");
  ASSERT_TRUE(WritePicture(paper, L"image/png", 32, 24, RGB(0, 160, 0)));
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());

  pagora.Post(kCaptionAuthor);
  ASSERT_TRUE(FillAndConfirm(pagora, L"当前文档制作者信息",
                             {{1056, L"王小明"}, {1058, L"出版部"}, {1060, L"wang@example.org"}}));

  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kContentTab));
  ASSERT_TRUE(pagora.Click(kCatalogEntryButton));
  ASSERT_TRUE(FillAndConfirm(pagora, L"添加本页目录索引", {{1007, L"第一章"}}));

  // The preface gets the picture under its colour: the image box checked, then "浏览...".
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kPrefaceTab));
  ASSERT_TRUE(pagora.Click(kBackgroundButton));
  HWND preface = pagora.WaitForDialog(L"序言背景");
  ASSERT_NE(nullptr, preface);
  ::SendMessageW(::GetDlgItem(preface, 1049), BM_CLICK, 0, 0);
  ::PostMessageW(::GetDlgItem(preface, 1019), BM_CLICK, 0, 0);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"打开图像文件...", paper));
  ASSERT_TRUE(FillAndConfirm(pagora, L"序言背景", {}));
  EXPECT_TRUE(pagora.Screenshot(L"book-dialogs-preface"));

  // The cover takes a colour of the palette (cell 61 is pure red).
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kCoverTab));
  ASSERT_NO_FATAL_FAILURE(ChooseSectionColour(pagora, L"封面背景", 61));
  EXPECT_TRUE(pagora.Screenshot(L"book-dialogs-cover"));

  BookDocument saved;
  ASSERT_NO_FATAL_FAILURE(SaveReadPublish(pagora, folder, L"book-dialogs", saved));
  EXPECT_EQ(CString(L"王小明"), saved.strAuthor);
  EXPECT_EQ(CString(L"出版部"), saved.strDept);
  EXPECT_EQ(CString(L"wang@example.org"), saved.strEMail);
  EXPECT_EQ(CString(L"000106第一章\n"), saved.sections[SectionId::Catlog].arrPages[0].strExtraInfo);
  const BookSection& savedPreface = saved.sections[SectionId::Preface];
  EXPECT_EQ(1, savedPreface.bHasImage);
  EXPECT_EQ(1, savedPreface.bUseColor);
  ASSERT_TRUE(savedPreface.imgBack.IsValid());
  EXPECT_EQ(32, savedPreface.imgBack.GetWidth());
  const BookSection& savedCover = saved.sections[SectionId::Cover];
  EXPECT_EQ(1, savedCover.bUseColor);
  EXPECT_EQ(0, savedCover.bHasImage);
  EXPECT_EQ(RGB(255, 0, 0), savedCover.crColor);

  // Opened again, the catalog page links to page 1 and the author information is there.
  const std::wstring book = folder.File(L"book-dialogs.efx");
  pagora.Post(kCaptionOpen);
  // Publishing marked the book modified to flush it: the open asks first.
  ASSERT_TRUE(pagora.AnswerMessageBox(L"是否保存对文档的修改?", IDNO));
  ASSERT_TRUE(pagora.AnswerFileDialog(L"打开Pagora书籍文件", book));
  ASSERT_TRUE(pagora.WaitForStatusEmpty());
  ASSERT_TRUE(pagora.Settle());
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kCatalogTab));
  // The link is made while the turn still hides the canvas: wait until the canvas shows it.
  HWND link = nullptr;
  EXPECT_TRUE(PagoraDriver::WaitUntil("the catalog link \"1. 第一章...\" to show", [&] {
    link = ChildWithText(pagora.Main(), L"1. 第一章...");
    return link != nullptr && ::IsWindowVisible(link);
  }));
  EXPECT_TRUE(pagora.Screenshot(L"book-dialogs-catalog"));
  ASSERT_NE(nullptr, link);
  EXPECT_TRUE(::IsWindowVisible(link));
  pagora.Post(kCaptionAuthor);
  HWND author = pagora.WaitForDialog(L"当前文档制作者信息");
  ASSERT_NE(nullptr, author);
  wchar_t name[32] = L"";
  ::GetDlgItemTextW(author, 1056, name, 32);
  EXPECT_STREQ(L"王小明", name);
  ::PostMessageW(author, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(
      PagoraDriver::WaitUntil("the author dialog to close", [&] { return !::IsWindow(author); }));
  CloseProgram(pagora);
}

// The characters of a section's pages, box after box, without line ends.
std::wstring SectionText(const BookDocument& doc, int section) {
  std::wstring text;
  for (const BookPage& page : doc.sections[section].arrPages)
    for (const std::vector<CharItem>& box : page.arrBoxText)
      for (const CharItem& item : box)
        if (item.ch != L'\n') text += item.ch;
  return text;
}

// A text file in the ANSI code page; returns the text as the program reads it back.
std::wstring WriteAnsiText(const std::wstring& path, const std::wstring& text) {
  const int n = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
  std::vector<BYTE> bytes(static_cast<size_t>(n));
  ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                        reinterpret_cast<char*>(bytes.data()), n, nullptr, nullptr);
  ScratchFolder::WriteBytes(path, bytes);
  std::wstring back(static_cast<size_t>(n), L'\0');
  back.resize(static_cast<size_t>(::MultiByteToWideChar(
      CP_ACP, 0, reinterpret_cast<const char*>(bytes.data()), n, &back[0], n)));
  return back;
}

// A new text book, turned to its content page: two text boxes there (the cover has four).
void ShowNewTextBooksContentPage(PagoraDriver& pagora) {
  ASSERT_NO_FATAL_FAILURE(NewBookOfType(pagora, 1000));
  ASSERT_TRUE(pagora.Click(kContentTab));
  ASSERT_TRUE(PagoraDriver::WaitUntil("the content page and its two text boxes", [&] {
    return pagora.Child(kFirstTextBox + 1) && !pagora.Child(kFirstTextBox + 2);
  }));
  ASSERT_TRUE(pagora.Settle());
}

// A text book: a file imported through the toolbar over two or more content pages, a new page
// typed with bold and with "空心" text; saved, published, reopened and saved again unchanged.
TEST(PagoraEditing, TextBookTakesAnImportedFileAndFormattedTyping) {
  TestBookHost host;
  ScratchFolder folder;
  std::wstring text = L"第一章 春天\r\n";
  for (int i = 0; i < 120; ++i) text += L"Pagora 把文字排进页面，一页一页地翻。";
  const std::wstring file = folder.File(L"chapter.txt");
  std::wstring imported = WriteAnsiText(file, text);
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(ShowNewTextBooksContentPage(pagora));
  ASSERT_TRUE(pagora.Click(kImportTextButton));
  const std::wstring title = FileDialogTitle(pagora);
  ASSERT_FALSE(title.empty());
  ASSERT_TRUE(pagora.AnswerFileDialog(title.c_str(), file));
  ASSERT_TRUE(pagora.Settle());

  // A new page, typed in bold, then in "空心" as the effect box tells the toolbar of a choice.
  // Typing goes to the new page's box once it exists: the old page's box is gone with its page.
  ASSERT_NO_FATAL_FAILURE(AddContentPage(pagora));
  ASSERT_TRUE(pagora.Click(kBoldButton));
  ASSERT_TRUE(pagora.Settle());
  ASSERT_TRUE(pagora.Type(kFirstTextBox, L"粗体"));
  ASSERT_TRUE(pagora.Click(kBoldButton));
  ASSERT_TRUE(pagora.Settle());
  const HWND effect = pagora.Child(kEffectCombo);
  ASSERT_NE(nullptr, effect);
  ::PostMessageW(effect, CB_SETCURSEL, 1, 0);
  ::PostMessageW(::GetParent(effect), WM_COMMAND, MAKEWPARAM(kEffectCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(effect));
  ASSERT_TRUE(pagora.Type(kFirstTextBox, L"空心"));
  ASSERT_TRUE(pagora.Settle());
  EXPECT_TRUE(pagora.Screenshot(L"text-formatted"));

  BookDocument saved;
  ASSERT_NO_FATAL_FAILURE(SaveReadPublish(pagora, folder, L"text", saved));
  EXPECT_EQ(BookType::Normal, saved.nBookType);
  const std::vector<BookPage>& pages = saved.sections[SectionId::Content].arrPages;
  ASSERT_GE(pages.size(), 3u);
  // The file's characters in order (its line break read as two line ends), then the typing.
  std::wstring expected;
  for (wchar_t ch : imported)
    if (ch != L'\r' && ch != L'\n') expected += ch;
  EXPECT_EQ(expected + L"粗体空心", SectionText(saved, SectionId::Content));
  const std::vector<CharItem>& typed = pages.back().arrBoxText.at(0);
  ASSERT_EQ(5u, typed.size());
  for (size_t i = 0; i < 4; ++i) {
    const FontItem font = FontOfIndex(saved, typed[i].nFont);
    EXPECT_EQ(i < 2 ? FW_BOLD : FW_NORMAL, font.nWeight) << i;
    EXPECT_EQ(i < 2 ? TextEffect::Normal : TextEffect::Hollow, typed[i].nEffect) << i;
  }
  EXPECT_EQ(0x0000FF00u, ColorOfIndex(saved, typed[3].nColor));
  EXPECT_EQ(0x000000FFu, ColorOfIndex(saved, typed[3].nOutlineColor));

  // Reopened from a copy and saved again: the same book.
  const std::wstring copy = folder.File(L"reopened.efx");
  ASSERT_TRUE(::CopyFileW(folder.File(L"text.efx").c_str(), copy.c_str(), FALSE));
  pagora.Post(kCaptionOpen);
  ASSERT_TRUE(pagora.AnswerMessageBox(L"是否保存对文档的修改?", IDNO));
  ASSERT_TRUE(pagora.AnswerFileDialog(L"打开Pagora书籍文件", copy));
  ASSERT_TRUE(PagoraDriver::WaitUntil("the title of the reopened book", [&] {
    return pagora.Title() == L"[reopened.efx] - Pagora v1.7";
  }));
  ASSERT_TRUE(pagora.Settle());
  ASSERT_TRUE(pagora.Click(kContentTab));
  ASSERT_TRUE(pagora.Settle());
  EXPECT_TRUE(pagora.Screenshot(L"text-reopened-page"));
  const std::wstring again = folder.File(L"again.efx");
  pagora.Post(kCaptionSaveAs);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"保存Pagora书籍文件", again));
  ASSERT_TRUE(PagoraDriver::WaitUntil("the book saved again",
                                      [&] { return ScratchFolder::Exists(again); }));
  ASSERT_TRUE(pagora.WaitForStatusEmpty());
  BookDocument reread;
  ASSERT_EQ(1, ReadBookFile(reread, again.c_str()));
  ExpectSameBook(saved, reread, host.fScale);
  CloseProgram(pagora);
}


// Letters typed into the real program's canvas show as the whole canvas painted again shows
// them: a glyph reaches beyond its cell, into its neighbours', left of the box and below its line
// (the first letter of each line, the descenders of "p" and "y"). The page is on the display
// before the typing starts, as when an author types.
TEST(PagoraEditing, TypedLettersShowAsTheWholeCanvasPaintedAgainShowsThem) {
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(ShowNewTextBooksContentPage(pagora));
  const HWND canvas = FindCanvas(pagora.Main());
  ASSERT_NE(nullptr, canvas);
  ASSERT_TRUE(SettledShot(pagora, canvas, L"e2e-letters-page").Width());
  ASSERT_TRUE(pagora.Type(kFirstTextBox + 1, L"typed"));
  ASSERT_TRUE(pagora.Type(kFirstTextBox, L"Chapter one\rWWide line"));
  ASSERT_TRUE(pagora.WaitUntilPainted());
  const ScreenImage typed = SettledShot(pagora, canvas, L"e2e-letters-typed");
  ::RedrawWindow(canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_TRUE(pagora.WaitUntilPainted());
  const ScreenImage repainted = SettledShot(pagora, canvas, L"e2e-letters-repainted");
  ASSERT_TRUE(typed.Width() && repainted.Width());
  EXPECT_EQ(0, typed.Differing(repainted, CaretRectIn(canvas)));
  CloseProgram(pagora);
}

// The same words at the sizes 12 and 16 (the left box, the right box) in the editor and in the
// published e-book, and the preface's default heading in both: saved at their sizes, shown by
// the e-book ("probe-editor", "probe-editor-preface", "probe-ebook-content" and
// "probe-ebook-preface" in the samples folder).
TEST(PagoraEditing, WordsAtTwoSizesShowInTheEditorAndTheEbook) {
  TestBookHost host;
  ScratchFolder folder;
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_NO_FATAL_FAILURE(ShowNewTextBooksContentPage(pagora));
  const HWND size = pagora.Child(kSizeCombo);
  ASSERT_NE(nullptr, size);
  const std::wstring words = L"abc Chapter WWide CWygpQaesoc";
  const int sizes[2] = {12, 16};
  for (int box = 0; box < 2; ++box) {
    // The list holds the sizes from 10 on.
    ::PostMessageW(size, CB_SETCURSEL, sizes[box] - 10, 0);
    ::PostMessageW(::GetParent(size), WM_COMMAND, MAKEWPARAM(kSizeCombo, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(size));
    ASSERT_TRUE(pagora.Type(kFirstTextBox + box, words));
  }
  ASSERT_TRUE(pagora.Settle());
  ASSERT_TRUE(pagora.Settle());
  EXPECT_TRUE(pagora.Screenshot(L"probe-editor", FindCanvas(pagora.Main())));
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kPrefaceTab));
  EXPECT_TRUE(pagora.Screenshot(L"probe-editor-preface", FindCanvas(pagora.Main())));
  BookDocument saved;
  ASSERT_NO_FATAL_FAILURE(SaveReadPublish(pagora, folder, L"probe", saved));
  const BookPage& page = saved.sections[SectionId::Content].arrPages.at(0);
  for (int box = 0; box < 2; ++box) {
    const std::vector<CharItem>& text = page.arrBoxText.at(static_cast<size_t>(box));
    ASSERT_EQ(words.size() + 1, text.size()) << box;
    EXPECT_EQ(sizes[box], FontOfIndex(saved, text[0].nFont).nSize) << box;
  }
  CloseProgram(pagora);

  ReaderDriver ebook(folder.File(L"probe.exe"));
  ASSERT_TRUE(ebook.Start());
  ASSERT_TRUE(ebook.Click(ReaderDriver::kTabIds[SectionId::Preface]));
  ASSERT_TRUE(ebook.WaitForPage(1, 1));
  EXPECT_TRUE(ebook.Screenshot(L"probe-ebook-preface"));
  ASSERT_TRUE(ebook.Click(ReaderDriver::kTabIds[SectionId::Content]));
  ASSERT_TRUE(ebook.WaitForPage(3, 1));
  EXPECT_TRUE(ebook.Screenshot(L"probe-ebook-content"));
  EXPECT_TRUE(ebook.Close());
}

// Keys typed right after a new book's dialog closes go into the cover's first text box, where its
// caret blinks, for every type; and again once the save's file dialog has closed ("new-book-typed"
// in the samples folder).
TEST(PagoraEditing, KeysTypedRightAfterANewBookGoToItsFirstBox) {
  TestBookHost host;
  ScratchFolder folder;
  PagoraDriver pagora;
  ASSERT_TRUE(pagora.Start());
  ASSERT_TRUE(pagora.BringToFront());
  for (int nType = BookType::Normal; nType <= BookType::MusicBox; ++nType) {
    SCOPED_TRACE(nType);
    ASSERT_NO_FATAL_FAILURE(NewBookOfType(pagora, 1000 + nType));
    const HWND box = pagora.Child(kFirstTextBox);
    ASSERT_TRUE(pagora.Settle());
    EXPECT_TRUE(pagora.KeysGoTo(box));
    ASSERT_TRUE(pagora.PressKey('A', nullptr, box) && pagora.PressKey('B', nullptr, box));
    ASSERT_TRUE(pagora.WaitUntilPainted());
    if (nType == BookType::Normal) {
      EXPECT_TRUE(pagora.Screenshot(L"new-book-typed"));
    }
    const std::wstring path = folder.File(L"typed" + std::to_wstring(nType) + L".efx");
    ASSERT_NO_FATAL_FAILURE(WriteThroughDialog(pagora, kCaptionSave, L"保存Pagora书籍文件", path));
    ASSERT_TRUE(pagora.Settle());
    EXPECT_TRUE(pagora.KeysGoTo(box));
    BookDocument saved;
    ASSERT_EQ(1, ReadBookFile(saved, path.c_str()));
    std::wstring text;
    for (const CharItem& item : saved.sections[SectionId::Cover].arrPages.at(0).arrBoxText.at(0))
      if (item.ch != L'\n') text += item.ch;
    EXPECT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, L"ab") == 0)
        << testing::PrintToString(text);
  }
  CloseProgram(pagora);
}

}  // namespace
