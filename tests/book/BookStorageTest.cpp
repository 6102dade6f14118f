// Saving, opening and publishing, mostly with the file dialogs replaced by a stand-in: what is
// asked and when, what lands on disk (and what does not), the busy flag, the status texts, the
// published program's resources; and the system's dialogs as they are shown.
#include <gtest/gtest.h>

#include "book/BookFile.h"
#include "book/BookPathDialog.h"
#include "book/BookStorage.h"
#include "book/NewBook.h"
#include "book/Scrambler.h"
#include "book/TempBookFileLock.h"
#include "tests/book/BookEquality.h"
#include "tests/book/ImportSwap.h"
#include "tests/book/SampleBooks.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/HangBound.h"
#include "tests/platform/imagekit/ForgedPictures.h"

#include <dlgs.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <thread>
#include <utility>

namespace {

const CString kSavingText = L"\u6B63\u5728\u4FDD\u5B58\u4E2D...";
const CString kLoadingText = L"\u6B63\u5728\u88C5\u8F7D\u4E2D...";

// Answers the save dialog from a list ("" cancels) and records every request.
class ScriptedPathDialog : public BookPathDialog {
 public:
  ScriptedPathDialog() { Install(this); }
  ~ScriptedPathDialog() override { Install(nullptr); }

  BOOL AskSavePath(const BookPathRequest& request, CString& strPath) override {
    requests.push_back(request);
    if (whileAsked) std::exchange(whileAsked, nullptr)();
    if (answers.empty()) return FALSE;
    const std::wstring answer = answers.front();
    answers.pop_front();
    if (answer.empty()) return FALSE;
    strPath = answer.c_str();
    return TRUE;
  }

  BOOL ConfirmGoOn(const CString& strMessage) override {
    questions.push_back(strMessage);
    if (whileConfirming) std::exchange(whileConfirming, nullptr)();
    return bGoOn;
  }

  std::deque<std::wstring> answers;
  std::vector<BookPathRequest> requests;
  // Runs once, while the next path is asked for (a real file dialog handles messages meanwhile).
  std::function<void()> whileAsked;
  bool bGoOn = true;
  std::vector<CString> questions;
  // Runs once, while the next question is asked (a message box handles messages meanwhile).
  std::function<void()> whileConfirming;
};

// The publish worker is not waited for by the program; the tests wait for its busy flag, as long
// as a job that does not hang may take.
bool WaitUntilIdle(const BookDocument& doc) {
  const ULONGLONG nUntil = GetTickCount64() + kHangMs;
  while (*static_cast<const volatile int*>(&doc.bBusy)) {
    if (GetTickCount64() > nUntil) return false;
    Sleep(10);
  }
  return true;
}

// An RT_RCDATA resource of the program, in the given language or (-1) in any.
std::vector<BYTE> ProgramResource(const std::wstring& program, int nId, int nLanguage = -1) {
  std::vector<BYTE> bytes;
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return bytes;
  HRSRC resource =
      nLanguage < 0
          ? FindResourceW(module, MAKEINTRESOURCEW(nId), RT_RCDATA)
          : FindResourceExW(module, RT_RCDATA, MAKEINTRESOURCEW(nId), static_cast<WORD>(nLanguage));
  if (resource) {
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    bytes.assign(data, data + SizeofResource(module, resource));
  }
  FreeLibrary(module);
  return bytes;
}

std::vector<BYTE> Text(const char* text) { return std::vector<BYTE>(text, text + strlen(text)); }

class BookStorageTest : public testing::Test {
 protected:
  BookStorageTest() : host(1.0f) {
    host.strTempDir = (folder.Path() + L"temp\\").c_str();
    host.strExeDir = (folder.Path() + L"exe\\").c_str();
    for (const CString& dir : {host.strTempDir, host.strExeDir})
      CreateDirectoryW(dir, nullptr);
    CreateDirectoryW(SourceDir().c_str(), nullptr);
    CreateDirectoryW(OutDir().c_str(), nullptr);
  }

  void InstallReaders() {
    CopyFileW(BOOK_STUB_DIR L"\\book_reader_stub.exe", host.strExeDir + L"PagoraReader.exe",
              FALSE);
    CopyFileW(BOOK_STUB_DIR L"\\book_viewer_stub.exe", host.strExeDir + L"PagoraViewer.exe",
              FALSE);
  }

  std::wstring SourceDir() const { return folder.Path() + L"src\\"; }
  // The folder that saved and published files go to.
  std::wstring OutDir() const { return folder.Path() + L"out\\"; }

  // The scrambled book file of the document, as WriteBookFile and ScrambleBookFile make it.
  std::vector<BYTE> ScrambledBookOf(const BookDocument& doc) {
    const std::wstring path = folder.File(L"expected.efx");
    EXPECT_TRUE(WriteBookFile(doc, path.c_str()));
    EXPECT_EQ(1, ScrambleBookFile(path.c_str()));
    std::vector<BYTE> bytes = ScratchFolder::ReadBytes(path);
    DeleteFileW(path.c_str());
    return bytes;
  }

  std::vector<std::wstring> OutFiles() const {
    std::vector<std::wstring> names;
    for (const std::wstring& name : folder.ListFiles())
      if (name.rfind(L"out\\", 0) == 0) names.push_back(name.substr(4));
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder folder;
  TestBookHost host;
  ScriptedPathDialog dialog;
};

void ExpectRequest(const BookPathRequest& request, const wchar_t* ext, const wchar_t* filter,
                   const wchar_t* title) {
  EXPECT_STREQ(ext, request.pszDefExt);
  EXPECT_STREQ(filter, request.pszFilter);
  EXPECT_STREQ(title, request.pszTitle);
  EXPECT_EQ(static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), request.dwFlags);
}

}  // namespace

// ---- Save and open

TEST_F(BookStorageTest, SaveThenOpenGivesTheBookBackAndLeavesTheFileAsItWas) {
  BookDocument doc;
  BuildSampleBook(doc, BookType::MusicBox, AllMediaKinds(), SourceDir());
  doc.bModified = 1;
  const std::wstring path = OutDir() + L"\u6211\u7684\u4E66.efx";
  dialog.answers = {path};

  ASSERT_EQ(1, SaveBook(doc, 0));
  ASSERT_EQ(1u, dialog.requests.size());
  ExpectRequest(dialog.requests[0], L"efx", L"Pagora\u4E66\u7C4D\u6587\u4EF6(*.efx)|*.efx||",
                L"\u4FDD\u5B58Pagora\u4E66\u7C4D\u6587\u4EF6");
  EXPECT_EQ(CString(path.c_str()), doc.strPath);
  EXPECT_EQ(0, doc.bModified);
  WaitForBookJob();
  EXPECT_EQ(0, doc.bBusy);
  EXPECT_EQ((std::vector<CString>{kSavingText, L""}), host.arrStatus);
  const std::vector<BYTE> saved = ScratchFolder::ReadBytes(path);
  EXPECT_TRUE(saved == ScrambledBookOf(doc)) << "a save writes the scrambled book file";
  EXPECT_EQ(std::vector<std::wstring>{L"\u6211\u7684\u4E66.efx"}, OutFiles());

  for (bool bReadOnly : {false, true}) {
    SCOPED_TRACE(bReadOnly ? "read-only" : "writable");
    SetFileAttributesW(path.c_str(), bReadOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
    host.arrStatus.clear();
    const int nRefreshes = host.nRefreshCount;
    BookDocument opened;
    NewBook(opened, BookType::Normal);
    opened.bModified = 1;
    ASSERT_EQ(1, LoadBook(opened, path.c_str()));
    EXPECT_TRUE(ScratchFolder::ReadBytes(path) == saved);
    ExpectSameBook(doc, opened, 1.0f);
    EXPECT_EQ(CString(path.c_str()), opened.strPath);
    EXPECT_EQ(0, opened.bBusy);
    EXPECT_EQ(0, opened.bModified);
    EXPECT_EQ(nRefreshes + 1, host.nRefreshCount);
    EXPECT_EQ((std::vector<CString>{kLoadingText, L""}), host.arrStatus);
  }
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Characters the book file cannot store are named before a save or publish replaces them; the
// user goes on (and the file is written as before) or stops (and nothing is written or changed).
TEST_F(BookStorageTest, CharactersTheFileCannotStoreAreNamedBeforeSavingOrPublishing) {
  InstallReaders();
  BookDocument doc;
  BuildSampleBook(doc, BookType::MusicBox, MediaKindsOfType(BookType::MusicBox), SourceDir());
  doc.strAuthor = L"\u00A9 2024\u00A0\u00BD";
  BookPage& page = doc.sections[SectionId::Cover].arrPages[0];
  ASSERT_FALSE(page.arrBoxText.empty());
  host.BuildCharItems(doc.arrFonts, page.arrBoxText[0], L"\uD55C\U0001F600\u00A9", 16, 0,
                      FW_NORMAL);
  const CString strExpected =
      L"\u4E66\u7C4D\u6587\u4EF6\u65E0\u6CD5\u4FDD\u5B58\u4EE5\u4E0B\u5B57\u7B26\uFF0C"
      L"\u4FDD\u5B58\u540E\u5B83\u4EEC\u5C06\u53D8\u4E3A\u201C?\u201D\uFF1A\n"
      L"\u00A9 U+00A0 \u00BD \uD55C \U0001F600\n\u5171 6 \u4E2A\u3002\u662F\u5426\u7EE7\u7EED?";
  const std::wstring path = OutDir() + L"book.efx", target = OutDir() + L"book.exe";

  // Stopped: nothing is written, and the book keeps its path and its unsaved mark.
  dialog.bGoOn = false;
  doc.bModified = 1;
  dialog.answers = {path, target};
  EXPECT_EQ(0, SaveBook(doc, 0));
  EXPECT_EQ(0, PublishBook(doc));
  ASSERT_EQ((std::vector<CString>{strExpected, strExpected}), dialog.questions);
  EXPECT_EQ(CString(), doc.strPath);
  EXPECT_EQ(1, doc.bModified);
  EXPECT_EQ(0, doc.bBusy);
  EXPECT_TRUE(OutFiles().empty());

  // Gone on: the file is what a save writes, the characters replaced as the format has it.
  dialog.bGoOn = true;
  dialog.answers = {path, target};
  ASSERT_EQ(1, SaveBook(doc, 0));
  WaitForBookJob();
  EXPECT_TRUE(ScratchFolder::ReadBytes(path) == ScrambledBookOf(doc));
  ASSERT_EQ(1, PublishBook(doc));
  ASSERT_TRUE(WaitUntilIdle(doc));
  EXPECT_TRUE(ProgramResource(target, IDR_BOOKDATA, 1033) == ScrambledBookOf(doc));
  EXPECT_EQ(4u, dialog.questions.size());

  // A book the file stores whole asks nothing.
  BookDocument plain;
  BuildSampleBook(plain, BookType::Normal, MediaKinds(), SourceDir());
  dialog.answers = {path};
  ASSERT_EQ(1, SaveBook(plain, 1));
  WaitForBookJob();
  EXPECT_EQ(4u, dialog.questions.size());
}

// Pictures that could not be decoded are no reason to refuse a book, but the author is told how
// many could not be shown; a book whose pictures all decode opens without a word.
TEST_F(BookStorageTest, OpeningTellsOfPicturesThatCouldNotBeShown) {
  BookDocument doc;
  BuildSampleBook(doc, BookType::Album, MediaKindsOfType(BookType::Album), SourceDir());
  const std::wstring path = OutDir() + L"book.efx";
  ASSERT_TRUE(WriteBookFile(doc, path.c_str()));
  BookDocument opened;
  ASSERT_EQ(1, LoadBook(opened, path.c_str()));
  EXPECT_TRUE(host.arrMessages.empty());

  doc.sections[SectionId::Cover].bHasImage = 1;
  doc.sections[SectionId::Cover].imgBack.KeepUndecoded(PatternBytes(300, 1), ImageFormatJpeg);
  BookPage& page = doc.sections[SectionId::Content].arrPages[0];
  ASSERT_FALSE(page.arrImage.empty());
  page.arrImage[0].KeepUndecoded(PatternBytes(500, 2), ImageFormatGif);
  doc.sections[SectionId::Preface].bHasImage = 1;
  doc.sections[SectionId::Preface].imgBack.KeepUndecoded(MutatedJpeg(), ImageFormatJpeg);
  ASSERT_TRUE(WriteBookFile(doc, path.c_str()));
  ASSERT_EQ(1, LoadBook(opened, path.c_str()));
  ASSERT_EQ(1u, host.arrMessages.size());
  EXPECT_EQ(CString(L"以下图片无法读取，未能载入：\n封面的背景图片\n"
                    L"前言的背景图片：图片太大（52171 × 51915 像素），无法读取。\n第1页的第1张图片"),
            host.arrMessages[0]);
  EXPECT_TRUE(opened.sections[SectionId::Content].arrPages[0].arrImage[0].IsUndecoded());
}

// A block is judged by what its bytes are, whatever its GIF flag expects: a picture of any format
// whose headers declare a size beyond the limits is named with that size, as the e-book names it,
// and saved again as it was read. A block not marked GIF makes this book mostly photos, read from
// a mapped copy; one marked GIF is no photo, and its book is read from the file.
TEST_F(BookStorageTest, APictureTooLargeIsNamedWithItsSizeWhateverFormatItsBlockHolds) {
  const std::wstring path = OutDir() + L"book.efx", again = OutDir() + L"again.efx";
  for (const ForgedFormat& format : ForgedFormats()) {
    // Formats without a signature of their own (a byte or two that much else starts with) are
    // told by no bytes.
    if (format.nFormat == ImageFormatTga || format.nFormat == ImageFormatPcx ||
        format.nFormat == ImageFormatWbmp)
      continue;
    for (const int nFlag : {ImageFormatJpeg, ImageFormatGif}) {
      SCOPED_TRACE(std::string(format.pszName) + (nFlag == ImageFormatGif ? ", marked GIF" : ""));
      std::vector<BYTE> block = format.forge(52171, 51915);
      block.resize(64 * 1024);
      BookDocument doc;
      NewBook(doc, BookType::Album);
      BookPage& page = doc.sections[SectionId::Content].arrPages[0];
      ASSERT_FALSE(page.arrImage.empty());
      page.arrImage[0].KeepUndecoded(std::move(block), nFlag);
      ASSERT_TRUE(WriteBookFile(doc, path.c_str()));
      host.arrMessages.clear();

      BookDocument opened;
      ASSERT_EQ(1, LoadBook(opened, path.c_str()));
      ASSERT_EQ(1u, host.arrMessages.size());
      EXPECT_EQ(CString(L"以下图片无法读取，未能载入：\n第1页的第1张图片：图片太大（52171 × 51915 像素），无法读取。"),
                host.arrMessages[0]);
      ASSERT_TRUE(WriteBookFile(opened, again.c_str()));
      EXPECT_TRUE(ScratchFolder::ReadBytes(again) == ScratchFolder::ReadBytes(path));
    }
  }
}

// A book written before both programs told a JPEG or a GIF by its signature alone: a block without
// it, whatever its GIF flag says, is named as a picture that cannot be read (with no size), as the
// e-book names it, and saved again as it was read.
TEST_F(BookStorageTest, ABlockWithoutTheSignatureOfItsFormatIsNamedUnreadableAndSavedAsItWasRead) {
  const std::wstring path = OutDir() + L"book.efx", again = OutDir() + L"again.efx";
  const struct {
    const char* pszName;
    std::vector<BYTE> block;
    int nFlag;
  } cases[] = {
      {"a JPEG with a stray byte after its start", JpegWithStrayByteAfterItsStart(), ImageFormatJpeg},
      {"a GIF of version 88a", GifOfVersion88a(), ImageFormatGif},
      {"a block starting FIF89a declaring a vast screen", UnsignedGifDeclaringAVastScreen(), ImageFormatGif},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    BookDocument doc;
    NewBook(doc, BookType::Album);
    BookPage& page = doc.sections[SectionId::Content].arrPages[0];
    ASSERT_FALSE(page.arrImage.empty());
    page.arrImage[0].KeepUndecoded(std::vector<BYTE>(c.block), c.nFlag);
    ASSERT_TRUE(WriteBookFile(doc, path.c_str()));
    host.arrMessages.clear();

    BookDocument opened;
    ASSERT_EQ(1, LoadBook(opened, path.c_str()));
    ASSERT_EQ(1u, host.arrMessages.size());
    EXPECT_EQ(CString(L"以下图片无法读取，未能载入：\n第1页的第1张图片"), host.arrMessages[0]);
    ASSERT_TRUE(WriteBookFile(opened, again.c_str()));
    EXPECT_TRUE(ScratchFolder::ReadBytes(again) == ScratchFolder::ReadBytes(path));
  }
}

TEST_F(BookStorageTest, DialogIsShownOnlyWithoutAPathOrForSaveAs) {
  const std::wstring oldPath = OutDir() + L"old.efx", newPath = OutDir() + L"new.efx";
  struct Case {
    const char* name;
    bool bTitled;
    int bSaveAs;
    std::wstring answer;  // "" cancels
    size_t nAsked;
    int nResult;
    std::wstring expectedPath;
    int nModified;
  };
  const Case cases[] = {
      {"untitled, cancelled", false, 0, L"", 1, 0, L"", 1},
      {"untitled save-as, cancelled", false, 1, L"", 1, 0, L"", 1},
      {"untitled, chosen", false, 0, newPath, 1, 1, newPath, 0},
      {"titled, plain save", true, 0, newPath, 0, 1, oldPath, 0},
      {"titled save-as, cancelled", true, 1, L"", 1, 0, oldPath, 1},
      {"titled save-as, chosen", true, 1, newPath, 1, 1, newPath, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileW(oldPath.c_str());
    DeleteFileW(newPath.c_str());
    BookDocument doc;
    NewBook(doc, BookType::Comic);
    doc.strPath = c.bTitled ? oldPath.c_str() : L"";
    doc.bModified = 1;
    dialog.requests.clear();
    dialog.answers = {c.answer};

    EXPECT_EQ(c.nResult, SaveBook(doc, c.bSaveAs));
    WaitForBookJob();
    EXPECT_EQ(c.nAsked, dialog.requests.size());
    EXPECT_EQ(CString(c.expectedPath.c_str()), doc.strPath);
    EXPECT_EQ(c.nModified, doc.bModified);
    EXPECT_EQ(c.nResult == 1, ScratchFolder::Exists(c.expectedPath));
  }
}

// A busy document (a publish or a save running) refuses a second save, a publish and an open.
// Each save and publish is refused before its dialog and told; nothing changes and nothing is
// written.
TEST_F(BookStorageTest, BusyDocumentRefusesEveryOperation) {
  InstallReaders();
  const std::wstring target = OutDir() + L"book.exe", bookPath = OutDir() + L"a.efx";
  ScratchFolder::WriteBytes(target, Text("an earlier program"));
  BookDocument saved;
  NewBook(saved, BookType::Album);
  ASSERT_TRUE(WriteBookFile(saved, bookPath.c_str()));

  BookDocument doc;
  NewBook(doc, BookType::Normal);
  doc.bBusy = 1;
  doc.bModified = 1;
  dialog.answers = {OutDir() + L"b.efx", target};
  EXPECT_EQ(0, SaveBook(doc, 0));
  EXPECT_TRUE(doc.strPath.IsEmpty());
  EXPECT_EQ(0, PublishBook(doc));
  EXPECT_EQ(0, LoadBook(doc, bookPath.c_str()));
  EXPECT_EQ(BookType::Normal, doc.nBookType);
  EXPECT_TRUE(doc.strPath.IsEmpty());

  doc.strPath = bookPath.c_str();
  EXPECT_EQ(0, SaveBook(doc, 1));
  EXPECT_EQ(0u, dialog.requests.size()) << "refused before the dialog";
  EXPECT_EQ(1, doc.bModified);
  EXPECT_EQ(1, doc.bBusy);
  EXPECT_TRUE(host.arrStatus.empty());
  EXPECT_EQ(0, host.nRefreshCount);
  EXPECT_TRUE(ScratchFolder::ReadBytes(target) == Text("an earlier program"));
  EXPECT_EQ((std::vector<std::wstring>{L"a.efx", L"book.exe"}), OutFiles());
  const CString strRunning = L"上一次保存或生成电子书尚未完成";
  const wchar_t* const kHeadlines[] = {L"无法保存文件\n", L"无法生成电子书\n", L"无法保存文件\n"};
  ASSERT_EQ(std::size(kHeadlines), host.arrMessages.size()) << "each save and publish is told";
  for (size_t i = 0; i < host.arrMessages.size(); ++i) {
    EXPECT_EQ(0, host.arrMessages[i].Find(kHeadlines[i])) << i;
    EXPECT_NE(-1, host.arrMessages[i].Find(strRunning)) << i;
  }
}

// The worker writes what the book was when the save began, whatever happens to it afterwards;
// an open started meanwhile waits for the save and reads the finished file.
TEST_F(BookStorageTest, SaveWritesTheBookAsItWasWhenItStarted) {
  BookDocument doc;
  BuildSampleBook(doc, BookType::Album, AllMediaKinds(), SourceDir());
  const BookDocument original = doc;
  const std::wstring path = OutDir() + L"book.efx";
  dialog.answers = {path};
  ASSERT_EQ(1, SaveBook(doc, 0));
  NewBook(doc, BookType::Normal);  // the new-book command, right after the save began

  BookDocument opened;
  NewBook(opened, BookType::Normal);
  ASSERT_EQ(1, LoadBook(opened, path.c_str()));
  ExpectSameBook(original, opened, 1.0f);
  EXPECT_EQ(0, doc.bBusy);
}

// A save that cannot be done (the file held open by another program, a folder that is gone, a
// folder that is a file; as a plain save and as a save-as) keeps the previous file, leaves the
// book modified with the path it had, and tells which file could not be written and why; that the
// earlier file did not change is said only where there was one.
TEST_F(BookStorageTest, FailedSaveIsToldAndKeepsThePreviousFileAndTheUnsavedMark) {
  const std::wstring path = OutDir() + L"book.efx";
  ScratchFolder::WriteBytes(path, Text("the previous save"));
  ScratchFolder::WriteBytes(OutDir() + L"not-a-folder", Text("a file"));
  struct Case {
    const char* name;
    std::wstring target;  // a save-as to this path; "" saves to the book's own path
    bool bHold;           // the previous file held open without sharing
  };
  const Case cases[] = {
      {"held open", L"", true},
      {"folder gone", OutDir() + L"missing\\book.efx", false},
      {"folder is a file", OutDir() + L"not-a-folder\\book.efx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BookDocument doc;
    NewBook(doc, BookType::Normal);
    doc.strPath = path.c_str();
    doc.bModified = 1;
    host.arrMessages.clear();
    HANDLE holder = c.bHold ? CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr)
                            : INVALID_HANDLE_VALUE;
    ASSERT_EQ(c.bHold, holder != INVALID_HANDLE_VALUE);
    dialog.answers = {c.target};
    ASSERT_EQ(1, SaveBook(doc, c.target.empty() ? 0 : 1));
    EXPECT_FALSE(WaitForBookJob());
    if (c.bHold) CloseHandle(holder);
    EXPECT_EQ(1, doc.bModified);
    EXPECT_EQ(0, doc.bBusy);
    EXPECT_EQ(CString(path.c_str()), doc.strPath) << "the path last saved";
    EXPECT_EQ(CString(L""), host.arrStatus.back());
    EXPECT_TRUE(ScratchFolder::ReadBytes(path) == Text("the previous save"));
    EXPECT_EQ((std::vector<std::wstring>{L"book.efx", L"not-a-folder"}), OutFiles())
        << "no half-written file left";
    ASSERT_EQ(1u, host.arrMessages.size());
    const CString strTarget = c.target.empty() ? CString(path.c_str()) : CString(c.target.c_str());
    const CString strExpected = L"无法保存文件\n" + strTarget + L"\n";
    EXPECT_EQ(strExpected, host.arrMessages[0].Left(strExpected.GetLength()));
    EXPECT_GT(host.arrMessages[0].GetLength(), strExpected.GetLength() + 12) << "says why";
    // Only the held file was there before: the other targets are new names.
    EXPECT_EQ(c.bHold, host.arrMessages[0].Find(L"原有的文件没有改变") != -1);
  }
}

namespace {

// A host whose worker, saying its job ended, waits until the user-interface thread answers a
// message: that thread hears of the end while the worker's last step is still to come.
class HeldEndHost : public TestBookHost {
 public:
  HeldEndHost()
      : hSaid(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        hUiWindow(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  nullptr, nullptr)) {}
  ~HeldEndHost() override {
    DestroyWindow(hUiWindow);
    CloseHandle(hSaid);
  }
  void BookJobEnded() override {
    SetEvent(hSaid);
    SendMessageW(hUiWindow, WM_NULL, 0, 0);
  }
  const HANDLE hSaid;
  const HWND hUiWindow;
};

}  // namespace

// The word that a job ended may come before the worker's last step: the job is then waited for
// and told, not left for the next command to find.
TEST_F(BookStorageTest, AJobWhoseEndIsHeardBeforeItsLastStepIsTold) {
  ScratchFolder::WriteBytes(OutDir() + L"not-a-folder", Text("a file"));
  HeldEndHost held;
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  doc.bModified = 1;
  dialog.answers = {OutDir() + L"not-a-folder\\book.efx"};
  ASSERT_EQ(1, SaveBook(doc, 0));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(held.hSaid, kHangMs));
  TellEndedBookJob();
  EXPECT_EQ(1u, held.arrMessages.size()) << "the failed save was not told";
  EXPECT_TRUE(doc.strPath.IsEmpty()) << "the book keeps the name it had";
  WaitForBookJob();  // lets the worker's word through when it was not waited for
  EXPECT_EQ(1, doc.bModified);
}

namespace {

// While it exists, this thread's calls of SetEvent (the one that hands a save to the thread
// that runs the jobs among them) return only once another thread has set an event, as a worker
// does last when its job ends: the worker running the job through first, made certain however
// the threads are scheduled.
class WorkerRunsFirst {
 public:
  WorkerRunsFirst() : m_swap(reinterpret_cast<void*>(&::SetEvent), reinterpret_cast<void*>(&SetAndWait)) {
    s_pfnSet = reinterpret_cast<SetFn>(m_swap.Imported());
    s_dwThread = GetCurrentThreadId();
  }

  bool Installed() const { return m_swap.Installed(); }

 private:
  using SetFn = BOOL(WINAPI*)(HANDLE);

  static BOOL WINAPI SetAndWait(HANDLE hEvent) {
    if (GetCurrentThreadId() != s_dwThread) {
      const BOOL bSet = s_pfnSet(hEvent);
      InterlockedIncrement(&s_nOthersSet);
      return bSet;
    }
    const LONG nBefore = InterlockedCompareExchange(&s_nOthersSet, 0, 0);
    const BOOL bSet = s_pfnSet(hEvent);
    const ULONGLONG nUntil = GetTickCount64() + kHangMs;
    while (InterlockedCompareExchange(&s_nOthersSet, 0, 0) == nBefore && GetTickCount64() < nUntil)
      Sleep(1);
    return bSet;
  }

  static SetFn s_pfnSet;
  static DWORD s_dwThread;
  static volatile LONG s_nOthersSet;
  ImportSwap m_swap;
};

WorkerRunsFirst::SetFn WorkerRunsFirst::s_pfnSet = nullptr;
DWORD WorkerRunsFirst::s_dwThread = 0;
volatile LONG WorkerRunsFirst::s_nOthersSet = 0;



}  // namespace

// A save into a folder that does not exist fails as soon as its worker runs. However soon that
// is, the book stays marked as holding unsaved changes.
TEST_F(BookStorageTest, SaveThatFailsAtOnceKeepsTheUnsavedMark) {
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  doc.strPath = (OutDir() + L"missing\\book.efx").c_str();
  doc.bModified = 1;
  {
    WorkerRunsFirst workerRunsFirst;
    ASSERT_TRUE(workerRunsFirst.Installed());
    ASSERT_EQ(1, SaveBook(doc, 0));
    EXPECT_EQ(0, doc.bBusy) << "the worker has ended";
  }
  WaitForBookJob();
  EXPECT_EQ(1, doc.bModified);
  EXPECT_EQ(0, doc.bBusy);
  EXPECT_EQ(CString(L""), host.arrStatus.back());
}

namespace {

// While it exists, the writes, flushes, length changes and moves this program makes are counted,
// and the one numbered nFailAt (from 1) fails as a full disk would; 0 fails none.
class FailingSaveStep {
 public:
  explicit FailingSaveStep(int nFailAt)
      : m_write(reinterpret_cast<void*>(&::WriteFile), reinterpret_cast<void*>(&Write)),
        m_flush(reinterpret_cast<void*>(&::FlushFileBuffers), reinterpret_cast<void*>(&Flush)),
        m_setEnd(reinterpret_cast<void*>(&::SetEndOfFile), reinterpret_cast<void*>(&SetEnd)),
        m_move(reinterpret_cast<void*>(&::MoveFileExW), reinterpret_cast<void*>(&Move)) {
    s_pfnWrite = reinterpret_cast<WriteFn>(m_write.Imported());
    s_pfnFlush = reinterpret_cast<HandleFn>(m_flush.Imported());
    s_pfnSetEnd = reinterpret_cast<HandleFn>(m_setEnd.Imported());
    s_pfnMove = reinterpret_cast<MoveFn>(m_move.Imported());
    s_nSteps = 0;
    s_nFailAt = nFailAt;
  }

  bool Installed() const {
    return m_write.Installed() && m_flush.Installed() && m_move.Installed();
  }
  static int Steps() { return s_nSteps; }

 private:
  using WriteFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
  using HandleFn = BOOL(WINAPI*)(HANDLE);
  using MoveFn = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);

  static bool StepFails() {
    if (__atomic_add_fetch(&s_nSteps, 1, __ATOMIC_SEQ_CST) != s_nFailAt) return false;
    SetLastError(ERROR_DISK_FULL);
    return true;
  }
  static BOOL WINAPI Write(HANDLE h, LPCVOID p, DWORD n, LPDWORD pn, LPOVERLAPPED po) {
    return StepFails() ? FALSE : s_pfnWrite(h, p, n, pn, po);
  }
  static BOOL WINAPI Flush(HANDLE h) { return StepFails() ? FALSE : s_pfnFlush(h); }
  static BOOL WINAPI SetEnd(HANDLE h) { return StepFails() ? FALSE : s_pfnSetEnd(h); }
  static BOOL WINAPI Move(LPCWSTR from, LPCWSTR to, DWORD flags) {
    return StepFails() ? FALSE : s_pfnMove(from, to, flags);
  }

  static WriteFn s_pfnWrite;
  static HandleFn s_pfnFlush;
  static HandleFn s_pfnSetEnd;
  static MoveFn s_pfnMove;
  static int s_nSteps;
  static int s_nFailAt;
  ImportSwap m_write;
  ImportSwap m_flush;
  ImportSwap m_setEnd;
  ImportSwap m_move;
};

FailingSaveStep::WriteFn FailingSaveStep::s_pfnWrite = nullptr;
FailingSaveStep::HandleFn FailingSaveStep::s_pfnFlush = nullptr;
FailingSaveStep::HandleFn FailingSaveStep::s_pfnSetEnd = nullptr;
FailingSaveStep::MoveFn FailingSaveStep::s_pfnMove = nullptr;
int FailingSaveStep::s_nSteps = 0;
int FailingSaveStep::s_nFailAt = 0;

}  // namespace

// A save that fails at any of its writes, flushes or at the move into place: the previous file
// stays byte for byte, the book stays marked modified, no temporary file is left, and the next
// save succeeds. For a book of each type, failing each step in turn.
TEST_F(BookStorageTest, SaveFailingAtAnyStepKeepsThePreviousFile) {
  const std::wstring path = OutDir() + L"book.efx";
  for (int nType = BookType::Normal; nType <= BookType::MusicBox; ++nType) {
    SCOPED_TRACE(testing::Message() << "type " << nType);
    BookDocument doc;
    BuildSampleBook(doc, nType, MediaKindsOfType(nType), SourceDir());
    doc.strPath = path.c_str();
    doc.bModified = 1;
    int nSteps = 0;
    {
      FailingSaveStep counting(0);
      ASSERT_TRUE(counting.Installed());
      ASSERT_EQ(1, SaveBook(doc, 0));
      WaitForBookJob();
      nSteps = FailingSaveStep::Steps();
    }
    ASSERT_EQ(0, doc.bModified);
    ASSERT_GE(nSteps, 2) << "a save writes and moves";
    for (int nFailAt = 1; nFailAt <= nSteps; ++nFailAt) {
      SCOPED_TRACE(testing::Message() << "step " << nFailAt << " of " << nSteps);
      const std::vector<BYTE> previous = ScratchFolder::ReadBytes(path);
      doc.strAuthor.Format(L"author %d", nFailAt);
      doc.bModified = 1;
      {
        FailingSaveStep failing(nFailAt);
        ASSERT_EQ(1, SaveBook(doc, 0));
        WaitForBookJob();
      }
      EXPECT_TRUE(ScratchFolder::ReadBytes(path) == previous);
      EXPECT_EQ(1, doc.bModified);
      EXPECT_EQ(std::vector<std::wstring>{L"book.efx"}, OutFiles()) << "no temporary file left";

      ASSERT_EQ(1, SaveBook(doc, 0));
      WaitForBookJob();
      EXPECT_EQ(0, doc.bModified);
      BookDocument opened;
      ASSERT_EQ(1, ReadBookFile(opened, path.c_str()));
      EXPECT_TRUE(opened.strAuthor == doc.strAuthor);
    }
  }
}

TEST_F(BookStorageTest, OpeningWhatIsNotABookChangesNothing) {
  BookDocument doc;
  BuildSampleBook(doc, BookType::FlashCollection, AllMediaKinds(), SourceDir());
  doc.strPath = L"current.efx";
  const BookDocument before = doc;
  const std::wstring other = OutDir() + L"notes.txt";
  ScratchFolder::WriteBytes(other, Text("not a book"));
  EXPECT_EQ(0, LoadBook(doc, other.c_str()));
  EXPECT_EQ(0, LoadBook(doc, (OutDir() + L"missing.efx").c_str()));
  EXPECT_TRUE(ScratchFolder::ReadBytes(other) == Text("not a book"));
  EXPECT_EQ(CString(L"current.efx"), doc.strPath);
  ExpectSameBook(before, doc, 1.0f);
  EXPECT_EQ(0, doc.bBusy);
  EXPECT_EQ(0, host.nRefreshCount);
}

// A book whose pictures, decoded, would take more memory than the program can hold (forty photos
// of 12 megapixels: 1.9 GB of pixels) opens: its pictures are kept as their bytes, at the size
// their headers declare, until they are shown. One picture whose bytes are no JPEG is named.
TEST_F(BookStorageTest, ABookOfCameraPhotosOpensAndAnUnreadablePictureIsNamed) {
  ImagePixels pixels;
  ASSERT_TRUE(AllocatePixels(pixels, 4000, 3000));
  std::vector<BYTE> jpeg;
  ASSERT_TRUE(EncodeJpeg(pixels, 50, jpeg));
  pixels = ImagePixels();
  CRasterImage photo;
  ASSERT_TRUE(photo.Decode(jpeg.data(), jpeg.size(), ImageFormatJpeg));
  CRasterImage damaged;
  ASSERT_TRUE(damaged.Decode(jpeg.data(), jpeg.size(), ImageFormatJpeg));
  BookDocument large;
  NewBook(large, BookType::Album);
  BookSection& content = large.sections[SectionId::Content];
  content.arrPages[0].arrImage.assign(40, photo);
  content.arrPages[0].arrImageRect.assign(40, RECT{0, 0, 100, 100});
  AppendPage(large, content, BookType::Album);
  content.arrPages[1].arrImage[0] = damaged;
  photo.Destroy();
  damaged.Destroy();
  const std::wstring path = OutDir() + L"photos.efx";
  ASSERT_TRUE(WriteBookFile(large, path.c_str()));
  large = BookDocument();
  // The second page's picture: its start marker gone, so its bytes read as no JPEG.
  std::vector<BYTE> file = ScratchFolder::ReadBytes(path);
  const BYTE soi[] = {0xFF, 0xD8, 0xFF};
  auto last = std::find_end(file.begin(), file.end(), std::begin(soi), std::end(soi));
  ASSERT_NE(file.end(), last);
  *last = 0;
  ScratchFolder::WriteBytes(path, file);
  ScrambleBookFile(path.c_str());

  BookDocument doc;
  EXPECT_EQ(1, LoadBook(doc, path.c_str()));
  EXPECT_EQ(CString(L""), host.arrStatus.back());
  EXPECT_EQ(1, host.nRefreshCount);
  const std::vector<BookPage>& pages = doc.sections[SectionId::Content].arrPages;
  ASSERT_EQ(2u, pages.size());
  ASSERT_EQ(40u, pages[0].arrImage.size());
  for (const CRasterImage& image : pages[0].arrImage) {
    EXPECT_TRUE(image.IsStored());
    EXPECT_EQ(4000, image.GetWidth());
    EXPECT_EQ(3000, image.GetHeight());
  }
  ASSERT_EQ(1u, pages[1].arrImage.size());
  EXPECT_FALSE(pages[1].arrImage[0].IsValid());
  ASSERT_EQ(1u, host.arrMessages.size());
  EXPECT_EQ(CString(L"以下图片无法读取，未能载入：\n第2页的第1张图片"), host.arrMessages[0]);
  EXPECT_EQ(0, doc.bBusy);
}

// However many pictures a damaged book could not take in, the message names the first ten and
// says how many there are in all, so it fits a message box.
TEST(UnreadPicturesMessage, NamesTheFirstTenAndCountsThemAll) {
  struct Case { int nCount; int nLines; const wchar_t* pszLast; };
  const Case cases[] = {{1, 2, L"封面的背景图片"},
                        {10, 11, L"第9页的第1张图片"},
                        {11, 12, L"……共 11 张图片"},
                        {5000, 12, L"……共 5000 张图片"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nCount);
    std::vector<UnreadPicture> unread = {UnreadPicture{SectionId::Cover, 0, -1}};
    for (int i = 1; i < c.nCount; ++i) unread.push_back(UnreadPicture{SectionId::Content, i - 1, 0});
    const CString strText = UnreadPicturesMessage(unread);
    EXPECT_EQ(0, strText.Find(L"以下图片无法读取，未能载入：\n封面的背景图片"));
    int nLines = 1;
    for (int i = 0; i < strText.GetLength(); ++i) nLines += strText[i] == L'\n';
    EXPECT_EQ(c.nLines, nLines);
    EXPECT_EQ(CString(c.pszLast), strText.Mid(strText.ReverseFind(L'\n') + 1));
  }
}

// A picture refused for the size its headers declare is named with that size, on its line.
TEST(UnreadPicturesMessage, APictureTooLargeIsNamedWithItsSize) {
  const CString strText =
      UnreadPicturesMessage({UnreadPicture{SectionId::Preface, 0, -1, PictureRefusal{52171, 51915}},
                             UnreadPicture{SectionId::Content, 2, 0}});
  EXPECT_EQ(CString(L"以下图片无法读取，未能载入：\n前言的背景图片：图片太大（52171 × 51915 像素），无法读取。\n"
                    L"第3页的第1张图片"),
            strText);
}

// ---- Publish

TEST_F(BookStorageTest, PublishingPutsTheSavedBookIntoTheReaderOfTheType) {
  InstallReaders();
  const std::wstring samples = SamplesDir();
  struct Case { int nType; const char* marker; const wchar_t* name; };
  const Case cases[] = {{BookType::MusicBox, "MUSIC", L"Published-MusicBox.exe"},
                        {BookType::Album, "VIEWER", L"Published-Album.exe"},
                        {BookType::Normal, "VIEWER", L"Published-Normal.exe"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    BookDocument doc;
    BuildSampleBook(doc, c.nType, MediaKindsOfType(c.nType), SourceDir());
    // Outside checks read the published programs of two reader kinds where the tests leave them.
    const std::wstring target =
        (samples.empty() || c.nType == BookType::Normal ? OutDir() : samples) + c.name;
    ScratchFolder::WriteBytes(target, Text("an earlier program"));
    dialog.requests.clear();
    dialog.answers = {target};
    host.arrStatus.clear();

    ASSERT_EQ(1, PublishBook(doc));
    ASSERT_EQ(1u, dialog.requests.size());
    ExpectRequest(dialog.requests[0], L"exe",
                  L"Pagora\u7535\u5B50\u4E66\u7C4D\u6587\u4EF6(*.exe)|*.exe||",
                  L"\u4FDD\u5B58Pagora\u7535\u5B50\u4E66\u7C4D\u6587\u4EF6");
    EXPECT_EQ(CString(target.c_str()), doc.strTargetPath);
    EXPECT_EQ(PublishTempBookPath(), doc.strTempPath);
    ASSERT_TRUE(WaitUntilIdle(doc));
    EXPECT_EQ((std::vector<CString>{kSavingText, L""}), host.arrStatus);

    EXPECT_EQ(Text(c.marker), ProgramResource(target, 300))
        << "the reader of the type, its own resources kept";
    const std::vector<BYTE> book = ProgramResource(target, IDR_BOOKDATA, 1033);
    EXPECT_FALSE(book.empty());
    EXPECT_TRUE(book == ScrambledBookOf(doc)) << "the book resource is what a save writes";
    EXPECT_FALSE(ScratchFolder::Exists(static_cast<LPCWSTR>(PublishTempBookPath())));
    const CString tempFolder = PublishTempBookPath().Left(PublishTempBookPath().ReverseFind(L'\\'));
    EXPECT_TRUE(ScratchFolder::Exists(static_cast<LPCWSTR>(tempFolder)));
  }
  std::vector<std::wstring> published = {L"Published-Normal.exe"};
  if (samples.empty()) published = {L"Published-Album.exe", L"Published-MusicBox.exe",
                                    L"Published-Normal.exe"};
  EXPECT_EQ(published, OutFiles()) << "no copy of a reader left beside the targets";
}

TEST_F(BookStorageTest, MissingReaderLeavesTheTargetUntouched) {
  const std::wstring target = OutDir() + L"book.exe";
  ScratchFolder::WriteBytes(target, Text("an earlier program"));
  for (int nType : {BookType::MusicBox, BookType::Comic}) {
    SCOPED_TRACE(nType);
    BookDocument doc;
    NewBook(doc, nType);
    dialog.answers = {target};
    EXPECT_EQ(0, PublishBook(doc));
    EXPECT_EQ(0, doc.bBusy);
    EXPECT_TRUE(doc.strTargetPath.IsEmpty());
  }
  EXPECT_TRUE(ScratchFolder::ReadBytes(target) == Text("an earlier program"));
  EXPECT_EQ(std::vector<std::wstring>{L"book.exe"}, OutFiles());
  EXPECT_TRUE(host.arrStatus.empty());
  ASSERT_EQ(2u, host.arrMessages.size()) << "each publish says why it did not happen";
  EXPECT_NE(-1, host.arrMessages[0].Find(host.strExeDir + L"PagoraReader.exe"));
  EXPECT_NE(-1, host.arrMessages[1].Find(host.strExeDir + L"PagoraViewer.exe"));
}

// The book goes straight into the reader's copy: another instance holding the temporary book
// file does not hold the publish back.
TEST_F(BookStorageTest, PublishingWritesTheBookStraight) {
  InstallReaders();
  BookDocument doc;
  BuildSampleBook(doc, BookType::MusicBox, MediaKindsOfType(BookType::MusicBox), SourceDir());
  const std::wstring target = OutDir() + L"book.exe";
  TempBookFileLock otherInstance;

  dialog.answers = {target};
  ASSERT_EQ(1, PublishBook(doc));
  ASSERT_TRUE(WaitUntilIdle(doc));
  EXPECT_TRUE(WaitForBookJob());
  EXPECT_TRUE(ProgramResource(target, IDR_BOOKDATA, 1033) == ScrambledBookOf(doc));
  EXPECT_FALSE(ScratchFolder::Exists(static_cast<LPCWSTR>(PublishTempBookPath())));
  EXPECT_TRUE(host.arrMessages.empty());
}

// A song whose working copy cannot be read whole (another program holds it) is never left out:
// the save and the publish stop, name it, and leave the previous book file and e-book as they were.
TEST_F(BookStorageTest, AnUnreadableWorkingCopyStopsTheSaveAndThePublish) {
  InstallReaders();
  BookDocument doc;
  BuildSampleBook(doc, BookType::MusicBox, MediaKindsOfType(BookType::MusicBox), SourceDir());
  const std::wstring book = OutDir() + L"book.efx", ebook = OutDir() + L"book.exe";
  ScratchFolder::WriteBytes(book, Text("the previous save"));
  ScratchFolder::WriteBytes(ebook, Text("the previous e-book"));
  HANDLE hHeld = CreateFileW(doc.arrMusic[0].strWorkPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
  doc.strPath = book.c_str();
  doc.bModified = 1;
  ASSERT_EQ(1, SaveBook(doc, 0));
  EXPECT_FALSE(WaitForBookJob());
  dialog.answers = {ebook};
  ASSERT_EQ(1, PublishBook(doc));
  EXPECT_FALSE(WaitForBookJob());
  CloseHandle(hHeld);

  EXPECT_EQ(1, doc.bModified);
  EXPECT_TRUE(ScratchFolder::ReadBytes(book) == Text("the previous save"));
  EXPECT_TRUE(ScratchFolder::ReadBytes(ebook) == Text("the previous e-book"));
  EXPECT_EQ((std::vector<std::wstring>{L"book.efx", L"book.exe"}), OutFiles());
  ASSERT_EQ(2u, host.arrMessages.size());
  EXPECT_EQ(0, host.arrMessages[0].Find(L"无法保存文件"));  // 无法保存文件
  EXPECT_EQ(0, host.arrMessages[1].Find(L"无法生成电子书"));  // 无法生成电子书
  for (const CString& message : host.arrMessages)
    EXPECT_NE(-1, message.Find(doc.arrMusic[0].strWorkPath)) << "names the song's copy";
}

// A publish that cannot be done (the folder is gone or is a file) says so, naming the folder, and
// leaves no e-book; so does a book whose e-book would be larger than the largest the reader
// starts, told with both sizes: among them one of 1.07e9 bytes, a size the reader was seen not to
// start at.
TEST_F(BookStorageTest, AFailedOrTooLargePublishIsToldAndLeavesNoEbook) {
  InstallReaders();
  ScratchFolder::WriteBytes(OutDir() + L"not-a-folder", Text("a file"));
  const std::wstring tooLarge = OutDir() + L"large.exe";
  const std::wstring folderGone = L"\n" + OutDir() + L"missing\\\n",
                     folderFile = L"\n" + OutDir() + L"not-a-folder\\\n";
  CString strLimit;
  strLimit.Format(L"%llu MB", static_cast<unsigned long long>(kLargestEbookSize >> 20));
  struct Case {
    const char* name;
    std::wstring target;
    UINT32 nSongSize;  // the first song's recorded size; 0 keeps it
    const wchar_t* part;
  };
  const Case cases[] = {
      // The folder that refuses the reader's copy is named, not the reader.
      {"folder gone", OutDir() + L"missing\\book.exe", 0, folderGone.c_str()},
      {"folder is a file", OutDir() + L"not-a-folder\\book.exe", 0, folderFile.c_str()},
      {"seen not to start", tooLarge, 1070000000u, L"\u7535\u5B50\u4E66\u5C06\u6709 102"},  // 电子书将有 102x MB
      {"just beyond the limit", tooLarge, static_cast<UINT32>(kLargestEbookSize),
       L"\u7535\u5B50\u4E66\u5C06\u6709 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BookDocument doc;
    BuildSampleBook(doc, BookType::MusicBox, MediaKindsOfType(BookType::MusicBox), SourceDir());
    if (c.nSongSize) doc.arrMusic[0].nSize = c.nSongSize;
    host.arrMessages.clear();
    dialog.answers = {c.target};
    if (PublishBook(doc)) {
      EXPECT_FALSE(WaitForBookJob());
    }
    EXPECT_EQ(0, doc.bBusy);
    ASSERT_EQ(1u, host.arrMessages.size());
    const CString strMessage = host.arrMessages[0];
    EXPECT_EQ(0, strMessage.Find(L"无法生成电子书\n" +
                                 CString(c.target.c_str())));
    EXPECT_NE(-1, strMessage.Find(c.part));
    if (c.nSongSize) {
      EXPECT_NE(-1, strMessage.Find(strLimit)) << "the largest e-book the reader starts";
    }
    EXPECT_EQ(std::vector<std::wstring>{L"not-a-folder"}, OutFiles()) << "no e-book, no copy";
  }
}

namespace {

// A copy of the viewer stub that says it is signed: the book cannot be written straight into it,
// so a publish goes by way of the temporary book file.
void InstallSignedViewer(const CString& strPath) {
  std::vector<BYTE> program = ScratchFolder::ReadBytes(BOOK_STUB_DIR L"\\book_viewer_stub.exe");
  const size_t nPe = program[0x3C] | (program[0x3D] << 8);
  const size_t nSecurity = nPe + 24 + 96 + IMAGE_DIRECTORY_ENTRY_SECURITY * 8;
  const DWORD entry[2] = {static_cast<DWORD>(program.size()), 8};
  memcpy(&program[nSecurity], entry, sizeof(entry));
  program.resize(program.size() + 8);
  ScratchFolder::WriteBytes(static_cast<LPCWSTR>(strPath), program);
}

}  // namespace

// The window closes while a publish runs. One waiting for the temporary book file another
// instance holds gives the wait up at once; one that fails on its own fails as it would. Either
// leaves no e-book, and is told: the close may yet be cancelled.
TEST_F(BookStorageTest, APublishEndedWhileTheWindowClosesIsTold) {
  InstallReaders();
  InstallSignedViewer(host.strExeDir + L"PagoraViewer.exe");
  struct Case {
    const char* name;
    int nType;         // the signed viewer goes by way of the temporary book file
    bool bHoldSong;    // a song's working copy held open without sharing
  };
  const Case cases[] = {
      {"failing while it writes", BookType::MusicBox, true},
      {"waiting for another instance", BookType::Album, false},
  };
  const std::wstring target = OutDir() + L"book.exe";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BookDocument doc;
    BuildSampleBook(doc, c.nType, MediaKindsOfType(c.nType), SourceDir());
    HANDLE hHeld = INVALID_HANDLE_VALUE;
    if (c.bHoldSong)
      hHeld = CreateFileW(doc.arrMusic[0].strWorkPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    ASSERT_EQ(c.bHoldSong, hHeld != INVALID_HANDLE_VALUE);
    std::unique_ptr<TempBookFileLock> pOtherInstance;
    if (!c.bHoldSong) pOtherInstance.reset(new TempBookFileLock);
    host.arrMessages.clear();
    dialog.answers = {target};
    ASSERT_EQ(1, PublishBook(doc));
    // Given up whether the worker waits already or is yet to: the stop stays set.
    GiveUpBookWaits();
    // Bounded well within the lock's own wait, and the other instance lets go when it is not met:
    // a wait that ignores the give-up fails here instead of holding the test.
    ASSERT_TRUE(WaitUntilIdle(doc)) << "the publish goes on after it was given up";
    EXPECT_FALSE(WaitForBookJob());
    if (hHeld != INVALID_HANDLE_VALUE) CloseHandle(hHeld);
    EXPECT_EQ(0, doc.bBusy);
    EXPECT_TRUE(OutFiles().empty()) << "no e-book, no copy";
    ASSERT_EQ(1u, host.arrMessages.size());
    EXPECT_EQ(0, host.arrMessages[0].Find(L"无法生成电子书\n" + CString(target.c_str()) + L"\n"));
    EXPECT_NE(-1, host.arrMessages[0].Find(c.bHoldSong ? doc.arrMusic[0].strWorkPath
                                                        : PublishTempBookPath()));
  }
}

// Another instance may hold the temporary book file for as long as it likes: a publish that
// needs it waits only so long, then fails and names the file, and the e-book is not made.
TEST_F(BookStorageTest, APublishWaitsForTheTemporaryBookFileOnlySoLong) {
  InstallReaders();
  InstallSignedViewer(host.strExeDir + L"PagoraViewer.exe");
  host.dwTempBookFileWait = 200;
  BookDocument doc;
  BuildSampleBook(doc, BookType::Album, MediaKindsOfType(BookType::Album), SourceDir());
  const std::wstring target = OutDir() + L"book.exe";
  {
    TempBookFileLock otherInstance;
    dialog.answers = {target};
    ASSERT_EQ(1, PublishBook(doc));
    // Nothing gives the wait up: only its own bound ends it while the lock is held.
    ASSERT_TRUE(WaitUntilIdle(doc)) << "the publish waits for the other instance without end";
  }
  EXPECT_FALSE(WaitForBookJob());
  EXPECT_TRUE(OutFiles().empty()) << "no e-book, no copy";
  ASSERT_EQ(1u, host.arrMessages.size());
  EXPECT_EQ(0, host.arrMessages[0].Find(L"无法生成电子书\n" + CString(target.c_str()) + L"\n"));
  EXPECT_NE(-1, host.arrMessages[0].Find(PublishTempBookPath()));
}

TEST_F(BookStorageTest, PutBookResourceReportsEachFailure) {
  InstallReaders();
  const std::wstring program = OutDir() + L"reader.exe", data = OutDir() + L"data.bin",
                     text = OutDir() + L"text.txt";
  CopyFileW(host.strExeDir + L"PagoraViewer.exe", program.c_str(), FALSE);
  ScratchFolder::WriteBytes(data, PatternBytes(5000, 1));
  ScratchFolder::WriteBytes(text, Text("not a program"));
  struct Case { const char* name; DWORD dwSize; std::wstring target, data; int result; };
  const Case cases[] = {
      {"missing data file", 5000, program, OutDir() + L"missing.bin", -1},
      {"target is not a program", 5000, text, data, -3},
      {"missing target", 5000, OutDir() + L"missing.exe", data, -3},
      {"size beyond the data file", 0xFFFFFFFF, program, data, 0},
      {"written", 4000, program, data, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, PutBookResource(c.dwSize, c.target.c_str(), 129, c.data.c_str()));
  }
  // The last write stored the first 4000 bytes.
  const std::vector<BYTE> stored = ProgramResource(program, 129, 1033);
  const std::vector<BYTE> expected = PatternBytes(5000, 1);
  EXPECT_TRUE(stored == std::vector<BYTE>(expected.begin(), expected.begin() + 4000));
  EXPECT_TRUE(ScratchFolder::ReadBytes(text) == Text("not a program"));
  EXPECT_EQ(Text("VIEWER"), ProgramResource(program, 300));
}

// ---- The system's dialogs

namespace {

struct ShownDialog {
  bool bFound = false;
  std::wstring filter;
};

// Waits on another thread for a dialog with the title, reads its file-type box and cancels it.
std::thread CancelDialogTitled(const wchar_t* title, ShownDialog* pShown) {
  return std::thread([title, pShown] {
    // The dialog comes unless the program hangs: looking for it is bounded only by that.
    const ULONGLONG nUntil = GetTickCount64() + kHangMs;
    while (!pShown->bFound && GetTickCount64() < nUntil) {
      HWND dialog = FindWindowW(L"#32770", title);
      if (!dialog) {
        Sleep(20);
        continue;
      }
      HWND types = GetDlgItem(dialog, cmb1);
      const LRESULT selected = SendMessageW(types, CB_GETCURSEL, 0, 0);
      wchar_t text[256] = {};
      if (selected >= 0 && SendMessageW(types, CB_GETLBTEXTLEN, selected, 0) < 256)
        SendMessageW(types, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text));
      pShown->filter = text;
      pShown->bFound = true;
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  });
}

}  // namespace

TEST(BookStorageDialogs, SaveAndPublishAskWithTheirOwnTitlesAndFilters) {
  TestBookHost host;
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  doc.bModified = 1;

  ShownDialog save;
  std::thread closer = CancelDialogTitled(L"\u4FDD\u5B58Pagora\u4E66\u7C4D\u6587\u4EF6", &save);
  EXPECT_EQ(0, SaveBook(doc, 1));
  closer.join();
  EXPECT_TRUE(save.bFound);
  EXPECT_EQ(L"Pagora\u4E66\u7C4D\u6587\u4EF6(*.efx)", save.filter);
  EXPECT_TRUE(doc.strPath.IsEmpty());
  EXPECT_EQ(1, doc.bModified);

  ShownDialog publish;
  closer = CancelDialogTitled(L"\u4FDD\u5B58Pagora\u7535\u5B50\u4E66\u7C4D\u6587\u4EF6", &publish);
  EXPECT_EQ(0, PublishBook(doc));
  closer.join();
  EXPECT_TRUE(publish.bFound);
  EXPECT_EQ(L"Pagora\u7535\u5B50\u4E66\u7C4D\u6587\u4EF6(*.exe)", publish.filter);
  EXPECT_TRUE(host.arrStatus.empty());
}

// ---- Waiting for a save

namespace {

// A host whose status text goes to a window of the user-interface thread by SendMessage, as the
// program's navigation bar does: the save worker then waits for that thread.
class WindowStatusHost : public TestBookHost {
 public:
  WindowStatusHost() {
    m_hWnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                             nullptr);
  }
  ~WindowStatusHost() override { DestroyWindow(m_hWnd); }

  void SetStatusText(const CString& strText) override {
    SendMessageW(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(strText)));
    ++nStatusCount;
  }

  CString Text() const {
    wchar_t text[64] = {};
    GetWindowTextW(m_hWnd, text, 64);
    return text;
  }

  int nStatusCount = 0;

 private:
  HWND m_hWnd;
};

}  // namespace

TEST(BookStorageWait, WaitingForASaveLetsItsStatusTextThrough) {
  ScratchFolder folder;
  WindowStatusHost host;
  host.strTempDir = folder.Path().c_str();
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  doc.strPath = folder.File(L"book.efx").c_str();
  ASSERT_EQ(1, SaveBook(doc, 0));
  EXPECT_EQ(kSavingText, host.Text());
  WaitForBookJob();  // would never return if the worker's status text could not get through
  EXPECT_EQ(0, doc.bBusy);
  EXPECT_EQ(2, host.nStatusCount);
  EXPECT_EQ(CString(L""), host.Text());
  EXPECT_TRUE(ScratchFolder::Exists(folder.File(L"book.efx")));
}

// ---- One job after another, and waits within waits

namespace {

// A host whose worker, as its job ends, waits at its last status text until the test lets it go.
class HeldLastStepHost : public TestBookHost {
 public:
  HeldLastStepHost() : m_dwUiThread(GetCurrentThreadId()) {}
  ~HeldLastStepHost() override {
    SetEvent(hGo);
    CloseHandle(hAtEnd);
    CloseHandle(hGo);
  }
  void SetStatusText(const CString& strText) override {
    if (GetCurrentThreadId() != m_dwUiThread && strText.IsEmpty()) {
      SetEvent(hAtEnd);
      WaitForSingleObject(hGo, kHangMs);
    }
    TestBookHost::SetStatusText(strText);
  }

  const HANDLE hAtEnd = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const HANDLE hGo = CreateEventW(nullptr, TRUE, FALSE, nullptr);

 private:
  const DWORD m_dwUiThread;
};

// A window of the user-interface thread that runs a call when another thread sends it WM_APP,
// as a close sent by another program reaches the main window.
class SentCall {
 public:
  explicit SentCall(std::function<void()> call) : m_call(std::move(call)) {
    m_hWnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                             nullptr);
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_call));
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
  }
  ~SentCall() { DestroyWindow(m_hWnd); }
  void Send() const { SendMessageW(m_hWnd, WM_APP, 0, 0); }

 private:
  static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_APP) return DefWindowProcW(hWnd, message, wParam, lParam);
    (*reinterpret_cast<std::function<void()>*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA)))();
    return 0;
  }

  std::function<void()> m_call;
  HWND m_hWnd;
};

}  // namespace

// A wait for a job entered again from inside itself (a close sent by another program while a
// close waits for the save) tells the job once, and both waits hear how it ended.
TEST_F(BookStorageTest, AWaitEnteredFromInsideAnotherTellsTheJobOnce) {
  HeldLastStepHost held;
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  const CString strBefore = (OutDir() + L"before.efx").c_str();
  doc.strPath = strBefore;
  doc.bModified = 1;
  dialog.answers = {OutDir() + L"missing\\book.efx"};
  ASSERT_EQ(1, SaveBook(doc, 1));
  int nInner = 0;
  bool bInner = true;
  const SentCall inner([&] {
    SetEvent(held.hGo);
    bInner = WaitForBookJob();
    ++nInner;
  });
  std::thread sender([&] {
    if (WaitForSingleObject(held.hAtEnd, kHangMs) == WAIT_OBJECT_0) inner.Send();
  });
  const bool bOuter = WaitForBookJob();
  sender.join();
  EXPECT_EQ(1, nInner) << "the call sent meanwhile was answered";
  EXPECT_FALSE(bInner);
  EXPECT_FALSE(bOuter);
  EXPECT_EQ(1u, held.arrMessages.size()) << "the failed save is told once";
  EXPECT_EQ(strBefore, doc.strPath);
  EXPECT_EQ(1, doc.bModified);
}

// A job that started and ended while another was prepared (its file dialog handles messages) is
// told when that one starts, never put aside untold.
TEST_F(BookStorageTest, AJobThatEndedWhileAnotherWasPreparedIsTold) {
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  doc.bModified = 1;
  const std::wstring missing = OutDir() + L"missing\\book.efx";
  dialog.answers = {missing, OutDir() + L"outer.efx"};
  int nInner = -1;
  dialog.whileAsked = [&] {
    nInner = SaveBook(doc, 1);
    ASSERT_TRUE(WaitUntilIdle(doc));
  };
  ASSERT_EQ(1, SaveBook(doc, 1));
  EXPECT_EQ(1, nInner);
  ASSERT_EQ(1u, host.arrMessages.size()) << "the failed save in between is told";
  EXPECT_EQ(0, host.arrMessages[0].Find(L"无法保存文件\n" + CString(missing.c_str())));
  EXPECT_TRUE(WaitForBookJob());
  EXPECT_EQ(std::vector<std::wstring>{L"outer.efx"}, OutFiles());
}

// A job started while another was prepared, and still running when that one would start (the
// author was asked whether to go on, and a message box handles messages), keeps the worker: the
// prepared job is refused and told, and changes nothing; the running one goes on to its end.
TEST_F(BookStorageTest, AJobStillRunningWhenAnotherIsPreparedRefusesIt) {
  InstallReaders();
  InstallSignedViewer(host.strExeDir + L"PagoraViewer.exe");
  host.dwTempBookFileWait = kHangMs;
  BookDocument doc;
  NewBook(doc, BookType::Album);
  doc.strAuthor = L"\u00BD";  // a character the file cannot store: a save asks first
  doc.bModified = 1;
  const std::wstring target = OutDir() + L"book.exe";
  dialog.answers = {OutDir() + L"book.efx", target};
  int nPublished = -1;
  dialog.whileConfirming = [&] { nPublished = PublishBook(doc); };
  {
    TempBookFileLock otherInstance;  // holds the publish until it goes
    EXPECT_EQ(0, SaveBook(doc, 0));
    EXPECT_EQ(1, nPublished);
    ASSERT_EQ(1u, host.arrMessages.size()) << "the refused save is told";
    EXPECT_EQ(0, host.arrMessages[0].Find(L"无法保存文件\n上一次保存或生成电子书尚未完成"));
    EXPECT_TRUE(doc.strPath.IsEmpty()) << "the book keeps the name it had";
    EXPECT_EQ(1, doc.bModified);
    EXPECT_EQ(1, doc.bBusy) << "the publish runs";
  }
  EXPECT_TRUE(WaitForBookJob());
  EXPECT_EQ(1u, host.arrMessages.size());
  EXPECT_EQ(std::vector<std::wstring>{L"book.exe"}, OutFiles()) << "the e-book, and no save";
}

// The first job of the process: a test program of its own runs this, so a worker that ran only
// one job fails it here instead of leaving every later wait without end.
class BookJobWorker : public BookStorageTest {};

// A job asked for after one that ended untold tells that one first, and the worker kept from the
// first job runs the next ones.
TEST_F(BookJobWorker, EachNewJobTellsTheEndedOneAndTheKeptWorkerRunsIt) {
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  doc.bModified = 1;
  const std::wstring missing = OutDir() + L"missing\\book.efx";
  dialog.answers = {missing, OutDir() + L"a.efx", OutDir() + L"b.efx"};
  ASSERT_EQ(1, SaveBook(doc, 1));
  ASSERT_TRUE(WaitUntilIdle(doc));
  EXPECT_TRUE(host.arrMessages.empty()) << "nothing waited for the failed save yet";
  for (const wchar_t* name : {L"a.efx", L"b.efx"}) {
    ASSERT_EQ(1, SaveBook(doc, 1)) << name;
    ASSERT_EQ(1u, host.arrMessages.size()) << "the failed save is told before the next job";
    ASSERT_TRUE(WaitUntilIdle(doc)) << "no worker ran the save of " << name;
  }
  EXPECT_EQ(0, host.arrMessages[0].Find(L"无法保存文件\n" + CString(missing.c_str())));
  EXPECT_TRUE(WaitForBookJob());
  EXPECT_EQ((std::vector<std::wstring>{L"a.efx", L"b.efx"}), OutFiles());
}
