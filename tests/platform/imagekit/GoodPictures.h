#pragma once
// Good pictures that a check of their structure once refused, or that a decoder of the system read
// apart from the image kit: both programs show them, at one size, with the same pixels.

#include "tests/platform/imagekit/TestPictures.h"

// An RGB TIFF of planar configuration 2 (each channel a plane of its own), LZW-compressed.
Bytes PlanarLzwTiff(int nWidth, int nHeight);
// An RGB TIFF in one LZW-compressed tile larger than the picture, with the horizontal predictor.
Bytes TiffInOneTileLargerThanIt(int nSide, int nTile);
// A square 32-bit icon whose pixels carry alpha (0 in the left half, 255 in the right) and no AND
// mask after them.
Bytes IconOf32BitsWithoutAndMask(int nSide);
// A 40 x 40 GIF without colour tables whose 5 x 1 first frame has LZW minimum code size 6 and data
// the system's decoder rejects; and the same with data both read.
Bytes GifFirstFrameLzwTheSystemRefuses();
Bytes GifFirstFrameLzwControl();
