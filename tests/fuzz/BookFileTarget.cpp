/*
 * Builds sample books with the project's own writers, marks in their bytes the fields a mutator
 * can aim at, and runs the reader over the mutated results. MakeSeeds has to come before Run,
 * because it fills reference_, the book each input is read over and a refused one is compared
 * with. Run puts the input at one fixed path, lists the folder and reads; then it checks the
 * refusal or, for some accepted books, saves and reads again. Files made since the listing are
 * deleted last.
 */
#include "tests/fuzz/BookFileTarget.h"

#include "book/BookFile.h"
#include "book/Scrambler.h"
#include "tests/book/BookEquality.h"
#include "tests/book/SampleBooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// A field that would run past the end of the bytes is dropped, so callers can offer offsets from a
// short file without checking them first.
void AddField(FuzzSeed& seed, size_t nOffset, size_t nWidth) {
  if (nOffset + nWidth <= seed.bytes.size()) seed.fields.push_back(FuzzField{nOffset, nWidth});
}

// GIF: the screen size and the first frame's descriptor; JPEG: the frame header's size fields.
void DescribePicture(FuzzSeed& seed, size_t nBlock, size_t nSize) {
  const BYTE* p = seed.bytes.data() + nBlock;
  if (nSize > 13 && std::memcmp(p, "GIF", 3) == 0) {
    AddField(seed, nBlock + 6, 2);
    AddField(seed, nBlock + 8, 2);
    // The first 0x2C byte from offset 13 on is taken as the start of the frame's descriptor; left,
    // top, width and height are the 2-byte fields 1, 3, 5 and 7 bytes after it. The bound i + 9 <
    // nSize keeps them inside the block.
    for (size_t i = 13; i + 9 < nSize; ++i)
      if (p[i] == 0x2C) {
        for (size_t k = 1; k <= 7; k += 2) AddField(seed, nBlock + i + k, 2);
        break;
      }
  } else if (nSize > 4 && p[0] == 0xFF && p[1] == 0xD8) {
    for (size_t i = 2; i + 9 < nSize; ++i)
      if (p[i] == 0xFF && (p[i + 1] == 0xC0 || p[i + 1] == 0xC2)) {
        // After the two marker bytes come a 2-byte length and a 1-byte precision, which puts the
        // height 5 and the width 7 bytes from the 0xFF.
        AddField(seed, nBlock + i + 5, 2);
        AddField(seed, nBlock + i + 7, 2);
        break;
      }
  }
}

bool HasTrailer(const std::vector<BYTE>& bytes) {
  // The size is compared first, since the subtraction below would wrap for an input shorter than a
  // trailer.
  return bytes.size() >= kScrambleTrailerSize &&
         IsScrambleTrailer(bytes.data() + bytes.size() - kScrambleTrailerSize);
}

}  // namespace

std::vector<std::string> BookTextTokens() {
  // Opening and closing tags are separate entries, so one can be put in without the other. The
  // long numbers are the ends of the signed and unsigned 32-bit ranges and one value beyond both.
  return {"<Title>",      "</Title>",      "<KwHead>",     "</KwHead>",   "<KwHeadDept>",
          "</KwHeadDept>", "<TextData>",   "</TextData>",  "<FT>",        "</FT>",
          "<CLT>",        "</CLT>",        "<CoverData>",  "</CoverData>", "<ContentData>",
          "</ContentData>", "<PageBkImage>", "</PageBkImage>", "<PageNum>", "</PageNum>",
          "<TR>",         "</TR>",         "<TD>",         "</TD>",       "<ExtraInfo>",
          "</ExtraInfo>", "<AudioNum>",    "</AudioNum>",  "<strLyrics>", "</strLyrics>",
          "|",            "|0|0|0|0|0|0|0|0|0|0|0|0|", "*", "&1", "&2", "<&", ",", ";",
          "2147483647",   "-2147483648",   "4294967295",   "99999999999", "-1", "[00:00.00]"};
}

// Changes doc in place. The characters left in a box keep their order, and a box that loses all
// its items stays as an empty box.
void AsSavingGivesBack(BookDocument& doc) {
  for (BookSection& section : doc.sections) {
    // The background's flags are written as 0 or 1, whatever number they were read from.
    section.bUseColor = section.bUseColor ? 1 : 0;
    section.bHasImage = section.bHasImage ? 1 : 0;
    section.bShowLines = section.bShowLines ? 1 : 0;
    for (BookPage& page : section.arrPages)
      for (std::vector<CharItem>& box : page.arrBoxText)
        box.erase(std::remove_if(box.begin(), box.end(),
                                 [](const CharItem& item) { return item.nKind != 0; }),
                  box.end());
  }
}

void ForEachMediaEntry(
    const std::vector<BYTE>& bytes,
    const std::function<void(size_t nEntry, const MediaEntry& entry, size_t nBlock)>& visit) {
  if (bytes.size() < sizeof(BookFileHeader)) return;
  BookFileHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  const size_t nDir = header.dwDirOffset;
  // Blocks follow the directory in entry order, so a block starts where the sizes before it end.
  // With the directory at 100, two entries of S bytes and sizes 10 and 20, the blocks start at 100
  // + 2S and 110 + 2S.
  size_t nBlock = nDir + static_cast<size_t>(header.dwEntryCount) * sizeof(MediaEntry);
  for (uint32_t i = 0; i < header.dwEntryCount; ++i) {
    const size_t nEntry = nDir + i * sizeof(MediaEntry);
    // The count comes from the bytes and may be far too large; the first entry that does not fit
    // ends the walk.
    if (nEntry + sizeof(MediaEntry) > bytes.size()) break;
    MediaEntry entry;
    std::memcpy(&entry, bytes.data() + nEntry, sizeof entry);
    visit(nEntry, entry, nBlock);
    nBlock += entry.dwSize;
  }
}

void DescribeBookFile(FuzzSeed& seed) {
  if (seed.bytes.size() < sizeof(BookFileHeader)) return;
  BookFileHeader header;
  std::memcpy(&header, seed.bytes.data(), sizeof header);
  for (size_t nOffset = 4; nOffset < 32; nOffset += 4) AddField(seed, nOffset, 4);
  // Offset 8 is listed a second time with a width of 2, so its first two bytes can be changed
  // without the two after them.
  AddField(seed, 8, 2);
  seed.tables.push_back(FuzzRecordTable{header.dwDirOffset, sizeof(MediaEntry),
                                        header.dwEntryCount, FuzzField{24, 4}});
  ForEachMediaEntry(seed.bytes, [&seed](size_t nEntry, const MediaEntry& entry, size_t nBlock) {
    static const size_t kEntryFields[][2] = {{0, 2}, {4, 4}, {8, 2}, {12, 4}, {16, 4},
                                             {20, 4}, {24, 4}, {28, 4}, {32, 2}, {36, 4}};
    for (const auto& field : kEntryFields) AddField(seed, nEntry + field[0], field[1]);
    // DescribePicture reads the block directly, so a block that runs past the end must not reach
    // it.
    if ((entry.wKind == 0 || entry.wKind == 1) && nBlock + entry.dwSize <= seed.bytes.size())
      DescribePicture(seed, nBlock, entry.dwSize);
  });
}

BookFileTarget::BookFileTarget(bool bScrambled) : bScrambled_(bScrambled), host_(kFuzzScale) {
  for (const wchar_t* pszSub : {L"in", L"temp", L"src", L"out"})
    CreateDirectoryW(folder_.File(pszSub).c_str(), nullptr);
  host_.strTempDir = folder_.File(L"temp\\").c_str();
}

std::string BookFileTarget::Name() const {
  return bScrambled_ ? "book_file_scrambled" : "book_file";
}

std::vector<FuzzSeed> MakeBookFileSeeds(const ScratchFolder& folder, bool bScrambled) {
  std::vector<FuzzSeed> seeds;
  const std::wstring sourceDir = folder.File(L"src\\");
  for (int nType = 0; nType <= 5; ++nType) {
    // Type 5 stands for a book of every media kind, entries without data among them.
    BookDocument doc;
    BuildSampleBook(doc, nType == 5 ? BookType::Album : nType,
                    nType == 5 ? AllMediaKinds() : MediaKindsOfType(nType), sourceDir);
    // A value made of tag texts, so that even an unmutated seed tests how markup inside a property
    // is handled.
    doc.strDept = L"<CLT></FT></TD></PageNum>";
    const std::wstring path = folder.File(L"out\\seed.efx");
    WriteBookFile(doc, path.c_str());
    FuzzSeed seed;
    seed.bytes = ScratchFolder::ReadBytes(path);
    DescribeBookFile(seed);
    seed.tokens = BookTextTokens();
    if (bScrambled) {
      // Mutations of the plain file reach the reader scrambled; those of the scrambled file
      // reach the unscrambling.
      FuzzSeed scrambled;
      // This overwrites the plain file, whose bytes have been read by now. The scrambled seed gets
      // bytes only: the offsets found above belong to the plain layout.
      WriteScrambledBookFile(doc, path.c_str());
      scrambled.bytes = ScratchFolder::ReadBytes(path);
      seeds.push_back(scrambled);
    }
    // The plain seed goes in last in both modes, and MakeSeeds relies on it: seeds.back() is then
    // the plain book of type 5. There are 6 seeds without scrambling and 12 with it.
    seeds.push_back(seed);
    DeleteFileW(path.c_str());
  }
  return seeds;
}

std::vector<FuzzSeed> BookFileTarget::MakeSeeds() {
  std::vector<FuzzSeed> seeds = MakeBookFileSeeds(folder_, bScrambled_);
  // Every input is read into a document holding a book, which a refused input must not change.
  ScratchFolder::WriteBytes(BookPath(), seeds.back().bytes);
  // Whatever files this read makes are there before Run takes its first listing, so they outlive
  // the clean-up after each input.
  EXPECT_EQ(1, ReadBookFile(reference_, BookPath().c_str()));
  return seeds;
}

void BookFileTarget::Run(const std::vector<BYTE>& input) {
  ScratchFolder::WriteBytes(BookPath(), input);
  if (bScrambled_ && !HasTrailer(input)) {
    ASSERT_EQ(1, ScrambleBookFile(BookPath().c_str()));
  }
  // Taken once the input is in place and before the read, so that a later difference is what
  // reading and saving made.
  const std::vector<std::wstring> filesBefore = folder_.ListFiles();
  BookDocument doc = reference_;
  const int nRead = ReadBookFile(doc, BookPath().c_str());
  if (nRead == 1) {
    // The counter goes up before the test, so with the default interval of 8 the 8th, 16th and
    // 24th accepted books are saved again, not the first.
    if (TimeForCostlyCheck(++nAccepted_)) SaveAndReread(doc);
  } else {
    // A result other than the two known refusals is counted as refused too, and then fails the
    // check below.
    ++(nRead == kBookPicturesTooLarge ? nTooLarge_ : nRefused_);
    EXPECT_TRUE(nRead == 0 || nRead == kBookPicturesTooLarge) << nRead;
    CheckRefused(doc, filesBefore);
  }
  // Must follow CheckRefused, which looks for the very leftovers that are deleted here.
  RemoveFilesMadeSince(folder_, filesBefore);
}

void BookFileTarget::CheckRefused(const BookDocument& doc,
                                  const std::vector<std::wstring>& filesBefore) {
  ExpectSameBook(reference_, doc, 1.0f);  // untouched: not even through the file's units
  EXPECT_TRUE(doc.strPath == reference_.strPath);
  EXPECT_EQ(reference_.bModified, doc.bModified);
  EXPECT_EQ(reference_.nPageWidth, doc.nPageWidth);
  EXPECT_TRUE(folder_.ListFiles() == filesBefore) << "a refused book left files behind";
}

void BookFileTarget::SaveAndReread(const BookDocument& doc) {
  ++nSavedAgain_;
  const std::wstring path = folder_.File(L"out\\again.efx");
  const auto save = [&](const BookDocument& book) -> std::vector<BYTE> {
    EXPECT_TRUE(bScrambled_ ? WriteScrambledBookFile(book, path.c_str())
                            : WriteBookFile(book, path.c_str()));
    // Every save uses the same path, so its bytes are taken before the next one overwrites them.
    return ScratchFolder::ReadBytes(path);
  };
  // The returned bytes are dropped: they can hold traces of items that do not come back, so the
  // byte comparison below uses a save of expected instead.
  save(doc);
  BookDocument again;
  ASSERT_EQ(1, ReadBookFile(again, path.c_str()));
  BookDocument expected = doc;
  AsSavingGivesBack(expected);
  ExpectSameBook(expected, again, kFuzzScale);
  // The book a save wrote, opened and saved again, is written byte for byte as the part of the
  // book that a save keeps.
  const std::vector<BYTE> secondSave = save(again);
  const std::vector<BYTE> firstSave = save(expected);
  // With both ends given, the search stops at the shorter one: if 100 bytes are compared with 104
  // that begin alike, the offset shown is 100.
  const auto diff = std::mismatch(firstSave.begin(), firstSave.end(), secondSave.begin(),
                                  secondSave.end());
  EXPECT_TRUE(secondSave == firstSave)
      << "saved twice, the bytes differ from offset " << (diff.first - firstSave.begin())
      << " (" << firstSave.size() << " and " << secondSave.size() << " bytes)";
  DeleteFileW(path.c_str());
}

// Working copies of an accepted book, and anything else the input made, go before the next one;
// whatever lies outside the temporary and output folders is a fault.
void RemoveFilesMadeSince(const ScratchFolder& folder, const std::vector<std::wstring>& filesBefore) {
  for (const std::wstring& name : folder.ListFiles()) {
    if (std::find(filesBefore.begin(), filesBefore.end(), name) != filesBefore.end()) continue;
    EXPECT_TRUE(name.compare(0, 5, L"temp\\") == 0) << "file outside the temporary folder";
    // A misplaced file is deleted too; left there, it would be in the next listing and hide a
    // repeat of the same fault.
    DeleteFileW(folder.File(name).c_str());
  }
}

std::string BookFileTarget::Counts() const {
  return std::to_string(nAccepted_) + " read, " + std::to_string(nRefused_) + " refused, " +
         std::to_string(nTooLarge_) + " refused as too large, " + std::to_string(nSavedAgain_) +
         " saved and read again";
}
