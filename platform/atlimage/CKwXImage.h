// The reader's picture: a CImage that decodes from a block of memory, copies a rectangle of
// itself into another picture and tiles itself over a rectangle.
#pragma once
#include "platform/atlimage/CImage.h"

#include <cstddef>

class CKwXImage : public CImage {
 public:
  // Decodes the bytes by their content (any format the system reads). Bytes that do not decode,
  // a picture too large, or memory that cannot be had leave the image empty. Always 1.
  static int LoadImageFromMemory(CKwXImage& image, const void* pBytes, size_t nCount);

  // Copies the source's rectangle (in source pixels) to the destination's origin; the
  // destination must hold a bitmap, and what falls outside it is clipped.
  static void CopyImageRect(const CKwXImage& source, CKwXImage& dest, int nLeft, int nTop,
                            int nRight, int nBottom);

  // Repeats the picture from the rectangle's top-left corner, column by column, cutting the last
  // column and row at the rectangle's edges. An empty image draws nothing.
  static void DrawTiled(const CKwXImage& image, HDC hDestDC, const RECT& rect);
};
