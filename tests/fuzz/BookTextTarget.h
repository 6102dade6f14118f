// The book-text parser over the texts of sample books of every type, as the book file stores
// them. Every eighth text read is written again: parsing what was written and writing it once more
// must give the same text (items that are no characters left out: they do not come back).
#pragma once
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/fuzz/FuzzTarget.h"

class BookTextTarget : public FuzzTarget {
 public:
  BookTextTarget();
  std::string Name() const override { return "book_text"; }
  std::vector<FuzzSeed> MakeSeeds() override;
  void Run(const std::vector<BYTE>& input) override;

 private:
  ScratchFolder folder_;
  TestBookHost host_;
  size_t nRun_ = 0;
};
