// The whole road for each book type, through the running authoring program: a new book with
// typed text, its pictures or movie, background music added in "背景音乐" (for the music box two
// songs in its panel, one with lyrics imported from an .lrc file); saved, published (the program's
// book is the saved file), opened again and saved as a second file that the reader's own reading
// finds equal to the first; at exit the program's temporary folder is empty again.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <windows.h>

#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/SongText.h"
#include "tests/SamplesDir.h"
#include "tests/book/BookEquality.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/book/WaveFile.h"
#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/PagoraDriver.h"

namespace {

constexpr UINT kCaptionOpen = 0x915;
constexpr UINT kCaptionSave = 0x916;
constexpr UINT kCaptionSaveAs = 0x917;
constexpr UINT kCaptionPublish = 0x918;
constexpr int kFirstTypeButton = 1000;
constexpr int kCoverTitleBox = 3124;
constexpr int kContentTab = 1014;
constexpr int kAddPageButton = 182;
constexpr int kInsertFlashButton = 202;
constexpr int kBkAudioButton = 198;
constexpr int kBkAudioAdd = 1022;
constexpr int kMusicBoxAdd = 207;
constexpr int kMusicBoxImport = 1072;
constexpr wchar_t kSavePrompt[] = L"是否保存对文档的修改?";
constexpr wchar_t kLyrics[] = L"[00:00.50]la la\r\n[00:01.20]lu lu\r\n";

// Files in the program's per-instance temporary folders ("Temp<n>" in the common application data
// folder), by folder.
std::vector<std::wstring> ProgramTempFiles() {
  wchar_t common[MAX_PATH] = L"";
  ::SHGetSpecialFolderPathW(nullptr, common, CSIDL_COMMON_APPDATA, FALSE);
  const std::wstring root = std::wstring(common) + L"\\Pagora\\";
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW folder;
  HANDLE folders = ::FindFirstFileW((root + L"Temp*").c_str(), &folder);
  if (folders == INVALID_HANDLE_VALUE) return files;
  do {
    if (!(folder.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    const std::wstring dir = root + folder.cFileName + L"\\";
    WIN32_FIND_DATAW file;
    HANDLE found = ::FindFirstFileW((dir + L"*").c_str(), &file);
    if (found == INVALID_HANDLE_VALUE) continue;
    do {
      if (!(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(dir + file.cFileName);
    } while (::FindNextFileW(found, &file));
    ::FindClose(found);
  } while (::FindNextFileW(folders, &folder));
  ::FindClose(folders);
  return files;
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\') + 1); }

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

std::wstring CoverTitle(const BookDocument& doc) {
  std::wstring text;
  for (const CharItem& item : doc.sections[SectionId::Cover].arrPages[0].arrBoxText[0])
    text += item.ch;
  return text;
}

class PagoraRoad : public ::testing::TestWithParam<int> {
 protected:
  PagoraRoad() {
    read_ = folder_.File(L"read\\");
    ::CreateDirectoryW(read_.c_str(), nullptr);
    host_.strTempDir = read_.c_str();  // working copies of the books read back
  }

  std::wstring Wave(const wchar_t* name, int nMs) {
    const std::wstring path = folder_.File(name);
    ScratchFolder::WriteBytes(path, MakeWave(nMs));
    return path;
  }

  // Answers the next file dialog, whatever its title, with the path.
  void ChooseFile(const std::wstring& path) {
    const std::wstring title = FileDialogTitle(pagora_);
    ASSERT_FALSE(title.empty());
    ASSERT_TRUE(pagora_.AnswerFileDialog(title.c_str(), path));
    ASSERT_TRUE(pagora_.Settle());
  }

  void AddPictures(int nType) {
    if (nType == BookType::Normal || nType == BookType::MusicBox) return;
    ASSERT_TRUE(pagora_.Click(kAddPageButton));  // shows the new content page 1
    ASSERT_TRUE(pagora_.Settle());
    if (nType == BookType::FlashCollection) {
      const std::wstring movie = folder_.File(L"clip.swf");
      ScratchFolder::WriteBytes(movie, std::vector<BYTE>(300, 0x46));
      ASSERT_TRUE(pagora_.Click(kInsertFlashButton));
      ASSERT_NO_FATAL_FAILURE(ChooseFile(movie));
      return;
    }
    const std::wstring jpeg = folder_.File(L"red.jpg");
    ASSERT_TRUE(WritePicture(jpeg, L"image/jpeg", 120, 90, RGB(255, 0, 0)));
    ASSERT_NO_FATAL_FAILURE(LoadPictureAt(pagora_, 0.25, 0.5, jpeg));
    if (nType != BookType::Comic) return;
    const std::wstring png = folder_.File(L"green.png");
    ASSERT_TRUE(WritePicture(png, L"image/png", 100, 100, RGB(0, 255, 0)));
    ASSERT_NO_FATAL_FAILURE(LoadPictureAt(pagora_, 0.75, 0.5, png));
  }

  // The toolbar's music button, "添加" in "背景音乐" with one WAV, and the dialog closed.
  void AddBackgroundMusic() {
    ASSERT_TRUE(pagora_.Click(kBkAudioButton));
    HWND dialog = pagora_.WaitForDialog(L"背景音乐");
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(pagora_.Click(kBkAudioAdd, dialog));
    ASSERT_NO_FATAL_FAILURE(ChooseFile(Wave(L"theme.wav", 1500)));
    EXPECT_TRUE(pagora_.Screenshot(L"background-music"));
    ::PostMessageW(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PagoraDriver::WaitUntil([&] { return !::IsWindowVisible(dialog); }));
    EXPECT_TRUE(::IsWindow(dialog)) << "closing only hides the playlist";
  }

  // Content page 0 of the music box shows the panel: two songs, lyrics for the second.
  void AddSongs() {
    ASSERT_TRUE(pagora_.Click(kContentTab));
    ASSERT_TRUE(pagora_.Settle());
    HWND import = pagora_.Child(kMusicBoxImport);
    ASSERT_NE(nullptr, import);
    HWND panel = ::GetParent(import);
    ASSERT_TRUE(PagoraDriver::WaitUntil([&] { return ::IsWindowVisible(panel) != FALSE; }));
    for (const wchar_t* name : {L"first.wav", L"second.wav"}) {
      ASSERT_TRUE(pagora_.Click(kMusicBoxAdd, panel));
      ASSERT_NO_FATAL_FAILURE(ChooseFile(Wave(name, 1200)));
    }
    const std::wstring lrc = folder_.File(L"second.lrc");
    const std::string ansi(std::begin(kLyrics), std::end(kLyrics) - 1);
    ScratchFolder::WriteBytes(lrc, std::vector<BYTE>(ansi.begin(), ansi.end()));
    ASSERT_TRUE(pagora_.Click(kMusicBoxImport, panel));
    ASSERT_TRUE(pagora_.AnswerFileDialog(L"打开歌词文件...", lrc));
    ASSERT_TRUE(pagora_.Settle());
    EXPECT_TRUE(pagora_.Screenshot(L"type4-songs"));
  }

  static void ExpectMadeBook(const BookDocument& book, int nType) {
    EXPECT_EQ(nType, book.nBookType);
    EXPECT_EQ(L"Road " + std::to_wstring(nType) + L"\n", CoverTitle(book));
    const std::vector<BookPage>& pages = book.sections[SectionId::Content].arrPages;
    if (nType == BookType::MusicBox) {
      EXPECT_TRUE(book.arrMusic.empty());
      ASSERT_EQ(1u, pages.size());
      ASSERT_EQ(2u, pages[0].arrAudio.size());
      // The songs' texts and lyrics travel in the page's extra text, one "<AudioNum>" each.
      const AudioItem first = SongOfText(pages[0].strExtraInfo, 0);
      const AudioItem second = SongOfText(pages[0].strExtraInfo, 1);
      EXPECT_EQ(CString(L"first.wav"), first.strName);
      EXPECT_TRUE(first.lyric.arrLines.empty());
      ASSERT_EQ(2u, second.lyric.arrLines.size());
      EXPECT_EQ(500, second.lyric.arrLines[0].nTime);
      EXPECT_EQ(CString(L"lu lu"), second.lyric.arrLines[1].strText);
      return;
    }
    ASSERT_EQ(1u, book.arrMusic.size());
    EXPECT_EQ(CString(L"theme.wav"), book.arrMusic[0].strName);
    if (nType == BookType::Normal) return;
    ASSERT_EQ(2u, pages.size());
    if (nType == BookType::FlashCollection) {
      ASSERT_FALSE(pages[1].arrFlash.empty());
      EXPECT_EQ(300u, pages[1].arrFlash[0].nSize);
      return;
    }
    ASSERT_TRUE(pages[1].arrImage[0].IsValid());
    if (nType == BookType::Comic) {
      EXPECT_TRUE(pages[1].arrImage[1].IsValid());
    }
  }

  TestBookHost host_;
  ScratchFolder folder_;
  std::wstring read_;
  PagoraDriver pagora_;
};

TEST_P(PagoraRoad, ABookMadeInTheProgramIsSavedPublishedAndReopenedEqual) {
  const int nType = GetParam();
  const std::wstring name = L"e2e-type" + std::to_wstring(nType);
  const std::wstring book = folder_.File(name + L".efx");
  const std::wstring again = folder_.File(name + L"-again.efx");
  const std::wstring program = folder_.File(name + L".exe");

  ASSERT_TRUE(pagora_.Start());
  ASSERT_NO_FATAL_FAILURE(NewBookOfType(pagora_, kFirstTypeButton + nType));
  ASSERT_TRUE(pagora_.Type(kCoverTitleBox, L"Road " + std::to_wstring(nType)));
  ASSERT_TRUE(pagora_.Settle());
  ASSERT_NO_FATAL_FAILURE(AddPictures(nType));
  if (nType == BookType::MusicBox) {
    ASSERT_NO_FATAL_FAILURE(AddSongs());
  } else {
    ASSERT_NO_FATAL_FAILURE(AddBackgroundMusic());
  }
  ASSERT_NO_FATAL_FAILURE(WriteThroughDialog(pagora_, kCaptionSave, L"保存Pagora书籍文件", book));
  ASSERT_NO_FATAL_FAILURE(
      WriteThroughDialog(pagora_, kCaptionPublish, L"保存Pagora电子书籍文件", program));
  EXPECT_EQ(ScratchFolder::ReadBytes(book), BookResource(program));

  // Publishing leaves the book marked: opening asks first.
  pagora_.Post(kCaptionOpen);
  ASSERT_TRUE(pagora_.AnswerMessageBox(kSavePrompt, IDNO));
  ASSERT_TRUE(pagora_.AnswerFileDialog(L"打开Pagora书籍文件", book));
  ASSERT_TRUE(pagora_.WaitForStatusEmpty());
  ASSERT_TRUE(pagora_.Settle());
  EXPECT_TRUE(pagora_.Screenshot((L"type" + std::to_wstring(nType) + L"-reopened").c_str()));
  ASSERT_NO_FATAL_FAILURE(WriteThroughDialog(pagora_, kCaptionSaveAs, L"保存Pagora书籍文件", again));
  ASSERT_TRUE(pagora_.Settle());

  const std::vector<std::wstring> before = ProgramTempFiles();
  EXPECT_FALSE(before.empty()) << "the program keeps its working copies in its temporary folder";
  ASSERT_NO_FATAL_FAILURE(CloseProgram(pagora_));
  // Only the folders this run wrote into count: a program that died elsewhere left its own.
  for (const std::wstring& left : ProgramTempFiles())
    for (const std::wstring& had : before)
      EXPECT_NE(FolderOf(had), FolderOf(left)) << "left behind: " << testing::PrintToString(left);

  BookDocument saved;
  ASSERT_EQ(1, ReadBookFile(saved, book.c_str()));
  ExpectMadeBook(saved, nType);
  ReaderBookDocument reopened;
  ASSERT_EQ(1, ReadBookFile(reopened, again.c_str()));
  ExpectSameBook(saved, reopened, host_.fScale);

  const std::wstring samples = SamplesDir();
  if (!samples.empty()) {
    ::CopyFileW(book.c_str(), (samples + name + L".efx").c_str(), FALSE);
    ::CopyFileW(program.c_str(), (samples + name + L".exe").c_str(), FALSE);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryType, PagoraRoad,
                         ::testing::Values(BookType::Normal, BookType::Album, BookType::Comic,
                                           BookType::FlashCollection, BookType::MusicBox));

}  // namespace
