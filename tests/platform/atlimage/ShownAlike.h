#pragma once
// What the authoring program and the e-book show of one picture, compared pixel by pixel.

#include "platform/atlimage/CKwXImage.h"
#include "platform/imagekit/CRasterImage.h"

#include <memory>

// A pixel as drawn: its colour, or kClear where it lets all through.
constexpr COLORREF kClear = 0xFF000000;

COLORREF AuthoredPixel(const CRasterImage& image, int x, int y);
COLORREF ReadPixel(const CImage& image, int x, int y);

// The e-book's picture decoded at its own size.
std::shared_ptr<const CImage> Shown(const CKwXImage& read);

// Both programs draw the picture they took pixel for pixel alike; the first differing pixel is
// named. Pictures of different sizes are left to the caller's size check.
void ExpectSamePixels(const CRasterImage& authored, const CKwXImage& read);
