// The marker segments of a JPEG stream, walked without a decoder: read for the frame's size
// before any decoder sees them.
#pragma once
#include "platform/imagekit/MaskedBytes.h"

// The width and height of the stream's frame header, the first one before any scan; false when
// the bytes are no JPEG stream or hold no such header.
bool ReadJpegFrameSize(const MaskedBytes& bytes, long long& nWidth, long long& nHeight);
