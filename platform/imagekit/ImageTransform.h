#pragma once
// Geometry operations on decoded pictures.

#include "platform/imagekit/ImagePixels.h"

// Resampling modes, numbered as the callers know them: 1 is the fast one.
enum ResampleMode
{
    ResampleBilinear = 0,
    ResampleNearest = 1,
};

// The part of `src` inside rc (right column and bottom row excluded), clipped to the picture;
// false when nothing of rc lies on it.
bool CropPixels(const ImagePixels& src, const RECT& rc, ImagePixels& dst);

bool ResamplePixels(const ImagePixels& src, int nWidth, int nHeight, int nMode, ImagePixels& dst);
