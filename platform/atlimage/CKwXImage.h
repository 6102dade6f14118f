// The reader's picture: a CImage that decodes from a block of memory, copies a rectangle of
// itself into another picture and tiles itself over a rectangle.
// A picture of a book may instead be kept as the bytes it was read from: it is then decoded when
// drawn, at the size drawn, into a cache of bounded size shared by all such pictures, and its
// size is the one its header declares.
#pragma once
#include "platform/atlimage/CImage.h"
#include "platform/imagekit/DecodedPictureCache.h"
#include "platform/imagekit/ImageCodecs.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CKwXImage : public CImage {
 public:
  // Decodes a copy of the bytes by their content (any format the system reads, CImage::Load).
  // Bytes that do not decode, a picture too large, or memory that cannot be had leave the image
  // empty. Always 1.
  static int LoadImageFromMemory(CKwXImage& image, const void* pBytes, size_t nCount);

  // Takes a book's picture by its content: a JPEG is kept as its bytes, undecoded (its header
  // read); any other format is decoded now, as LoadImageFromMemory does. false, with the image
  // empty, when the bytes are no picture or declare one beyond the limits (IsSaneImageSize), or
  // are a JPEG whose header the image kit refuses (as the authoring program refuses it): such
  // bytes reach no decoder of the system, and pWhy, when given, receives the size they declare
  // (DeclaredSizeWithinLimits).
  static bool KeepImageBytes(CKwXImage& image, std::vector<BYTE>&& bytes,
                             PictureRefusal* pWhy = nullptr);
  // The same for a block that stays where it is for as long as the image (a published program's
  // book resource), stored XORed with `mask`: a JPEG refers to the block, of which only the header
  // is read until it is drawn. Any other format is restored into a passing copy and decoded now.
  static bool KeepImageBlock(CKwXImage& image, const BYTE* pBlock, size_t nSize, BYTE mask,
                             PictureRefusal* pWhy = nullptr);

  // Copies the source's rectangle (in source pixels) to the destination's origin; the
  // destination must hold a bitmap, and what falls outside it is clipped.
  static void CopyImageRect(const CKwXImage& source, CKwXImage& dest, int nLeft, int nTop,
                            int nRight, int nBottom);

  // Repeats the picture from the rectangle's top-left corner, column by column, cutting the last
  // column and row at the rectangle's edges. An empty image draws nothing.
  static void DrawTiled(const CKwXImage& image, HDC hDestDC, const RECT& rect);

  // A kept picture counts as a picture, of its stored size.
  bool IsNull() const { return CImage::IsNull() && !m_pStored; }
  int GetWidth() const;
  int GetHeight() const;
  bool IsStored() const { return m_pStored != nullptr; }
  void Destroy();

  // The pixels to draw at nWidth x nHeight: a kept picture's decoding at about that size (never
  // smaller unless the picture is), or this image itself when it holds its pixels; nullptr for
  // an empty image or a picture that does not decode.
  std::shared_ptr<const CImage> PictureFor(int nWidth, int nHeight) const;
  // The same at exactly nWidth x nHeight where a kept picture decodes larger: the decoding shrunk
  // by averaging, and kept at that size, so drawing it again copies its pixels without stretching.
  // A book's picture holding its pixels (KeepImageBytes, KeepImageBlock) asked smaller than it is
  // comes the same way, averaged from its pixels.
  std::shared_ptr<const CImage> PictureAt(int nWidth, int nHeight) const;

  // Draws through PictureFor, stretched over the rectangle.
  using CImage::Draw;
  BOOL Draw(HDC hDestDC, const RECT& rectDest) const;

  // The decodings of every kept picture, at the sizes they were drawn.
  static DecodedPictureCache<CImage>& DecodedPictures();

 private:
  struct PictureKey;
  struct Stored;
  static bool Keep(CKwXImage& image, const std::shared_ptr<Stored>& pStored, PictureRefusal* pWhy);
  std::shared_ptr<const CImage> Decoding(int nWidth, int nHeight, bool bExact) const;
  std::shared_ptr<const CImage> HeldPicture(int nWidth, int nHeight, bool bExact) const;
  // The picture of that key and size from the cache, else made from the pixels makePixels gives
  // and kept (also when it cannot be made, as nullptr); nullptr when it is not there.
  static std::shared_ptr<const CImage> Cached(uint64_t id, int nWidth, int nHeight, bool bAlpha,
                                              const std::function<bool(ImagePixels&)>& makePixels);
  std::shared_ptr<const Stored> m_pStored;
  // The key of a book's picture holding its pixels, whose pixels never change after.
  std::shared_ptr<const PictureKey> m_pHeldKey;
};
