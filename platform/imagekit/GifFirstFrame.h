#pragma once
// What a GIF shows: its first frame on its logical screen. Both programs judge a GIF by these bytes
// alone, and a system decoder is handed no others: frames after the first are never shown, so
// nothing after the first frame makes a GIF a picture or not, or costs a decoder any time.

#include "platform/imagekit/MaskedBytes.h"

#include <vector>

// The picture a GIF shows and where its first frame stands on it.
struct GifPlacement
{
    long long nWidth = 0, nHeight = 0;
    DWORD nLeft = 0, nTop = 0;
};

struct GifFirstFrame
{
    DWORD nScreenWidth = 0, nScreenHeight = 0;
    DWORD nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    // Where the frame's image descriptor starts, and just past the 0 that ends its data.
    size_t nDescriptorAt = 0;
    size_t nEnd = 0;
    // A graphic control block before the frame names a transparent index: the screen around the
    // frame is transparent too.
    bool bTransparent = false;
    // The global table's background entry, black where there is none: the screen around the
    // frame when it is not transparent.
    RGBQUAD screenColour = {0, 0, 0, 255};

    // The picture is the logical screen, grown only where the frame itself is wider or taller: a
    // frame's place never makes the picture larger than the larger of screen and frame (a small
    // frame placed far off a small screen would otherwise cost millions of pixels for two numbers).
    // The frame stands at its place when it lies wholly on the picture, else at its corner.
    GifPlacement Placement() const;
};

// Reads the header, the logical screen and its colour table, the extensions before the first frame
// and that frame: its descriptor (a frame of at least one pixel), its colour table, its code size
// (at most 8 bits) and its data up to their 0 terminator. false when any of them is cut short or
// another block comes before the frame. The signature is not checked here.
bool ReadGifFirstFrame(const MaskedBytes& b, GifFirstFrame& frame);

// ReadGifFirstFrame, with the size of the picture the GIF shows (the frame's Placement).
bool ReadGifShown(const MaskedBytes& b, GifFirstFrame& frame, long long& nWidth, long long& nHeight);

// ReadGifSize (ImageCodecs.h), with the first frame its size was read from: who decodes the GIF
// places that frame without walking its headers again.
bool ReadGifSize(const BYTE* pData, size_t nSize, GifFirstFrame& frame, long long& nWidth,
                 long long& nHeight);

// The copy of a GIF (read by ReadGifFirstFrame) that a system decoder is handed: the header, the
// screen and its table, the extensions and the first frame, a trailer. Its screen is the frame's
// own size with the frame at its corner, so any decoder gives the frame alone, whatever it makes of
// a frame off its screen; the caller places the frame on the picture (GifFirstFrame::Placement). A
// frame without any colour table gets a global table of 256 black entries, the colours the image
// kit's decoder gives it (the system's decoders read through a missing table).
std::vector<BYTE> GifFirstFrameAlone(const std::vector<BYTE>& bytes, const GifFirstFrame& frame);
