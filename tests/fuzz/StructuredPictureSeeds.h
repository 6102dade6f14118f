// Seeds of the pictures whose faults lie in their structure more than in a header's size: icons
// of several images, tiled and many-strip TIFFs, GIFs of many tiny frames and run-length coded
// bitmaps. Each seed names the fields a decoder trusts (directory entries, each bitmap header's
// size, bit count and compression, each TIFF tag's count and value) and its repeated records
// (icon directory, TIFF tags, GIF frames), so mutations land on them and multiply them.
#pragma once
#include "tests/fuzz/FuzzSeed.h"

#include <vector>

std::vector<FuzzSeed> MakeStructuredPictureSeeds();
