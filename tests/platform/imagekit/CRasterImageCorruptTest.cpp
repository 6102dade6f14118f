// Bad input fails cleanly: truncated files, zero sizes, absurd or unfillable declared sizes and
// damaged bytes give false, leave the image as it was, crash nothing and allocate nothing large.

#include "platform/imagekit/CRasterImage.h"
#include "tests/platform/imagekit/ForgedPictures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <psapi.h>
#include <tiffio.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// The picture is kept as a function, not as bytes, so each test builds its own copy to cut or
// damage. nFormat is handed to Decode, which keeps content detection out of these tests.
struct Fixture
{
    const char* pszName;
    std::function<Bytes()> make;
    int nFormat;
};

// Lambdas wrap the makers that take arguments, since make is called with none. A new row is picked
// up by both the truncation test and the damage test.
const Fixture kFixtures[] = {
    {"bmp24", MakeBmp24, ImageFormatBmp},
    {"bmp8", MakeBmp8, ImageFormatBmp},
    {"bmprle8", MakeBmpRle8, ImageFormatBmp},
    {"gif", MakeGifInterlacedOnScreen, ImageFormatGif},
    {"jpeg", MakeJpegGrey, ImageFormatJpeg},
    {"jpegcmyk", MakeJpegCmyk, ImageFormatJpeg},
    {"png", [] { return MakePng(PNG_COLOR_TYPE_RGB, 8, false); }, ImageFormatPng},
    {"pngpalette", [] { return MakePng(PNG_COLOR_TYPE_PALETTE, 8, false); }, ImageFormatPng},
    {"ico32", MakeIco32, ImageFormatIco},
    {"ico8", MakeIco8, ImageFormatIco},
    {"tiff", [] { return MakeTiff(COMPRESSION_LZW, false); }, ImageFormatTiff},
    {"tiffraw", [] { return MakeTiff(COMPRESSION_NONE, true); }, ImageFormatTiff},
    {"tga", MakeTga24, ImageFormatTga},
    {"tgarle", MakeTga32Rle, ImageFormatTga},
    {"tgamapped", MakeTgaMapped, ImageFormatTga},
    {"jp2", [] { return MakeJpeg2000(true); }, ImageFormatJp2},
    {"j2k", [] { return MakeJpeg2000(false); }, ImageFormatJ2k},
    {"pgx", [] { return MakePgx(false); }, ImageFormatPgx},
    {"pgx12", [] { return MakePgx(true); }, ImageFormatPgx},
    {"p1", [] { return MakePnm('1'); }, ImageFormatPnm},
    {"p3", [] { return MakePnm('3'); }, ImageFormatPnm},
    {"p4", [] { return MakePnm('4'); }, ImageFormatPnm},
    {"p6", [] { return MakePnm('6'); }, ImageFormatPnm},
    {"ras24", MakeSunRaster24, ImageFormatRas},
    {"ras8rle", MakeSunRaster8Rle, ImageFormatRas},
};

struct BadInput
{
    std::string strName;
    Bytes data;
    int nFormat;
};

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// The Sun raster header is big-endian, with the width at byte 4 and the height at byte 8. Only
// these two change; the run-length data still describes the small picture, so the header promises
// more than the data holds.
Bytes RasRleOfSize(unsigned w, unsigned h)
{
    Bytes b = MakeSunRaster8Rle();
    Set32BE(b, 4, w);
    Set32BE(b, 8, h);
    return b;
}

// Zero sizes; sizes over the limit; and sizes under it that the few bytes given could never fill
// (8000 x 4000, 128 MB of pixels, from well under a kilobyte).
std::vector<BadInput> DeclaredSizeCases()
{
    std::vector<BadInput> cases;
    // Each of the four sizes goes through every forged format and through the two extra makers
    // below, so a format added to ForgedFormats is covered without a change here. 30000 x 30000
    // asks for 900 million pixels.
    for (ForgedSize s : {ForgedSize{"zero", 0, 3}, ForgedSize{"zeroheight", 5, 0}, ForgedSize{"huge", 30000, 30000},
                         ForgedSize{"unfillable", 8000, 4000}}) {
        std::string n = s.pszName;
        std::string dims = std::to_string(s.nWidth) + " " + std::to_string(s.nHeight);
        for (const ForgedFormat& format : ForgedFormats())
            cases.push_back({std::string(format.pszName) + "-" + n, format.forge(s.nWidth, s.nHeight), format.nFormat});
        cases.push_back({"rasrle-" + n, RasRleOfSize(s.nWidth, s.nHeight), ImageFormatRas});
        cases.push_back({"pnmascii-" + n, Text("P3 " + dims + " 255\n1 2 3 4 5 6"), ImageFormatPnm});
    }
    // A one-pixel frame on a vast screen.
    Bytes gif = MakeGifInterlacedOnScreen();
    // Bytes 6 and 8 of a GIF hold the width and height of the logical screen. The frame inside
    // keeps its own size, so a decoder that checks only the frame would still allocate the whole
    // screen.
    Set16(gif, 6, 8000);
    Set16(gif, 8, 4000);
    cases.push_back({"gif-unfillablescreen", gif, ImageFormatGif});
    return cases;
}

std::vector<BadInput> TruncatedCases()
{
    std::vector<BadInput> cases;
    for (const Fixture& f : kFixtures) {
        Bytes full = f.make();
        // The cuts leave nothing, a bare start, half and seven eighths: a file of 80 bytes is kept
        // to 0, 4, 40 and 70. The size_t casts give the braced list a single element type, without
        // which the loop does not compile.
        for (size_t nKeep : {size_t(0), size_t(4), full.size() / 2, full.size() * 7 / 8})
            cases.push_back({std::string(f.pszName) + "-cut" + std::to_string(nKeep),
                             Bytes(full.begin(), full.begin() + nKeep), f.nFormat});
    }
    return cases;
}

std::vector<BadInput> MalformedCases()
{
    std::vector<BadInput> cases;
    // One buffer serves the binary cases in turn. It has to be made afresh before each change, or
    // the damage of one case would carry over into the next and hide which field was refused.
    Bytes b;
    b = MakeBmp24();
    Set32(b, 10, 5000); // bits beyond the file
    cases.push_back({"bmp-offbits", b, ImageFormatBmp});
    b = MakeBmp24();
    Set16(b, 28, 7); // bit count
    cases.push_back({"bmp-bitcount", b, ImageFormatBmp});
    b = MakeBmp8();
    // An 8-bit pixel can name at most 256 colours, so a table of 300 cannot be right whatever the
    // file's length.
    Set32(b, 46, 300); // colours used
    cases.push_back({"bmp-colours", b, ImageFormatBmp});
    b = MakeBmp8();
    Set32(b, 14, 0x7FFFFFF0); // header size
    cases.push_back({"bmp-headersize", b, ImageFormatBmp});
    b = MakeBmpRle8();
    Set32(b, 34, 100000); // more run-length data declared than there is
    cases.push_back({"bmp-rlesize", b, ImageFormatBmp});
    b = MakeIco8();
    // The offset sits at byte 34: 6 bytes of directory header, 16 for the first entry, then 12
    // into the second. Adding a length of 16 or more to 0xFFFFFFF0 wraps in 32 bits, so a bounds
    // check done by such a sum would pass.
    Set32(b, 6 + 16 + 12, 0xFFFFFFF0); // second entry's offset
    cases.push_back({"ico-offset", b, ImageFormatIco});
    b = MakeIco8();
    Set16(b, 4, 0); // no entries
    cases.push_back({"ico-empty", b, ImageFormatIco});
    b = MakeIco8();
    Set16(b, 4, 60000); // more entries than the directory holds
    cases.push_back({"ico-count", b, ImageFormatIco});
    b = MakeTga24();
    b[2] = 5; // image type
    cases.push_back({"tga-type", b, ImageFormatTga});
    b = MakeTgaMapped();
    Set16(b, 5, 40000); // colour map longer than the file
    cases.push_back({"tga-map", b, ImageFormatTga});
    b = MakeSunRaster24();
    Set32BE(b, 12, 7); // depth
    cases.push_back({"ras-depth", b, ImageFormatRas});
    b = MakeSunRaster8Rle();
    Set32BE(b, 28, 0x7FFFFFFF); // colour map length
    cases.push_back({"ras-map", b, ImageFormatRas});
    // The header is well formed and the four samples are there; only the maximum is 0, which would
    // be a zero divisor for anything that scales samples by it.
    cases.push_back({"pnm-maxzero", Text("P5 2 2 0\n\x01\x02\x03\x04"), ImageFormatPnm});
    cases.push_back({"pnm-kind", Text("P7 2 2 255\n\x01\x02\x03\x04"), ImageFormatPnm});
    // Twenty nines do not fit even in 64 unsigned bits, so the number has to be caught while its
    // digits are being read.
    cases.push_back({"pnm-overflow", Text("P5 99999999999999999999 2 255\n"), ImageFormatPnm});
    cases.push_back({"pnm-badsample", Text("P2 2 1 255\n1 x"), ImageFormatPnm});
    // Five bytes are enough for one sample of 33 bits, so the depth is the reason for refusal and
    // not a lack of data.
    cases.push_back({"pgx-depth", Text("PG ML +33 1 1\n\x01\x02\x03\x04\x05"), ImageFormatPgx});
    cases.push_back({"pgx-order", Text("PG XY +8 1 1\n\x01"), ImageFormatPgx});
    // With ImageFormatUnknown the content has to name the format. These signatures are genuine but
    // nothing follows them, so recognising a format must not count as decoding it.
    cases.push_back({"signatureonly-png", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, ImageFormatUnknown});
    cases.push_back({"signatureonly-jpeg", Bytes{0xFF, 0xD8, 0xFF}, ImageFormatUnknown});
    cases.push_back({"signatureonly-gif", Text("GIF89a"), ImageFormatUnknown});
    cases.push_back({"unknown", Text("This is not a picture at all."), ImageFormatUnknown});
    b = MakePng(PNG_COLOR_TYPE_RGB, 8, false);
    b[40] ^= 0xFF; // inside the compressed data: the CRC no longer matches
    cases.push_back({"png-crc", b, ImageFormatPng});
    return cases;
}

// The peak is the most physical memory the process has held so far, and it never goes down. A
// large buffer that a decoder fills and frees again therefore still shows, whereas memory reserved
// but never touched does not.
size_t PeakWorkingSet()
{
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.PeakWorkingSetSize;
}

// Each input is tried twice: on an empty image, which must stay empty and without a type, and on
// one holding the pattern, which must keep its pixels. The second try catches a decoder that
// clears or overwrites the image before it knows that the data is good.
void ExpectRefused(const BadInput& c)
{
    SCOPED_TRACE(c.strName);
    CRasterImage fresh;
    EXPECT_FALSE(fresh.Decode(c.data.data(), c.data.size(), c.nFormat));
    EXPECT_FALSE(fresh.IsValid());
    EXPECT_EQ(ImageFormatUnknown, fresh.GetType());
    CRasterImage kept = PatternImage();
    EXPECT_FALSE(kept.Decode(c.data.data(), c.data.size(), c.nFormat));
    EXPECT_TRUE(MatchesPattern(kept));
}

// Runs first in its process, so that the peak it reads is the baseline of this test.
TEST(ImageKitCorrupt, AllRefusedWithoutLargeAllocations)
{
    // The baseline has to be read before any case is built, so the inputs themselves count towards
    // the 32 MB allowed. A single 8000 x 4000 picture, filled at 4 bytes a pixel, would go over
    // that about four times.
    size_t nBaseline = PeakWorkingSet();
    for (const BadInput& c : DeclaredSizeCases())
        ExpectRefused(c);
    for (const BadInput& c : TruncatedCases())
        ExpectRefused(c);
    for (const BadInput& c : MalformedCases())
        ExpectRefused(c);
    EXPECT_LT(PeakWorkingSet() - nBaseline, 32u * 1024 * 1024);
}

TEST(ImageKitCorrupt, NullDataIsRefused)
{
    CRasterImage img;
    // The loop walks the format constants as consecutive integers, so one placed after
    // ImageFormatRas would not be tried. A null pointer is passed with a length of 100 as well as
    // 0, so the refusal cannot rest on the length alone.
    for (int nFormat = ImageFormatUnknown; nFormat <= ImageFormatRas; ++nFormat) {
        EXPECT_FALSE(img.Decode(nullptr, 100, nFormat)) << nFormat;
        EXPECT_FALSE(img.Decode(nullptr, 0, nFormat)) << nFormat;
    }
    EXPECT_FALSE(img.IsValid());
}

// Damaged bytes anywhere: whatever a decoder makes of them, it neither crashes nor returns a
// picture beyond the limits.
TEST(ImageKitCorrupt, DamagedBytesNeverCrash)
{
    // The fixed seed makes every run damage the same bytes, so a crash can be repeated. The
    // sequence runs on across fixtures: adding one, or changing the number of rounds, changes the
    // damage done to all that come after it.
    unsigned nSeed = 12345;
    auto next = [&nSeed] { return nSeed = nSeed * 1103515245u + 12345u; };
    for (const Fixture& f : kFixtures) {
        Bytes original = f.make();
        for (int round = 0; round < 150; ++round) {
            // Each round starts from an intact copy, so no more than four bytes are ever wrong at
            // once. Fewer may be, since two writes can hit the same place or store the value
            // already there.
            Bytes b = original;
            int nFlips = 1 + next() % 4;
            // The new value comes from bits 16 to 23, because the lowest bits of such a generator
            // repeat after a few steps.
            for (int i = 0; i < nFlips; ++i)
                b[next() % b.size()] = static_cast<BYTE>(next() >> 16);
            CRasterImage img;
            // Either result is accepted, as some damage only changes a colour. What must hold is
            // that the return value and IsValid agree, and that the size stays within the limit;
            // the width is widened first so that the product cannot overflow an int.
            if (img.Decode(b.data(), b.size(), f.nFormat)) {
                EXPECT_TRUE(img.IsValid()) << f.pszName;
                EXPECT_LE(static_cast<long long>(img.GetWidth()) * img.GetHeight(), kMaxImagePixels) << f.pszName;
            } else {
                EXPECT_FALSE(img.IsValid()) << f.pszName;
            }
        }
    }
}

} // namespace
