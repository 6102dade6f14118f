// E-books under stress: reader copies carrying the damaged book files of the book-file table,
// each of which has to keep running with a book shown, no error window and nothing written outside
// its temporary folder; and two e-books running at once, each in a temporary folder of its own.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <tlhelp32.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "book/BookFile.h"
#include "book/BookStorage.h"
#include "book/NewBook.h"
#include "book/Scrambler.h"
#include "tests/book/MalformedBookFiles.h"
#include "tests/book/SampleBooks.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/e2e/DriveListing.h"
#include "tests/e2e/ProgramFolders.h"
#include "tests/e2e/ReaderCopy.h"
#include "tests/e2e/ReaderDriver.h"
#include "tests/e2e/ReaderViews.h"
#include "tests/e2e/ScreenImage.h"
#include "tests/platform/imagekit/ForgedPictures.h"
#include "bookview/PageTurnPainter.h"

namespace {

constexpr DWORD kLifeMs = 10000;

std::wstring Wide(const char* text) { return std::wstring(text, text + strlen(text)); }

// Numbers whose instance folder a live process holds (the mutex that claims it exists).
std::vector<int> HeldInstances() {
  std::vector<int> held;
  for (int n = 0; n < 64; ++n) {
    const std::wstring name = L"PagoraInstance" + std::to_wstring(n);
    HANDLE claim = ::OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    if (!claim) continue;
    ::CloseHandle(claim);
    held.push_back(n);
  }
  return held;
}

// Wine's crash dialog comes from its debugger, a process of its own.
bool DebuggerRuns() {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry = {sizeof entry};
  bool found = false;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !found;
       more = ::Process32NextW(snapshot, &entry))
    found = lstrcmpiW(entry.szExeFile, L"winedbg.exe") == 0;
  ::CloseHandle(snapshot);
  return found;
}

// Whether the process has loaded the module.
bool HasLoaded(DWORD processId, const wchar_t* module) {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
  EXPECT_NE(INVALID_HANDLE_VALUE, snapshot) << "no list of the modules";
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32W entry = {sizeof entry};
  bool found = false;
  for (BOOL more = ::Module32FirstW(snapshot, &entry); more && !found;
       more = ::Module32NextW(snapshot, &entry))
    found = lstrcmpiW(entry.szModule, module) == 0;
  ::CloseHandle(snapshot);
  return found;
}

// One e-book copy and what it has to show.
struct RunningCopy {
  std::wstring name;
  COLORREF cover = 0;  // the colour of the cover it shows
  bool refused = false;  // its book is refused: a message box says so before the default book
  std::wstring unread;   // the message naming the pictures it cannot take in, over its cover
  std::unique_ptr<ReaderDriver> reader;
  DWORD started = 0;
  bool shown = false;
};

std::string Narrow(const std::wstring& text) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(n > 1 ? n - 1 : 0, '\0');
  if (n > 1) ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &bytes[0], n, nullptr, nullptr);
  return bytes;
}

// Starts the copies together; each thread waits for its own copy's window and book.
void StartTogether(std::vector<RunningCopy>& copies) {
  std::vector<std::thread> threads;
  for (RunningCopy& copy : copies)
    threads.emplace_back([&copy] {
      copy.started = ::GetTickCount();
      if (copy.refused)
        copy.shown = copy.reader->StartUnreadable();
      else
        copy.shown = copy.reader->Start() &&
                     (copy.unread.empty() || copy.reader->AnswerMessageBox(copy.unread.c_str(), IDOK));
    });
  for (std::thread& thread : threads) thread.join();
}

// Closes the copies that showed their window and expects each to end cleanly (the others end
// with their driver).
void CloseAll(std::vector<RunningCopy>& copies) {
  for (RunningCopy& copy : copies)
    if (copy.shown) copy.reader->Post(WM_CLOSE);
  for (RunningCopy& copy : copies) {
    if (!copy.shown) continue;
    SCOPED_TRACE(Narrow(copy.name));
    DWORD code = 1234;
    EXPECT_TRUE(copy.reader->Program().WaitForExit(kHangMs, &code)) << "still runs";
    EXPECT_TRUE(EndedCleanly(code)) << code;
  }
}

// Instance numbers held now and not in `before`.
std::vector<int> NewlyHeld(const std::vector<int>& before) {
  std::vector<int> added;
  for (int n : HeldInstances())
    if (std::find(before.begin(), before.end(), n) == before.end()) added.push_back(n);
  return added;
}

// Turns the e-book of nContentPages content pages to the page pair starting at `nPage` and takes
// what its page area shows once painted.
void TurnTo(ReaderDriver& reader, int nPage, ScreenImage& page, int nContentPages = 2) {
  ASSERT_TRUE(reader.Click(ReaderDriver::kFirstPageButton + nPage));
  ASSERT_TRUE(reader.WaitForPage(nPage, nContentPages));
  ASSERT_TRUE(ShotOfPageArea(reader, page));
}

// The e-book showed no window of its own beside its main window and no crash dialog, and closes.
void ExpectAloneAndClosed(ReaderDriver& reader) {
  for (const std::wstring& other : reader.OtherWindows())
    ADD_FAILURE() << "a window of its own: " << Narrow(other);
  EXPECT_FALSE(DebuggerRuns()) << "a crash dialog";
  EXPECT_TRUE(reader.Close());
}

class EbookHardening : public ::testing::Test {
 protected:
  EbookHardening() {
    host_.strTempDir = folder_.File(L"work\\").c_str();
    ::CreateDirectoryW(host_.strTempDir, nullptr);
    ::CreateDirectoryW(SourceDir().c_str(), nullptr);
  }

  std::wstring SourceDir() const { return folder_.File(L"src\\"); }

  // A copy of the reader named `name`, carrying the plain book bytes scrambled as publishing
  // stores them, and its driver.
  RunningCopy Copy(const std::wstring& name, const std::vector<BYTE>& plain, const wchar_t* reader) {
    const std::wstring book = folder_.File(L"book.efx");
    ScratchFolder::WriteBytes(book, plain);
    EXPECT_EQ(1, ScrambleBookFile(book.c_str()));
    RunningCopy copy;
    copy.name = name;
    const std::wstring exe = folder_.File(name + L".exe");
    EXPECT_TRUE(WriteReaderCopy(exe, ScratchFolder::ReadBytes(book), reader)) << Narrow(name);
    copy.reader.reset(new ReaderDriver(exe));
    return copy;
  }

  // The cover colour of the book in the file.
  static COLORREF CoverColour(const std::wstring& path) {
    BookDocument doc;
    EXPECT_EQ(1, ReadBookFile(doc, path.c_str()));
    return doc.sections[SectionId::Cover].crColor;
  }

  // What a program reading the book says of the pictures it cannot take in; empty when it takes
  // them all.
  std::wstring UnreadMessage(const std::vector<BYTE>& bytes) {
    const std::wstring path = folder_.File(L"unread-check.efx");
    ScratchFolder::WriteBytes(path, bytes);
    BookDocument doc;
    std::vector<UnreadPicture> unread;
    ReadBookFile(doc, path.c_str(), &unread);
    return unread.empty() ? std::wstring() : std::wstring(UnreadPicturesMessage(unread).GetString());
  }

  ScratchFolder folder_;
  TestBookHost host_;
};

// The listing that the checks below rely on sees a file written or changed outside the
// temporary folders, and nothing written inside them.
TEST(DriveListingOfTheTests, SeesWritesOutsideTheTemporaryFoldersOnly) {
  ScratchFolder scratch;
  const std::wstring outside = SpecialFolder(CSIDL_COMMON_DOCUMENTS) + L"\\pagora-listing-check.txt";
  const std::wstring instance = InstanceFolder(63);
  const DriveListing before = DriveListing::Take();
  ScratchFolder::WriteBytes(outside, {1});
  ScratchFolder::WriteBytes(scratch.File(L"inside.txt"), {1});
  ::CreateDirectoryW(ProgramDataFolder().c_str(), nullptr);
  ::CreateDirectoryW(instance.c_str(), nullptr);
  ScratchFolder::WriteBytes(instance + L"inside.txt", {1});
  const DriveListing written = DriveListing::Take();
  ScratchFolder::WriteBytes(outside, {1, 2});
  const DriveListing changed = DriveListing::Take();
  ::DeleteFileW(outside.c_str());
  ::DeleteFileW((instance + L"inside.txt").c_str());
  ::RemoveDirectoryW(instance.c_str());
  EXPECT_EQ(std::vector<std::wstring>{L"+ " + outside}, written.ChangesSince(before));
  EXPECT_EQ(std::vector<std::wstring>{L"* " + outside}, changed.ChangesSince(written));
  EXPECT_EQ(std::vector<std::wstring>{L"- " + outside}, DriveListing::Take().ChangesSince(changed));
}

// A damaged book is refused (the reader says so once and shows its default book) or read without
// harm (a picture it cannot take in named once, over the cover); either way the reader lives on with a page shown, opens no other window of its own (an
// error box, the debugger's crash dialog) and writes nowhere but its temporary folder, which it
// leaves empty.
// The copies live their 10 seconds several at a time: a batch of four overlaps the lives and the
// starts under the emulator without crowding two cores so much that a window is late.
TEST_F(EbookHardening, DamagedBooksKeepTheReaderRunningAndWriteOnlyItsTemporaryFolder) {
  const std::wstring samplePath = folder_.File(L"sample.efx");
  const std::vector<BYTE> good = WriteMalformedSample(SourceDir(), samplePath);
  ASSERT_FALSE(good.empty());
  BookDocument defaultBook;
  NewBook(defaultBook, BookType::Normal);
  const COLORREF refusedCover = defaultBook.sections[SectionId::Cover].crColor;
  const COLORREF readCover = CoverColour(samplePath);
  ASSERT_NE(refusedCover, readCover);
  const std::vector<MalformedBookFileCase>& cases = MalformedBookFiles();
  constexpr size_t kBatch = 4;
  for (size_t first = 0; first < cases.size(); first += kBatch) {
    std::vector<RunningCopy> copies;
    for (size_t i = first; i < std::min(cases.size(), first + kBatch); ++i) {
      std::vector<BYTE> bytes = good;
      cases[i].mutate(bytes);
      // The e-book's caption is its file name.
      copies.push_back(Copy(Wide(cases[i].name), bytes, L"PagoraReader.exe"));
      copies.back().cover = cases[i].expected ? readCover : refusedCover;
      copies.back().refused = !cases[i].expected;
      if (cases[i].expected) copies.back().unread = UnreadMessage(bytes);
    }
    const DriveListing before = DriveListing::Take();
    const std::vector<int> heldBefore = HeldInstances();
    StartTogether(copies);
    const std::vector<int> held = NewlyHeld(heldBefore);
    for (RunningCopy& copy : copies) {
      SCOPED_TRACE(Narrow(copy.name));
      EXPECT_TRUE(copy.shown) << "no main window, no message about the refused book, or its status never emptied";
      if (!copy.shown) continue;
      const DWORD lived = ::GetTickCount() - copy.started;
      if (lived < kLifeMs) ::Sleep(kLifeMs - lived);  // the behaviour is a duration
      DWORD code = 0;
      EXPECT_FALSE(copy.reader->Program().WaitForExit(0, &code)) << "ended with " << code;
      EXPECT_TRUE(::IsWindowVisible(copy.reader->Main()));
      EXPECT_TRUE(copy.reader->WaitForStatusEmpty()) << "the book never loaded";
      EXPECT_TRUE(ShowsPageColour(*copy.reader, copy.cover));
      EXPECT_TRUE(copy.reader->Screenshot((L"malformed-" + copy.name).c_str()));
      for (const std::wstring& other : copy.reader->OtherWindows())
        ADD_FAILURE() << "a window of its own: " << Narrow(other);
    }
    EXPECT_FALSE(DebuggerRuns()) << "a crash dialog";
    CloseAll(copies);
    for (int n : held) EXPECT_TRUE(FilesIn(InstanceFolder(n)).empty()) << "Temp" << n;
    EXPECT_FALSE(ScratchFolder::Exists(TempBookFile()));
    for (const std::wstring& change : DriveListing::Take().ChangesSince(before))
      ADD_FAILURE() << "written outside the temporary folders: " << Narrow(change);
  }
}

// Two e-books with background music started together: each keeps the working copies of its music
// in a temporary folder of its own, lists the music, and leaves its folder empty when it closes.
TEST_F(EbookHardening, TwoReadersStartedTogetherUseTheirOwnTemporaryFolders) {
  BookDocument book;
  BuildSampleBook(book, BookType::Normal, MediaKindsOfType(BookType::Normal), SourceDir());
  const std::wstring bookPath = folder_.File(L"music.efx");
  ASSERT_TRUE(WriteBookFile(book, bookPath.c_str()));
  const std::vector<BYTE> plain = ScratchFolder::ReadBytes(bookPath);
  std::vector<RunningCopy> copies;
  copies.push_back(Copy(L"MusicA", plain, L"PagoraViewer.exe"));
  copies.push_back(Copy(L"MusicB", plain, L"PagoraViewer.exe"));
  const std::vector<int> heldBefore = HeldInstances();
  StartTogether(copies);
  ASSERT_TRUE(copies[0].shown && copies[1].shown) << "no window, or its status never emptied";
  const std::vector<int> held = NewlyHeld(heldBefore);
  ASSERT_EQ(2u, held.size());
  // Each reader's loader writes the working copies of the music while its window shows.
  for (int n : held)
    EXPECT_TRUE(ProgramDriver::WaitUntil(
        "the reader's working copies of its music",
        [&] { return FilesIn(InstanceFolder(n)).size() == book.arrMusic.size(); }))
        << "Temp" << n << " holds the working copies of one reader's music";
  HWND playlist = OpenPlaylist(*copies[0].reader);
  ASSERT_NE(nullptr, playlist);
  EXPECT_TRUE(copies[0].reader->WaitForStatusEmpty());
  EXPECT_LT(0, PlaylistInkedLines(*copies[0].reader, playlist)) << "the music is listed";
  CloseAll(copies);
  for (int n : held) EXPECT_TRUE(FilesIn(InstanceFolder(n)).empty()) << "Temp" << n;
  EXPECT_FALSE(ScratchFolder::Exists(TempBookFile()));
}

}  // namespace

// Page 1's picture holds bytes no decoder may read, as a book made by other means holds them: a
// photo whose header declares a size beyond the limits (as a mutation of a book's photo made it),
// an icon whose first image is wider than its entry and compressed by runs (a decoder of the
// system wrote past a heap block and the e-book ended as it started), in either reader program.
// The e-book names the picture over its cover as one it cannot take in (the photo too large, with
// the size it declares); the system's image codecs are never loaded (the e-book reads every
// picture with the image kit), and its page shows the frames alone, as for any picture that does
// not read; the e-book turns its pages and closes without an error window.
TEST_F(EbookHardening, APictureNoDecoderMayReadKeepsTheEbookRunning) {
  constexpr COLORREF kPhotoRed = RGB(200, 0, 0);
  const struct {
    const wchar_t* pszName;
    Bytes bytes;
    const wchar_t* pszReader;
    const wchar_t* pszUnread;
  } cases[] = {
      {L"forged-size", MutatedJpeg(), L"PagoraReader.exe",
       L"以下图片无法读取，未能载入：\n第1页的第1张图片：图片太大（52171 × 51915 像素），无法读取。"},
      {L"wide-rle-icon", IconOfThreeImagesFirstWideRle4(), L"PagoraViewer.exe",
       L"以下图片无法读取，未能载入：\n第1页的第1张图片"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.pszName));
    BookDocument doc;
    NewBook(doc, BookType::Album);
    BookSection& content = doc.sections[SectionId::Content];
    AppendPage(doc, content, BookType::Album);
    content.arrPages[0].arrImage.at(0).KeepUndecoded(Bytes(c.bytes), ImageFormatJpeg);
    ASSERT_TRUE(content.arrPages[1].arrImage.at(0).KeepEncoded(SolidJpeg(64, 48, kPhotoRed), ImageFormatJpeg));
    const std::wstring path = folder_.File(std::wstring(c.pszName) + L".efx");
    ASSERT_TRUE(WriteBookFile(doc, path.c_str()));
    RunningCopy copy = Copy(c.pszName, ScratchFolder::ReadBytes(path), c.pszReader);
    ReaderDriver& reader = *copy.reader;
    ASSERT_TRUE(reader.Start());
    ASSERT_TRUE(reader.AnswerMessageBox(c.pszUnread, IDOK));
    ASSERT_TRUE(reader.WaitForStatusEmpty());
    EXPECT_FALSE(HasLoaded(reader.Program().ProcessId(), L"windowscodecs.dll"))
        << "a decoder of the system was handed a picture";
    // Content pages are numbers 3 and 4: the first picture's frames stay empty, the other photo
    // shows.
    for (int nPage : {3, 4}) {
      SCOPED_TRACE(nPage);
      ScreenImage page;
      ASSERT_NO_FATAL_FAILURE(TurnTo(reader, nPage, page));
      const RECT all = {0, 0, page.Width(), page.Height()};
      EXPECT_GT(page.CountNear(all, PictureFrameFill, 0), 0) << "no picture frame";
      EXPECT_EQ(nPage == 4, page.CountNear(all, kPhotoRed, 40) > 0);
      EXPECT_TRUE(reader.Screenshot((std::wstring(c.pszName) + (nPage == 3 ? L"-photo" : L"-next-photo")).c_str()));
    }
    DWORD code = 0;
    EXPECT_FALSE(reader.Program().WaitForExit(0, &code)) << "ended with " << code;
    ExpectAloneAndClosed(reader);
  }
}

// GIFs without any colour table (none for the screen, none for the frame), of both versions, taken
// in as the authoring program takes a file in: the e-book starts without a word, shows each page's picture frames as the pages are
// turned (a picture of one pixel is too small to draw, in both programs), and closes.
TEST_F(EbookHardening, GifsWithoutAnyColourTableShowAsTheAuthoringProgramShowsThem) {
  BookDocument doc;
  NewBook(doc, BookType::Album);
  BookSection& content = doc.sections[SectionId::Content];
  AppendPage(doc, content, BookType::Album);
  const char* const versions[] = {"89a", "87a"};
  for (size_t i = 0; i < 2; ++i) {
    const std::wstring file = folder_.File(L"no-table-" + Wide(versions[i]) + L".gif");
    ScratchFolder::WriteBytes(file, GifWithoutColourTables(versions[i]));
    CRasterImage& picture = content.arrPages[i].arrImage.at(0);
    ASSERT_TRUE(picture.Load(file.c_str())) << versions[i];
    ASSERT_EQ(RGB(0, 0, 0), picture.GetPixelColor(0, 0));
  }
  const std::wstring exe = folder_.File(L"NoColourTable.exe");
  ASSERT_TRUE(WriteEbook(exe, doc));
  ReaderDriver reader(exe);
  ASSERT_TRUE(reader.Start());
  ASSERT_TRUE(reader.WaitForStatusEmpty());
  // Content pages are numbers 3 and 4.
  for (int nPage : {3, 4}) {
    SCOPED_TRACE(nPage);
    ScreenImage page;
    ASSERT_NO_FATAL_FAILURE(TurnTo(reader, nPage, page));
    const RECT all = {0, 0, page.Width(), page.Height()};
    EXPECT_GT(page.CountNear(all, PictureFrameFill, 0), 0) << "no picture frame";
    EXPECT_TRUE(reader.Screenshot(nPage == 3 ? L"gif89a-without-colours" : L"gif87a-without-colours"));
  }
  ExpectAloneAndClosed(reader);
}

// GIFs as the authoring program takes them in from files, and one it refuses, stored as a book made
// by other means holds it, in a published e-book: the e-book names the picture the authoring
// program's read of the book names, and no other; it shows each frame on its logical screen with
// the screen's colour around it (a frame that does not lie wholly on the screen at its corner, the
// screen never grown by the frame's place), turns every page (a picture of 30,000 frames among them), and
// closes.
TEST_F(EbookHardening, GifsShowAsTheAuthoringProgramShowsThemAndOnlyItsRefusedOneIsNamed) {
  BookDocument doc;
  NewBook(doc, BookType::Album);
  BookSection& content = doc.sections[SectionId::Content];
  const struct {
    const wchar_t* pszName;
    Bytes bytes;
    bool bTaken;
    // What shows of a frame of kGifFrameColour and of the screen of kGifScreenColour it stands on.
    bool bFrameShows, bScreenShows;
  } gifs[] = {
      {L"frame-beyond-screen", GifFrameOnScreen(40, 30, 20, 15, 40, 30), true, true, false},
      {L"frame-inside-screen", GifFrameOnScreen(60, 45, 10, 5, 40, 30), true, true, true},
      {L"frame-far-below-screen", GifFrameOnScreen(256, 24, 8, 28928, 40, 24), true, true, true},
      {L"comment-unterminated", GifCommentUnterminatedAfterItsFrame(), true, false, false},
      {L"cut-in-second-frame", GifCutInItsSecondFrame(), true, false, false},
      {L"30000-frames", GifOfManyFrames(30000), true, false, false},
      {L"first-frame-unterminated", GifFirstFrameUnterminated(), false, false, false},
  };
  const int nPages = static_cast<int>(sizeof gifs / sizeof gifs[0]);
  for (int i = 0; i < nPages; ++i) {
    if (i > 0) AppendPage(doc, content, BookType::Album);
    const std::wstring file = folder_.File(std::wstring(gifs[i].pszName) + L".gif");
    ScratchFolder::WriteBytes(file, gifs[i].bytes);
    CRasterImage& picture = content.arrPages.at(i).arrImage.at(0);
    ASSERT_EQ(gifs[i].bTaken, picture.Load(file.c_str())) << Narrow(gifs[i].pszName);
    if (!gifs[i].bTaken) picture.KeepUndecoded(Bytes(gifs[i].bytes), ImageFormatGif);
  }
  const std::wstring path = folder_.File(L"gifs.efx");
  ASSERT_TRUE(WriteBookFile(doc, path.c_str()));
  const std::vector<BYTE> plain = ScratchFolder::ReadBytes(path);
  const std::wstring unread = UnreadMessage(plain);
  ASSERT_EQ(L"以下图片无法读取，未能载入：\n第7页的第1张图片", unread);
  RunningCopy copy = Copy(L"Gifs", plain, L"PagoraViewer.exe");
  ReaderDriver& reader = *copy.reader;
  ASSERT_TRUE(reader.Start());
  ASSERT_TRUE(reader.AnswerMessageBox(unread.c_str(), IDOK));
  ASSERT_TRUE(reader.WaitForStatusEmpty());
  // Content pages are numbers 3 on.
  for (int i = 0; i < nPages; ++i) {
    SCOPED_TRACE(Narrow(gifs[i].pszName));
    ScreenImage page;
    ASSERT_NO_FATAL_FAILURE(TurnTo(reader, 3 + i, page, nPages));
    const RECT all = {0, 0, page.Width(), page.Height()};
    EXPECT_GT(page.CountNear(all, PictureFrameFill, 0), 0) << "no picture frame";
    EXPECT_EQ(gifs[i].bScreenShows, page.CountNear(all, kGifScreenColour, 40) > 0);
    EXPECT_EQ(gifs[i].bFrameShows, page.CountNear(all, kGifFrameColour, 40) > 0);
    EXPECT_TRUE(reader.Screenshot((L"gif-" + std::wstring(gifs[i].pszName)).c_str()));
  }
  DWORD code = 0;
  EXPECT_FALSE(reader.Program().WaitForExit(0, &code)) << "ended with " << code;
  ExpectAloneAndClosed(reader);
}
