/*
 * Repeats reading, opening, saving and publishing of one input with allocation 1, 2, 3 and so on
 * failing, and compares each outcome with a run in which none was made to fail. MakeSeeds fills
 * the reference document that reads and opens start from; Run then writes the input, sweeps the
 * reading and, for accepted books that are due a costly check, the other three. The sweeps share
 * one scratch folder, so each judges leftovers against a file listing taken beforehand, and the
 * order of listing, copying and deleting matters.
 */
#include "tests/fuzz/AllocationFailureTarget.h"

#include "book/BookStorage.h"
#include "book/NewBook.h"
#include "tests/AllocationFailure.h"
#include "tests/book/BookEquality.h"
#include "tests/book/SampleBooks.h"
#include "tests/fuzz/BookFileTarget.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs `call` with its n-th allocation failing; false when it made fewer allocations, so no later
// n fails any either. An exception that leaves the call fails the input.
template <class Call>
bool WithNthAllocationFailing(long nNth, Call call) {
  // Armed directly before the call and disarmed directly after it, so the allocations of the
  // checks around it are neither counted nor failed. The disarming is also reached after a caught
  // exception.
  FailNthAllocation(nNth);
  try {
    call();
  } catch (const std::bad_alloc&) {
    ADD_FAILURE() << "allocation " << nNth << ": std::bad_alloc escaped";
  } catch (...) {
    ADD_FAILURE() << "allocation " << nNth << ": an exception escaped";
  }
  return StopFailingAllocations();
}

// An album whose photos are most of its file.
FuzzSeed PhotoAlbumSeed(const ScratchFolder& folder) {
  BookDocument doc;
  NewBook(doc, BookType::Album);
  BookPage& page = doc.sections[SectionId::Content].arrPages[0];
  for (int i = 0; i < 2; ++i) {
    // Rectangles and pictures are added in step, one of each per photo: photo 0 spans 10 to 100
    // across, photo 1 spans 110 to 200.
    page.arrImageRect.push_back(RECT{10 + 100 * i, 10, 100 + 100 * i, 100});
    page.arrImage.push_back(MakePicture(ImageFormatJpeg, 320, 240, i));
  }
  const std::wstring path = folder.File(L"out\\seed.efx");
  WriteScrambledBookFile(doc, path.c_str());
  FuzzSeed seed;
  seed.bytes = ScratchFolder::ReadBytes(path);
  // The seed lives on in memory only; the file would otherwise stay in the folder's listings.
  DeleteFileW(path.c_str());
  return seed;
}

}  // namespace

AllocationFailureTarget::AllocationFailureTarget() : host_(kFuzzScale) {
  for (const wchar_t* pszSub : {L"in", L"temp", L"src", L"out"})
    CreateDirectoryW(folder_.File(pszSub).c_str(), nullptr);
  // The folder ends in a backslash, as the program folder below does, where file names are
  // appended directly.
  host_.strTempDir = folder_.File(L"temp\\").c_str();
  // Publishing copies the stand-ins of the reader programs from here.
  host_.strExeDir = folder_.File(L"bin\\").c_str();
  CreateDirectoryW(host_.strExeDir, nullptr);
  for (const wchar_t* pszName : {L"PagoraReader.exe", L"PagoraViewer.exe"})
    CopyFileW(BOOK_STUB_DIR L"\\book_viewer_stub.exe", host_.strExeDir + pszName, FALSE);
  BookPathDialog::Install(&dialog_);
}

// The installed pointer refers to a member, so it is withdrawn before the members are destroyed.
AllocationFailureTarget::~AllocationFailureTarget() { BookPathDialog::Install(nullptr); }

std::vector<FuzzSeed> AllocationFailureTarget::MakeSeeds() {
  std::vector<FuzzSeed> seeds = MakeBookFileSeeds(folder_, false);
  // Taken before the album is appended, while back() is still the last of the book file seeds. The
  // sweeps copy this book, so a refused input can be seen to leave an existing document unchanged.
  ScratchFolder::WriteBytes(BookPath(), seeds.back().bytes);
  EXPECT_EQ(1, ReadBookFile(reference_, BookPath().c_str()));
  seeds.push_back(PhotoAlbumSeed(folder_));
  return seeds;
}

void AllocationFailureTarget::Run(const std::vector<BYTE>& input) {
  ScratchFolder::WriteBytes(BookPath(), input);
  const std::vector<std::wstring> filesBefore = folder_.ListFiles();
  {
    // The inner block ends the plain book's life, and with it its private copy, before the check
    // for leftover copies below.
    BookDocument plain;
    // Only an accepted input raises the counter, so the costly sweeps are spaced by accepted books
    // and not by inputs.
    if (SweepReading(plain) == 1 && TimeForCostlyCheck(++nAccepted_)) {
      SweepOpening(plain);
      SweepSaving(plain);
      SweepPublishing(plain);
    }
  }
  ExpectNoPrivateCopy(filesBefore);
  RemoveFilesMadeSince(folder_, filesBefore);
}

int AllocationFailureTarget::SweepReading(BookDocument& plain) {
  const std::wstring path = BookPath();
  const int nPlain = ReadBookFile(plain, path.c_str());
  const std::vector<BYTE> plainBytes = nPlain == 1 ? WrittenBytes(plain) : std::vector<BYTE>();
  // The plain read's book, alive meanwhile, holds its own private copy.
  const std::vector<std::wstring> filesBefore = folder_.ListFiles();
  // Starts true so that at least one round runs. The loop ends after the first round in which
  // nothing failed: a read making 3 allocations takes 4 rounds, the last one undisturbed.
  bool bFailed = true;
  for (long n = 1; bFailed; ++n) {
    SCOPED_TRACE(testing::Message() << "reading with allocation " << n << " failing");
    ++nReads_;
    const std::vector<std::wstring> filesNow = folder_.ListFiles();
    // Copied outside the failing call, so n counts the allocations of the read alone.
    BookDocument doc = reference_;
    int nRead = -1;
    bFailed = WithNthAllocationFailing(n, [&] { nRead = ReadBookFile(doc, path.c_str()); });
    if (nRead == 1) {
      // A failing allocation must not turn a file that the plain read refuses into an accepted
      // one.
      EXPECT_EQ(1, nPlain);
      EXPECT_TRUE(WrittenBytes(doc) == plainBytes) << "the book read is not the book";
    } else {
      EXPECT_TRUE(nRead == kBookPicturesTooLarge || nRead == nPlain) << nRead;
      ExpectSameBook(reference_, doc, 1.0f);
      EXPECT_TRUE(doc.strPath == reference_.strPath);
      EXPECT_EQ(std::wstring(), FilesMadeSince(filesNow)) << "a refused book left files behind";
    }
    // Letting go of the book here should remove its private copy, leaving only those in the
    // listing made before the loop, the plain book's among them.
    doc = BookDocument();
    ExpectNoPrivateCopy(filesBefore);
  }
  return nPlain;
}

void AllocationFailureTarget::SweepOpening(const BookDocument& plain) {
  const std::vector<BYTE> plainBytes = WrittenBytes(plain);
  const std::vector<std::wstring> filesBefore = folder_.ListFiles();
  // Converted once before the loop, so that building the path is not among the allocations that
  // fail.
  const CString strPath = BookPath().c_str();
  bool bFailed = true;
  for (long n = 1; bFailed; ++n) {
    SCOPED_TRACE(testing::Message() << "opening with allocation " << n << " failing");
    ++nOpens_;
    BookDocument doc = reference_;
    int nRead = -1;
    int nOpened = -1;
    bFailed = WithNthAllocationFailing(n, [&] { nOpened = LoadBook(doc, strPath, &nRead); });
    EXPECT_FALSE(doc.bBusy) << "an open left the book busy";
    if (nOpened == 1) {
      EXPECT_TRUE(WrittenBytes(doc) == plainBytes) << "the book opened is not the book";
    } else {
      // Only books the plain read accepted come here, so a shortage of memory is the one reason
      // left to refuse, and it has to be reported as too large.
      EXPECT_EQ(kBookPicturesTooLarge, nRead);
      ExpectSameBook(reference_, doc, 1.0f);
    }
    doc = BookDocument();
    ExpectNoPrivateCopy(filesBefore);
  }
}

void AllocationFailureTarget::SweepSaving(const BookDocument& book) {
  const std::vector<BYTE> previous = {'p', 'r', 'e', 'v'};
  ScratchFolder::WriteBytes(SavePath(), previous);
  // An undisturbed save of a copy supplies the bytes that every successful round must reproduce.
  BookDocument plain = book;
  plain.strPath = SavePath().c_str();
  ASSERT_EQ(1, SaveBook(plain, 0));
  ASSERT_TRUE(WaitForBookJob());
  const std::vector<BYTE> saved = ScratchFolder::ReadBytes(SavePath());
  ASSERT_FALSE(plain.bModified);
  // Listed while the saved file exists, so that file never counts as left behind, whether a round
  // replaces it or keeps it.
  const std::vector<std::wstring> filesBefore = folder_.ListFiles();
  dialog_.strAnswer = SavePath().c_str();
  bool bFailed = true;
  for (long n = 1; bFailed; ++n) {
    SCOPED_TRACE(testing::Message() << "saving as with allocation " << n << " failing");
    ++nSaves_;
    ScratchFolder::WriteBytes(SavePath(), previous);
    BookDocument doc = book;
    // A name other than the target, together with the modified mark set below, makes it visible
    // whether a round adopted the new name and cleared the mark, or rightly did neither.
    doc.strPath = folder_.File(L"out\\earlier.efx").c_str();
    const CString strEarlier = doc.strPath;
    doc.bModified = 1;
    // The host's messages pile up over all rounds, so only the growth within this one is judged.
    const size_t nToldBefore = host_.arrMessages.size();
    bool bSaved = false;
    bFailed = WithNthAllocationFailing(n, [&] {
      const int nStarted = SaveBook(doc, 1);
      // The wait comes first in the condition so that it happens even when the start failed, and
      // inside the call so that failing stays armed until the job is over.
      bSaved = WaitForBookJob() && nStarted == 1;
    });
    EXPECT_FALSE(doc.bBusy);
    const size_t nTold = host_.arrMessages.size() - nToldBefore;
    if (bSaved) {
      EXPECT_TRUE(ScratchFolder::ReadBytes(SavePath()) == saved) << "saved otherwise";
      EXPECT_FALSE(doc.bModified);
      EXPECT_TRUE(doc.strPath == SavePath().c_str());
      EXPECT_EQ(0u, nTold) << "a save done is not told";
    } else {
      EXPECT_TRUE(ScratchFolder::ReadBytes(SavePath()) == previous) << "a failed save changed the file";
      EXPECT_TRUE(doc.bModified) << "a failed save left the book unmodified";
      EXPECT_TRUE(doc.strPath == strEarlier) << "a failed save left the book the new name";
      EXPECT_EQ(1u, nTold) << "a save that did not complete is told once";
    }
    EXPECT_EQ(std::wstring(), FilesMadeSince(filesBefore)) << "a save left files behind";
  }
  DeleteFileW(SavePath().c_str());
}

void AllocationFailureTarget::SweepPublishing(const BookDocument& book) {
  // Taken before any e-book exists, so a finished one shows up as new and a half-made one as a
  // leftover.
  const std::vector<std::wstring> filesBefore = folder_.ListFiles();
  dialog_.strAnswer = EbookPath().c_str();
  bool bFailed = true;
  for (long n = 1; bFailed; ++n) {
    SCOPED_TRACE(testing::Message() << "publishing with allocation " << n << " failing");
    ++nPublishes_;
    BookDocument doc = book;
    const size_t nToldBefore = host_.arrMessages.size();
    bool bPublished = false;
    bFailed = WithNthAllocationFailing(n, [&] {
      const int nStarted = PublishBook(doc);
      bPublished = WaitForBookJob() && nStarted == 1;
    });
    EXPECT_FALSE(doc.bBusy);
    EXPECT_EQ(bPublished ? 0u : 1u, host_.arrMessages.size() - nToldBefore)
        << "a publish is told once unless it was done";
    if (bPublished) {
      EXPECT_EQ(L"out\\book.exe ", FilesMadeSince(filesBefore)) << "the e-book alone";
      // Removed after its check so that the next round starts without a target and the leftover
      // check below can expect nothing in either outcome.
      DeleteFileW(EbookPath().c_str());
    }
    EXPECT_EQ(std::wstring(), FilesMadeSince(filesBefore)) << "a publish left files behind";
  }
}

// Books are compared by the file they write. That file is deleted again, so calling this between
// two listings adds nothing to the later one.
std::vector<BYTE> AllocationFailureTarget::WrittenBytes(const BookDocument& doc) const {
  const std::wstring path = folder_.File(L"out\\written.efx");
  EXPECT_TRUE(WriteBookFile(doc, path.c_str()));
  std::vector<BYTE> bytes = ScratchFolder::ReadBytes(path);
  DeleteFileW(path.c_str());
  return bytes;
}

std::wstring AllocationFailureTarget::FilesMadeSince(
    const std::vector<std::wstring>& filesBefore) const {
  std::wstring made;
  for (const std::wstring& name : folder_.ListFiles())
    if (std::find(filesBefore.begin(), filesBefore.end(), name) == filesBefore.end())
      made += name + L" ";
  return made;
}

void AllocationFailureTarget::ExpectNoPrivateCopy(
    const std::vector<std::wstring>& filesBefore) const {
  for (const std::wstring& name : folder_.ListFiles()) {
    // A search from position 0 that must match there is a prefix test: only private copies in the
    // temporary folder are judged, other new files are passed over.
    if (name.rfind(L"temp\\Kwb", 0) != 0) continue;
    EXPECT_TRUE(std::find(filesBefore.begin(), filesBefore.end(), name) != filesBefore.end())
        << "the private copy outlived its book";
  }
}

std::string AllocationFailureTarget::Counts() const {
  // The first figure counts accepted inputs, the others count rounds of the sweeps.
  return std::to_string(nAccepted_) + " read, " + std::to_string(nReads_) + " reads, " +
         std::to_string(nOpens_) + " opens, " + std::to_string(nSaves_) + " saves and " +
         std::to_string(nPublishes_) +
         " publishes with an allocation failing";
}
