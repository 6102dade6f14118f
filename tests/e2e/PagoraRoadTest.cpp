// The whole road for each book type, through the running authoring program: a new book with typed
// texts on cover, preface and a content page, catalog entries, author information, a palette
// colour for every section, background music (for the music box two songs in its panel, lyrics
// imported from an .lrc file) and the type's pictures or movie; saved, published (the program's
// book is the saved file), opened again and saved as a second file that the reader's own reading
// finds equal to the first; at exit the program's temporary folder is empty again.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <windows.h>

#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/SongText.h"
#include "tests/SamplesDir.h"
#include "tests/book/BookEquality.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/e2e/BookMaking.h"
#include "tests/e2e/EbookCheck.h"
#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/PagoraDriver.h"
#include "tests/e2e/ProgramFolders.h"
#include "tests/e2e/ReaderSettingsChecks.h"

namespace {

// Song n of a music box's song text.
AudioItem SongOfText(const CString& strText, int n) {
  const std::wstring text = static_cast<LPCWSTR>(strText);
  const std::wstring open = L"<AudioNum>", close = L"</AudioNum>";
  size_t at = 0;
  for (int i = 0; i <= n && at != std::wstring::npos; ++i) {
    at = text.find(open, at);
    if (at != std::wstring::npos && i < n) at += open.size();
  }
  AudioItem item;
  if (at == std::wstring::npos) return item;
  at += open.size();
  ReadAudioItemText(item, text.substr(at, text.find(close, at) - at).c_str());
  return item;
}

// The characters of a text box as the book holds them.
std::wstring BoxText(const BookPage& page, size_t box) {
  std::wstring text;
  if (box < page.arrBoxText.size())
    for (const CharItem& item : page.arrBoxText[box]) text += item.ch;
  return text;
}

// The catalog text's line for an entry: page in four digits, the title's display width in two
// (a character below U+0100 counts 1, any other 2), the title.
std::wstring CatalogLine(int nPage, const std::wstring& title) {
  int width = 0;
  for (wchar_t ch : title) width += ch < 0x100 ? 1 : 2;
  wchar_t head[8];
  swprintf(head, 8, L"%04d%02d", nPage, width);
  return head + title + L"\n";
}

// The picture holds the colour (a JPEG's within its loss).
void ExpectPictureColour(const CRasterImage& picture, COLORREF colour) {
  ASSERT_TRUE(picture.IsValid());
  const COLORREF centre = picture.GetPixelColor(picture.GetWidth() / 2, picture.GetHeight() / 2);
  EXPECT_NEAR(GetRValue(colour), GetRValue(centre), 8);
  EXPECT_NEAR(GetGValue(colour), GetGValue(centre), 8);
  EXPECT_NEAR(GetBValue(colour), GetBValue(centre), 8);
}

// The saved book holds what the record says was put in.
void ExpectBookHolds(const BookDocument& book, const MadeBook& made) {
  EXPECT_EQ(made.nType, book.nBookType);
  EXPECT_EQ(made.coverText + L"\n", BoxText(book.sections[SectionId::Cover].arrPages.at(0), 0));
  EXPECT_EQ(L"序言\n" + made.prefaceText + L"\n",
            BoxText(book.sections[SectionId::Preface].arrPages.at(0), 0));
  EXPECT_EQ(CString(made.author.c_str()), book.strAuthor);
  EXPECT_EQ(CString(made.department.c_str()), book.strDept);
  EXPECT_EQ(CString(made.email.c_str()), book.strEMail);
  std::wstring catalog;
  for (size_t i = 0; i < made.catalogTitles.size(); ++i)
    catalog += CatalogLine(static_cast<int>(i) + 1, made.catalogTitles[i]);
  EXPECT_EQ(CString(catalog.c_str()), book.sections[SectionId::Catlog].arrPages.at(0).strExtraInfo);
  for (int s = 0; s < SectionId::Count; ++s) {
    EXPECT_EQ(1, book.sections[s].bUseColor) << s;
    EXPECT_EQ(0, book.sections[s].bHasImage) << s;
    EXPECT_EQ(made.sectionColours[s], book.sections[s].crColor) << s;
  }
  const std::vector<BookPage>& pages = book.sections[SectionId::Content].arrPages;
  ASSERT_EQ(static_cast<size_t>(made.nContentPages), pages.size());
  if (made.nType == BookType::MusicBox) {
    EXPECT_TRUE(book.arrMusic.empty());
    ASSERT_EQ(made.songs.size(), pages[0].arrAudio.size());
    // The songs' texts and lyrics travel in the page's extra text, one "<AudioNum>" each.
    const int nSongs = static_cast<int>(made.songs.size());
    for (int i = 0; i < nSongs; ++i)
      EXPECT_EQ(CString(made.songs[i].c_str()), SongOfText(pages[0].strExtraInfo, i).strName);
    EXPECT_TRUE(SongOfText(pages[0].strExtraInfo, 0).lyric.arrLines.empty());
    const AudioItem last = SongOfText(pages[0].strExtraInfo, nSongs - 1);
    ASSERT_EQ(made.lyrics.size(), last.lyric.arrLines.size());
    EXPECT_EQ(500, last.lyric.arrLines[0].nTime);
    for (size_t i = 0; i < made.lyrics.size(); ++i)
      EXPECT_EQ(CString(made.lyrics[i].c_str()), last.lyric.arrLines[i].strText) << i;
    return;
  }
  ASSERT_EQ(1u, book.arrMusic.size());
  EXPECT_EQ(CString(made.music.c_str()), book.arrMusic[0].strName);
  // A picture story's caption box starts with its indent.
  const std::wstring indent = made.nType == BookType::Comic ? L"  " : L"";
  EXPECT_EQ(indent + made.contentText + L"\n", BoxText(pages[1], 0));
  for (size_t j = 0; j < made.firstPagePictures.size(); ++j)
    ExpectPictureColour(pages[0].arrImage.at(j), made.firstPagePictures[j]);
  for (size_t j = 0; j < made.pictures.size(); ++j)
    ExpectPictureColour(pages[1].arrImage.at(j), made.pictures[j]);
  if (!made.movie.empty()) {
    ASSERT_FALSE(pages[1].arrFlash.empty());
    const std::wstring copy = static_cast<LPCWSTR>(pages[1].arrFlash[0].strWorkPath);
    EXPECT_EQ(made.movie, ScratchFolder::ReadBytes(copy));
  }
}

class PagoraRoad : public ::testing::TestWithParam<int> {
 protected:
  PagoraRoad() {
    read_ = folder_.File(L"read\\");
    ::CreateDirectoryW(read_.c_str(), nullptr);
    host_.strTempDir = read_.c_str();  // working copies of the books read back
    again_ = folder_.File(L"again.efx");
  }

  // Publishing leaves the book marked: opening asks first. The book opened again is saved as
  // a second file.
  void ReopenAndSaveAs(const MadeBook& made) {
    pagora_.Post(kCaptionOpen);
    ASSERT_TRUE(pagora_.AnswerMessageBox(kSavePrompt, IDNO));
    ASSERT_TRUE(pagora_.AnswerFileDialog(L"打开Pagora书籍文件", made.book));
    ASSERT_TRUE(pagora_.WaitForStatusEmpty());
    ASSERT_TRUE(pagora_.Settle());
    EXPECT_TRUE(pagora_.Screenshot((L"type" + std::to_wstring(made.nType) + L"-reopened").c_str()));
    ASSERT_NO_FATAL_FAILURE(
        WriteThroughDialog(pagora_, kCaptionSaveAs, L"保存Pagora书籍文件", again_));
    ASSERT_TRUE(pagora_.Settle());
  }

  void CloseAndExpectTempFoldersEmptied() {
    const std::map<std::wstring, ULONGLONG> before = InstanceFolderFiles();
    EXPECT_FALSE(before.empty()) << "the program keeps its working copies in its temporary folder";
    ASSERT_NO_FATAL_FAILURE(CloseProgram(pagora_));
    // Only the folders this run wrote into count: a program that died elsewhere left its own.
    for (const auto& left : InstanceFolderFiles())
      for (const auto& had : before)
        EXPECT_NE(FolderOf(had.first), FolderOf(left.first))
            << "left behind: " << testing::PrintToString(left.first);
  }

  TestBookHost host_;
  ScratchFolder folder_;
  std::wstring read_;
  std::wstring again_;
  PagoraDriver pagora_;
};

TEST_P(PagoraRoad, ABookMadeInTheProgramIsSavedPublishedAndReopenedEqual) {
  const MadeBook made = BookToMake(folder_, GetParam());
  ASSERT_TRUE(pagora_.Start());
  ASSERT_NO_FATAL_FAILURE(MakeBookThroughPagora(pagora_, folder_, made));
  EXPECT_EQ(ScratchFolder::ReadBytes(made.book), BookResource(made.program));
  ASSERT_NO_FATAL_FAILURE(ReopenAndSaveAs(made));
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectTempFoldersEmptied());

  BookDocument saved;
  ASSERT_EQ(1, ReadBookFile(saved, made.book.c_str()));
  ExpectBookHolds(saved, made);
  ReaderBookDocument reopened;
  ASSERT_EQ(1, ReadBookFile(reopened, again_.c_str()));
  ExpectSameBook(saved, reopened, host_.fScale);

  // What the author made is what the e-book shows.
  ASSERT_NO_FATAL_FAILURE(ExpectEbookShowsBook(made));
  if (made.nType == BookType::Normal) {
    // The typed content text is on content page 1.
    ASSERT_NO_FATAL_FAILURE(CheckReadingLineSettings(made.program, 1));
  } else if (made.nType == BookType::Album) {
    ASSERT_NO_FATAL_FAILURE(CheckAutomaticFlipSettings(made.program));
  }

  const std::wstring samples = SamplesDir();
  if (!samples.empty()) {
    ::CopyFileW(made.book.c_str(), (samples + made.name + L".efx").c_str(), FALSE);
    ::CopyFileW(made.program.c_str(), (samples + made.name + L".exe").c_str(), FALSE);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryType, PagoraRoad,
                         ::testing::Values(BookType::Normal, BookType::Album, BookType::Comic,
                                           BookType::FlashCollection, BookType::MusicBox));

}  // namespace
