// ReadBookFile and SaveBook with memory running short (tests/AllocationFailure.h). Each input is
// read once as it is, then again with its first allocation failing, then its second, and so on
// to its last. No failed allocation escapes either call, nor an open of the book (LoadBook),
// which never leaves the book busy. A read gives the book the plain read gives, saved to the same
// bytes (no picture shorter), or refuses it, as too large or as the plain read refuses it, with
// the document untouched and nothing left in the temporary folder; once the document is gone, so
// is its private copy of the file. An accepted book (every eighth, or every one) is then opened
// the same way: it is opened, or refused as too large with the document as it was. It is saved as
// another file, over a previous one, the same way: the save writes what the plain save writes,
// or it fails, and then the previous file stays, the book stays modified with the name it had,
// nothing is left beside it, and the author is told once. It is published the same way: the
// e-book is made, or nothing is left beside its target, neither a half e-book nor the reader's
// copy, and the author is told once. A save or publish done is not told.
#pragma once
#include "book/BookFile.h"
#include "book/BookPathDialog.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/fuzz/FuzzTarget.h"

class AllocationFailureTarget : public FuzzTarget {
 public:
  AllocationFailureTarget();
  ~AllocationFailureTarget() override;

  std::string Name() const override { return "book_file_allocations"; }
  // The book file seeds, and an album mostly of photos, which is read from a private copy.
  std::vector<FuzzSeed> MakeSeeds() override;
  void Run(const std::vector<BYTE>& input) override;
  std::string Counts() const override;

 private:
  // Saving as and publishing are answered with the sweep's path, and any character the book
  // cannot store is let go.
  class GoOnDialog : public BookPathDialog {
   public:
    BOOL AskSavePath(const BookPathRequest&, CString& strPath) override {
      strPath = strAnswer;
      return TRUE;
    }
    BOOL ConfirmGoOn(const CString&) override { return TRUE; }
    CString strAnswer;
  };

  // The plain read's result; `plain` gets the book when it is accepted.
  int SweepReading(BookDocument& plain);
  // LoadBook as the open command calls it: the book opened, or the document as it was; either way
  // not left busy.
  void SweepOpening(const BookDocument& plain);
  void SweepSaving(const BookDocument& book);
  void SweepPublishing(const BookDocument& book);
  std::vector<BYTE> WrittenBytes(const BookDocument& doc) const;
  // The names of the files that are new since the listing, each followed by a space.
  std::wstring FilesMadeSince(const std::vector<std::wstring>& filesBefore) const;
  void ExpectNoPrivateCopy(const std::vector<std::wstring>& filesBefore) const;
  std::wstring BookPath() const { return folder_.File(L"in\\book.efx"); }
  std::wstring SavePath() const { return folder_.File(L"out\\saved.efx"); }
  std::wstring EbookPath() const { return folder_.File(L"out\\book.exe"); }

  ScratchFolder folder_;
  TestBookHost host_;
  GoOnDialog dialog_;
  BookDocument reference_;  // what every input is read into
  size_t nAccepted_ = 0;
  size_t nReads_ = 0;
  size_t nOpens_ = 0;
  size_t nSaves_ = 0;
  size_t nPublishes_ = 0;
};
