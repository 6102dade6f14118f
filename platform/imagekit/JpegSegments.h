// The marker segments of a JPEG stream, walked without a decoder: checked before the system's
// decoder is handed the data, and read for the frame's size before any decoder sees them.
#pragma once
#include "platform/imagekit/MaskedBytes.h"

// False for a JPEG stream in which a marker segment the decoder meets on its way to the picture
// declares more bytes than the data hold: the system's decoder skips such a segment past the end
// of its buffer and reads out of bounds. A segment that runs over after every component of a
// sequential picture has been scanned is harmless (the decoder has what it draws), as are data
// that are no JPEG and JPEG streams cut short anywhere else: the decoder refuses or pads those.
bool JpegSegmentsFitData(const BYTE* pData, size_t nSize);

// The width and height of the stream's frame header, the first one before any scan; false when
// the bytes are no JPEG stream or hold no such header.
bool ReadJpegFrameSize(const MaskedBytes& bytes, long long& nWidth, long long& nHeight);
