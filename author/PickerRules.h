// The image picker's plain rules: which files are pictures and where a picture's thumbnail lies.
#pragma once
#include <windows.h>

#include "platform/framework/Framework.h"

// The image kit's format number of a file by the end of its path, 0 for any other file. The
// four-letter extensions are tried first, so "x.wbmp" is a WBMP and not a BMP.
int ImageTypeOfFile(const CString& strPath);

constexpr int kThumbWidth = 120;
constexpr int kThumbHeight = 90;
// The rectangle a picture of that size is drawn into on a 120 × 90 thumbnail: as high as the
// thumbnail and centred across when taller than 3 : 4, else as wide and centred down. An empty
// picture gives an empty rectangle.
RECT ThumbnailRect(int nWidth, int nHeight);
