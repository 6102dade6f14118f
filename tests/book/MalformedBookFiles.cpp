/*
 * Supplies the table of damaged book files that reader tests go through, and the undamaged bytes
 * each case starts from. WriteMalformedSample builds a book, saves it and returns the saved bytes;
 * a case's mutate then changes a copy of them in place, and its check looks at what was read. The
 * small offset helpers find the directory, an entry or the first data block by reading the header
 * of the bytes given. The table's entry numbers hold only for that sample, so its content and the
 * table must change together.
 */
#include "tests/book/MalformedBookFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "book/BookFile.h"
#include "tests/book/LittleEndianBytes.h"
#include "tests/book/SampleBooks.h"
#include "tests/book/ScratchFolder.h"

namespace {

// The text follows a 48-byte header and the directory follows the text, whose size is at offset
// 16. The offset helpers trust the bytes they are given, so work out positions before damaging the
// sizes they read.
size_t DirAt(const std::vector<BYTE>& f) { return 48 + GetU32(f, 16); }
size_t EntryAt(const std::vector<BYTE>& f, size_t i) { return DirAt(f) + 240 * i; }
// The data blocks start right behind the directory: its start plus 240 bytes for each entry
// counted at offset 20.
size_t BlocksAt(const std::vector<BYTE>& f) { return DirAt(f) + 240 * GetU32(f, 20); }
// Fills all 100 UTF-16 units of the name field, which ends the 240-byte entry (40 + 2 * 100).
// Units past the name are 'A' below index `fill` and 0 from there on, so an empty name with fill
// 100 leaves no terminator.
void SetName(std::vector<BYTE>& f, size_t entry, const std::wstring& name, size_t fill) {
  for (size_t i = 0; i < 100; ++i)
    SetU16(f, EntryAt(f, entry) + 40 + 2 * i, i < name.size() ? name[i] : (i < fill ? L'A' : 0));
}
// The cut position is computed from the whole bytes, before the resize. `at` is captured by value
// because the returned function outlives this call.
std::function<void(std::vector<BYTE>&)> TruncateAt(std::function<size_t(const std::vector<BYTE>&)> at) {
  return [at](std::vector<BYTE>& f) { f.resize(at(f)); };
}

// Directory of the sample (a music box, whose pages start without elements): backgrounds (3),
// music (3), page 0: two images, a movie, two songs; page 1: an empty image element and an empty
// Flash element.
constexpr size_t kFirstMusic = 3, kFirstPageImage = 6;

// The sample's photo of 64 x 48 pixels declaring 52171 x 51915, as a mutation of the book made it:
// its frame header (baseline, 8-bit, 48 lines of 64 samples) with only the two sizes changed.
void ForgePhotoSize(std::vector<BYTE>& f) {
  static const BYTE kFrame[] = {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x30, 0x00, 0x40};
  const auto at = std::search(f.begin(), f.end(), std::begin(kFrame), std::end(kFrame));
  // Stops before writing through the end iterator. ASSERT leaves only this function, so the caller
  // goes on with unchanged bytes.
  ASSERT_NE(f.end(), at);
  const BYTE forged[] = {0xCA, 0xCB, 0xCB, 0xCB};  // 51915 lines, 52171 samples
  // The sizes start at byte 5, after marker (2), length (2) and precision (1), height first and
  // high byte first: 0xCACB is 51915. Four bytes replace four, so block sizes in the directory
  // still fit.
  std::copy(std::begin(forged), std::end(forged), at + 5);
}

size_t PageImages(const BookDocument& doc) {
  return doc.sections[SectionId::Content].arrPages[0].arrImage.size();
}

// Damage to the magic, sizes or counts refuses the whole book (0); a bad single entry still gives
// a book (1), with that entry dropped or kept without its picture. In "text size one past the
// end", 48 + (size - 47) is size + 1.
std::vector<MalformedBookFileCase> BuildTable() {
  return {
      {"wrong magic", [](std::vector<BYTE>& f) { f[1] = 'X'; }, 0, nullptr},
      {"empty file", TruncateAt([](const std::vector<BYTE>&) { return size_t(0); }), 0, nullptr},
      {"half a header", TruncateAt([](const std::vector<BYTE>&) { return size_t(47); }), 0,
       nullptr},
      {"header only", TruncateAt([](const std::vector<BYTE>&) { return size_t(48); }), 0, nullptr},
      {"cut in the text", TruncateAt([](const std::vector<BYTE>& f) { return DirAt(f) - 9; }), 0,
       nullptr},
      {"cut after the text", TruncateAt([](const std::vector<BYTE>& f) { return DirAt(f); }), 0,
       nullptr},
      {"cut in the directory",
       TruncateAt([](const std::vector<BYTE>& f) { return EntryAt(f, 4) + 17; }), 0, nullptr},
      {"cut after the directory", TruncateAt(BlocksAt), 0, nullptr},
      {"cut in a block", TruncateAt([](const std::vector<BYTE>& f) { return BlocksAt(f) + 10; }),
       0, nullptr},
      {"last byte missing",
       TruncateAt([](const std::vector<BYTE>& f) { return f.size() - 1; }), 0, nullptr},
      {"text size 0xFFFFFFFF", [](std::vector<BYTE>& f) { SetU32(f, 16, 0xFFFFFFFF); }, 0,
       nullptr},
      {"text size one past the end",
       [](std::vector<BYTE>& f) { SetU32(f, 16, static_cast<uint32_t>(f.size() - 47)); }, 0,
       nullptr},
      {"entry count 0xFFFFFFFF", [](std::vector<BYTE>& f) { SetU32(f, 20, 0xFFFFFFFF); }, 0,
       nullptr},
      // 0x11111112 * 240 wraps to 0x1E0 in 32 bits.
      {"entry count that overflows", [](std::vector<BYTE>& f) { SetU32(f, 20, 0x11111112); }, 0,
       nullptr},
      {"block size 0xFFFFFFFF",
       [](std::vector<BYTE>& f) { SetU32(f, EntryAt(f, kFirstMusic) + 4, 0xFFFFFFFF); }, 0,
       nullptr},
      {"block size one past the end",
       [](std::vector<BYTE>& f) {
         // Entries 6 to 10 are two images, a movie and two songs; 11 and 12 carry no data.
         const size_t last = EntryAt(f, 10) + 4;  // the second song, the last block
         SetU32(f, last, GetU32(f, last) + 1);
       },
       0, nullptr},
      {"book type 5", [](std::vector<BYTE>& f) { SetU16(f, 8, 5); }, 1,
       [](const BookDocument& doc) { EXPECT_EQ(5, doc.nBookType); }},
      {"name without NUL", [](std::vector<BYTE>& f) { SetName(f, kFirstMusic, L"", 100); }, 1,
       [](const BookDocument& doc) {
         // Of the field's 100 units the last is given up to the terminator, leaving 99.
         EXPECT_EQ(CString(L'A', 99), doc.arrMusic[0].strName);  // what a save writes back
         EXPECT_EQ(3000u, doc.arrMusic[0].nSize);
       }},
      {"name climbing out",
       [](std::vector<BYTE>& f) { SetName(f, kFirstMusic, L"..\\..\\evil.mp3", 0); }, 1,
       [](const BookDocument& doc) {
         // The stored name is kept as it is; the name of a working copy is mended separately by
         // WorkingCopyName.
         EXPECT_EQ(CString(L"..\\..\\evil.mp3"), doc.arrMusic[0].strName);
       }},
      {"name with a drive",
       [](std::vector<BYTE>& f) { SetName(f, kFirstMusic + 1, L"C:\\evil.mp3", 0); }, 1,
       nullptr},
      {"name of a folder above",
       [](std::vector<BYTE>& f) { SetName(f, kFirstMusic, L"..\\", 0); }, 1, nullptr},
      {"page out of range",
       [](std::vector<BYTE>& f) { SetU32(f, EntryAt(f, kFirstPageImage) + 12, 3); }, 1,
       [](const BookDocument& doc) { EXPECT_EQ(1u, PageImages(doc)); }},
      {"page 0xFFFFFFFF",
       [](std::vector<BYTE>& f) { SetU32(f, EntryAt(f, kFirstPageImage) + 12, 0xFFFFFFFF); }, 1,
       [](const BookDocument& doc) { EXPECT_EQ(1u, PageImages(doc)); }},
      {"page element of another section",
       [](std::vector<BYTE>& f) { SetU16(f, EntryAt(f, kFirstPageImage) + 8, 1); }, 1,
       [](const BookDocument& doc) {
         // Page 0 had two images; the altered one is gone from here and must not turn up in the
         // other section either.
         EXPECT_EQ(1u, PageImages(doc));
         EXPECT_TRUE(doc.sections[SectionId::Preface].arrPages[0].arrImage.empty());
       }},
      {"background of section 5", [](std::vector<BYTE>& f) { SetU16(f, EntryAt(f, 0) + 8, 5); },
       1, [](const BookDocument& doc) {
         EXPECT_FALSE(doc.sections[SectionId::Cover].imgBack.IsValid());
       }},
      {"unknown kind", [](std::vector<BYTE>& f) { SetU16(f, EntryAt(f, kFirstMusic) + 0, 77); },
       1, [](const BookDocument& doc) { EXPECT_EQ(2u, doc.arrMusic.size()); }},
      {"photo declaring a size beyond the limits", ForgePhotoSize, 1,
       [](const BookDocument& doc) {
         const BookPage& page = doc.sections[SectionId::Content].arrPages[0];
         // The photo stays listed as an element although it was not decoded; the assert also
         // guards the indexing below.
         ASSERT_EQ(2u, page.arrImage.size());
         EXPECT_TRUE(page.arrImage[0].IsValid());
         EXPECT_FALSE(page.arrImage[1].IsValid());
         EXPECT_TRUE(page.arrImage[1].IsUndecoded());
       }},
      {"picture that does not decode",
       [](std::vector<BYTE>& f) { f[BlocksAt(f)] ^= 0xFF; }, 1,
       [](const BookDocument& doc) {
         // The first block is the cover's background. Its flag stays set even though no picture
         // came of it.
         EXPECT_EQ(1, doc.sections[SectionId::Cover].bHasImage);
         EXPECT_FALSE(doc.sections[SectionId::Cover].imgBack.IsValid());
       }},
  };
}

}  // namespace

std::vector<BYTE> WriteMalformedSample(const std::wstring& sourceDir, const std::wstring& bookPath) {
  BookDocument sample;
  BuildSampleBook(sample, BookType::MusicBox, AllMediaKinds(), sourceDir);
  // An empty result means the save failed; callers must check it, since the mutations index into
  // the bytes unchecked.
  if (!WriteBookFile(sample, bookPath.c_str())) return {};
  return ScratchFolder::ReadBytes(bookPath);
}

// Built once, on the first call, and shared by all callers.
const std::vector<MalformedBookFileCase>& MalformedBookFiles() {
  static const std::vector<MalformedBookFileCase> table = BuildTable();
  return table;
}
