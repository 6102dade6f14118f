#include "tests/fuzz/ReaderImageTarget.h"

#include "platform/atlimage/CKwXImage.h"
#include "platform/imagekit/ImageCodecs.h"
#include "tests/fuzz/FuzzRunner.h"
#include "tests/fuzz/ImageTarget.h"
#include "tests/fuzz/StructuredPictureSeeds.h"
#include "tests/platform/imagekit/DamagedPictures.h"
#include "tests/platform/imagekit/ForgedPictures.h"
#include "tests/platform/imagekit/GuardedBlock.h"
#include "tests/platform/imagekit/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr BYTE kMask = 0x5A;
// More commit than this left after an input's pictures are gone is memory a read kept: far below
// what a decoder that commits a buffer for a declared size and never frees it keeps.
constexpr SIZE_T kKeptCommitBound = 16u * 1024 * 1024;

// Draws the picture as a page draws it, at most at the size of a page's picture; whether it drew.
bool DrawOnPage(const CKwXImage& image) {
  const int nWidth = std::max(1, std::min(image.GetWidth(), 320));
  const int nHeight = std::max(1, std::min(image.GetHeight(), 240));
  MemoryCanvas canvas(nWidth, nHeight, RGB(255, 255, 255));
  return image.Draw(canvas.Dc(), RECT{0, 0, nWidth, nHeight}) != FALSE;
}

}  // namespace

std::vector<FuzzSeed> ReaderImageTarget::MakeSeeds() {
  std::vector<FuzzSeed> seeds = MakePictureSeeds();
  for (const DamagedPicture& picture : DamagedPictures()) seeds.push_back(PictureSeed(picture.bytes));
  seeds.push_back(PictureSeed(SolidJpeg(64, 48, RGB(200, 0, 0))));
  seeds.push_back(PictureSeed(JpegTooShortForItsFrame()));
  for (FuzzSeed& seed : MakeStructuredPictureSeeds()) seeds.push_back(std::move(seed));
  return seeds;
}

void ReaderImageTarget::Run(const std::vector<BYTE>& input) {
  const SIZE_T nBefore = CommittedBytes();
  TakeAndDraw(input);
  const SIZE_T nAfter = CommittedBytes();
  EXPECT_LT(nAfter, nBefore + kKeptCommitBound)
      << "a read kept " << (nAfter - nBefore) / 1048576 << " MB committed";
}

void ReaderImageTarget::TakeAndDraw(const std::vector<BYTE>& input) {
  CKwXImage taken;
  const bool bTaken = CKwXImage::KeepImageBytes(taken, std::vector<BYTE>(input));
  const GuardedBlock block(Masked(input, kMask));
  ASSERT_TRUE(block.Data());
  CKwXImage inPlace;
  const bool bInPlace = CKwXImage::KeepImageBlock(inPlace, block.Data(), block.Size(), kMask);
  EXPECT_EQ(bTaken, bInPlace) << "the block taken and the block in place differ";
  EXPECT_EQ(bTaken, !taken.IsNull());
  EXPECT_EQ(bInPlace, !inPlace.IsNull());
  if (!bTaken) {
    ++nRefused_;
    return;
  }
  ++nKept_;
  EXPECT_TRUE(taken.IsStored());
  EXPECT_TRUE(inPlace.IsStored());
  EXPECT_EQ(taken.GetWidth(), inPlace.GetWidth());
  EXPECT_EQ(taken.GetHeight(), inPlace.GetHeight());
  EXPECT_TRUE(IsSaneImageSize(taken.GetWidth(), taken.GetHeight()));
  // Nothing is taken larger than its headers declare, which let it through.
  long long nDeclaredWidth = 0, nDeclaredHeight = 0;
  EXPECT_TRUE(ReadDeclaredImageSize(input.data(), input.size(), 0, ImageFormatUnknown,
                                    nDeclaredWidth, nDeclaredHeight));
  EXPECT_LE(taken.GetWidth(), nDeclaredWidth);
  EXPECT_LE(taken.GetHeight(), nDeclaredHeight);
  const bool bDrawn = DrawOnPage(taken);
  EXPECT_EQ(bDrawn, DrawOnPage(inPlace)) << "the block taken and the block in place draw apart";
  nUndrawn_ += bDrawn ? 0 : 1;
}

std::string ReaderImageTarget::Counts() const {
  return std::to_string(nKept_) + " kept (" + std::to_string(nUndrawn_) + " not drawn), " +
         std::to_string(nRefused_) + " refused";
}
