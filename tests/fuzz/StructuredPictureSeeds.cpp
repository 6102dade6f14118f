#include "tests/fuzz/StructuredPictureSeeds.h"

#include "tests/platform/imagekit/TestPictures.h"

#include <png.h>
#include <tiffio.h>

namespace {

void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<BYTE>(v));
  b.push_back(static_cast<BYTE>(v >> 8));
}

void Put32(Bytes& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

unsigned Read16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }

unsigned Read32(const Bytes& b, size_t at) { return Read16(b, at) | Read16(b, at + 2) << 16; }

// ---- bitmaps: plain, run-length coded, and inside icons ----

// Rows of a bitmap w pixels wide at `bits` per pixel, bottom-up, each padded to 4 bytes: colour
// indices that step along the row, or for 24 and 32 bits a gradient.
Bytes PlainRows(int w, int h, int bits) {
  Bytes rows;
  for (int y = 0; y < h; ++y) {
    const size_t start = rows.size();
    if (bits >= 24) {
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < bits / 8; ++c) rows.push_back(static_cast<BYTE>(x * 16 + y * 8 + c * 64));
    } else {
      const int perByte = 8 / bits;
      for (int x = 0; x < w; x += perByte) {
        BYTE packed = 0;
        for (int i = 0; i < perByte; ++i)
          packed = static_cast<BYTE>(packed << bits | ((x + i + y) & ((1 << bits) - 1)));
        rows.push_back(packed);
      }
    }
    while ((rows.size() - start) % 4) rows.push_back(0);
  }
  return rows;
}

// Run-length coded rows (BI_RLE8 or BI_RLE4): a run, a literal stretch and, on one row, a delta,
// each row ended, the whole ended.
Bytes RunLengthRows(int w, int h, bool b4) {
  Bytes rows;
  for (int y = 0; y < h; ++y) {
    const int run = w / 2;
    rows.push_back(static_cast<BYTE>(run));
    rows.push_back(b4 ? 0x12 : static_cast<BYTE>(y + 1));
    int literal = w - run;
    if (y == 1) {
      rows.insert(rows.end(), {0, 2, 1, 0});  // a delta one pixel right
      --literal;
    }
    if (literal >= 3) {
      rows.push_back(0);
      rows.push_back(static_cast<BYTE>(literal));
      const int bytes = b4 ? (literal + 1) / 2 : literal;
      for (int i = 0; i < bytes; ++i) rows.push_back(static_cast<BYTE>(b4 ? 0x34 : 3 + i % 4));
      for (int i = bytes; i % 2; ++i) rows.push_back(0);  // a literal stretch ends on a word
    } else if (literal > 0) {
      rows.push_back(static_cast<BYTE>(literal));
      rows.push_back(b4 ? 0x56 : 7);
    }
    rows.insert(rows.end(), {0, 0});
  }
  rows.insert(rows.end(), {0, 1});
  return rows;
}

// A bitmap's info header and palette, then its bits: the palette has 16 entries at 4 and 8 bits
// (the rest of an 8-bit one unused), 2 at 1 bit; `heightField` as the header declares it (an
// icon's is twice the picture's, for the mask).
Bytes BitmapWithHeader(int w, int heightField, int bits, unsigned compression,
                       const Bytes& pixels) {
  Bytes b;
  const unsigned colours = bits == 1 ? 2 : bits <= 8 ? 16 : 0;
  Put32(b, 40);
  Put32(b, static_cast<unsigned>(w));
  Put32(b, static_cast<unsigned>(heightField));
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(bits));
  Put32(b, compression);
  Put32(b, compression == BI_RGB ? 0 : static_cast<unsigned>(pixels.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, colours);
  Put32(b, 0);
  for (unsigned i = 0; i < colours; ++i) Put32(b, i * 0x0F0F0F ^ 0x00400000);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// The fields of a bitmap info header at `at` that decoders trust: its width, height, bit count,
// compression and image size.
void AddInfoHeaderFields(FuzzSeed& seed, size_t at) {
  for (const size_t offset : {4, 8, 16, 20}) seed.fields.push_back(FuzzField{at + offset, 4});
  seed.fields.push_back(FuzzField{at + 14, 2});
}

FuzzSeed RunLengthBmp(bool b4) {
  const int w = 13, h = 5;
  const unsigned compression = b4 ? BI_RLE4 : BI_RLE8;
  const Bytes info = BitmapWithHeader(w, h, b4 ? 4 : 8, compression, RunLengthRows(w, h, b4));
  FuzzSeed seed;
  Bytes& b = seed.bytes;
  b.push_back('B');
  b.push_back('M');
  Put32(b, static_cast<unsigned>(14 + info.size()));
  Put32(b, 0);
  Put32(b, 14 + 40 + 16 * 4);
  b.insert(b.end(), info.begin(), info.end());
  seed.fields.push_back(FuzzField{2, 4});
  seed.fields.push_back(FuzzField{10, 4});
  AddInfoHeaderFields(seed, 14);
  return seed;
}

struct IconImage {
  int w, h, bits;
  unsigned compression;  // BI_RGB, BI_RLE8 or BI_RLE4; for a PNG image, the PNG's bytes below
  Bytes png;
};

Bytes IconImageData(const IconImage& image) {
  if (!image.png.empty()) return image.png;
  const Bytes pixels = image.compression == BI_RGB
                           ? PlainRows(image.w, image.h, image.bits)
                           : RunLengthRows(image.w, image.h, image.compression == BI_RLE4);
  Bytes data = BitmapWithHeader(image.w, 2 * image.h, image.bits, image.compression, pixels);
  const Bytes mask = PlainRows(image.w, image.h, 1);
  data.insert(data.end(), mask.begin(), mask.end());
  return data;
}

// An icon of the images in their order, with every directory entry's size and offset and every
// bitmap header's fields named, and the directory as a table of records.
FuzzSeed IconSeed(const std::vector<IconImage>& images) {
  FuzzSeed seed;
  Bytes& b = seed.bytes;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(images.size()));
  std::vector<Bytes> data;
  for (const IconImage& image : images) data.push_back(IconImageData(image));
  size_t offset = 6 + 16 * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    const size_t entry = b.size();
    b.push_back(static_cast<BYTE>(images[i].w));
    b.push_back(static_cast<BYTE>(images[i].h));
    b.push_back(0);
    b.push_back(0);
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(images[i].bits));
    Put32(b, static_cast<unsigned>(data[i].size()));
    Put32(b, static_cast<unsigned>(offset));
    seed.fields.push_back(FuzzField{entry + 8, 4});
    seed.fields.push_back(FuzzField{entry + 12, 4});
    if (images[i].png.empty()) AddInfoHeaderFields(seed, offset);
    offset += data[i].size();
  }
  for (const Bytes& image : data) b.insert(b.end(), image.begin(), image.end());
  seed.fields.push_back(FuzzField{4, 2});
  seed.tables.push_back(FuzzRecordTable{6, 16, images.size(), FuzzField{4, 2}});
  return seed;
}

// ---- TIFF: tiles and many strips ----

// Tags of the picture's layout, whose values a decoder sizes its buffers by.
bool IsLayoutTag(unsigned tag) {
  switch (tag) {
    case TIFFTAG_IMAGEWIDTH: case TIFFTAG_IMAGELENGTH: case TIFFTAG_BITSPERSAMPLE:
    case TIFFTAG_SAMPLESPERPIXEL: case TIFFTAG_ROWSPERSTRIP: case TIFFTAG_STRIPOFFSETS:
    case TIFFTAG_STRIPBYTECOUNTS: case TIFFTAG_TILEWIDTH: case TIFFTAG_TILELENGTH:
    case TIFFTAG_TILEOFFSETS: case TIFFTAG_TILEBYTECOUNTS:
      return true;
    default:
      return false;
  }
}

// A little-endian TIFF with the count and value of every layout tag named, and the elements of
// the arrays they point to (tile and strip offsets and byte counts); the tags as a table of
// records.
FuzzSeed TiffSeed(Bytes bytes) {
  FuzzSeed seed;
  seed.bytes = std::move(bytes);
  const Bytes& b = seed.bytes;
  if (b.size() < 8) return seed;
  const size_t ifd = Read32(b, 4);
  if (ifd + 2 > b.size()) return seed;
  const size_t count = Read16(b, ifd);
  for (size_t i = 0; i < count && ifd + 2 + 12 * (i + 1) <= b.size(); ++i) {
    const size_t entry = ifd + 2 + 12 * i;
    const unsigned type = Read16(b, entry + 2), values = Read32(b, entry + 4);
    if (!IsLayoutTag(Read16(b, entry))) continue;
    seed.fields.push_back(FuzzField{entry + 4, 4});
    seed.fields.push_back(FuzzField{entry + 8, type == TIFF_SHORT && values == 1 ? 2u : 4u});
    const size_t size = type == TIFF_SHORT ? 2 : type == TIFF_LONG ? 4 : 0;
    if (size == 0 || values * size <= 4) continue;
    const size_t array = Read32(b, entry + 8);
    for (size_t k = 0; k < values && k < 16 && array + (k + 1) * size <= b.size(); ++k)
      seed.fields.push_back(FuzzField{array + k * size, size});
  }
  seed.tables.push_back(FuzzRecordTable{ifd + 2, 12, count, FuzzField{ifd, 2}});
  seed.tokens = {std::string(4, '\xFF'), std::string(4, '\0'), std::string("\xFF\xFF", 2)};
  return seed;
}

// ---- GIF: many tiny frames ----

// A GIF of a 1 x 1 screen with a two-colour table and `frames` frames of 1 x 1 pixel, each
// behind a graphic-control extension or not: 15 or 23 bytes a frame, the frames a table of
// records that mutations repeat.
FuzzSeed ManyFramesGif(size_t frames, bool bControl) {
  FuzzSeed seed;
  Bytes& b = seed.bytes;
  for (const char c : std::string("GIF89a")) b.push_back(static_cast<BYTE>(c));
  Put16(b, 1);
  Put16(b, 1);
  b.insert(b.end(), {0x80, 0, 0});
  b.insert(b.end(), {0, 0, 0, 255, 255, 255});
  const size_t first = b.size();
  for (size_t i = 0; i < frames; ++i) {
    if (bControl) b.insert(b.end(), {0x21, 0xF9, 4, 4, 1, 0, 0, 0});
    b.push_back(0x2C);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, 1);
    b.push_back(0);
    // Clear, index i % 2, end: three 3-bit codes of a minimum code size of 2.
    b.insert(b.end(), {2, 2, static_cast<BYTE>(i % 2 ? 0x4C : 0x44), 1, 0});
  }
  b.push_back(0x3B);
  const size_t record = bControl ? 23 : 15;
  seed.fields = {FuzzField{6, 2}, FuzzField{8, 2}, FuzzField{10, 1}};
  const size_t descriptor = first + (bControl ? 8 : 0);
  for (const size_t field : {1, 3, 5, 7}) seed.fields.push_back(FuzzField{descriptor + field, 2});
  seed.tables.push_back(FuzzRecordTable{first, record, frames, FuzzField{0, 0}});
  seed.tokens = {"!", ",", ";", std::string("\x21\xF9\x04", 3), std::string(1, '\0')};
  return seed;
}

Bytes PngOfPattern() { return MakePng(PNG_COLOR_TYPE_RGB, 8, false); }

}  // namespace

std::vector<FuzzSeed> MakeStructuredPictureSeeds() {
  std::vector<FuzzSeed> seeds;
  seeds.push_back(IconSeed({{16, 16, 32, BI_RGB, {}},
                            {8, 8, 8, BI_RGB, {}},
                            {8, 8, 4, BI_RGB, {}},
                            {8, 8, 1, BI_RGB, {}},
                            {8, 8, 24, BI_RGB, {}}}));
  seeds.push_back(IconSeed({{16, 4, 4, BI_RLE4, {}},
                            {13, 5, 8, BI_RLE8, {}},
                            {8, 8, 32, BI_RGB, {}},
                            {kPatternWidth, kPatternHeight, 32, BI_RGB, PngOfPattern()}}));
  seeds.push_back(TiffSeed(MakeRgbTiff(40, 16, 16, 0, COMPRESSION_NONE)));
  seeds.push_back(TiffSeed(MakeRgbTiff(40, 40, 16, 0, COMPRESSION_LZW)));
  seeds.push_back(TiffSeed(MakeRgbTiff(40, 16, 0, 1, COMPRESSION_NONE)));
  seeds.push_back(TiffSeed(MakeRgbTiff(21, 30, 0, 3, COMPRESSION_PACKBITS)));
  seeds.push_back(ManyFramesGif(300, true));
  seeds.push_back(ManyFramesGif(2000, false));
  seeds.push_back(ManyFramesGif(1500, true));
  seeds.push_back(RunLengthBmp(true));
  seeds.push_back(RunLengthBmp(false));
  return seeds;
}
