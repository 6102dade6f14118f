// The reader's loading of a published book: the bytes of the book resource written to
// "PagoraTemp.efx", read into the reader's document and the file deleted. A refused book leaves
// the reader's default document; "PagoraTemp.efx" never outlives the load, and neither it nor
// working copies of a refused book stay behind.
#pragma once
#include "book/ReaderBook.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/fuzz/FuzzTarget.h"

class ReaderLoaderTarget : public FuzzTarget {
 public:
  ReaderLoaderTarget();

  std::string Name() const override { return "reader_loader"; }
  std::vector<FuzzSeed> MakeSeeds() override;
  void Run(const std::vector<BYTE>& input) override;
  std::string Counts() const override;

 private:
  ScratchFolder folder_;
  TestBookHost host_;
  BookDocument default_;  // what the reader shows without a book, as a refused book leaves it
  size_t nAccepted_ = 0;
  size_t nRefused_ = 0;
};
