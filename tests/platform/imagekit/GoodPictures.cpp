/*
 * Makes test pictures in three ways: two TIFFs written by libtiff inside a callback given to
 * WrittenTiff, an icon put together by hand around a 40-byte header, and two GIFs spelled out byte
 * by byte. The TIFFs and the icon share one colour gradient, so the colour of a pixel follows from
 * its x and y alone.
 */
#include "tests/platform/imagekit/GoodPictures.h"

#include "tests/platform/imagekit/ForgedPictures.h"

#include <tiffio.h>

namespace {

// Red rising to the right, green downwards, blue constant.
BYTE Channel(int nChannel, int x, int y)
{
    // The cast keeps the low 8 bits: red wraps at x = 86 (258 becomes 2), green at y = 52 (260
    // becomes 4).
    return static_cast<BYTE>(nChannel == 0 ? x * 3 : nChannel == 1 ? y * 5 : 160);
}

} // namespace

Bytes PlanarLzwTiff(int nWidth, int nHeight)
{
    return WrittenTiff([&](TIFF* tif) {
        SetRgbTiffFields(tif, nWidth, nHeight, PLANARCONFIG_SEPARATE, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
        Bytes row(static_cast<size_t>(nWidth));
        // With separate planes a scanline holds one channel, nWidth bytes, and the last argument
        // names its plane. LZW strips are written in sequence, so each plane's rows go top to
        // bottom before the next plane begins.
        for (int nChannel = 0; nChannel < 3; ++nChannel) {
            for (int y = 0; y < nHeight; ++y) {
                for (int x = 0; x < nWidth; ++x)
                    row[x] = Channel(nChannel, x, y);
                TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), static_cast<uint16_t>(nChannel));
            }
        }
    });
}

Bytes TiffInOneTileLargerThanIt(int nSide, int nTile)
{
    return WrittenTiff([&](TIFF* tif) {
        SetRgbTiffFields(tif, nSide, nSide, PLANARCONFIG_CONTIG, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, nTile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, nTile);
        // libtiff takes a whole tile, so the gradient runs on beyond nSide to fill it.
        Bytes tile(3 * static_cast<size_t>(nTile) * nTile);
        for (int i = 0; i < nTile * nTile; ++i)
            for (int nChannel = 0; nChannel < 3; ++nChannel)
                tile[3 * static_cast<size_t>(i) + nChannel] = Channel(nChannel, i % nTile, i / nTile);
        TIFFWriteTile(tif, tile.data(), 0, 0, 0, 0);
    });
}

Bytes IconOf32BitsWithoutAndMask(int nSide)
{
    Bytes data(40);
    // An icon's bitmap header counts colour and mask rows together, hence twice nSide, even with
    // no mask stored. The fourth value packs 1 plane and 32 bits; the header's other 20 bytes stay
    // 0.
    const unsigned header[] = {40, static_cast<unsigned>(nSide), 2u * nSide, 1 | 32u << 16, BI_RGB};
    for (size_t i = 0; i < sizeof header / sizeof header[0]; ++i)
        Set32(data, 4 * i, header[i]);
    // Rows are stored bottom-up, pixels as blue, green, red, alpha.
    for (int y = nSide - 1; y >= 0; --y) {
        for (int x = 0; x < nSide; ++x) {
            const BYTE alpha = x < nSide / 2 ? 0 : 255;
            data.insert(data.end(), {Channel(2, x, y), Channel(1, x, y), Channel(0, x, y), alpha});
        }
    }
    return WrapIcon({{nSide, nSide, 32, data}});
}

Bytes GifFirstFrameLzwTheSystemRefuses()
{
    return {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x28, 0x00, 0x28, 0x00, 0x00, 0x00, 0x00,
            0x2C, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x01, 0x00, 0x00, 0x06, 0x0B, 0x00,
            0x18, 0x53, 0xF4, 0x12, 0x5B, 0x03, 0x47, 0x22, 0x01, 0x08, 0x00, 0x3B};
}

Bytes GifFirstFrameLzwControl()
{
    // Codes start at 7 bits, low bits first: 0xC0 gives 64, the clear code, where the refused
    // GIF's 0x00 gives 0.
    return {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x28, 0x00, 0x28, 0x00, 0x00, 0x00, 0x00,
            0x2C, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x01, 0x00, 0x00, 0x06, 0x07, 0xC0,
            0x08, 0x02, 0xF4, 0xF8, 0x05, 0x01, 0x00, 0x3B};
}
