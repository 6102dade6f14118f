// The pictures the e-book shows, BMP, GIF, JPEG, PNG, TIFF and icons, decoded by the image kit's
// decoders, the ones the authoring program reads them with: one block is one picture in both
// programs. Of the kit's decoders, the e-book links these alone.
#pragma once
#include "platform/imagekit/ImagePixels.h"

// Whether the e-book shows pictures of the format (ImageFormat).
bool IsShownFormat(int nFormat);

// Decodes a picture of a shown format whose headers declare a size within the limits (asked
// before any decoder sees the bytes, DeclaredSizeWithinLimits). Unlike the kit's, these pixels
// are premultiplied by their alpha, as blending and averaging want them. false, `out` empty,
// for anything else and for data that do not decode.
bool DecodeShownPicture(const BYTE* pData, size_t nSize, ImagePixels& out);
