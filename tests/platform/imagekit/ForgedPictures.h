#pragma once
// Small real pictures of every format the programs read, with only their size fields changed, as
// a mutation of a book changes them: the headers declare the size asked for, the rest stays as
// the writer made it.

#include "tests/platform/imagekit/TestPictures.h"

#include <functional>
#include <vector>

// A field of the picture written in place, little-endian or big-endian.
void Set16(Bytes& b, size_t at, unsigned v);
void Set32(Bytes& b, size_t at, unsigned v);
void Set16BE(Bytes& b, size_t at, unsigned v);
void Set32BE(Bytes& b, size_t at, unsigned v);

struct ForgedFormat
{
    const char* pszName;
    int nFormat;
    // The picture declaring nWidth x nHeight.
    std::function<Bytes(unsigned nWidth, unsigned nHeight)> forge;
    // Whether the e-book shows pictures of the format (IsShownFormat).
    bool bReaderShows;
};
const std::vector<ForgedFormat>& ForgedFormats();

struct ForgedSize
{
    const char* pszName;
    unsigned nWidth, nHeight;
};
// Sizes just beyond each limit (a side, the pixels), and the size a mutation found.
const std::vector<ForgedSize>& SizesBeyondTheLimits();
// The largest sizes the limits allow.
const std::vector<ForgedSize>& SizesAtTheLimits();

// The picture the mutation found in a book: a JPEG of 64 x 48 pixels declaring 52171 x 51915.
Bytes MutatedJpeg();
// The same photo declaring 5792 x 5792: within the limits, but a frame its 677 bytes cannot hold.
Bytes JpegTooShortForItsFrame();
// A GIF whose first frame fits, followed by a second frame declaring the size.
Bytes GifWithSecondFrameOf(unsigned nWidth, unsigned nHeight);
// The same GIF of one frame, the frame at (1, 1) of its 7 x 5 screen declaring the size.
Bytes GifWithFirstFrameOf(unsigned nWidth, unsigned nHeight);
// An icon whose largest image fits, beside a small one whose bitmap declares the size.
Bytes IconWithOtherImageOf(unsigned nWidth, unsigned nHeight);

// The icon that ended the e-book: three 32-bit images, the first's header declaring a width of
// 0x80000010 and RLE4 compression, the second a PNG, the third whole.
Bytes IconOfThreeImagesFirstWideRle4();
// A bottom-up run-length BMP (BI_RLE8 or BI_RLE4) of the colours and codes given; nSizeImage 0
// leaves the codes' size to the file's end.
Bytes RunLengthBmp(int nWidth, int nHeight, unsigned nCompression, const std::vector<RGBQUAD>& colours,
                   const Bytes& codes, unsigned nSizeImage);
// A 174-byte BMP whose 56 bytes of RLE4 codes declare 27405 x 170 pixels, a few rows of which
// they fill (found by a mutation run; its decoding took seconds under the emulator).
Bytes Rle4BmpOfFewCodesForMillionsOfPixels();
// An icon of one 31 x 1 1-bit image whose header is the 12-byte core header, with no palette
// and no AND mask.
Bytes IconWithCoreHeader();

// The k-th value of a field of a little-endian TIFF's first directory written in place, a SHORT
// or a LONG as the field is.
void SetTiffValue(Bytes& b, unsigned nTag, unsigned k, unsigned v);
// A deflated RGB TIFF declaring 40 x 16 whose one tile is 65535 x 16, its byte count 2^32-1: the
// system's decoder refuses it and keeps tens of megabytes each time.
Bytes TiffOfOneTileWiderThanIt();

// Pictures whose signature no program tells, each otherwise a real 37 x 23 picture: a JPEG with
// one byte (0) between its start marker and the next, a GIF whose version reads "88a".
Bytes JpegWithStrayByteAfterItsStart();
Bytes GifOfVersion88a();
// The 29 bytes of GifWithoutColourTables("89a") starting "FIF89a", their screen 21524 x 34415.
Bytes UnsignedGifDeclaringAVastScreen();
// A 1 x 1 GIF of version "87a" or "89a" with no colour table at all: none for its screen, none
// for its frame.
Bytes GifWithoutColourTables(const char* pszVersion);

// GIFs whose parts after the first frame are damaged, shown alike by both programs (the first
// frame is all a GIF shows): a 1 x 1 white picture followed by a comment whose data run to the end
// (no 0 that ends them, no trailer); an 8 x 6 picture of two frames cut inside the second frame's
// colour table.
Bytes GifCommentUnterminatedAfterItsFrame();
Bytes GifCutInItsSecondFrame();
// The 1 x 1 white GIF whose first frame's data end without their 0 terminator, the file ending
// there: no picture for either program.
Bytes GifFirstFrameUnterminated();
// A screen of kGifScreenColour on which a frame of kGifFrameColour stands at the place given,
// whether inside or beyond the screen.
constexpr COLORREF kGifScreenColour = RGB(0, 0, 255);
constexpr COLORREF kGifFrameColour = RGB(255, 0, 0);
Bytes GifFrameOnScreen(unsigned nScreenWidth, unsigned nScreenHeight, unsigned nLeft, unsigned nTop,
                       unsigned nWidth, unsigned nHeight);
// A 1 x 1 screen with a 2-colour table and nFrames frames of 1 x 1, each after a graphic control
// block: the first white, the others black.
Bytes GifOfManyFrames(int nFrames);

// A 1 x 1 GIF89a of a black and white table, its pixel white, with nBlocks graphic-control blocks
// before its frame: the last makes white transparent.
Bytes GifWithControlBlocksBeforeItsFrame(int nBlocks);
// The pattern as an RGB PNG with nCount chunks of the type and data between its header and its
// image data, each with its CRC.
Bytes PngWithChunksBeforeItsData(const char* pszType, const Bytes& data, int nCount);
// The data of a compressed text chunk: a keyword, then nBytes of text deflated.
Bytes CompressedText(size_t nBytes);
// An 8 x 8 grey TIFF, uncompressed, pixel i of grey 4 * i, whose first directory carries nTags
// private entries after its own (tags 50000 on), each of the type, count and value offset given;
// nSpare bytes of 0 lie between the pixels and the directory, from offset 72.
Bytes GreyTiffWithPrivateTags(unsigned nTags, unsigned nType, unsigned nCount, unsigned nOffset, size_t nSpare);

// Real pictures of any size, in the formats the kit's encoders or a few bytes make: JPEG, GIF and
// BMP.
struct PictureMaker
{
    const char* pszName;
    int nFormat;
    std::function<Bytes(int nWidth, int nHeight)> make;
};
const std::vector<PictureMaker>& PictureMakers();
