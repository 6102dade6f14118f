// New books of each type made through the authoring program's own windows: the new-book command
// and "新建文档", pictures loaded by double-clicking image elements and "打开图像文件", a movie
// inserted through the toolbar; each book saved, read back with the book code and published.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "book/BookFile.h"
#include "tests/SamplesDir.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/PagoraDriver.h"

namespace {

constexpr UINT kCaptionSave = 0x916;
constexpr UINT kCaptionPublish = 0x918;
constexpr int kAddPageButton = 182;
constexpr int kInsertFlashButton = 202;

// Saves through the save dialog, reads the book back, publishes it and closes the program.
void SaveReadPublish(PagoraDriver& pagora, const ScratchFolder& folder, const wchar_t* name,
                     BookDocument& saved) {
  const std::wstring book = folder.File(std::wstring(name) + L".efx");
  const std::wstring program = folder.File(std::wstring(name) + L".exe");
  pagora.Post(kCaptionSave);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"保存Pagora书籍文件", book));
  ASSERT_TRUE(PagoraDriver::WaitUntil([&] { return ScratchFolder::Exists(book); }));
  ASSERT_TRUE(pagora.WaitForStatusEmpty());
  ASSERT_EQ(1, ReadBookFile(saved, book.c_str()));
  pagora.Post(kCaptionPublish);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"保存Pagora电子书籍文件", program));
  ASSERT_TRUE(PagoraDriver::WaitUntil([&] { return ScratchFolder::Exists(program); }));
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
  ASSERT_TRUE(pagora.Click(kAddPageButton));  // shows the new content page 1
  ASSERT_TRUE(pagora.Settle());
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
  ASSERT_TRUE(pagora.Click(kAddPageButton));
  ASSERT_TRUE(pagora.Settle());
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
  ASSERT_TRUE(pagora.Click(kAddPageButton));
  ASSERT_TRUE(pagora.Settle());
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

}  // namespace
