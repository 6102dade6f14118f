/*
 * Drives one made e-book from start to close and compares what its windows show with the MadeBook
 * it came from. Run fixes the order of the steps, and they lean on one another: the page one step
 * leaves open is where the next begins, and the working folder found just after the start serves
 * the playlist, movie and leftover checks. Pages are numbered from 0 for the cover, 1 for the
 * preface and 2 for the catalog, with the content from 3 and the back cover last.
 */
#include "tests/e2e/EbookCheck.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdio>
#include <cwctype>
#include <vector>

#include "tests/book/ScratchFolder.h"
#include "book/BookDocument.h"
#include "tests/e2e/ProgramFolders.h"
#include "tests/e2e/ScreenImage.h"

namespace {

constexpr int kAuthorStatics[3] = {1048, 1049, 1050};  // author, department, e-mail
constexpr int kPlaylist = 1030;                          // the playlist of "背景音乐"
constexpr int kSongList = 1030, kLyricList = 1044;       // lists of the music-box panel
constexpr int kSongTitleX = 110, kLyricTextX = 200;      // centres of their text columns
constexpr int kFirstFlashElement = 3224, kFlashPlayer = 3232;
// A section's colour fills at least the margins of its pages.
constexpr int kMinBackgroundPixels = 5000;
// A picture drawn into its element covers at least this much of the page.
constexpr int kMinPicturePixels = 1000;
// JPEG compression shifts colours, so pictures are matched far more loosely than the section
// colours, which are given a tolerance of 2.
constexpr int kJpegTolerance = 40;

// Without a backslash the whole path comes back, as npos + 1 wraps to 0.
std::wstring FileOf(const std::wstring& path) { return path.substr(path.rfind(L'\\') + 1); }
// Cuts at the last dot only, so "a.b.mp3" gives "a.b"; a name without a dot stays whole.
std::wstring StemOf(const std::wstring& name) { return name.substr(0, name.rfind(L'.')); }

std::wstring TextOf(HWND wnd) { return ProgramDriver::TextOf(wnd); }

// A COLORREF holds blue in its high byte and red in its low one, so pure red reads 0x0000FF in the
// messages.
std::string Hex(COLORREF cr) {
  char text[16];
  snprintf(text, sizeof text, "0x%06lX", static_cast<unsigned long>(cr));
  return text;
}

// Files written since `before` was taken.
std::vector<std::wstring> WrittenSince(const std::map<std::wstring, ULONGLONG>& before) {
  std::vector<std::wstring> written;
  for (const auto& file : InstanceFolderFiles()) {
    const auto had = before.find(file.first);
    // A file that was there before counts too when its recorded value differs; one deleted since
    // is not reported.
    if (had == before.end() || had->second != file.second) written.push_back(file.first);
  }
  return written;
}

// Returning TRUE keeps the enumeration going to the last child.
BOOL CALLBACK CollectChild(HWND wnd, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(wnd);
  return TRUE;
}

// The catalog links: the visible children of the page area that show a text.
std::vector<HWND> Links(HWND area) {
  std::vector<HWND> all, links;
  ::EnumChildWindows(area, CollectChild, reinterpret_cast<LPARAM>(&all));
  // The enumeration also reaches children of children, which the test of the parent keeps out.
  for (HWND wnd : all)
    if (::GetParent(wnd) == area && ::IsWindowVisible(wnd) && !TextOf(wnd).empty()) links.push_back(wnd);
  return links;
}

// The page number a catalog link's label ends with ("1. Title.......3"); 0 when none.
int LinkTarget(const std::wstring& label) {
  // Walks back over the digits at the end only: in "1. Title.......3" it stops at the last dot, so
  // the leading 1 plays no part and the result is 3.
  size_t digits = label.size();
  while (digits > 0 && std::iswdigit(label[digits - 1])) --digits;
  return digits < label.size() ? std::stoi(label.substr(digits)) : 0;
}

// Rows of a list that show something: the list's rows are 20 pixels high below a 20-pixel
// header, and a row holds text or the selection's fill where an empty row shows only the list's
// background (the colour most of the list shows while it has few rows).
int RowsShown(HWND list) {
  RECT client;
  ::GetClientRect(list, &client);
  POINT origin = {0, 0};
  ::ClientToScreen(list, &origin);
  ::OffsetRect(&client, origin.x, origin.y);
  const ScreenImage image = ScreenImage::Of(client);
  // No picture was had of the list; -1 matches no expected count, so a caller that waits tries
  // again.
  if (!image.Width()) return -1;
  const COLORREF back = image.MostCommon(RECT{0, 0, image.Width(), image.Height()});
  int rows = 0;
  for (int top = 20; top + 20 <= image.Height(); top += 20) {
    // Looks at the middle 16 pixels of the row and the left two thirds of its width, clear of the
    // row's edges.
    const RECT band = {2, top + 2, image.Width() * 2 / 3, top + 18};
    const int area = (band.right - band.left) * (band.bottom - band.top);
    // At least five pixels must differ from the background. In a list 302 pixels wide the band is
    // 199 by 16, 3184 pixels: with 3179 of the background colour the row counts, with 3180 it is
    // empty. The first empty row ends the count.
    if (image.CountNear(band, back, 0) > area - 5) break;
    ++rows;
  }
  return rows;
}

}  // namespace

EbookCheck::EbookCheck(const MadeBook& book) : book_(book), reader_(book.program) {}

void ExpectEbookShowsBook(const MadeBook& book) { EbookCheck(book).Run(); }

// A fatal failure inside a step only leaves that step, so the macro around the calls is what ends
// the run. The check for leftovers has to follow Close, as the reader keeps its working copies
// while it runs.
void EbookCheck::Run() {
  // Must be taken before the start: the working folder and the leftovers are both found by
  // comparing with it.
  before_ = InstanceFolderFiles();
  ASSERT_TRUE(reader_.Start()) << "no window " << testing::PrintToString(reader_.Caption())
                               << " with an empty status";
  ASSERT_NO_FATAL_FAILURE(ExpectStarted());
  ExpectSection(SectionId::Cover, L"cover");
  ASSERT_NO_FATAL_FAILURE(ExpectAuthorDialog());
  ASSERT_NO_FATAL_FAILURE(ExpectPlaylist());
  ASSERT_NO_FATAL_FAILURE(WalkThroughBook());
  ASSERT_NO_FATAL_FAILURE(ExpectTenPageButtons());
  ASSERT_NO_FATAL_FAILURE(ExpectCatalogLinkTurns());
  ASSERT_TRUE(reader_.Close());
  ExpectNothingLeft();
}

void EbookCheck::ExpectStarted() {
  EXPECT_EQ(L"[" + book_.name + L"] - PagoraReader v1.7", reader_.Title());
  EXPECT_EQ(L"", reader_.StatusText());
  EXPECT_EQ(0, reader_.PressedTab());
  EXPECT_EQ(0, reader_.PressedPageButton());
  EXPECT_FALSE(ScratchFolder::Exists(TempBookFile())) << "the loaded book's temporary file";
  // The media of the book lie in working copies in the reader's own temporary folder.
  for (const std::wstring& file : WrittenSince(before_))
    if (FileOf(file).compare(0, 2, L"Kw") == 0) workFolder_ = FolderOf(file);
  // A book without media may leave workFolder_ empty, and ExpectNothingLeft then skips that
  // folder.
  if (!book_.music.empty() || !book_.songs.empty() || !book_.movie.empty()) {
    ASSERT_FALSE(workFolder_.empty()) << "no working copies of the book's media";
  }
}

// Checks the page now shown against the colour of `section`; a null `shot` takes no screenshot.
// The shot comes before the wait, so it may show a page still being painted.
void EbookCheck::ExpectSection(int section, const wchar_t* shot) {
  if (shot) {
    EXPECT_TRUE(reader_.Screenshot(ShotName(shot).c_str()));
  }
  HWND area = reader_.PageArea();
  ASSERT_NE(nullptr, area);
  const COLORREF colour = book_.sectionColours[section];
  int n = 0;
  std::string seen;
  // The result of the wait is not used: n and seen keep the values of the last try, and the check
  // below reports them.
  ProgramDriver::WaitUntil(
      "the page colour on the page area",
      [&] {
        const ScreenImage image = ScreenImage::OfWindow(area);
        n = image.CountNear(RECT{0, 0, image.Width(), image.Height()}, colour, 2);
        seen = image.Width() ? std::to_string(image.Width()) + "x" + std::to_string(image.Height()) +
                                   " pixels, most of them " + Hex(image.MostCommon(RECT{0, 0, image.Width(), image.Height()}))
                             : image.Trouble();
        return n >= kMinBackgroundPixels;
      });
  EXPECT_GE(n, kMinBackgroundPixels) << "pixels of the colour " << Hex(colour) << " of section "
                                     << section << " (the page area's shot: " << seen << ")";
}

void EbookCheck::ExpectAuthorDialog() {
  HWND dialog = reader_.OpenDialog(ReaderDriver::kAuthorButton, L"电子书文档制作者信息");
  ASSERT_NE(nullptr, dialog);
  const std::wstring* fields[3] = {&book_.author, &book_.department, &book_.email};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*fields[i], TextOf(::GetDlgItem(dialog, kAuthorStatics[i])));
  EXPECT_TRUE(reader_.Screenshot(ShotName(L"author").c_str(), dialog));
  ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  // This dialog must be destroyed, whereas the playlist only has to hide.
  EXPECT_TRUE(ProgramDriver::WaitUntil(
      "the author dialog to close", [&] { return !::IsWindow(dialog); }));
}

void EbookCheck::ExpectPlaylist() {
  const wchar_t kTitle[] = L"背景音乐";
  if (book_.nType == BookType::MusicBox) {
    // A music box has no background music: the button does nothing.
    ASSERT_TRUE(reader_.Click(ReaderDriver::kMusicButton));
    // There is nothing to wait for when no window should come, so the reader gets time to answer
    // the click before the search.
    ASSERT_TRUE(reader_.Settle() && reader_.Settle());
    EXPECT_EQ(nullptr, ProgramDriver::TopWindow(reader_.Program().ProcessId(), kTitle, nullptr));
    return;
  }
  HWND dialog = reader_.OpenDialog(ReaderDriver::kMusicButton, kTitle);
  ASSERT_NE(nullptr, dialog);
  HWND list = reader_.Child(kPlaylist, dialog);
  ASSERT_NE(nullptr, list);
  const int expected = book_.music.empty() ? 0 : 1;
  // Painted first: an empty list not yet painted would pass for one.
  ASSERT_TRUE(reader_.WaitUntilPainted(dialog));
  int rows = -1;
  // Keeps the last count in rows, so that a failure tells what the list showed.
  ProgramDriver::WaitUntil(
      "the playlist's rows", [&] { return (rows = RowsShown(list)) == expected; });
  EXPECT_EQ(expected, rows) << "rows of the playlist";
  EXPECT_TRUE(reader_.Screenshot(ShotName(L"playlist").c_str(), dialog));
  if (expected) {
    // Its row plays the working copy "KwAudioTemp<n>.<name>".
    bool copied = false;
    for (const std::wstring& file : FilesIn(workFolder_)) {
      const std::wstring name = FileOf(file);
      // For "song.mp3" the copy "KwAudioTemp3.song.mp3" has 21 characters, and the comparison
      // starts at 21 - 8 - 1 = 12, the dot before the name. The test of the sizes comes first
      // because the subtraction would wrap for a shorter name.
      copied = copied || (name.compare(0, 11, L"KwAudioTemp") == 0 && name.size() > book_.music.size() &&
                          name.compare(name.size() - book_.music.size() - 1, std::wstring::npos,
                                       L"." + book_.music) == 0);
    }
    EXPECT_TRUE(copied) << "no working copy of " << testing::PrintToString(book_.music);
  }
  ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(ProgramDriver::WaitUntil(
      "the playlist to hide", [&] { return !::IsWindowVisible(dialog); }));
}

// Turns by clicking `control`, or with the right arrow key when it is 0, and waits until page
// `number` is shown. `number` is the page expected, not one the reader is told to go to.
void EbookCheck::Turn(int control, int number) {
  if (control) {
    ASSERT_TRUE(reader_.Click(control));
  } else {
    // The e-book turns on the arrow keys while it is the active window (a closed dialog may
    // have left another program in front).
    ASSERT_TRUE(reader_.BringToFront()) << "the e-book did not come to the front";
    ASSERT_TRUE(reader_.PressKey(VK_RIGHT));
  }
  ASSERT_TRUE(reader_.WaitForPage(number, book_.nContentPages))
      << "page " << number << " not shown after " << (control ? std::to_string(control) : "the right arrow")
      << "; tab " << reader_.PressedTab() << ", button " << reader_.PressedPageButton();
}

void EbookCheck::WalkThroughBook() {
  // The content page that holds the book's pictures or movie, else the first.
  const int nShown = (!book_.pictures.empty() || !book_.movie.empty()) && book_.nContentPages > 1 ? 1 : 0;
  // Starts at 1 because the cover is open already and Run has checked it. Each turn moves one page
  // on, so n is the page expected.
  for (int n = 1; n <= LastPage(); ++n) {
    ASSERT_NO_FATAL_FAILURE(Turn(0, n));
    const int section = ReaderDriver::SectionOfPage(n, book_.nContentPages);
    static const wchar_t* const kShots[5] = {L"cover", L"preface", L"catalog", L"content", L"back"};
    // Of the content pages only this one is looked at closely; the others just have to be reached.
    if (n == 3 + nShown) {
      ExpectContentPage(nShown);
    } else if (section != SectionId::Content) {
      ExpectSection(section, kShots[section]);
    }
    // Page 3 is the first content page, where a music box shows its panel.
    if (n == 3 && book_.nType == BookType::MusicBox) ExpectMusicBox();
  }
  // The walk ends on the last page, so one page back and one on again leaves the book there, where
  // ExpectTenPageButtons needs it.
  ASSERT_NO_FATAL_FAILURE(Turn(ReaderDriver::kPrevious, LastPage() - 1));
  ASSERT_NO_FATAL_FAILURE(Turn(ReaderDriver::kNext, LastPage()));
}

void EbookCheck::ExpectContentPage(int nPage) {
  SCOPED_TRACE(nPage);
  ExpectSection(SectionId::Content, L"content");
  ExpectPictures();
  ExpectMovie();
}

void EbookCheck::ExpectPictures() {
  HWND area = reader_.PageArea();
  // Every picture gets a wait of its own, as they need not be painted at the same time.
  for (COLORREF colour : book_.pictures) {
    int n = 0;
    ProgramDriver::WaitUntil(
        "the picture's colour on the page area",
        [&] {
          const ScreenImage image = ScreenImage::OfWindow(area);
          n = image.CountNear(RECT{0, 0, image.Width(), image.Height()}, colour, kJpegTolerance);
          return n >= kMinPicturePixels;
        });
    EXPECT_GE(n, kMinPicturePixels) << "pixels of the picture coloured " << Hex(colour);
  }
}

void EbookCheck::ExpectMovie() {
  if (book_.movie.empty()) return;
  HWND element = reader_.Child(kFirstFlashElement, reader_.PageArea());
  ASSERT_NE(nullptr, element) << "no Flash element on the page";
  EXPECT_TRUE(::IsWindowVisible(element));
  // The player's window text is taken as the path of its movie: the folder must be the reader's
  // working folder and the bytes those of the book's movie.
  const std::wstring movie = TextOf(::GetDlgItem(element, kFlashPlayer));
  EXPECT_EQ(workFolder_, FolderOf(movie)) << "the movie is a working copy";
  EXPECT_TRUE(book_.movie == ScratchFolder::ReadBytes(movie)) << testing::PrintToString(movie);
}

void EbookCheck::ExpectMusicBox() {
  HWND lyrics = reader_.Child(kLyricList, reader_.PageArea());
  ASSERT_NE(nullptr, lyrics) << "no music-box panel";
  HWND panel = ::GetParent(lyrics);
  ASSERT_TRUE(ProgramDriver::WaitUntil(
      "the music-box panel to show", [&] { return ::IsWindowVisible(panel) != FALSE; }));
  EXPECT_TRUE(reader_.Screenshot(ShotName(L"musicbox").c_str()));
  // Searched for within the panel, as the playlist of the background music has the same number,
  // 1030.
  HWND songs = reader_.Child(kSongList, panel);
  ASSERT_NE(nullptr, songs);
  // Choosing a song shows its lyrics: the last one read stays chosen.
  for (size_t i = 0; i < book_.songs.size(); ++i)
    EXPECT_EQ(StemOf(book_.songs[i]), reader_.ListCell(songs, static_cast<int>(i), kSongTitleX))
        << "title of song " << i;
  for (size_t j = 0; j < book_.lyrics.size(); ++j)
    EXPECT_EQ(book_.lyrics[j], reader_.ListCell(lyrics, static_cast<int>(j), kLyricTextX))
        << "lyric line " << j;
}

// `number` is the page already open, which the click must not leave. With no change to wait for,
// the reader is settled before its buttons are read.
void EbookCheck::ExpectUnmoved(int control, int number) {
  ASSERT_TRUE(reader_.Click(control));
  ASSERT_TRUE(reader_.Settle() && reader_.Settle());
  EXPECT_EQ(ReaderDriver::SectionOfPage(number, book_.nContentPages), reader_.PressedTab()) << control;
  // The page buttons stand for pages in groups of ten, so page 12 has button 2 pressed.
  EXPECT_EQ(number % 10, reader_.PressedPageButton()) << control;
}

void EbookCheck::ExpectTenPageButtons() {
  // From the back cover ten pages back to the cover's group of page buttons, and from the
  // catalog ten pages on, when the book is that long; otherwise both stay.
  if (LastPage() >= 10) {
    // The button goes to the start of a group, not ten pages back: with 12 as the last page, page
    // 0 is expected and not 2. In the same way the step on from page 2 expects 10 and not 12.
    ASSERT_NO_FATAL_FAILURE(Turn(ReaderDriver::kPreviousTen, 0));
    ASSERT_NO_FATAL_FAILURE(Turn(ReaderDriver::kTabIds[SectionId::Catlog], 2));
    ASSERT_NO_FATAL_FAILURE(Turn(ReaderDriver::kNextTen, 10));
  } else {
    ASSERT_NO_FATAL_FAILURE(ExpectUnmoved(ReaderDriver::kPreviousTen, LastPage()));
    ASSERT_NO_FATAL_FAILURE(Turn(ReaderDriver::kTabIds[SectionId::Catlog], 2));
    ASSERT_NO_FATAL_FAILURE(ExpectUnmoved(ReaderDriver::kNextTen, 2));
  }
}

void EbookCheck::ExpectCatalogLinkTurns() {
  ASSERT_NO_FATAL_FAILURE(Turn(ReaderDriver::kTabIds[SectionId::Catlog], 2));
  const std::vector<HWND> links = Links(reader_.PageArea());
  EXPECT_EQ(book_.catalogTitles.size(), links.size());
  HWND last = nullptr;
  // Each title starts again from null, so after the loop `last` is the link of the last title, or
  // null if that one has none.
  for (const std::wstring& title : book_.catalogTitles) {
    last = nullptr;
    for (HWND link : links)
      if (TextOf(link).find(title) != std::wstring::npos) last = link;
    EXPECT_NE(nullptr, last) << "no link " << testing::PrintToString(title);
  }
  // Null here means a missing link, already reported above, or a book without catalog titles.
  if (!last) return;
  const int target = LinkTarget(TextOf(last));
  ASSERT_TRUE(target >= 1 && target <= book_.nContentPages) << testing::PrintToString(TextOf(last));
  RECT rc;
  ::GetClientRect(last, &rc);
  // The client area starts at 0,0, so half of right and bottom is the middle of the link, in the
  // link's own coordinates as the mouse messages want them.
  const LPARAM centre = MAKELPARAM(rc.right / 2, rc.bottom / 2);
  ::PostMessageW(last, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  ::PostMessageW(last, WM_LBUTTONUP, 0, centre);
  // The label counts content pages from 1 and three pages come before them, so a link ending in 3
  // must open page 5.
  EXPECT_TRUE(reader_.WaitForPage(3 + target - 1, book_.nContentPages))
      << "the link " << testing::PrintToString(TextOf(last)) << " did not turn to its page";
}

void EbookCheck::ExpectNothingLeft() {
  for (const std::wstring& file : WrittenSince(before_))
    ADD_FAILURE() << "left behind: " << testing::PrintToString(file);
  if (!workFolder_.empty()) {
    // Asks only that no file is left in the folder; the folder itself may remain.
    EXPECT_TRUE(FilesIn(workFolder_).empty()) << testing::PrintToString(workFolder_);
  }
  EXPECT_FALSE(ScratchFolder::Exists(TempBookFile()));
}
