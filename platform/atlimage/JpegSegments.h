// The marker segments of a JPEG stream, checked before the system's decoder is handed the data.
#pragma once
#include <windows.h>

#include <cstddef>

// False for a JPEG stream in which a marker segment the decoder meets on its way to the picture
// declares more bytes than the data hold: the system's decoder skips such a segment past the end
// of its buffer and reads out of bounds. A segment that runs over after every component of a
// sequential picture has been scanned is harmless (the decoder has what it draws), as are data
// that are no JPEG and JPEG streams cut short anywhere else: the decoder refuses or pads those.
bool JpegSegmentsFitData(const BYTE* pData, size_t nSize);
