// CRasterImage decoding of every format the kit reads (the format detected from the content, TGA,
// which has no signature, asked for by name). A picture that decodes stays within the kit's size
// limits; every eighth one is stored as the book stores it (JPEG or GIF) and must decode again at
// the same size.
#pragma once
#include "tests/fuzz/FuzzTarget.h"

// A picture as a seed: the size fields of its header and the markers of its format for the
// mutator to aim at.
FuzzSeed PictureSeed(std::vector<BYTE> bytes);
// One small picture of every format the image kit reads.
std::vector<FuzzSeed> MakePictureSeeds();

class ImageTarget : public FuzzTarget {
 public:
  std::string Name() const override { return "image"; }
  std::vector<FuzzSeed> MakeSeeds() override;
  void Run(const std::vector<BYTE>& input) override;
  std::string Counts() const override;

 private:
  size_t nDecoded_ = 0;
  size_t nRefused_ = 0;
};
