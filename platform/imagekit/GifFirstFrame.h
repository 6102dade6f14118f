#pragma once
// What a GIF shows: its first frame on its logical screen. Both programs judge a GIF by these bytes
// alone: frames after the first are never shown, so nothing after the first frame makes a GIF a
// picture or not.

#include "platform/imagekit/MaskedBytes.h"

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
// The same over bytes that may be stored XORed with a mask, read where they lie.
bool ReadGifSize(const MaskedBytes& b, long long& nWidth, long long& nHeight);
