// ReadBookFile over book files of every type and media kind, plain or scrambled. A refused file
// must leave the document as it was and no working copy behind; every eighth accepted book is
// saved and read again and must come back equal, and saved once more must give the same bytes;
// no file appears outside the temporary folder.
#pragma once
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/fuzz/FuzzTarget.h"
#include "book/BookFile.h"

#include <functional>

// The screen scale the fuzz targets read and save their books at.
constexpr float kFuzzScale = 1.25f;

class BookFileTarget : public FuzzTarget {
 public:
  explicit BookFileTarget(bool bScrambled);

  std::string Name() const override;
  std::vector<FuzzSeed> MakeSeeds() override;
  void Run(const std::vector<BYTE>& input) override;
  std::string Counts() const override;

 private:
  void CheckRefused(const BookDocument& doc, const std::vector<std::wstring>& filesBefore);
  void SaveAndReread(const BookDocument& doc);
  std::wstring BookPath() const { return folder_.File(L"in\\book.efx"); }

  bool bScrambled_;
  ScratchFolder folder_;
  TestBookHost host_;
  BookDocument reference_;  // what every input is read into
  size_t nAccepted_ = 0;
  size_t nRefused_ = 0;
  size_t nTooLarge_ = 0;
  size_t nSavedAgain_ = 0;
};

// The directory entries of a plain book file in order, each with the offset its data block would
// start at (possibly past the end of the bytes); entries the bytes cut off are not visited.
void ForEachMediaEntry(
    const std::vector<BYTE>& bytes,
    const std::function<void(size_t nEntry, const MediaEntry& entry, size_t nBlock)>& visit);

// The mutator's aims in a plain book file: header fields, directory records and their fields, and
// the dimensions in each picture's headers.
void DescribeBookFile(FuzzSeed& seed);

// The book as saving it and reading it back gives it: items of a kind other than a character keep
// only their run header in the book text and do not come back when it is read, and the section
// backgrounds' flags are written as 0 or 1.
void AsSavingGivesBack(BookDocument& doc);

// Texts of the book text worth putting into any input that holds one.
std::vector<std::string> BookTextTokens();

// The seeds of the book file targets: a book of each type and one of every media kind, written
// plain (and, when scrambled, scrambled too), their sample media made in the folder's src\.
std::vector<FuzzSeed> MakeBookFileSeeds(const ScratchFolder& folder, bool bScrambled);

// Deletes what appeared in the folder since the listing; anything outside its temp\ is a fault.
void RemoveFilesMadeSince(const ScratchFolder& folder, const std::vector<std::wstring>& filesBefore);
