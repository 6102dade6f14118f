#include "tests/e2e/BookMaking.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "book/BookDocument.h"
#include "tests/book/WaveFile.h"
#include "tests/e2e/EditingSteps.h"

namespace {

constexpr int kFirstTypeButton = 1000;
constexpr int kContentTab = 1014;
constexpr int kCatalogEditButton = 200;
constexpr int kCatalogEditAdd = 207;
constexpr int kCatalogTitle = 1007;
constexpr int kCatalogPage = 1010;
constexpr int kBkAudioButton = 198;
constexpr int kBkAudioAdd = 1022;
constexpr int kMusicBoxAdd = 207;
constexpr int kMusicBoxImport = 1072;

// Each section's tab, background dialog and palette cell, in section order. The cells lie far
// apart for pixel checks; none is the blue of the reader's reading line or a section's default.
struct SectionColour {
  int tab;
  const wchar_t* title;
  int cell;
  COLORREF colour;  // the cell's colour as the palette shows it
};
const SectionColour kSectionColours[SectionId::Count] = {
    {1011, L"封面背景", 63, RGB(255, 255, 0)},   {1012, L"序言背景", 62, RGB(255, 192, 0)},
    {1016, L"目录背景", 76, RGB(226, 216, 243)}, {1014, L"正文背景", 64, RGB(146, 208, 80)},
    {1013, L"封底背景", 61, RGB(255, 0, 0)},
};

// An .lrc file's text: the lines 0.7 s apart from 0.5 s on.
std::string LyricFileText(const std::vector<std::wstring>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int ms = 500 + 700 * static_cast<int>(i);
    char stamp[16];
    snprintf(stamp, sizeof stamp, "[%02d:%02d.%02d]", ms / 60000, ms / 1000 % 60, ms % 1000 / 10);
    text += stamp;
    for (wchar_t ch : lines[i]) text += static_cast<char>(ch);  // the lines are ASCII
    text += "\r\n";
  }
  return text;
}

std::wstring Wave(const ScratchFolder& folder, const std::wstring& name, int nMs) {
  const std::wstring path = folder.File(name);
  ScratchFolder::WriteBytes(path, MakeWave(nMs));
  return path;
}

void ChooseSectionColourOf(PagoraDriver& pagora, int nSection) {
  ASSERT_NO_FATAL_FAILURE(
      ChooseSectionColour(pagora, kSectionColours[nSection].title, kSectionColours[nSection].cell));
}

// The shown section's first text box takes the text; the section's colour follows.
void TypeAndColour(PagoraDriver& pagora, int nSection, const std::wstring& text) {
  ASSERT_TRUE(pagora.Type(kFirstTextBox, text));
  ASSERT_NO_FATAL_FAILURE(ChooseSectionColourOf(pagora, nSection));
}

// "添加本页目录索引" from the toolbar for the content page shown.
void AddCatalogEntry(PagoraDriver& pagora, const std::wstring& title) {
  ASSERT_TRUE(pagora.Click(kCatalogEntryButton));
  ASSERT_TRUE(FillAndConfirm(pagora, L"添加本页目录索引", {{kCatalogTitle, title}}));
}

// The catalog section's "目录编辑" with one entry added in "添加目录" for the content page.
void AddCatalogEntryInEditor(PagoraDriver& pagora, const std::wstring& title, int nPage) {
  ASSERT_TRUE(pagora.Click(kCatalogEditButton));
  HWND editor = pagora.WaitForDialog(L"目录编辑");
  ASSERT_NE(nullptr, editor);
  ASSERT_TRUE(pagora.Click(kCatalogEditAdd, editor));
  HWND add = pagora.WaitForDialog(L"添加目录");
  ASSERT_NE(nullptr, add);
  ::SendMessageW(pagora.Child(kCatalogPage, add), CB_SETCURSEL, static_cast<WPARAM>(nPage), 0);
  ASSERT_TRUE(FillAndConfirm(pagora, L"添加目录", {{kCatalogTitle, title}}));
  ASSERT_TRUE(FillAndConfirm(pagora, L"目录编辑", {}));
}

// A picture of each colour into the shown page's image elements, left to right; the first on
// content page 1 is a JPEG, every other one a PNG.
void LoadPictures(PagoraDriver& pagora, const ScratchFolder& folder,
                  const std::vector<COLORREF>& colours, int nPage) {
  for (size_t i = 0; i < colours.size(); ++i) {
    const bool jpeg = nPage == 1 && i == 0;
    const std::wstring path = folder.File(L"page" + std::to_wstring(nPage) + L"-" +
                                          std::to_wstring(i) + (jpeg ? L".jpg" : L".png"));
    ASSERT_TRUE(WritePicture(path, jpeg ? L"image/jpeg" : L"image/png", 120, 90, colours[i]));
    ASSERT_NO_FATAL_FAILURE(LoadPictureAt(pagora, 0.25 + 0.5 * static_cast<double>(i), 0.5, path));
  }
}

// The toolbar's music button, "添加" in "背景音乐" with one WAV, and the dialog closed.
void AddBackgroundMusic(PagoraDriver& pagora, const ScratchFolder& folder, const MadeBook& made) {
  ASSERT_TRUE(pagora.Click(kBkAudioButton));
  HWND dialog = pagora.WaitForDialog(L"背景音乐");
  ASSERT_NE(nullptr, dialog);
  ASSERT_TRUE(pagora.Click(kBkAudioAdd, dialog));
  ASSERT_NO_FATAL_FAILURE(ChooseFile(pagora, Wave(folder, made.music, 1500)));
  EXPECT_TRUE(pagora.Screenshot(L"background-music"));
  ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(
      PagoraDriver::WaitUntil("the playlist to hide", [&] { return !::IsWindowVisible(dialog); }));
  EXPECT_TRUE(::IsWindow(dialog)) << "closing only hides the playlist";
}

// Content page 0 of the music box shows the panel: the songs added, lyrics imported for the last.
void AddSongs(PagoraDriver& pagora, const ScratchFolder& folder, const MadeBook& made) {
  HWND import = pagora.Child(kMusicBoxImport);
  ASSERT_NE(nullptr, import);
  HWND panel = ::GetParent(import);
  ASSERT_TRUE(PagoraDriver::WaitUntil("the music-box panel to show",
                                      [&] { return ::IsWindowVisible(panel) != FALSE; }));
  for (const std::wstring& song : made.songs) {
    ASSERT_TRUE(pagora.Click(kMusicBoxAdd, panel));
    ASSERT_NO_FATAL_FAILURE(ChooseFile(pagora, Wave(folder, song, 1200)));
  }
  const std::wstring lrc = folder.File(L"lyrics.lrc");
  const std::string text = LyricFileText(made.lyrics);
  ScratchFolder::WriteBytes(lrc, std::vector<BYTE>(text.begin(), text.end()));
  ASSERT_TRUE(pagora.Click(kMusicBoxImport, panel));
  ASSERT_TRUE(pagora.AnswerFileDialog(L"打开歌词文件...", lrc));
  ASSERT_TRUE(pagora.Settle());
  EXPECT_TRUE(pagora.Screenshot(L"type4-songs"));
}

// Content pages 0 and 1 with their catalog entries; page 1 takes the type's media and the text.
void FillContentPages(PagoraDriver& pagora, const ScratchFolder& folder, const MadeBook& made) {
  ASSERT_NO_FATAL_FAILURE(AddCatalogEntry(pagora, made.catalogTitles[0]));
  ASSERT_NO_FATAL_FAILURE(LoadPictures(pagora, folder, made.firstPagePictures, 0));
  ASSERT_NO_FATAL_FAILURE(AddContentPage(pagora));
  ASSERT_NO_FATAL_FAILURE(LoadPictures(pagora, folder, made.pictures, 1));
  if (!made.movie.empty()) {
    const std::wstring movie = folder.File(L"clip.swf");
    ScratchFolder::WriteBytes(movie, made.movie);
    ASSERT_TRUE(pagora.Click(kInsertFlashButton));
    ASSERT_NO_FATAL_FAILURE(ChooseFile(pagora, movie));
  }
  ASSERT_TRUE(pagora.Type(kFirstTextBox, made.contentText));
  ASSERT_NO_FATAL_FAILURE(AddCatalogEntry(pagora, made.catalogTitles[1]));
  ASSERT_NO_FATAL_FAILURE(AddBackgroundMusic(pagora, folder, made));
}

}  // namespace

MadeBook BookToMake(const ScratchFolder& folder, int nType) {
  MadeBook made;
  made.nType = nType;
  made.name = BookTypeName(nType);
  made.book = folder.File(made.name + L".efx");
  made.program = folder.File(made.name + L".exe");
  made.coverText = made.name + L" 封面";
  made.prefaceText = L"前言 " + made.name;
  made.author = L"王小明";
  made.department = L"出版部";
  made.email = L"wang@example.org";
  for (int s = 0; s < SectionId::Count; ++s) made.sectionColours[s] = kSectionColours[s].colour;
  if (nType == BookType::MusicBox) {
    made.catalogTitles = {L"歌曲"};
    made.nContentPages = 1;
    made.songs = {L"first.wav", L"second.wav"};
    made.lyrics = {L"la la", L"lu lu"};
    return made;
  }
  made.contentText = L"正文 " + made.name;
  made.catalogTitles = {L"第一章", L"第二章"};
  made.nContentPages = 2;
  made.music = L"theme.wav";
  if (nType == BookType::Album) {
    made.firstPagePictures = {RGB(0, 0, 255)};
    made.pictures = {RGB(255, 0, 0)};
  } else if (nType == BookType::Comic) {
    made.pictures = {RGB(255, 0, 0), RGB(0, 255, 0)};
  } else if (nType == BookType::FlashCollection) {
    made.movie.assign(300, 0x46);
  }
  return made;
}

void MakeBookThroughPagora(PagoraDriver& pagora, const ScratchFolder& folder,
                           const MadeBook& made) {
  ASSERT_NO_FATAL_FAILURE(NewBookOfType(pagora, kFirstTypeButton + made.nType));
  pagora.Post(kCaptionAuthor);
  ASSERT_TRUE(FillAndConfirm(pagora, L"当前文档制作者信息",
                             {{1056, made.author}, {1058, made.department}, {1060, made.email}}));
  // A new book shows its cover.
  ASSERT_NO_FATAL_FAILURE(TypeAndColour(pagora, SectionId::Cover, made.coverText));
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kSectionColours[SectionId::Preface].tab));
  ASSERT_NO_FATAL_FAILURE(TypeAndColour(pagora, SectionId::Preface, made.prefaceText));
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kSectionColours[SectionId::Catlog].tab));
  ASSERT_NO_FATAL_FAILURE(ChooseSectionColourOf(pagora, SectionId::Catlog));
  // A music box's content pages have no catalog button: its catalog is edited as a list.
  if (made.nType == BookType::MusicBox) {
    ASSERT_NO_FATAL_FAILURE(AddCatalogEntryInEditor(pagora, made.catalogTitles[0], 0));
  }
  EXPECT_TRUE(pagora.Screenshot((made.name + L"-made-catalog").c_str()));
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kSectionColours[SectionId::Bottom].tab));
  ASSERT_NO_FATAL_FAILURE(ChooseSectionColourOf(pagora, SectionId::Bottom));

  // A music box's content page shows its song panel, whose animation keeps the queue busy; the
  // background dialog shows over it all the same.
  ASSERT_NO_FATAL_FAILURE(ShowSection(pagora, kContentTab));
  ASSERT_NO_FATAL_FAILURE(ChooseSectionColourOf(pagora, SectionId::Content));
  if (made.nType == BookType::MusicBox) {
    ASSERT_NO_FATAL_FAILURE(AddSongs(pagora, folder, made));
  } else {
    ASSERT_NO_FATAL_FAILURE(FillContentPages(pagora, folder, made));
  }
  EXPECT_TRUE(pagora.Screenshot((made.name + L"-made-content").c_str()));

  ASSERT_NO_FATAL_FAILURE(WriteThroughDialog(pagora, kCaptionSave, L"保存Pagora书籍文件", made.book));
  ASSERT_NO_FATAL_FAILURE(
      WriteThroughDialog(pagora, kCaptionPublish, L"保存Pagora电子书籍文件", made.program));
}
