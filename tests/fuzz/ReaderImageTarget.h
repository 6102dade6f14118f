// The reader's pictures as a book hands them over: the bytes of a block taken (KeepImageBytes),
// and the same block scrambled where it lies in the program (KeepImageBlock, ending where
// readable memory ends), each drawn as a page draws it. Every picture is kept as its bytes and
// decoded by the image kit when drawn. Both ways take the same pictures at the same size, a size
// within the limits that the headers declare; nothing is read past the block.
#pragma once
#include "tests/fuzz/FuzzTarget.h"

class ReaderImageTarget : public FuzzTarget {
 public:
  std::string Name() const override { return "reader_image"; }
  // A picture of every format either program reads, and pictures whose offsets or lengths point
  // past their end.
  std::vector<FuzzSeed> MakeSeeds() override;
  // The picture taken both ways and drawn; neither way may keep memory once the pictures are
  // gone, or hold the reader over its bound.
  void Run(const std::vector<BYTE>& input) override;
  std::string Counts() const override;
  // A page's picture that holds the reader longer than this is a stalled e-book.
  DWORD HeldBoundMs() const override { return 2000; }

 private:
  void TakeAndDraw(const std::vector<BYTE>& input);

  size_t nKept_ = 0;
  size_t nUndrawn_ = 0;  // kept, but not decoded when drawn
  size_t nRefused_ = 0;
};
