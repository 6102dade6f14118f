/*
 * Gathers forged and well-formed pictures into one table, pairing the bytes of a file with the
 * result expected of a reader: shown at a given size, or refused. The refused entries name 0 x 0.
 * The builders called here make the bytes in code, so the table needs no picture files on disk.
 */
#include "tests/platform/imagekit/PictureFiles.h"

#include "tests/platform/imagekit/ForgedPictures.h"
#include "tests/platform/imagekit/GoodPictures.h"

#include <tiff.h>

const std::vector<PictureFile>& PictureFiles()
{
    // Built on the first call and kept until the program ends, so later calls cost nothing and the
    // returned reference stays valid. That first call runs the builders of the whole table, among
    // them the GIF of 100000 control blocks.
    static const std::vector<PictureFile> files = {
        {L"icon-three-images-first-wide-rle4.ico", IconOfThreeImagesFirstWideRle4(), false, 0, 0},
        {L"gif-comment-unterminated.gif", GifCommentUnterminatedAfterItsFrame(), true, 1, 1},
        {L"gif-cut-in-second-frame.gif", GifCutInItsSecondFrame(), true, 8, 6},
        {L"tiff-tiles-65535x16-count-max.tif", TiffOfOneTileWiderThanIt(), false, 0, 0},
        {L"icon-core-header-31x1.ico", IconWithCoreHeader(), false, 0, 0},
        {L"gif-control-extensions-100000-before-the-frame.gif", GifWithControlBlocksBeforeItsFrame(100000), true, 1, 1},
        {L"gif-first-frame-lzw-the-system-refuses.gif", GifFirstFrameLzwTheSystemRefuses(), true, 40, 40},
        {L"gif-first-frame-lzw-control.gif", GifFirstFrameLzwControl(), true, 40, 40},
        {L"png-10000-private-chunks-before-the-data.png", PngWithChunksBeforeItsData("prVt", {'x'}, 10000), true,
         kPatternWidth, kPatternHeight},
        {L"tiff-16-tags-of-count-0x80000006.tif", GreyTiffWithPrivateTags(16, TIFF_RATIONAL, 0x80000006, 8, 0), true, 8, 8},
        {L"tiff-64-tags-of-count-0xc0000000.tif", GreyTiffWithPrivateTags(64, TIFF_RATIONAL, 0xC0000000, 8, 0), true, 8, 8},
        {L"tiff-good-planar-lzw-300x200.tif", PlanarLzwTiff(300, 200), true, 300, 200},
        {L"tiff-good-tiles-512-on-300x300.tif", TiffInOneTileLargerThanIt(300, 512), true, 300, 300},
        {L"icon-good-32-bit-without-and-mask.ico", IconOf32BitsWithoutAndMask(32), true, 32, 32},
        {L"bmp-rle4-27405x170-in-174-bytes.bmp", Rle4BmpOfFewCodesForMillionsOfPixels(), true, 27405, 170},
    };
    return files;
}
