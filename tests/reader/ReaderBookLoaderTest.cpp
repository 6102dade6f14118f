// The reader's book as a published e-book carries it: sample books stored as RT_RCDATA 129 in a
// copy of this test program, taken out by ExtractBookResource.
#include "reader/CPagoraReaderApp.h"
#include "reader/ReaderBookLoader.h"

#include "book/BookFile.h"
#include "book/BookStorage.h"
#include "book/MediaFiles.h"
#include "book/NewBook.h"
#include "book/PendingCopiesGate.h"
#include "book/Scrambler.h"
#include "book/TempBookFileLock.h"
#include "book/TextBoxLayout.h"
#include "tests/book/BookEquality.h"
#include "tests/book/SampleBooks.h"
#include "tests/book/ScratchFolder.h"
#include "tests/e2e/ProgramFolders.h"
#include "tests/platform/imagekit/ForgedPictures.h"
#include "platform/imagekit/ImageCodecs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

extern CPagoraReaderApp theApp;

namespace {

using Bytes = std::vector<BYTE>;

class ReaderBookLoaderTest : public testing::Test {
 protected:
  ReaderBookLoaderTest() : m_fOldScale(theApp.fScale), m_strOldTemp(theApp.strTempDir) {
    CreateDirectoryW(TempDir().c_str(), nullptr);
    CreateDirectoryW(folder.File(L"source\\").c_str(), nullptr);
    theApp.strTempDir = TempDir().c_str();
    theApp.nAudioTempNo = 0;
    theApp.nFlashTempNo = 0;
    DeleteFileW(TempBookFile().c_str());
  }
  ~ReaderBookLoaderTest() override {
    for (HMODULE hModule : m_modules) FreeLibrary(hModule);
    theApp.fScale = m_fOldScale;
    theApp.strTempDir = m_strOldTemp;
  }

  std::wstring TempDir() const { return folder.File(L"temp\\"); }
  std::wstring SourceDir() const { return folder.File(L"source\\"); }

  // A copy of this program holding the bytes as its book resource; each one a file of its own,
  // as those read before stay loaded.
  std::wstring ProgramWithBook(const Bytes& book) {
    const std::wstring data = folder.File(L"book.efx");
    ScratchFolder::WriteBytes(data, book);
    wchar_t szSelf[MAX_PATH];
    GetModuleFileNameW(nullptr, szSelf, MAX_PATH);
    const std::wstring program = folder.File(L"Story" + std::to_wstring(++m_nPrograms) + L".exe");
    EXPECT_TRUE(CopyFileW(szSelf, program.c_str(), FALSE));
    EXPECT_EQ(PutBookResource(static_cast<DWORD>(book.size()), program.c_str(), IDR_BOOKDATA,
                              data.c_str()),
              0);
    DeleteFileW(data.c_str());
    return program;
  }

  // The plain or scrambled book file of the document.
  Bytes BookBytes(const BookDocument& doc, bool bScrambled) {
    const std::wstring path = folder.File(L"written.efx");
    EXPECT_TRUE(bScrambled ? WriteScrambledBookFile(doc, path.c_str())
                           : WriteBookFile(doc, path.c_str()));
    Bytes bytes = ScratchFolder::ReadBytes(path);
    DeleteFileW(path.c_str());
    return bytes;
  }

  // The program, loaded as data until the test ends: the document's pictures refer to its resource.
  HMODULE LoadProgram(const std::wstring& program) {
    HMODULE hModule = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_NE(hModule, nullptr);
    if (hModule) m_modules.push_back(hModule);
    return hModule;
  }

  BookResourceLoad Extract(const std::wstring& program, ReaderBookDocument& doc) {
    return ExtractBookResource(LoadProgram(program), doc, L"Story");
  }

  // What a reader shows before and without a book.
  static ReaderBookDocument DefaultBook() {
    ReaderBookDocument doc;
    NewBook(doc);
    return doc;
  }

  static void ExpectDefaultBook(const ReaderBookDocument& doc) {
    EXPECT_EQ(doc.nBookType, BookType::Normal);
    EXPECT_EQ(doc.sections[SectionId::Cover].arrPages.size(), 1u);
    EXPECT_EQ(doc.sections[SectionId::Content].arrPages.size(), 1u);
    EXPECT_FALSE(doc.arrFonts.empty());
    EXPECT_TRUE(doc.arrMusic.empty());
  }

  ScratchFolder folder;

 private:
  float m_fOldScale;
  CString m_strOldTemp;
  std::vector<HMODULE> m_modules;
  int m_nPrograms = 0;
};

// Flips the GIF flag of every directory entry of a plain book file.
void SwapGifFlags(Bytes& book) {
  BookFileHeader header;
  memcpy(&header, book.data(), sizeof(header));
  for (uint32_t i = 0; i < header.dwEntryCount; ++i) {
    const size_t at = header.dwDirOffset + i * sizeof(MediaEntry) + offsetof(MediaEntry, wIsGif);
    book[at] ^= 1;
  }
}

TEST_F(ReaderBookLoaderTest, SampleBooksLoadEqualToTheirSource) {
  theApp.fScale = 1.0f;
  for (int nType = BookType::Normal; nType <= BookType::MusicBox; ++nType) {
    for (bool bSwapped : {false, true}) {
      SCOPED_TRACE(testing::Message() << "type " << nType << (bSwapped ? " swapped" : ""));
      BookDocument source;
      BuildSampleBook(source, nType, MediaKindsOfType(nType), SourceDir());
      // The swapped book is stored plain: the reader takes both.
      Bytes bytes = BookBytes(source, !bSwapped);
      if (bSwapped) SwapGifFlags(bytes);
      const std::wstring program = ProgramWithBook(bytes);
      ReaderBookDocument doc = DefaultBook();
      EXPECT_EQ(Extract(program, doc), BookResourceLoad::Read);
      ExpectSameBook(source, doc, theApp.fScale);
      EXPECT_EQ(doc.strPath, CString(L"Story"));
      EXPECT_FALSE(ScratchFolder::Exists(TempBookFile()));
      if (!SamplesDir().empty() && !bSwapped) {
        CopyFileW(program.c_str(),
                  (SamplesDir() + L"reader-book-type" + std::to_wstring(nType) + L".exe").c_str(),
                  FALSE);
      }
    }
  }
}

// The reader lays a book's text out as the editor does: every character placed where the editing
// side's layout of the same file puts it.
TEST_F(ReaderBookLoaderTest, LoadedTextIsLaidOutAsTheEditorLaysItOut) {
  theApp.fScale = 1.3333334f;
  BookDocument source;
  BuildSampleBook(source, BookType::Normal, MediaKindsOfType(BookType::Normal), SourceDir());
  const Bytes bytes = BookBytes(source, true);
  ReaderBookDocument doc = DefaultBook();
  ASSERT_EQ(Extract(ProgramWithBook(bytes), doc), BookResourceLoad::Read);

  const std::wstring path = folder.File(L"edited.efx");
  ScratchFolder::WriteBytes(path, bytes);
  BookDocument edited;
  ASSERT_EQ(ReadBookFile(edited, path.c_str()), 1);
  LayoutBookText(edited, theApp.fScale);
  size_t nPlaced = 0;
  for (int nSection : {SectionId::Cover, SectionId::Preface, SectionId::Content,
                       SectionId::Bottom}) {
    const auto& pages = doc.sections[nSection].arrPages;
    const auto& expected = edited.sections[nSection].arrPages;
    ASSERT_EQ(pages.size(), expected.size());
    for (size_t p = 0; p < pages.size(); ++p)
      for (size_t b = 0; b < pages[p].arrBoxText.size(); ++b) {
        const std::vector<CharItem>& chars = pages[p].arrBoxText[b];
        ASSERT_EQ(chars.size(), expected[p].arrBoxText[b].size());
        for (size_t i = 0; i < chars.size(); ++i) {
          const RECT& rc = chars[i].rcBox;
          EXPECT_TRUE(EqualRect(&rc, &expected[p].arrBoxText[b][i].rcBox))
              << nSection << "/" << p << "/" << b << "/" << i;
          nPlaced += rc.bottom > 0;
        }
      }
  }
  EXPECT_GT(nPlaced, 0u);
}

TEST_F(ReaderBookLoaderTest, PageImageRectanglesAreScaledAndTruncated) {
  theApp.fScale = 1.0f;
  BookDocument source;
  NewBook(source, BookType::Album);
  source.sections[SectionId::Content].arrPages[0].arrImageRect[0] = RECT{100, 50, 300, 250};
  const std::wstring program = ProgramWithBook(BookBytes(source, true));
  theApp.fScale = 1.40625f;
  ReaderBookDocument doc = DefaultBook();
  Extract(program, doc);
  const ReaderBookPage& page = doc.sections[SectionId::Content].arrPages[0];
  ASSERT_EQ(page.arrImageRect.size(), 1u);
  const RECT& rc = page.arrImageRect[0];
  EXPECT_EQ(rc.left, 140);
  EXPECT_EQ(rc.top, 70);
  EXPECT_EQ(rc.right, 421);
  EXPECT_EQ(rc.bottom, 351);
  // The element had no picture: it points to an empty one all the same.
  ASSERT_TRUE(page.arrImage[0]);
  EXPECT_TRUE(page.arrImage[0]->IsNull());
}

// An audio or Flash entry with its working copy made from the source bytes.
AudioItem Audio(const std::wstring& sourceDir, const std::wstring& name, int nSeed) {
  const std::wstring path = sourceDir + L"src" + std::to_wstring(nSeed) + L".bin";
  ScratchFolder::WriteBytes(path, PatternBytes(100, nSeed));
  AudioItem audio;
  audio.strName = name.c_str();
  audio.nSize = 100;
  audio.strWorkPath = path.c_str();
  return audio;
}

TEST_F(ReaderBookLoaderTest, WorkingCopiesAreNamedByTheCountersInDirectoryOrder) {
  theApp.fScale = 1.0f;
  BookDocument source;
  NewBook(source, BookType::FlashCollection);
  BookSection& content = source.sections[SectionId::Content];
  while (content.arrPages.size() < 4) AppendPage(source, content, BookType::FlashCollection);
  source.arrMusic.push_back(Audio(SourceDir(), L"a.mp3", 1));
  source.arrMusic.push_back(Audio(SourceDir(), L"a.mp3", 2));
  source.arrMusic.push_back(Audio(SourceDir(), L"50%d.mp3", 3));
  for (int nPage : {1, 3}) {
    FlashItem& flash = content.arrPages[nPage].arrFlash[0];
    const AudioItem bytes = Audio(SourceDir(), L"m.swf", 10 + nPage);
    flash.nSize = bytes.nSize;
    flash.strWorkPath = bytes.strWorkPath;
  }
  const std::wstring program = ProgramWithBook(BookBytes(source, true));
  ReaderBookDocument doc = DefaultBook();
  ASSERT_EQ(Extract(program, doc), BookResourceLoad::Read);

  ASSERT_EQ(doc.arrMusic.size(), 3u);
  const wchar_t* names[] = {L"KwAudioTemp0.a.mp3", L"KwAudioTemp1.a.mp3",
                            L"KwAudioTemp2.50%d.mp3"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(doc.arrMusic[i].strWorkPath, CString((TempDir() + names[i]).c_str()));
    EXPECT_EQ(ScratchFolder::ReadBytes(static_cast<LPCWSTR>(doc.arrMusic[i].strWorkPath)),
              PatternBytes(100, static_cast<int>(i) + 1));
  }
  EXPECT_EQ(doc.arrMusic[2].strName, CString(L"50%d.mp3"));
  const auto& pages = doc.sections[SectionId::Content].arrPages;
  EXPECT_EQ(pages[1].arrFlash[0].strWorkPath, CString((TempDir() + L"KwFlashTemp0.swf").c_str()));
  EXPECT_EQ(pages[3].arrFlash[0].strWorkPath, CString((TempDir() + L"KwFlashTemp1.swf").c_str()));
  EXPECT_TRUE(pages[0].arrFlash[0].strWorkPath.IsEmpty());

  // A file the user adds continues the audio numbers, with "_" before its name.
  const std::wstring added = SourceDir() + L"b.mp3";
  ScratchFolder::WriteBytes(added, PatternBytes(10, 9));
  AudioItem user;
  AddAudioFile(user, added.c_str());
  EXPECT_EQ(user.strWorkPath, CString((TempDir() + L"KwAudioTemp3_b.mp3").c_str()));
  EXPECT_EQ(user.strName, CString(L"b.mp3"));

  // Loaded while the counter stands at 4.
  BookDocument song;
  NewBook(song, BookType::Normal);
  song.arrMusic.push_back(Audio(SourceDir(), L"song.mp3", 7));
  theApp.nAudioTempNo = 4;
  ReaderBookDocument second = DefaultBook();
  Extract(ProgramWithBook(BookBytes(song, true)), second);
  ASSERT_EQ(second.arrMusic.size(), 1u);
  EXPECT_EQ(second.arrMusic[0].strWorkPath,
            CString((TempDir() + L"KwAudioTemp4.song.mp3").c_str()));
  EXPECT_EQ(theApp.nAudioTempNo.load(), 5);
}

TEST_F(ReaderBookLoaderTest, RefusedBooksLeaveTheDefaultBookAndWriteNothingElsewhere) {
  theApp.fScale = 1.0f;
  BookDocument source;
  BuildSampleBook(source, BookType::MusicBox, MediaKindsOfType(BookType::MusicBox), SourceDir());
  const Bytes plain = BookBytes(source, false);
  Bytes wrongMagic = plain;
  wrongMagic[0] = 'X';
  Bytes hugeCount = plain;
  BookFileHeader header;
  memcpy(&header, hugeCount.data(), sizeof(header));
  header.dwEntryCount = 0x7FFFFFFF;
  memcpy(hugeCount.data(), &header, sizeof(header));
  const struct {
    const char* pszName;
    Bytes bytes;
  } cases[] = {
      {"truncated", Bytes(plain.begin(), plain.begin() + plain.size() / 2)},
      {"wrong magic", wrongMagic},
      {"entry count beyond the file", hugeCount},
      {"header only", Bytes(plain.begin(), plain.begin() + 48)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const std::wstring program = ProgramWithBook(c.bytes);
    const std::vector<std::wstring> before = folder.ListFiles();
    ReaderBookDocument doc = DefaultBook();
    EXPECT_EQ(Extract(program, doc), BookResourceLoad::Unreadable);
    ExpectDefaultBook(doc);
    // The working copies made before the file gave out are gone again.
    EXPECT_EQ(folder.ListFiles(), before);
    EXPECT_FALSE(ScratchFolder::Exists(TempBookFile()));
  }
}

TEST_F(ReaderBookLoaderTest, HostileNamesAndStrayPagesStayHarmless) {
  theApp.fScale = 1.0f;
  BookDocument source;
  NewBook(source, BookType::Album);
  source.arrMusic.push_back(Audio(SourceDir(), L"..\\..\\evil.mp3", 1));
  source.arrMusic.push_back(Audio(SourceDir(), L"C:\\evil.mp3", 2));
  Bytes bytes = BookBytes(source, false);
  // The album's one image element (the last entry) names a page the book does not have.
  BookFileHeader header;
  memcpy(&header, bytes.data(), sizeof(header));
  const size_t last = header.dwDirOffset + (header.dwEntryCount - 1) * sizeof(MediaEntry);
  MediaEntry entry;
  memcpy(&entry, &bytes[last], sizeof(entry));
  ASSERT_EQ(entry.wKind, MediaKind::PageImage);
  entry.dwPage = 7;
  memcpy(&bytes[last], &entry, sizeof(entry));

  const std::wstring program = ProgramWithBook(bytes);
  const std::vector<std::wstring> before = folder.ListFiles();
  ReaderBookDocument doc = DefaultBook();
  EXPECT_EQ(Extract(program, doc), BookResourceLoad::Read);
  ASSERT_EQ(doc.arrMusic.size(), 2u);
  EXPECT_EQ(doc.arrMusic[0].strName, CString(L"..\\..\\evil.mp3"));
  for (const AudioItem& music : doc.arrMusic) {
    const CString strFolder = music.strWorkPath.Left(music.strWorkPath.ReverseFind(L'\\') + 1);
    EXPECT_EQ(strFolder, CString(TempDir().c_str()));
  }
  EXPECT_FALSE(ScratchFolder::Exists(L"C:\\evil.mp3"));
  EXPECT_FALSE(ScratchFolder::Exists(folder.File(L"evil.mp3")));
  // The stray record is dropped; the page keeps no element it did not have in the file.
  EXPECT_TRUE(doc.sections[SectionId::Content].arrPages[0].arrImage.empty());
  for (const std::wstring& name : folder.ListFiles()) {
    const bool bKnown = std::find(before.begin(), before.end(), name) != before.end();
    EXPECT_TRUE(bKnown || name.rfind(L"temp\\", 0) == 0) << "written outside the temporary folder";
  }
}

// A JPEG of a gradient, different for every seed.
Bytes GradientJpeg(int nWidth, int nHeight, int nSeed) {
  ImagePixels pixels;
  EXPECT_TRUE(AllocatePixels(pixels, nWidth, nHeight));
  for (int y = 0; y < nHeight; ++y)
    for (int x = 0; x < nWidth; ++x)
      pixels.arrPixels[static_cast<size_t>(y) * nWidth + x] =
          RGBQUAD{static_cast<BYTE>(x + nSeed), static_cast<BYTE>(y * 3), static_cast<BYTE>(nSeed * 40), 255};
  Bytes jpeg;
  EXPECT_TRUE(EncodeJpeg(pixels, 90, jpeg));
  return jpeg;
}

// The reader's pictures refer to their blocks where the book lies in memory, scrambled or not:
// the book's photos are neither copied nor restored before a page shows them. Damaging a
// block after the book was read shows in its picture, whose stored size was taken at reading.
TEST_F(ReaderBookLoaderTest, PicturesReferToTheirBlocksInTheBooksBytes) {
  theApp.fScale = 1.0f;
  const Bytes cover = GradientJpeg(160, 120, 1);
  const Bytes photo = GradientJpeg(200, 150, 2);
  BookDocument source;
  NewBook(source, BookType::Album);
  source.sections[SectionId::Cover].bHasImage = 1;
  ASSERT_TRUE(source.sections[SectionId::Cover].imgBack.KeepEncoded(Bytes(cover), ImageFormatJpeg));
  ASSERT_TRUE(source.sections[SectionId::Content].arrPages[0].arrImage.at(0).KeepEncoded(
      Bytes(photo), ImageFormatJpeg));
  for (bool bScrambled : {true, false}) {
    SCOPED_TRACE(bScrambled ? "scrambled" : "plain");
    Bytes bytes = BookBytes(source, bScrambled);
    const BYTE mask = bScrambled ? ScrambleBodyByte(bytes.size() - kScrambleTrailerSize) : 0;
    ReaderBookDocument read = DefaultBook();
    ASSERT_EQ(LoadBookResourceBytes(bytes.data(), static_cast<DWORD>(bytes.size()), read, L"Story"),
              BookResourceLoad::Read);
    ExpectSameBook(source, read, theApp.fScale);

    ReaderBookDocument doc = DefaultBook();
    ASSERT_EQ(LoadBookResourceBytes(bytes.data(), static_cast<DWORD>(bytes.size()), doc, L"Story"),
              BookResourceLoad::Read);
    for (const Bytes* pPicture : {&cover, &photo}) {
      Bytes stored = *pPicture;
      for (BYTE& b : stored) b ^= mask;
      const auto at = std::search(bytes.begin(), bytes.end(), stored.begin(), stored.end());
      ASSERT_NE(at, bytes.end());
      std::fill(at + 2, at + static_cast<ptrdiff_t>(stored.size()), mask);
    }
    const CKwXImage& coverImage = doc.sections[SectionId::Cover].imgBack;
    const CKwXImage& photoImage = *doc.sections[SectionId::Content].arrPages[0].arrImage.at(0);
    for (const CKwXImage* pImage : {&coverImage, &photoImage}) {
      EXPECT_TRUE(pImage->IsStored());
      EXPECT_FALSE(pImage->PictureFor(pImage->GetWidth(), pImage->GetHeight()));
    }
    EXPECT_EQ(160, coverImage.GetWidth());
    EXPECT_EQ(150, photoImage.GetHeight());
  }
}

// Page 1's picture holds, as a book made by other means may hold them, bytes the image kit's
// decoders refuse: an icon whose first image is wider than its entry and compressed by runs, an
// icon image of the core header, a TIFF of one tile wider than itself. Read from its bytes as a
// published e-book reads it, the book is read, the picture listed as one that does not read (no
// size named) and left empty, the same every time the book is read.
TEST_F(ReaderBookLoaderTest, APictureTheDecodersRefuseIsListedEveryTimeTheBookIsRead) {
  const struct {
    const char* pszName;
    Bytes picture;
  } cases[] = {
      {"an icon image of the core header", IconWithCoreHeader()},
      {"the icon that ended the e-book", IconOfThreeImagesFirstWideRle4()},
      {"the TIFF whose tiles kept memory", TiffOfOneTileWiderThanIt()},
  };
  for (const auto& c : cases) {
    BookDocument source;
    NewBook(source, BookType::Album);
    source.sections[SectionId::Content].arrPages[0].arrImage.at(0).KeepUndecoded(Bytes(c.picture),
                                                                                 ImageFormatJpeg);
    const Bytes bytes = BookBytes(source, true);
    for (int nRead = 1; nRead <= 2; ++nRead) {
      SCOPED_TRACE(std::string(c.pszName) + ", read " + std::to_string(nRead));
      ReaderBookDocument doc = DefaultBook();
      std::vector<UnreadPicture> unread;
      ASSERT_EQ(LoadBookResourceBytes(bytes.data(), static_cast<DWORD>(bytes.size()), doc, L"Story",
                                      nullptr, &unread),
                BookResourceLoad::Read);
      ASSERT_EQ(1u, unread.size());
      EXPECT_EQ(SectionId::Content, unread[0].nSection);
      EXPECT_EQ(0, unread[0].nPage);
      EXPECT_EQ(0, unread[0].nElement);
      EXPECT_FALSE(unread[0].why.IsTooLarge());
      EXPECT_TRUE(doc.sections[SectionId::Content].arrPages[0].arrImage.at(0)->IsNull());
    }
  }
}

TEST_F(ReaderBookLoaderTest, WithoutAResourceNothingIsWrittenAndTheDefaultBookStays) {
  ReaderBookDocument doc = DefaultBook();
  // The test program itself carries no book.
  EXPECT_EQ(ExtractBookResource(GetModuleHandleW(nullptr), doc, L"Story"), BookResourceLoad::NoBook);
  ExpectDefaultBook(doc);
  EXPECT_TRUE(doc.strPath.IsEmpty());
  EXPECT_FALSE(ScratchFolder::Exists(TempBookFile()));
}

struct ExtractJob {
  HMODULE hModule;
  ReaderBookDocument doc;
  HANDLE hStop;
  BookResourceLoad result;
};

DWORD WINAPI ExtractOnThread(LPVOID pParam) {
  ExtractJob& job = *static_cast<ExtractJob*>(pParam);
  job.result = ExtractBookResource(job.hModule, job.doc, L"Story", job.hStop);
  return 0;
}

// The book is read from the program's memory: another program holding the temporary book file for
// as long as it likes keeps no e-book from its cover. A loader stopped before it began reads nothing.
TEST_F(ReaderBookLoaderTest, TheBookIsReadWhileTheTemporaryFileIsLockedAndNotOnceStopped) {
  theApp.fScale = 1.0f;
  BookDocument source;
  NewBook(source, BookType::Normal);
  source.strAuthor = L"read";
  const std::wstring program = ProgramWithBook(BookBytes(source, true));
  HMODULE hModule = LoadProgram(program);
  const HANDLE hStop = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  ExtractJob reading{hModule, DefaultBook(), nullptr, BookResourceLoad::NoBook};
  ExtractJob stopped{hModule, DefaultBook(), hStop, BookResourceLoad::NoBook};
  {
    TempBookFileLock lock;
    for (ExtractJob* pJob : {&reading, &stopped}) {
      const HANDLE hThread = CreateThread(nullptr, 0, &ExtractOnThread, pJob, 0, nullptr);
      ASSERT_NE(hThread, nullptr);
      EXPECT_EQ(WaitForSingleObject(hThread, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
      CloseHandle(hThread);
    }
    EXPECT_FALSE(ScratchFolder::Exists(TempBookFile()));
  }
  CloseHandle(hStop);
  EXPECT_EQ(reading.result, BookResourceLoad::Read);
  EXPECT_EQ(reading.doc.strAuthor, CString(L"read"));
  EXPECT_EQ(stopped.result, BookResourceLoad::GivenUp);
  ExpectDefaultBook(stopped.doc);
  EXPECT_TRUE(stopped.doc.strAuthor.IsEmpty());
}

// The loader hands the book over before it writes a byte of its media: the working copies are
// named, not yet made, and written once the book is handed over; a stop set meanwhile leaves the
// rest unwritten.
TEST_F(ReaderBookLoaderTest, TheBookIsHandedOverBeforeItsMediaFilesAreWritten) {
  theApp.fScale = 1.0f;
  BookDocument source;
  NewBook(source, BookType::FlashCollection);
  source.arrMusic.push_back(Audio(SourceDir(), L"a.mp3", 1));
  source.arrMusic.push_back(Audio(SourceDir(), L"b.mp3", 2));
  FlashItem& flash = source.sections[SectionId::Content].arrPages[0].arrFlash.at(0);
  const AudioItem movie = Audio(SourceDir(), L"m.swf", 3);
  flash.nSize = movie.nSize;
  flash.strWorkPath = movie.strWorkPath;
  const std::wstring program = ProgramWithBook(BookBytes(source, true));
  HMODULE hModule = LoadProgram(program);
  ASSERT_NE(hModule, nullptr);

  const auto workPaths = [](const ReaderBookDocument& doc) {
    return std::vector<std::wstring>{
        static_cast<LPCWSTR>(doc.arrMusic.at(0).strWorkPath),
        static_cast<LPCWSTR>(doc.arrMusic.at(1).strWorkPath),
        static_cast<LPCWSTR>(doc.sections[SectionId::Content].arrPages[0].arrFlash.at(0).strWorkPath)};
  };
  for (bool bStopped : {false, true}) {
    SCOPED_TRACE(bStopped ? "stopped when handed over" : "read to the end");
    const HANDLE hStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ReaderBookDocument doc = DefaultBook();
    std::vector<std::wstring> paths;
    std::vector<CString> unwritten;
    int nHandedOver = 0;
    const BookResourceLoad result = ExtractBookResource(
        hModule, doc, L"Story", hStop, nullptr, [&](BookResourceLoad handed) {
          ++nHandedOver;
          EXPECT_EQ(handed, BookResourceLoad::Read);
          EXPECT_FALSE(WaitForPendingCopies(0)) << "a player may open a copy not yet written";
          paths = workPaths(doc);
          for (const std::wstring& path : paths) EXPECT_FALSE(ScratchFolder::Exists(path)) << path;
          if (bStopped) SetEvent(hStop);
        }, &unwritten);
    CloseHandle(hStop);
    EXPECT_EQ(result, BookResourceLoad::Read);
    EXPECT_EQ(nHandedOver, 1);
    EXPECT_TRUE(WaitForPendingCopies(0)) << "players wait once the loader has ended";
    EXPECT_TRUE(unwritten.empty()) << "a stop is no failure to write";
    ASSERT_EQ(paths.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      if (bStopped)
        EXPECT_FALSE(ScratchFolder::Exists(paths[i])) << paths[i];
      else
        EXPECT_EQ(ScratchFolder::ReadBytes(paths[i]), PatternBytes(100, i + 1)) << paths[i];
    }
  }
}

// A working copy the loader cannot make or write is told, not skipped: it is listed as
// unwritten, and the copies after it are written all the same. A temporary folder that takes no
// file lists every copy, each under the name its entry refers to.
TEST_F(ReaderBookLoaderTest, ACopyThatCannotBeMadeOrWrittenIsListedAndTheOthersAreWritten) {
  theApp.fScale = 1.0f;
  BookDocument source;
  NewBook(source, BookType::FlashCollection);
  source.arrMusic.push_back(Audio(SourceDir(), L"a.mp3", 1));
  source.arrMusic.push_back(Audio(SourceDir(), L"b.mp3", 2));
  FlashItem& flash = source.sections[SectionId::Content].arrPages[0].arrFlash.at(0);
  const AudioItem movie = Audio(SourceDir(), L"m.swf", 3);
  flash.nSize = movie.nSize;
  flash.strWorkPath = movie.strWorkPath;
  const std::wstring program = ProgramWithBook(BookBytes(source, false));
  HMODULE hModule = LoadProgram(program);
  ASSERT_NE(hModule, nullptr);
  const struct {
    const char* name;
    bool bFolderMissing;  // else another program holds the first song's copy
  } cases[] = {{"a copy held while it is written", false}, {"no temporary folder", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring tempDir = c.bFolderMissing ? folder.File(L"gone\\") : TempDir();
    theApp.strTempDir = tempDir.c_str();
    ReaderBookDocument doc = DefaultBook();
    HANDLE hHeld = INVALID_HANDLE_VALUE;
    std::vector<CString> unwritten;
    EXPECT_EQ(ExtractBookResource(
                  hModule, doc, L"Story", nullptr, nullptr,
                  [&](BookResourceLoad) {
                    if (!c.bFolderMissing)
                      hHeld = CreateFileW(doc.arrMusic.at(0).strWorkPath, GENERIC_READ, 0, nullptr,
                                          CREATE_NEW, 0, nullptr);
                  },
                  &unwritten),
              BookResourceLoad::Read);
    EXPECT_TRUE(WaitForPendingCopies(0));
    if (hHeld != INVALID_HANDLE_VALUE) CloseHandle(hHeld);
    const std::vector<CString> copies = {
        doc.arrMusic.at(0).strWorkPath, doc.arrMusic.at(1).strWorkPath,
        doc.sections[SectionId::Content].arrPages[0].arrFlash.at(0).strWorkPath};
    for (const CString& copy : copies)
      EXPECT_EQ(0, copy.Find(tempDir.c_str())) << static_cast<LPCWSTR>(copy);
    if (c.bFolderMissing) {
      EXPECT_EQ(unwritten, copies);
      continue;
    }
    EXPECT_EQ(unwritten, std::vector<CString>{copies[0]});
    EXPECT_TRUE(ScratchFolder::ReadBytes(static_cast<LPCWSTR>(copies[0])).empty());
    EXPECT_EQ(ScratchFolder::ReadBytes(static_cast<LPCWSTR>(copies[1])), PatternBytes(100, 2));
    EXPECT_EQ(ScratchFolder::ReadBytes(static_cast<LPCWSTR>(copies[2])), PatternBytes(100, 3));
  }
}

TEST(UnwrittenCopiesMessage, NamesTheFirstTenAndCountsThemAll) {
  std::vector<CString> unwritten;
  for (int i = 0; i < 12; ++i) unwritten.push_back(CString(L"C:\\t\\KwA") + CString(std::to_wstring(i).c_str()));
  const CString strTwelve = UnwrittenCopiesMessage(unwritten);
  EXPECT_NE(-1, strTwelve.Find(L"KwA9"));
  EXPECT_EQ(-1, strTwelve.Find(L"KwA10"));
  EXPECT_NE(-1, strTwelve.Find(L"\u5171 12 \u4E2A"));
  unwritten.resize(1);
  EXPECT_EQ(CString(L"\u4EE5\u4E0B\u5A92\u4F53\u6587\u4EF6\u65E0\u6CD5\u5199\u5165\uFF0C\u4E0D\u80FD\u64AD\u653E\uFF1A\nC:\\t\\KwA0"),
            UnwrittenCopiesMessage(unwritten));
}

}  // namespace
