#include "platform/imagekit/GifFirstFrame.h"

#include "platform/imagekit/ImageCodecs.h"

#include <algorithm>

namespace {

constexpr size_t kScreenDescriptorEnd = 13;
constexpr BYTE kExtensionIntroducer = 0x21;
constexpr BYTE kGraphicControlLabel = 0xF9;
constexpr BYTE kImageSeparator = 0x2C;
constexpr BYTE kTrailer = 0x3B;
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

// An extension at i (its introducer read): past it, noting a graphic control block's transparency
// as the image kit's decoder does (only a block of its own four bytes counts, the last one wins).
bool ReadExtension(const MaskedBytes& b, size_t& i, GifFirstFrame& frame)
{
    DWORD nLabel, nLength, nPacked;
    if (!b.U8(i + 1, nLabel))
        return false;
    if (nLabel == kGraphicControlLabel && b.U8(i + 2, nLength) && nLength == 4 && b.U8(i + 3, nPacked))
        frame.bTransparent = (nPacked & 1) != 0;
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
    frame.nDescriptorAt = i;
    i += 10 + ColourTableBytes(nFlags);
    if (!b.U8(i, nCodeSize) || nCodeSize > 8)
        return false;
    ++i;
    if (!SkipSubBlocks(b, i))
        return false;
    frame.nEnd = i;
    return true;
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
    DWORD nFlags, nBackground;
    if (!b.U16LE(6, frame.nScreenWidth) || !b.U16LE(8, frame.nScreenHeight) || !b.U8(10, nFlags) ||
        !b.U8(11, nBackground))
        return false;
    const size_t nTableBytes = ColourTableBytes(nFlags);
    if (!b.Has(kScreenDescriptorEnd, nTableBytes))
        return false;
    if (3 * nBackground < nTableBytes) {
        const size_t nAt = kScreenDescriptorEnd + 3 * nBackground;
        frame.screenColour = RGBQUAD{b[nAt + 2], b[nAt + 1], b[nAt], 255};
    }
    for (size_t i = kScreenDescriptorEnd + nTableBytes;;) {
        DWORD nIntroducer;
        if (!b.U8(i, nIntroducer))
            return false;
        if (nIntroducer == kImageSeparator)
            return ReadFrame(b, i, frame);
        if (nIntroducer != kExtensionIntroducer || !ReadExtension(b, i, frame))
            return false;
    }
}

std::vector<BYTE> GifFirstFrameAlone(const std::vector<BYTE>& bytes, const GifFirstFrame& frame)
{
    std::vector<BYTE> alone(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(frame.nEnd));
    alone.push_back(kTrailer);
    auto set16 = [&](size_t nAt, DWORD n) {
        alone[nAt] = static_cast<BYTE>(n);
        alone[nAt + 1] = static_cast<BYTE>(n >> 8);
    };
    set16(6, frame.nWidth);
    set16(8, frame.nHeight);
    set16(frame.nDescriptorAt + 1, 0);
    set16(frame.nDescriptorAt + 3, 0);
    const BYTE nScreenFlags = alone[10];
    if (!(nScreenFlags & kHasColourTable) && !(alone[frame.nDescriptorAt + 9] & kHasColourTable)) {
        // A global table of 256 entries (size code 7), unsorted: every index the pixels can hold
        // finds its entry.
        alone[10] = static_cast<BYTE>((nScreenFlags & 0x70) | kHasColourTable | 0x07);
        alone.insert(alone.begin() + kScreenDescriptorEnd, 3 * 256, BYTE(0));
    }
    return alone;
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
bool ReadGifSize(const BYTE* pData, size_t nSize, GifFirstFrame& frame, long long& nWidth,
                 long long& nHeight)
{
    const MaskedBytes b{pData, pData ? nSize : 0, 0};
    return DetectImageFormat(b) == ImageFormatGif && ReadGifShown(b, frame, nWidth, nHeight) &&
           IsSaneImageSize(nWidth, nHeight) &&
           static_cast<unsigned long long>(nSize) * 8 / 3 * 4096 >=
               static_cast<unsigned long long>(nWidth) * static_cast<unsigned long long>(nHeight);
}

bool ReadGifSize(const BYTE* pData, size_t nSize, long long& nWidth, long long& nHeight)
{
    GifFirstFrame frame;
    return ReadGifSize(pData, nSize, frame, nWidth, nHeight);
}
