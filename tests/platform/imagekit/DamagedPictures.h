#pragma once
// Small pictures whose headers send a decoder outside their bytes, as a damaged or cut file does:
// an offset or a length pointing past the end. The image kit refuses or reads them; a decoder of
// the system must meet only the end of the bytes.

#include "tests/platform/imagekit/TestPictures.h"

#include <vector>

// Where the pictures point: a megabyte in, far past their own few hundred bytes.
constexpr unsigned kFarPastTheEnd = 1024 * 1024;

// An 8 x 8 grey TIFF of one strip whose header names a second page (IFD) at kFarPastTheEnd: a
// multi-page scan cut short. Its first page is whole.
Bytes TiffWithSecondPagePastTheEnd();
// An 8 x 8 grey TIFF whose only strip lies at kFarPastTheEnd.
Bytes TiffWithStripPastTheEnd();
// The pattern as a 24-bit BMP whose pixels lie at kFarPastTheEnd.
Bytes BmpWithPixelsPastTheEnd();
// The pattern as a PNG whose last chunk declares 908,931,378 bytes.
Bytes PngWithLastChunkPastTheEnd();

struct DamagedPicture
{
    const char* pszName;
    Bytes bytes;
    // Whether what the bytes hold is a whole picture all the same (the first page of the TIFF).
    bool bWholePicture;
};
const std::vector<DamagedPicture>& DamagedPictures();
