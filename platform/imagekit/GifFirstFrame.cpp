#include "platform/imagekit/GifFirstFrame.h"

#include "platform/imagekit/ImageCodecs.h"

#include <algorithm>

namespace {

constexpr size_t kScreenDescriptorEnd = 13;
constexpr BYTE kExtensionIntroducer = 0x21;
constexpr BYTE kImageSeparator = 0x2C;
constexpr DWORD kHasColourTable = 0x80;

// The bytes of the colour table announced by a screen's or a frame's flags.
size_t ColourTableBytes(DWORD nFlags)
{
    return nFlags & kHasColourTable ? 3u << ((nFlags & 7) + 1) : 0;
}

// Past a run of data sub-blocks (each a length byte and that many bytes, a 0 length ending them);
// false when the bytes end first.
bool SkipSubBlocks(const MaskedBytes& b, size_t& i)
{
    for (;;) {
        DWORD nLength;
        if (!b.U8(i, nLength))
            return false;
        i += 1 + nLength;
        if (nLength == 0)
            return true;
    }
}

// Past an extension at i (its introducer and label).
bool SkipExtension(const MaskedBytes& b, size_t& i)
{
    if (!b.Has(i + 1, 1))
        return false;
    i += 2;
    return SkipSubBlocks(b, i);
}

// The frame whose descriptor starts at i: its place, its table, its code size and its data.
bool ReadFrame(const MaskedBytes& b, size_t i, GifFirstFrame& frame)
{
    DWORD nFlags, nCodeSize;
    if (!b.U16LE(i + 1, frame.nLeft) || !b.U16LE(i + 3, frame.nTop) || !b.U16LE(i + 5, frame.nWidth) ||
        !b.U16LE(i + 7, frame.nHeight) || !b.U8(i + 9, nFlags) || frame.nWidth == 0 || frame.nHeight == 0)
        return false;
    i += 10 + ColourTableBytes(nFlags);
    if (!b.U8(i, nCodeSize) || nCodeSize > 8)
        return false;
    ++i;
    return SkipSubBlocks(b, i);
}

} // namespace

GifPlacement GifFirstFrame::Placement() const
{
    GifPlacement at;
    at.nWidth = std::max(nScreenWidth, nWidth);
    at.nHeight = std::max(nScreenHeight, nHeight);
    if (0LL + nLeft + nWidth <= at.nWidth && 0LL + nTop + nHeight <= at.nHeight) {
        at.nLeft = nLeft;
        at.nTop = nTop;
    }
    return at;
}

bool ReadGifFirstFrame(const MaskedBytes& b, GifFirstFrame& frame)
{
    frame = GifFirstFrame();
    DWORD nFlags;
    if (!b.U16LE(6, frame.nScreenWidth) || !b.U16LE(8, frame.nScreenHeight) || !b.U8(10, nFlags) ||
        !b.Has(11, 1))
        return false;
    const size_t nTableBytes = ColourTableBytes(nFlags);
    if (!b.Has(kScreenDescriptorEnd, nTableBytes))
        return false;
    for (size_t i = kScreenDescriptorEnd + nTableBytes;;) {
        DWORD nIntroducer;
        if (!b.U8(i, nIntroducer))
            return false;
        if (nIntroducer == kImageSeparator)
            return ReadFrame(b, i, frame);
        if (nIntroducer != kExtensionIntroducer || !SkipExtension(b, i))
            return false;
    }
}

bool ReadGifShown(const MaskedBytes& b, GifFirstFrame& frame, long long& nWidth, long long& nHeight)
{
    if (!ReadGifFirstFrame(b, frame))
        return false;
    const GifPlacement at = frame.Placement();
    nWidth = at.nWidth;
    nHeight = at.nHeight;
    return true;
}

// A picture larger than its bytes can fill is none: a small frame on a vast screen would cost
// the screen's memory for a few bytes of file (LZW codes are at least 3 bits wide and none stands
// for more than 4096 pixels).
namespace {

bool ReadGifSize(const MaskedBytes& b, GifFirstFrame& frame, long long& nWidth, long long& nHeight)
{
    return DetectImageFormat(b) == ImageFormatGif && ReadGifShown(b, frame, nWidth, nHeight) &&
           IsSaneImageSize(nWidth, nHeight) &&
           static_cast<unsigned long long>(b.nSize) * 8 / 3 * 4096 >=
               static_cast<unsigned long long>(nWidth) * static_cast<unsigned long long>(nHeight);
}

} // namespace

bool ReadGifSize(const BYTE* pData, size_t nSize, GifFirstFrame& frame, long long& nWidth,
                 long long& nHeight)
{
    return ReadGifSize(MaskedBytes{pData, pData ? nSize : 0, 0}, frame, nWidth, nHeight);
}

bool ReadGifSize(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    GifFirstFrame frame;
    return ReadGifSize(b, frame, nWidth, nHeight);
}

bool ReadGifSize(const BYTE* pData, size_t nSize, long long& nWidth, long long& nHeight)
{
    GifFirstFrame frame;
    return ReadGifSize(pData, nSize, frame, nWidth, nHeight);
}
