// The reader's picture: a CImage that decodes from a block of memory, copies a rectangle of
// itself into another picture and tiles itself over a rectangle.
// A picture of a book is instead kept as the bytes it was read from, whatever its format: it is
// decoded when drawn, at the size drawn, into a cache of bounded size shared by all such pictures,
// and its size is the one its headers declare. What the e-book holds then follows the pages it
// shows, not the pictures its book holds.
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
  // Decodes the bytes by their content (CImage::Load). Bytes that do not decode, a picture too
  // large, or memory that cannot be had leave the image empty. Always 1.
  static int LoadImageFromMemory(CKwXImage& image, const void* pBytes, size_t nCount);

  // Takes a book's picture by its content and keeps it as its bytes. A JPEG or a GIF is judged by
  // its headers alone, as the authoring program judges a book's block (CRasterImage::KeepEncoded):
  // damage beyond them shows when it is drawn. A picture of the other formats shown (BMP, PNG,
  // TIFF, icons: IsShownFormat) is decoded once now to be judged, and let go. false, with the
  // image empty, when the bytes are no picture shown, declare one beyond the limits
  // (IsSaneImageSize) or one their headers or pixels do not give, or are a JPEG or a GIF whose
  // headers the image kit refuses; pWhy, when given, receives the size they declare where that
  // is beyond the limits (DeclaredSizeWithinLimits).
  static bool KeepImageBytes(CKwXImage& image, std::vector<BYTE>&& bytes,
                             PictureRefusal* pWhy = nullptr);
  // The same for a block that stays where it is for as long as the image (a published program's
  // book resource), stored XORed with `mask`: the picture refers to the block. A JPEG is restored
  // a piece at a time as it is decoded; any other format into a passing copy.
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
  // The picture of that key and size from the cache, else made from the pixels makePixels gives
  // and kept (also when it cannot be made, as nullptr); nullptr when it is not there.
  static std::shared_ptr<const CImage> Cached(uint64_t id, int nWidth, int nHeight,
                                              const std::function<bool(ImagePixels&)>& makePixels);
  std::shared_ptr<const Stored> m_pStored;
};
