// The book file: its layout as the tables give it (a file built here byte by byte, and the
// writer's own bytes taken apart), round trips of every book type with all its media, and a table
// of malformed files that must be refused without harm.
#include <gtest/gtest.h>

#include <functional>

#include "book/BookFile.h"
#include "book/BookText.h"
#include "book/NewBook.h"
#include "book/Scrambler.h"
#include "book/ScaledUnits.h"
#include "book/SongText.h"
#include "tests/book/BookEquality.h"
#include "tests/book/LittleEndianBytes.h"
#include "tests/book/MalformedBookFiles.h"
#include "tests/book/RectPrinting.h"
#include "tests/book/SampleBooks.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"

#include <psapi.h>

#include <algorithm>
#include <climits>

namespace {

// ---- Bytes as the tables lay them out

void PutU16(std::vector<BYTE>& out, uint16_t v) {
  out.push_back(static_cast<BYTE>(v));
  out.push_back(static_cast<BYTE>(v >> 8));
}

void PutU32(std::vector<BYTE>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}


struct EntrySpec {
  uint16_t kind, section;
  uint32_t page;
  int32_t left, right, top, bottom;
  uint16_t isGif;
  uint32_t audioIndex;
  std::wstring name;
  std::vector<BYTE> data;
};

// A whole plain book file: header, text bytes with their NUL, 240-byte entries, blocks.
std::vector<BYTE> BuildFile(uint16_t type, const std::string& text,
                            const std::vector<EntrySpec>& entries) {
  const uint32_t textSize = static_cast<uint32_t>(text.size() + 1);
  const uint32_t dirSize = static_cast<uint32_t>(entries.size() * 240);
  uint32_t total = 48 + textSize + dirSize;
  for (const EntrySpec& e : entries) total += static_cast<uint32_t>(e.data.size());
  std::vector<BYTE> out;
  out.push_back('K');
  out.push_back('W');
  PutU16(out, 0);
  PutU32(out, total);
  PutU16(out, type);
  PutU16(out, 0);
  PutU32(out, 48);
  PutU32(out, textSize);
  PutU32(out, static_cast<uint32_t>(entries.size()));
  PutU32(out, 48 + textSize);
  PutU32(out, dirSize);
  for (int i = 0; i < 4; ++i) PutU32(out, 0);
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  for (const EntrySpec& e : entries) {
    PutU16(out, e.kind);
    PutU16(out, 0);
    PutU32(out, static_cast<uint32_t>(e.data.size()));
    PutU16(out, e.section);
    PutU16(out, 0);
    PutU32(out, e.page);
    PutU32(out, static_cast<uint32_t>(e.left));
    PutU32(out, static_cast<uint32_t>(e.right));
    PutU32(out, static_cast<uint32_t>(e.top));
    PutU32(out, static_cast<uint32_t>(e.bottom));
    PutU16(out, e.isGif);
    PutU16(out, 0);
    PutU32(out, e.audioIndex);
    for (size_t i = 0; i < 100; ++i) PutU16(out, i < e.name.size() ? e.name[i] : 0);
  }
  for (const EntrySpec& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
  return out;
}

std::string Cp936(const std::wstring& text) {
  const int n = WideCharToMultiByte(936, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(n - 1, '\0');
  WideCharToMultiByte(936, 0, text.c_str(), -1, &bytes[0], n, nullptr, nullptr);
  return bytes;
}

// A red picture of one pixel, a GIF written out by hand.
const std::vector<BYTE> kRedPixelGif = {
    'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
    0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};

std::vector<BYTE> JpegBytes(int nWidth, int nHeight) {
  BYTE* pBuffer = nullptr;
  size_t nSize = 0;
  MakePicture(ImageFormatJpeg, nWidth, nHeight, 3).Encode(pBuffer, nSize, ImageFormatJpeg);
  std::vector<BYTE> bytes(pBuffer, pBuffer + nSize);
  CRasterImage::FreeMemory(pBuffer);
  return bytes;
}

// A photo as a camera stores it: JPEG at another quality than the writer's own.
std::vector<BYTE> PhotoJpeg() {
  ImagePixels pixels;
  AllocatePixels(pixels, 64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      PixelAt(pixels, x, y) = RGBQUAD{static_cast<BYTE>(x * 4), static_cast<BYTE>(y * 5),
                                      static_cast<BYTE>((x * y) & 0xFF), 255};
  std::vector<BYTE> jpeg;
  EncodeJpeg(pixels, 97, jpeg);
  return jpeg;
}

// The data block of every directory entry of a plain book file, in directory order.
std::vector<std::vector<BYTE>> BlocksOf(const std::vector<BYTE>& file) {
  const uint32_t count = GetU32(file, 20);
  const size_t dir = 48 + GetU32(file, 16);
  std::vector<std::vector<BYTE>> blocks;
  size_t at = dir + count * 240;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t size = GetU32(file, dir + i * 240 + 4);
    blocks.emplace_back(file.begin() + at, file.begin() + at + size);
    at += size;
  }
  return blocks;
}

// ---- A test's world: its folder, a host whose temporary folder lies inside it

class BookFileTest : public testing::Test {
 protected:
  explicit BookFileTest(float fScale = 1.5f) : host(fScale) {
    host.strTempDir = (folder.Path() + L"temp\\").c_str();
    CreateDirectoryW(host.strTempDir, nullptr);
    CreateDirectoryW(SourceDir().c_str(), nullptr);
  }

  std::wstring SourceDir() const { return folder.Path() + L"src\\"; }
  std::wstring BookPath() const { return folder.File(L"book.efx"); }

  std::vector<BYTE> WriteAndLoad(const BookDocument& doc) {
    EXPECT_TRUE(WriteBookFile(doc, BookPath().c_str()));
    return ScratchFolder::ReadBytes(BookPath());
  }

  ScratchFolder folder;
  TestBookHost host;
};

}  // namespace

// ---- Layout

TEST_F(BookFileTest, FileBuiltFromTheTablesReadsIntoTheExpectedBook) {
  const std::wstring text =
      L"<Title>Brinwick Book v1.7</Title><KwHead><KwHeadVersion>1.7</KwHeadVersion>"
      L"<KwHeadAuthor>\u4F5C\u8005</KwHeadAuthor><KwHeadDept>D</KwHeadDept>"
      L"<KwHeadEMail>e@x</KwHeadEMail><KwHeadPwd>pw</KwHeadPwd></KwHead><TextData>"
      L"<FT>\u5B8B\u4F53,16,400,0,0,0;</FT><CLT>0,0,0;255,0,0;</CLT>"
      L"<CoverData><PageBkImage>1,10,20,30,1,1,0,</PageBkImage><PageNum><TR>10,100,20,40,1;</TR>"
      L"<TD>|0|1|0|-1|0|0|0|0|0|0|0|0|\u5C01\u9762*</TD><ExtraInfo></ExtraInfo></PageNum>"
      L"</CoverData>"
      L"<PrefaceData><PageBkImage>1,234,246,255,0,0,1,</PageBkImage><PageNum><TR></TR><TD></TD>"
      L"<ExtraInfo></ExtraInfo></PageNum></PrefaceData>"
      L"<CatlogData><PageBkImage>1,234,246,255,0,0,1,</PageBkImage><PageNum><TR></TR><TD></TD>"
      L"<ExtraInfo>\u7B2C\u4E00\u7AE0\n</ExtraInfo></PageNum></CatlogData>"
      L"<ContentData><PageBkImage>0,0,0,0,0,0,0,</PageBkImage>"
      L"<PageNum><TR></TR><TD></TD><ExtraInfo></ExtraInfo></PageNum>"
      L"<PageNum><TR></TR><TD></TD><ExtraInfo>p1</ExtraInfo></PageNum></ContentData>"
      L"<BottomData><PageBkImage>1,223,236,206,0,0,0,</PageBkImage><PageNum><TR></TR><TD></TD>"
      L"<ExtraInfo></ExtraInfo></PageNum></BottomData></TextData>";
  const std::vector<BYTE> music = PatternBytes(700, 1), flash = PatternBytes(90, 2),
                          sound = PatternBytes(33, 3), jpeg = JpegBytes(16, 12);
  const std::vector<EntrySpec> entries = {
      {0, 0, 0, 0, 0, 0, 0, 1, 0, L"", kRedPixelGif},
      {2, 0, 0, 0, 0, 0, 0, 0, 0, L"\u6B4C.mp3", music},
      {1, 3, 0, 100, 300, 50, 250, 0, 0, L"", {}},
      {1, 3, 1, 10, 30, 20, 40, 0, 0, L"", jpeg},
      {4, 3, 1, 1, 3, 2, 4, 0, 0, L"", flash},
      {3, 3, 1, 0, 0, 0, 0, 0, 0, L"a.mp3", sound},
  };
  ScratchFolder::WriteBytes(BookPath(), BuildFile(BookType::Album, Cp936(text), entries));

  BookDocument doc;
  ASSERT_EQ(1, ReadBookFile(doc, BookPath().c_str()));
  EXPECT_EQ(CString(BookPath().c_str()), doc.strPath);
  EXPECT_EQ(BookType::Album, doc.nBookType);
  EXPECT_EQ(0, doc.bModified);
  EXPECT_EQ(CString(L"\u4F5C\u8005"), doc.strAuthor);
  EXPECT_EQ(CString(L"pw"), doc.strPwd);
  ASSERT_EQ(1u, doc.arrFonts.size());
  EXPECT_EQ(24, doc.arrFonts[0].nHeight);
  EXPECT_EQ((std::vector<COLORREF>{RGB(0, 0, 0), RGB(255, 0, 0)}), doc.arrColors);

  const BookSection& cover = doc.sections[SectionId::Cover];
  EXPECT_EQ(RGB(10, 20, 30), cover.crColor);
  EXPECT_EQ(1, cover.bHasImage);
  EXPECT_EQ(1, cover.bStretch);
  ASSERT_TRUE(cover.imgBack.IsValid());
  EXPECT_EQ(ImageFormatGif, cover.imgBack.GetType());
  EXPECT_EQ(RGB(255, 0, 0), cover.imgBack.GetPixelColor(0, 0));
  ASSERT_EQ(1u, cover.arrPages.size());
  ASSERT_EQ(1u, cover.arrPages[0].arrBoxText.size());
  const RECT& box = cover.arrPages[0].arrBoxRect[0];
  EXPECT_EQ(15, box.left);
  EXPECT_EQ(30, box.top);
  EXPECT_EQ(150, box.right);
  EXPECT_EQ(60, box.bottom);
  ASSERT_EQ(2u, cover.arrPages[0].arrBoxText[0].size());
  EXPECT_EQ(L'\u5C01', cover.arrPages[0].arrBoxText[0][0].ch);
  EXPECT_EQ(1, cover.arrPages[0].arrBoxText[0][0].nColor);
  EXPECT_EQ(CString(L"\u7B2C\u4E00\u7AE0\n"),
            doc.sections[SectionId::Catlog].arrPages[0].strExtraInfo);

  ASSERT_EQ(1u, doc.arrMusic.size());
  EXPECT_EQ(CString(L"\u6B4C.mp3"), doc.arrMusic[0].strName);
  EXPECT_EQ(700u, doc.arrMusic[0].nSize);
  EXPECT_EQ(host.strTempDir + L"KwAudioTemp0.\u6B4C.mp3", doc.arrMusic[0].strWorkPath);
  EXPECT_TRUE(ScratchFolder::ReadBytes(static_cast<LPCWSTR>(doc.arrMusic[0].strWorkPath)) == music);

  const std::vector<BookPage>& pages = doc.sections[SectionId::Content].arrPages;
  ASSERT_EQ(2u, pages.size());
  // An image element without a picture, its rectangle scaled by 1.5.
  ASSERT_EQ(1u, pages[0].arrImage.size());
  EXPECT_FALSE(pages[0].arrImage[0].IsValid());
  const RECT& empty = pages[0].arrImageRect[0];
  EXPECT_EQ(150, empty.left);
  EXPECT_EQ(75, empty.top);
  EXPECT_EQ(450, empty.right);
  EXPECT_EQ(375, empty.bottom);

  const BookPage& second = pages[1];
  EXPECT_EQ(CString(L"p1"), second.strExtraInfo);
  ASSERT_EQ(1u, second.arrImage.size());
  EXPECT_EQ(ImageFormatJpeg, second.arrImage[0].GetType());
  EXPECT_EQ(16, second.arrImage[0].GetWidth());
  EXPECT_EQ(15, second.arrImageRect[0].left);
  EXPECT_EQ(30, second.arrImageRect[0].top);
  EXPECT_EQ(45, second.arrImageRect[0].right);
  EXPECT_EQ(60, second.arrImageRect[0].bottom);
  ASSERT_EQ(1u, second.arrFlash.size());
  EXPECT_EQ(host.strTempDir + L"KwFlashTemp0.swf", second.arrFlash[0].strWorkPath);
  EXPECT_TRUE(ScratchFolder::ReadBytes(static_cast<LPCWSTR>(second.arrFlash[0].strWorkPath)) ==
              flash);
  EXPECT_EQ(1, second.arrFlashRect[0].left);
  EXPECT_EQ(3, second.arrFlashRect[0].top);
  EXPECT_EQ(4, second.arrFlashRect[0].right);
  EXPECT_EQ(6, second.arrFlashRect[0].bottom);
  ASSERT_EQ(1u, second.arrAudio.size());
  EXPECT_EQ(CString(L"a.mp3"), second.arrAudio[0].strName);
  EXPECT_TRUE(ScratchFolder::ReadBytes(static_cast<LPCWSTR>(second.arrAudio[0].strWorkPath)) ==
              sound);
}

// The writer's bytes taken apart by the tables: header fields, text, directory order, blocks.
TEST_F(BookFileTest, WriterLaysTheFileOutAsTheTablesSay) {
  BookDocument doc;
  BuildSampleBook(doc, BookType::MusicBox, AllMediaKinds(), SourceDir());
  const std::vector<BYTE> file = WriteAndLoad(doc);
  ASSERT_GE(file.size(), 48u);

  EXPECT_EQ('K', file[0]);
  EXPECT_EQ('W', file[1]);
  EXPECT_EQ(0, GetU16(file, 2));
  EXPECT_EQ(file.size(), GetU32(file, 4));
  EXPECT_EQ(BookType::MusicBox, GetU16(file, 8));
  EXPECT_EQ(0, GetU16(file, 10));
  EXPECT_EQ(48u, GetU32(file, 12));
  const uint32_t textSize = GetU32(file, 16), count = GetU32(file, 20);
  EXPECT_EQ(48 + textSize, GetU32(file, 24));
  EXPECT_EQ(count * 240, GetU32(file, 28));
  for (size_t at = 32; at < 48; ++at) EXPECT_EQ(0, file[at]);

  // The text: the book text in code page 936 with its NUL.
  const std::string text = Cp936(static_cast<LPCWSTR>(WriteBookText(doc)));
  ASSERT_EQ(text.size() + 1, textSize);
  EXPECT_EQ(0, memcmp(text.data(), &file[48], text.size()));
  EXPECT_EQ(0, file[48 + text.size()]);

  // Directory order: backgrounds of sections 0 to 4, music, then per content page its images,
  // Flash movies and audio.
  struct Expected { uint16_t kind, section; uint32_t page, audioIndex; bool data; uint16_t gif; };
  const Expected order[] = {
      {0, 0, 0, 0, true, 1}, {0, 2, 0, 0, true, 0}, {0, 3, 0, 0, true, 0},
      {2, 0, 0, 0, true, 0}, {2, 0, 0, 0, true, 0}, {2, 0, 0, 0, false, 0},
      {1, 3, 0, 0, true, 1}, {1, 3, 0, 0, true, 0}, {4, 3, 0, 0, true, 0},
      {3, 3, 0, 0, true, 0}, {3, 3, 0, 1, true, 0},
      {1, 3, 1, 0, false, 0}, {4, 3, 1, 0, false, 0},
  };
  ASSERT_EQ(std::size(order), count);
  size_t block = 48 + textSize + count * 240;
  for (uint32_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const size_t at = 48 + textSize + i * 240;
    EXPECT_EQ(order[i].kind, GetU16(file, at));
    EXPECT_EQ(order[i].section, GetU16(file, at + 8));
    EXPECT_EQ(order[i].page, GetU32(file, at + 12));
    EXPECT_EQ(order[i].gif, GetU16(file, at + 32));
    EXPECT_EQ(order[i].audioIndex, GetU32(file, at + 36));
    const uint32_t size = GetU32(file, at + 4);
    EXPECT_EQ(order[i].data, size > 0);
    block += size;
  }
  EXPECT_EQ(file.size(), block);

  // The first music block is the working copy's bytes, right after the three backgrounds.
  const size_t dir = 48 + textSize;
  const size_t firstMusic = dir + count * 240 + GetU32(file, dir + 4) + GetU32(file, dir + 244) +
                            GetU32(file, dir + 484);
  const std::vector<BYTE> music =
      ScratchFolder::ReadBytes(static_cast<LPCWSTR>(doc.arrMusic[0].strWorkPath));
  ASSERT_EQ(music.size(), GetU32(file, dir + 3 * 240 + 4));
  EXPECT_TRUE(std::equal(music.begin(), music.end(), file.begin() + firstMusic));
  EXPECT_EQ(0, memcmp(&file[dir + 3 * 240 + 40], L"\u6625\u6C5F\u82B1\u6708\u591C.mp3", 18));
}

TEST_F(BookFileTest, EmptyNormalBookHasNoDirectory) {
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  const std::vector<BYTE> file = WriteAndLoad(doc);
  const uint32_t textSize = GetU32(file, 16);
  EXPECT_EQ(0u, GetU32(file, 20));
  EXPECT_EQ(48 + textSize, GetU32(file, 24));
  EXPECT_EQ(48 + textSize, GetU32(file, 4));
  EXPECT_EQ(48 + textSize, file.size());
}

TEST_F(BookFileTest, LongNamesKeepTheirFirst99Characters) {
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  AudioItem music;
  music.strName = CString(L'n', 120);
  doc.arrMusic.push_back(music);
  const std::vector<BYTE> file = WriteAndLoad(doc);
  const size_t entry = 48 + GetU32(file, 16);
  for (size_t i = 0; i < 100; ++i) EXPECT_EQ(i < 99 ? L'n' : 0, GetU16(file, entry + 40 + 2 * i));

  BookDocument read;
  ASSERT_EQ(1, ReadBookFile(read, BookPath().c_str()));
  ASSERT_EQ(1u, read.arrMusic.size());
  EXPECT_EQ(CString(L'n', 99), read.arrMusic[0].strName);
  EXPECT_EQ(0u, read.arrMusic[0].nSize);

  // A field filled without a NUL reads as the name a save writes back.
  const std::string text = Cp936(static_cast<LPCWSTR>(WriteBookText(doc)));
  const std::vector<EntrySpec> entries = {{2, 0, 0, 0, 0, 0, 0, 0, 0, std::wstring(100, L'f'), {}}};
  ScratchFolder::WriteBytes(BookPath(), BuildFile(BookType::Normal, text, entries));
  BookDocument full;
  ASSERT_EQ(1, ReadBookFile(full, BookPath().c_str()));
  ASSERT_EQ(1u, full.arrMusic.size());
  EXPECT_EQ(CString(L'f', 99), full.arrMusic[0].strName);
  ASSERT_TRUE(WriteBookFile(full, BookPath().c_str()));
  BookDocument again;
  ASSERT_EQ(1, ReadBookFile(again, BookPath().c_str()));
  EXPECT_EQ(full.arrMusic[0].strName, again.arrMusic[0].strName);
}

// Element rectangles beyond what pixels of an int hold saturate, as the box rectangles of the book
// text do, instead of wrapping round through an out-of-range conversion.
TEST_F(BookFileTest, ElementRectanglesBeyondAnIntSaturate) {
  BookDocument album;
  NewBook(album, BookType::Album);
  const std::string text = Cp936(static_cast<LPCWSTR>(WriteBookText(album)));
  const std::vector<EntrySpec> entries = {
      {1, 3, 0, 0x7FFFFFFF, INT32_MIN, 0x7FFFFFF0, -0x7FFFFFF0, 0, 0, L"", {}},
      {4, 3, 0, 0x7FFFFFFF, INT32_MIN, 1000, -1000, 0, 0, L"", {}}};
  ScratchFolder::WriteBytes(BookPath(), BuildFile(BookType::Album, text, entries));
  BookDocument doc;
  ASSERT_EQ(1, ReadBookFile(doc, BookPath().c_str()));
  const BookPage& page = doc.sections[SectionId::Content].arrPages[0];
  ASSERT_EQ(1u, page.arrImageRect.size());
  ASSERT_EQ(1u, page.arrFlashRect.size());
  for (const RECT& rc : {page.arrImageRect[0], page.arrFlashRect[0]}) {
    EXPECT_EQ(INT_MAX, rc.left);
    EXPECT_EQ(INT_MIN, rc.right);
  }
  EXPECT_EQ(INT_MAX, page.arrImageRect[0].top);
  EXPECT_EQ(INT_MIN, page.arrImageRect[0].bottom);
  EXPECT_EQ(1500, page.arrFlashRect[0].top);
  EXPECT_EQ(-1500, page.arrFlashRect[0].bottom);

  // Saved and read again, the saturated values stay at the ends of the range.
  const std::wstring again = folder.File(L"again.efx");
  ASSERT_TRUE(WriteBookFile(doc, again.c_str()));
  BookDocument reread;
  ASSERT_EQ(1, ReadBookFile(reread, again.c_str()));
  ExpectSameBook(doc, reread, 1.5f);
  EXPECT_EQ(INT_MAX, reread.sections[SectionId::Content].arrPages[0].arrImageRect[0].left);
  EXPECT_EQ(INT_MIN, reread.sections[SectionId::Content].arrPages[0].arrImageRect[0].right);
}

// At scale 1.5 a picture-less element at (30, 45, 201, 99) is stored as 20, 134, 30, 66.
TEST_F(BookFileTest, ElementRectanglesAreStoredInFileUnits) {
  BookDocument doc;
  NewBook(doc, BookType::Album);
  BookPage& page = doc.sections[SectionId::Content].arrPages[0];
  page.arrImageRect.assign(1, RECT{30, 45, 201, 99});
  page.arrImage.assign(1, CRasterImage());
  const std::vector<BYTE> file = WriteAndLoad(doc);
  const size_t entry = 48 + GetU32(file, 16);
  ASSERT_EQ(1u, GetU32(file, 20));
  EXPECT_EQ(0u, GetU32(file, entry + 4));
  EXPECT_EQ(20u, GetU32(file, entry + 16));
  EXPECT_EQ(134u, GetU32(file, entry + 20));
  EXPECT_EQ(30u, GetU32(file, entry + 24));
  EXPECT_EQ(66u, GetU32(file, entry + 28));

  BookDocument read;
  ASSERT_EQ(1, ReadBookFile(read, BookPath().c_str()));
  const BookPage& back = read.sections[SectionId::Content].arrPages[0];
  ASSERT_EQ(1u, back.arrImageRect.size());
  EXPECT_EQ(30, back.arrImageRect[0].left);
  EXPECT_EQ(45, back.arrImageRect[0].top);
  EXPECT_EQ(201, back.arrImageRect[0].right);
  EXPECT_EQ(99, back.arrImageRect[0].bottom);
  EXPECT_FALSE(back.arrImage[0].IsValid());
}

// ---- Round trips

namespace {

class BookFileRoundTrip : public BookFileTest,
                          public testing::WithParamInterface<std::tuple<int, float>> {
 protected:
  BookFileRoundTrip() : BookFileTest(std::get<1>(GetParam())) {}
};

void ExpectSameSongs(const BookDocument& expected, const BookDocument& actual) {
  const std::vector<AudioItem> a = SongsOfPage(expected.sections[SectionId::Content].arrPages[0]);
  const std::vector<AudioItem> b = SongsOfPage(actual.sections[SectionId::Content].arrPages[0]);
  ASSERT_EQ(2u, a.size());
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].strTitle, b[i].strTitle);
    ASSERT_EQ(a[i].lyric.arrLines.size(), b[i].lyric.arrLines.size());
    for (size_t j = 0; j < a[i].lyric.arrLines.size(); ++j) {
      EXPECT_EQ(a[i].lyric.arrLines[j].nTime, b[i].lyric.arrLines[j].nTime);
      EXPECT_EQ(a[i].lyric.arrLines[j].strText, b[i].lyric.arrLines[j].strText);
    }
  }
}

}  // namespace

TEST_P(BookFileRoundTrip, WriteScrambleUnscrambleReadGivesTheBookBack) {
  const int nType = std::get<0>(GetParam());
  const float fScale = std::get<1>(GetParam());
  BookDocument doc;
  BuildSampleBook(doc, nType, AllMediaKinds(), SourceDir());
  const std::wstring path = BookPath();
  ASSERT_TRUE(WriteBookFile(doc, path.c_str()));
  const std::vector<BYTE> plain = ScratchFolder::ReadBytes(path);
  ASSERT_EQ(1, ScrambleBookFile(path.c_str()));
  const std::vector<BYTE> scrambled = ScratchFolder::ReadBytes(path);

  // The scrambled file reads as it is, and is not written while it is read.
  BookDocument direct;
  ASSERT_EQ(1, ReadBookFile(direct, path.c_str()));
  EXPECT_TRUE(ScratchFolder::ReadBytes(path) == scrambled);
  ExpectSameBook(doc, direct, fScale);

  ASSERT_EQ(1, UnscrambleBookFile(path.c_str()));
  EXPECT_TRUE(ScratchFolder::ReadBytes(path) == plain);
  BookDocument read;
  ASSERT_EQ(1, ReadBookFile(read, path.c_str()));
  ExpectSameBook(doc, read, fScale);
  ExpectSameSongs(doc, read);

  // Saving writes and scrambles in one pass, to the same bytes.
  const std::wstring onePass = folder.File(L"one-pass.efx");
  ASSERT_TRUE(WriteScrambledBookFile(doc, onePass.c_str()));
  EXPECT_TRUE(ScratchFolder::ReadBytes(onePass) == scrambled);
  // A book read and saved again stores the same media bytes: no picture loses anything.
  ASSERT_TRUE(WriteBookFile(read, onePass.c_str()));
  EXPECT_TRUE(BlocksOf(ScratchFolder::ReadBytes(onePass)) == BlocksOf(plain));
  // Saved without an edit, from the scrambled file read as it is, the book is the very file it
  // was read from: opening and saving changes nothing a user did not change.
  ASSERT_TRUE(WriteScrambledBookFile(direct, onePass.c_str()));
  EXPECT_TRUE(ScratchFolder::ReadBytes(onePass) == scrambled);
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAtTwoScales, BookFileRoundTrip,
                         testing::Combine(testing::Values(0, 1, 2, 3, 4),
                                          testing::Values(1.0f, 1.5f)));

// A book made on a screen 768 high and opened on a lower one, where several unit counts read as
// one pixel, is saved unedited as the very file it was read from: every rectangle value from 0 to
// 20,000, of image elements, Flash elements and text boxes.
TEST_F(BookFileTest, ABookFromAHigherScreenSavedUneditedOnALowerOneIsTheSameFile) {
  host.fScale = 1.0f;
  BookDocument doc;
  NewBook(doc, BookType::Album);
  BookPage& page = doc.sections[SectionId::Content].arrPages[0];
  for (int v = 0; v <= 20000; v += 4) {
    page.arrImageRect.push_back(RECT{v, v + 1, v + 2, v + 3});
    page.arrImage.emplace_back();
  }
  for (int v = 0; v <= 2000; v += 4) {
    page.arrFlashRect.push_back(RECT{v + 3, v + 2, v + 1, v});
    page.arrFlash.emplace_back();
    page.arrBoxRect.push_back(RECT{v + 1, v + 3, v, v + 2});
    page.arrBoxStyle.push_back(0);
    page.arrBoxText.emplace_back();
  }
  const std::vector<BYTE> made = WriteAndLoad(doc);
  for (const int nHeight : {600, 720}) {
    SCOPED_TRACE(nHeight);
    host.fScale = ScreenScale(nHeight);
    BookDocument opened;
    ASSERT_EQ(1, ReadBookFile(opened, BookPath().c_str()));
    const std::wstring saved = folder.File(L"saved.efx");
    ASSERT_TRUE(WriteBookFile(opened, saved.c_str()));
    const std::vector<BYTE> bytes = ScratchFolder::ReadBytes(saved);
    const auto diff = std::mismatch(made.begin(), made.end(), bytes.begin(), bytes.end());
    EXPECT_TRUE(bytes == made) << "differs from offset " << (diff.first - made.begin());
  }
}

// A picture unchanged since it was read (from a picture file or a book file) is stored with the
// very bytes it was read from: no time spent encoding it, and no quality lost by saving again.
// A changed picture is encoded again.
TEST_F(BookFileTest, UnchangedPicturesAreStoredAsReadAndChangedOnesEncodedAgain) {
  const std::vector<BYTE> photo = PhotoJpeg();
  const std::wstring photoPath = folder.File(L"photo.jpg");
  ScratchFolder::WriteBytes(photoPath, photo);
  BookDocument doc;
  NewBook(doc, BookType::Album);
  BookSection& cover = doc.sections[SectionId::Cover];
  cover.bHasImage = 1;
  ASSERT_TRUE(cover.imgBack.Decode(kRedPixelGif.data(), kRedPixelGif.size()));
  BookPage& page = doc.sections[SectionId::Content].arrPages[0];
  page.arrImageRect.assign(2, RECT{10, 10, 100, 100});
  page.arrImage.resize(2);
  ASSERT_TRUE(page.arrImage[0].Load(photoPath.c_str()));
  page.arrImage[1] = page.arrImage[0];
  const std::vector<std::vector<BYTE>> asRead = {kRedPixelGif, photo, photo};
  EXPECT_EQ(asRead, BlocksOf(WriteAndLoad(doc)));

  BookDocument read;
  ASSERT_EQ(1, ReadBookFile(read, BookPath().c_str()));
  EXPECT_EQ(asRead, BlocksOf(WriteAndLoad(read)));

  CRasterImage& changed = read.sections[SectionId::Content].arrPages[0].arrImage[1];
  ASSERT_TRUE(changed.SetPixelColor(0, 0, RGB(255, 255, 255)));
  const std::vector<std::vector<BYTE>> blocks = BlocksOf(WriteAndLoad(read));
  ASSERT_EQ(3u, blocks.size());
  EXPECT_EQ(kRedPixelGif, blocks[0]);
  EXPECT_EQ(photo, blocks[1]);
  EXPECT_NE(photo, blocks[2]);
  CRasterImage reencoded;
  ASSERT_TRUE(reencoded.Decode(blocks[2].data(), blocks[2].size(), ImageFormatJpeg));
  ExpectSamePicture(changed, reencoded);
}

// An opened book of photos has them refer to a private copy of its file in the temporary folder,
// not to copies of their bytes: the file itself may be saved over while they are shown, and the
// copy goes with the last picture that refers to it. A book mostly of songs is read as before,
// and so is a book of photos without a temporary folder to copy the file to.
TEST_F(BookFileTest, OpenedPhotosReferToAPrivateCopyOfTheFile) {
  const std::vector<BYTE> photo = PhotoJpeg();
  BookDocument doc;
  NewBook(doc, BookType::Album);
  BookPage& page = doc.sections[SectionId::Content].arrPages[0];
  page.arrImageRect.assign(1, RECT{10, 10, 100, 100});
  page.arrImage.resize(1);
  ASSERT_TRUE(page.arrImage[0].Decode(photo.data(), photo.size()));
  ASSERT_TRUE(WriteScrambledBookFile(doc, BookPath().c_str()));
  const std::vector<BYTE> saved = ScratchFolder::ReadBytes(BookPath());
  const auto temporaryFiles = [&] {
    size_t n = 0;
    for (const std::wstring& name : folder.ListFiles()) n += name.rfind(L"temp\\Kwb", 0) == 0;
    return n;
  };
  // How many bytes a picture refers to in the copy (0: it holds its own), and their mask.
  const auto lentBytes = [](const CRasterImage& picture, BYTE& mask) {
    const BYTE* pLent = nullptr;
    size_t nLent = 0;
    std::shared_ptr<const void> pLender;
    return picture.LentBytes(pLent, nLent, mask, pLender) ? nLent : 0;
  };

  CRasterImage kept;
  {
    BookDocument read;
    ASSERT_EQ(1, ReadBookFile(read, BookPath().c_str()));
    EXPECT_EQ(1u, temporaryFiles()) << "the private copy";
    const CRasterImage& picture = read.sections[SectionId::Content].arrPages[0].arrImage[0];
    BYTE mask = 0;
    EXPECT_EQ(photo.size(), lentBytes(picture, mask));
    EXPECT_NE(0, mask) << "the scrambled bytes, left as stored";

    ASSERT_TRUE(WriteScrambledBookFile(read, BookPath().c_str()));
    EXPECT_TRUE(ScratchFolder::ReadBytes(BookPath()) == saved) << "saved over, the same file";
    ExpectSamePicture(page.arrImage[0], picture);
    kept = picture;
  }
  EXPECT_EQ(1u, temporaryFiles()) << "kept by a picture copied out of the book";
  ExpectSamePicture(page.arrImage[0], kept);
  kept = CRasterImage();
  EXPECT_EQ(0u, temporaryFiles());

  BookDocument songs;
  BuildSampleBook(songs, BookType::MusicBox, MediaKindsOfType(BookType::MusicBox), SourceDir());
  const std::wstring songsPath = folder.File(L"songs.efx");
  ASSERT_TRUE(WriteScrambledBookFile(songs, songsPath.c_str()));
  BookDocument songsRead;
  ASSERT_EQ(1, ReadBookFile(songsRead, songsPath.c_str()));
  EXPECT_EQ(0u, temporaryFiles());
  ExpectSameBook(songs, songsRead, 1.5f);

  for (const std::wstring& name : folder.ListFiles())
    if (name.rfind(L"temp\\", 0) == 0) DeleteFileW(folder.File(name.c_str()).c_str());
  ASSERT_TRUE(RemoveDirectoryW(host.strTempDir));
  BookDocument read;
  ASSERT_EQ(1, ReadBookFile(read, BookPath().c_str()));
  const CRasterImage& picture = read.sections[SectionId::Content].arrPages[0].arrImage[0];
  BYTE mask = 0;
  EXPECT_EQ(0u, lentBytes(picture, mask));
  EXPECT_TRUE(picture.IsStored());
  ExpectSamePicture(page.arrImage[0], picture);
}

// A new book keeps nothing of the one before: a background photo of a section that no longer
// shows it (its background set to colour) referred to the private copy, which goes with New.
TEST_F(BookFileTest, ANewBookLetsThePreviousBooksPrivateCopyGo) {
  const std::vector<BYTE> photo = PhotoJpeg();
  BookDocument doc;
  NewBook(doc, BookType::Album);
  BookSection& cover = doc.sections[SectionId::Cover];
  ASSERT_TRUE(cover.imgBack.Decode(photo.data(), photo.size()));
  cover.bHasImage = 1;
  BookPage& page = doc.sections[SectionId::Content].arrPages[0];
  page.arrImageRect.assign(1, RECT{10, 10, 100, 100});
  page.arrImage.assign(1, cover.imgBack);
  ASSERT_TRUE(WriteScrambledBookFile(doc, BookPath().c_str()));
  const auto privateCopies = [&] {
    size_t n = 0;
    for (const std::wstring& name : folder.ListFiles()) n += name.rfind(L"temp\\Kwb", 0) == 0;
    return n;
  };
  BookDocument read;
  ASSERT_EQ(1, ReadBookFile(read, BookPath().c_str()));
  ASSERT_EQ(1u, privateCopies());
  read.sections[SectionId::Cover].bHasImage = 0;
  NewBook(read, BookType::Album);
  EXPECT_EQ(0u, privateCopies());
  EXPECT_FALSE(read.sections[SectionId::Cover].imgBack.IsStored());
}

// A picture whose pixels could not be had when the book was opened (memory ran short, or its
// data are damaged) shows as missing, but a save stores it with the bytes it was read from.
TEST_F(BookFileTest, PicturesThatDidNotDecodeAreSavedFromTheirBytes) {
  BookDocument album;
  NewBook(album, BookType::Album);
  std::string withImage = Cp936(static_cast<LPCWSTR>(WriteBookText(album)));
  // The cover's background entry "use,red,green,blue,image,...": its image flag set.
  size_t at = withImage.find("<CoverData><PageBkImage>");
  for (int i = 0; i < 4; ++i) at = withImage.find(',', at) + 1;
  ASSERT_EQ('0', withImage[at]);
  withImage[at] = '1';
  std::vector<BYTE> damagedJpeg = JpegBytes(40, 30);
  damagedJpeg.resize(damagedJpeg.size() / 3);
  std::fill(damagedJpeg.begin() + 2, damagedJpeg.end(), BYTE{0x5A});
  const std::vector<BYTE> damagedGif(kRedPixelGif.begin(), kRedPixelGif.begin() + 12);
  const std::vector<EntrySpec> entries = {
      {0, 0, 0, 0, 0, 0, 0, 1, 0, L"", damagedGif},
      {1, 3, 0, 30, 201, 45, 99, 0, 0, L"", damagedJpeg},
      {1, 3, 0, 30, 201, 45, 99, 1, 0, L"", kRedPixelGif}};
  const std::vector<BYTE> original = BuildFile(BookType::Album, withImage, entries);
  ScratchFolder::WriteBytes(BookPath(), original);

  BookDocument read;
  ASSERT_EQ(1, ReadBookFile(read, BookPath().c_str()));
  EXPECT_TRUE(read.sections[SectionId::Cover].imgBack.IsUndecoded());
  EXPECT_FALSE(read.sections[SectionId::Cover].imgBack.IsValid());
  const BookPage& page = read.sections[SectionId::Content].arrPages[0];
  ASSERT_EQ(2u, page.arrImage.size());
  EXPECT_TRUE(page.arrImage[0].IsUndecoded());
  EXPECT_FALSE(page.arrImage[0].IsValid());
  EXPECT_TRUE(page.arrImage[1].IsValid());
  EXPECT_FALSE(page.arrImage[1].IsUndecoded());

  const std::wstring again = folder.File(L"again.efx");
  ASSERT_TRUE(WriteBookFile(read, again.c_str()));
  EXPECT_EQ(BlocksOf(original), BlocksOf(ScratchFolder::ReadBytes(again)));
}

// A working copy that cannot be read whole when the book is written (another program holds it,
// it is gone, or it is shorter than the book recorded) stops the writing and is named: a book
// never loses a song in silence.
TEST_F(BookFileTest, AWorkingCopyThatCannotBeReadWholeStopsTheWriting) {
  struct Case {
    const char* name;
    DWORD dwError;
    std::function<HANDLE(const CString&)> spoil;  // returns a handle to close afterwards
  };
  const Case cases[] = {
      {"held by another program", ERROR_SHARING_VIOLATION,
       [](const CString& path) {
         return CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
       }},
      {"gone", ERROR_FILE_NOT_FOUND,
       [](const CString& path) {
         DeleteFileW(path);
         return INVALID_HANDLE_VALUE;
       }},
      {"cut short", ERROR_HANDLE_EOF,
       [](const CString& path) {
         const std::vector<BYTE> bytes = ScratchFolder::ReadBytes(static_cast<LPCWSTR>(path));
         ScratchFolder::WriteBytes(static_cast<LPCWSTR>(path),
                                   std::vector<BYTE>(bytes.begin(), bytes.end() - 1));
         return INVALID_HANDLE_VALUE;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BookDocument doc;
    BuildSampleBook(doc, BookType::MusicBox, MediaKindsOfType(BookType::MusicBox), SourceDir());
    const CString strSong = doc.arrMusic[0].strWorkPath;
    const HANDLE hHeld = c.spoil(strSong);
    BookFileFailure plain, scrambled;
    const BOOL bPlain = WriteBookFile(doc, BookPath().c_str(), &plain);
    const BOOL bScrambled = WriteScrambledBookFile(doc, BookPath().c_str(), &scrambled);
    if (hHeld != INVALID_HANDLE_VALUE) CloseHandle(hHeld);
    EXPECT_FALSE(bPlain);
    EXPECT_FALSE(bScrambled);
    for (const BookFileFailure& failure : {plain, scrambled}) {
      EXPECT_EQ(0, failure.strFile.CompareNoCase(strSong)) << "names the working copy";
      EXPECT_EQ(c.dwError, failure.dwError);
    }
  }
}

// Opening a book whose songs cannot be given working copies (the temporary folder takes none) is
// refused: a save of the book read without them would drop them. The book open before stays.
TEST_F(BookFileTest, ABookWhoseWorkingCopiesCannotBeMadeIsRefused) {
  BookDocument songs;
  BuildSampleBook(songs, BookType::MusicBox, MediaKindsOfType(BookType::MusicBox), SourceDir());
  ASSERT_TRUE(WriteScrambledBookFile(songs, BookPath().c_str()));
  const std::vector<BYTE> file = ScratchFolder::ReadBytes(BookPath());

  ScratchFolder::WriteBytes(folder.File(L"not-a-folder"), std::vector<BYTE>{1});
  host.strTempDir = folder.File(L"not-a-folder\\").c_str();
  BookDocument doc;
  NewBook(doc, BookType::Comic);
  doc.strAuthor = L"the book open before";
  EXPECT_EQ(kBookWorkingCopiesUnmade, ReadBookFile(doc, BookPath().c_str()));
  EXPECT_EQ(BookType::Comic, doc.nBookType);
  EXPECT_EQ(CString(L"the book open before"), doc.strAuthor);
  EXPECT_TRUE(doc.arrMusic.empty());
  EXPECT_TRUE(ScratchFolder::ReadBytes(BookPath()) == file);
}

// A book read from a file shows nothing of the book that was open before it.
TEST_F(BookFileTest, ReadingReplacesThePreviousBookWhole) {
  BookDocument plainBook;
  NewBook(plainBook, BookType::Comic);
  ASSERT_TRUE(WriteBookFile(plainBook, BookPath().c_str()));

  BookDocument doc;
  BuildSampleBook(doc, BookType::Album, AllMediaKinds(), SourceDir());
  doc.strTargetPath = L"x.exe";
  doc.bBusy = 1;
  ASSERT_EQ(1, ReadBookFile(doc, BookPath().c_str()));
  EXPECT_EQ(BookType::Comic, doc.nBookType);
  for (const BookSection& section : doc.sections) {
    EXPECT_EQ(0, section.bHasImage);
    EXPECT_FALSE(section.imgBack.IsValid());
  }
  EXPECT_TRUE(doc.arrMusic.empty());
  EXPECT_TRUE(doc.strAuthor.IsEmpty());
  EXPECT_TRUE(doc.strTargetPath.IsEmpty());
  EXPECT_EQ(1, doc.bBusy);
  ExpectSameBook(plainBook, doc, 1.5f);
}

// A file that holds no page for a section still gives the views a page to show: the content
// section a blank page of the type, every other section an empty one (elements there would be
// saved into the user's book).
TEST_F(BookFileTest, SectionsWithoutPagesGetABlankPage) {
  for (int nType = BookType::Normal; nType <= BookType::MusicBox; ++nType) {
    SCOPED_TRACE(testing::Message() << "type " << nType);
    BookDocument written;
    NewBook(written, nType);
    for (BookSection& section : written.sections) section.arrPages.clear();
    ASSERT_TRUE(WriteBookFile(written, BookPath().c_str()));
    BookDocument doc;
    ASSERT_EQ(1, ReadBookFile(doc, BookPath().c_str()));

    for (int id = 0; id < SectionId::Count; ++id) {
      SCOPED_TRACE(testing::Message() << "section " << id);
      ASSERT_EQ(1u, doc.sections[id].arrPages.size());
      const BookPage& page = doc.sections[id].arrPages[0];
      BookPage expected;
      if (id == SectionId::Content) MakeBlankPage(doc, expected, nType);
      EXPECT_EQ(expected.arrBoxRect, page.arrBoxRect);
      EXPECT_EQ(expected.arrBoxStyle, page.arrBoxStyle);
      EXPECT_EQ(expected.arrBoxText.size(), page.arrBoxText.size());
      EXPECT_EQ(expected.arrImageRect, page.arrImageRect);
      EXPECT_EQ(expected.arrImage.size(), page.arrImage.size());
      EXPECT_EQ(expected.arrFlashRect, page.arrFlashRect);
      EXPECT_EQ(expected.arrFlash.size(), page.arrFlash.size());
      EXPECT_TRUE(page.arrAudio.empty());
      EXPECT_TRUE(page.strExtraInfo.IsEmpty());
    }
  }
}

// A type without a geometry of its own (a later version's, or a damaged header) is read whole:
// the pages keep the page size and margins of the book open before, type-dependent choices take
// their default, and saving it again keeps its type.
TEST_F(BookFileTest, BookOfAnotherTypeIsReadWithThePreviousLayout) {
  BookDocument written;
  BuildSampleBook(written, BookType::Album, MediaKindsOfType(BookType::Album), SourceDir());
  for (const int nType : {5, 7, 0xFFFF}) {
    SCOPED_TRACE(testing::Message() << "type " << nType);
    std::vector<BYTE> file = WriteAndLoad(written);
    file[8] = static_cast<BYTE>(nType);
    file[9] = static_cast<BYTE>(nType >> 8);
    ScratchFolder::WriteBytes(BookPath(), file);

    BookDocument doc;
    NewBook(doc, BookType::FlashCollection);
    const BookDocument before = doc;
    ASSERT_EQ(1, ReadBookFile(doc, BookPath().c_str()));
    EXPECT_EQ(nType, doc.nBookType);
    EXPECT_EQ(before.bSinglePage, doc.bSinglePage);
    EXPECT_EQ(before.nPageWidth, doc.nPageWidth);
    EXPECT_EQ(before.nPageHeight, doc.nPageHeight);
    EXPECT_EQ(before.nMarginLeft, doc.nMarginLeft);
    EXPECT_EQ(before.nMarginTop, doc.nMarginTop);
    EXPECT_EQ(before.nMarginRight, doc.nMarginRight);
    EXPECT_EQ(before.nMarginBottom, doc.nMarginBottom);
    EXPECT_EQ(before.rcLeftText, doc.rcLeftText);
    EXPECT_EQ(before.rcRightText, doc.rcRightText);
    written.nBookType = nType;
    ExpectSameBook(written, doc, 1.5f);

    // A new content page of this type is empty; the file written again keeps the type.
    AppendPage(doc, doc.sections[SectionId::Content], doc.nBookType);
    const BookPage& added = doc.sections[SectionId::Content].arrPages.back();
    EXPECT_TRUE(added.arrBoxRect.empty() && added.arrImageRect.empty() && added.arrFlash.empty());
    EXPECT_EQ(nType, GetU16(WriteAndLoad(doc), 8));
  }
}

// ---- Malformed files

namespace {

class MalformedBookFile : public BookFileTest {
 protected:
  MalformedBookFile() : BookFileTest(1.0f) {}
};

}  // namespace

TEST_F(MalformedBookFile, AreRefusedOrReadWithoutHarm) {
  const std::vector<BYTE> good = WriteMalformedSample(SourceDir(), BookPath());
  ASSERT_FALSE(good.empty());
  const std::wstring escapes[] = {folder.File(L"evil.mp3"), folder.File(L"src\\evil.mp3"),
                                  L"C:\\evil.mp3", L"C:\\windows\\evil.mp3"};

  for (const MalformedBookFileCase& c : MalformedBookFiles()) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> bytes = good;
    c.mutate(bytes);
    ScratchFolder::WriteBytes(BookPath(), bytes);
    for (bool bScrambled : {false, true}) {
      SCOPED_TRACE(bScrambled ? "scrambled" : "plain");
      if (bScrambled) {
        ASSERT_EQ(1, ScrambleBookFile(BookPath().c_str()));
      }
      BookDocument doc;
      BuildSampleBook(doc, BookType::Normal, MediaKindsOfType(BookType::Normal), SourceDir());
      doc.strPath = L"before.efx";
      const BookDocument before = doc;
      const std::vector<std::wstring> filesBefore = folder.ListFiles();

      const int result = ReadBookFile(doc, BookPath().c_str());
      EXPECT_EQ(c.expected, result);
      if (result == 0) {
        EXPECT_EQ(CString(L"before.efx"), doc.strPath);
        ExpectSameBook(before, doc, 1.0f);
        EXPECT_EQ(filesBefore, folder.ListFiles());
      } else if (c.check) {
        c.check(doc);
      }
      for (const std::wstring& name : folder.ListFiles())
        EXPECT_TRUE(name == L"book.efx" || name.rfind(L"temp\\", 0) == 0 ||
                    name.rfind(L"src\\", 0) == 0)
            << "written outside the temporary folder";
      for (const std::wstring& escape : escapes) EXPECT_FALSE(ScratchFolder::Exists(escape));
    }
  }
}

// ---- Pictures beyond what a 32-bit program can hold

namespace {

// The red pixel's GIF on a screen of the size, its frame moved down to nTop, padded after its
// end to nSize bytes: small files whose decoded pictures are large.
std::vector<BYTE> GifDeclaring(uint16_t nWidth, uint16_t nHeight, uint16_t nTop, size_t nSize) {
  std::vector<BYTE> gif = kRedPixelGif;
  gif[6] = static_cast<BYTE>(nWidth);
  gif[7] = static_cast<BYTE>(nWidth >> 8);
  gif[8] = static_cast<BYTE>(nHeight);
  gif[9] = static_cast<BYTE>(nHeight >> 8);
  gif[22] = static_cast<BYTE>(nTop);
  gif[23] = static_cast<BYTE>(nTop >> 8);
  gif.resize(nSize, 0);
  return gif;
}

// A small JPEG whose frame header declares the size (its data ends long before such a picture).
std::vector<BYTE> JpegDeclaring(uint16_t nWidth, uint16_t nHeight) {
  std::vector<BYTE> jpeg = JpegBytes(64, 48);
  for (size_t i = 2; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = static_cast<BYTE>(nHeight >> 8);
      jpeg[i + 6] = static_cast<BYTE>(nHeight);
      jpeg[i + 7] = static_cast<BYTE>(nWidth >> 8);
      jpeg[i + 8] = static_cast<BYTE>(nWidth);
      break;
    }
  jpeg.resize(std::max<size_t>(jpeg.size(), 1100), 0);  // 1 KB or more, as such a file has
  return jpeg;
}

std::string AlbumText() {
  BookDocument album;
  NewBook(album, BookType::Album);
  return Cp936(static_cast<LPCWSTR>(WriteBookText(album)));
}

std::vector<EntrySpec> Copies(size_t nCount, uint16_t nKind, uint16_t nSection, uint16_t bGif,
                              const std::vector<BYTE>& data) {
  return std::vector<EntrySpec>(nCount,
                                EntrySpec{nKind, nSection, 0, 0, 10, 0, 10, bGif, 0, L"", data});
}

SIZE_T PeakCommit() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakPagefileUsage;
}

}  // namespace

// Books of many small pictures that each declare millions of pixels: read at once, nothing
// decoded, every picture kept at the size it declares.
TEST_F(BookFileTest, BooksOfPicturesDeclaringMillionsOfPixelsOpenWithoutDecodingThem) {
  struct Case {
    const char* name;
    std::vector<EntrySpec> entries;
  };
  const Case cases[] = {
      {"50 page images of a 409-byte GIF on a 2100 x 2100 screen",
       Copies(50, MediaKind::PageImage, SectionId::Content, 1, GifDeclaring(2100, 2100, 0, 409))},
      {"25 page images of a 1 KB JPEG declaring 2880 x 2880",
       Copies(25, MediaKind::PageImage, SectionId::Content, 0, JpegDeclaring(2880, 2880))},
      {"694 backgrounds of a GIF whose frame sits at top 16384",
       Copies(694, MediaKind::SectionBackground, SectionId::Cover, 1,
              GifDeclaring(256, 1, 16384, 409))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<EntrySpec> entries = c.entries;
    entries.push_back(EntrySpec{2, 0, 0, 0, 0, 0, 0, 0, 0, L"music.mp3", PatternBytes(50, 1)});
    ScratchFolder::WriteBytes(BookPath(), BuildFile(BookType::Album, AlbumText(), entries));
    BookDocument doc;
    const SIZE_T nPeakBefore = PeakCommit();
    const DWORD dwStart = GetTickCount();
    std::vector<UnreadPicture> unread;
    EXPECT_EQ(1, ReadBookFile(doc, BookPath().c_str(), &unread));
    EXPECT_LT(GetTickCount() - dwStart, 1000u);
    EXPECT_LT(PeakCommit(), nPeakBefore + 64 * 1024 * 1024);
    EXPECT_TRUE(unread.empty());
    size_t nKept = 0;
    for (const CRasterImage& image : doc.sections[SectionId::Content].arrPages[0].arrImage) {
      EXPECT_TRUE(image.IsStored());
      nKept += image.IsStored() ? 1 : 0;
    }
    if (c.entries[0].kind == MediaKind::SectionBackground) {
      EXPECT_TRUE(doc.sections[SectionId::Cover].imgBack.IsStored());
    } else {
      EXPECT_EQ(c.entries.size(), nKept);
    }
  }
}

// A book of ten photos of 12 megapixels opens, each at its size.
TEST_F(BookFileTest, BookOfTenLargePhotosOpens) {
  ImagePixels pixels;
  ASSERT_TRUE(AllocatePixels(pixels, 4000, 3000));
  for (int y = 0; y < 3000; ++y)
    for (int x = 0; x < 4000; ++x)
      PixelAt(pixels, x, y) = RGBQUAD{static_cast<BYTE>(x), static_cast<BYTE>(y), 90, 255};
  std::vector<BYTE> photo;
  ASSERT_TRUE(EncodeJpeg(pixels, 75, photo));
  pixels = ImagePixels();
  ScratchFolder::WriteBytes(
      BookPath(), BuildFile(BookType::Album, AlbumText(),
                            Copies(10, MediaKind::PageImage, SectionId::Content, 0, photo)));
  BookDocument doc;
  ASSERT_EQ(1, ReadBookFile(doc, BookPath().c_str()));
  const BookPage& page = doc.sections[SectionId::Content].arrPages[0];
  ASSERT_EQ(10u, page.arrImage.size());
  for (const CRasterImage& image : page.arrImage) {
    EXPECT_EQ(4000, image.GetWidth());
    EXPECT_EQ(3000, image.GetHeight());
  }
}

// A picture block read in many pieces, its length no multiple of them, comes back byte for byte
// from a plain and from a scrambled file (bytes after the picture's end are kept with it).
TEST_F(BookFileTest, LongPictureBlocksAreReadByteForByte) {
  std::vector<BYTE> photo = JpegBytes(40, 30);
  const std::vector<BYTE> tail = PatternBytes(700001, 7);
  photo.insert(photo.end(), tail.begin(), tail.end());
  const std::vector<BYTE> plain = BuildFile(
      BookType::Album, AlbumText(), Copies(2, MediaKind::PageImage, SectionId::Content, 0, photo));
  std::vector<BYTE> scrambled(plain);
  scrambled.resize(plain.size() + kScrambleTrailerSize);
  ScrambleBookData(scrambled.data(), plain.size());
  const std::vector<BYTE>* const files[] = {&plain, &scrambled};
  for (const std::vector<BYTE>* pFile : files) {
    SCOPED_TRACE(pFile == &plain ? "plain" : "scrambled");
    ScratchFolder::WriteBytes(BookPath(), *pFile);
    BookDocument doc;
    ASSERT_EQ(1, ReadBookFile(doc, BookPath().c_str()));
    const std::vector<CRasterImage>& images = doc.sections[SectionId::Content].arrPages[0].arrImage;
    ASSERT_EQ(2u, images.size());
    for (const CRasterImage& image : images) {
      EXPECT_EQ(40, image.GetWidth());
      const std::shared_ptr<const std::vector<BYTE>> pBytes = image.EncodedBytes(ImageFormatJpeg);
      ASSERT_TRUE(pBytes);
      EXPECT_TRUE(*pBytes == photo);
    }
  }
}

// ---- Text the user typed

namespace {

class TypedTags : public BookFileTest {
 protected:
  TypedTags() : BookFileTest(1.0f) {}
  void ExpectEveryFieldKeeps(const CString& strTyped);
};

// Every tag of the book text and of the song texts, opening and closing, and the escape form
// typed as it is.
CString EveryTag() {
  const wchar_t* const names[] = {
      L"Title",     L"KwHead",     L"KwHeadVersion", L"KwHeadAuthor", L"KwHeadDept", L"KwHeadEMail",
      L"KwHeadPwd", L"TextData",   L"FT",            L"CLT",          L"CoverData",  L"PrefaceData",
      L"CatlogData", L"ContentData", L"BottomData",  L"PageBkImage",  L"PageNum",    L"TR",
      L"TD",        L"ExtraInfo",  L"PageAudio",     L"AudioNum",     L"AudioName",  L"strTitle",
      L"strArtist", L"strYear",    L"strAlbum",      L"strComment",   L"strLyrics"};
  CString strText = L"a<";
  for (const wchar_t* pszName : names) {
    strText += L"<";
    strText += pszName;
    strText += L"></";
    strText += pszName;
    strText += L"><&";
    strText += pszName;
    strText += L"><&&/";
    strText += pszName;
    strText += L">";
  }
  return strText + L"<&z>";
}

}  // namespace

// The text typed into every text field of a music box: head strings, a box on every section's
// first page, the catalog text, and the songs' names, fields and lyrics; saved and read ten
// times, every field comes back as typed.
void TypedTags::ExpectEveryFieldKeeps(const CString& strTyped) {
  BookDocument doc;
  BuildSampleBook(doc, BookType::MusicBox, MediaKindsOfType(BookType::MusicBox), SourceDir());
  for (CString BookDocument::*pField : {&BookDocument::strVersion, &BookDocument::strAuthor,
                                        &BookDocument::strDept, &BookDocument::strEMail,
                                        &BookDocument::strPwd})
    doc.*pField = strTyped;
  for (int s = 0; s < SectionId::Count; ++s) {
    BookPage& page = doc.sections[s].arrPages[0];
    page.arrBoxRect.push_back(RECT{10, 20, 300, 80});
    page.arrBoxStyle.push_back(TextBoxStyle::MultiLine);
    page.arrBoxText.emplace_back();
    host.BuildCharItems(doc.arrFonts, page.arrBoxText.back(), strTyped, 16, 0, FW_NORMAL);
  }
  doc.sections[SectionId::Catlog].arrPages[0].strExtraInfo = strTyped + L"\n";
  // The songs of the music box, their texts typed, listed in the first page's extra text.
  BookPage& songs = doc.sections[SectionId::Content].arrPages[0];
  CString strList = L"<PageAudio>";
  for (AudioItem& song : songs.arrAudio) {
    song.strTitle = song.strArtist = song.strAlbum = song.strComment = song.strYear = strTyped;
    song.lyric.arrLines[0].strText = strTyped;
    strList += L"<AudioNum>";
    WriteAudioItemText(song, strList);
    strList += L"</AudioNum>";
  }
  songs.strExtraInfo = strList + L"</PageAudio>";

  BookDocument current = doc;
  for (int nSave = 1; nSave <= 10; ++nSave) {
    SCOPED_TRACE(testing::Message() << "save " << nSave);
    ASSERT_TRUE(WriteBookFile(current, BookPath().c_str()));
    BookDocument reread;
    ASSERT_EQ(1, ReadBookFile(reread, BookPath().c_str()));
    ExpectSameBook(doc, reread, 1.0f);
    EXPECT_EQ(strTyped, reread.strDept);
    const std::vector<AudioItem> readSongs =
        SongsOfPage(reread.sections[SectionId::Content].arrPages[0]);
    ASSERT_EQ(songs.arrAudio.size(), readSongs.size());
    for (const AudioItem& song : readSongs) {
      EXPECT_EQ(strTyped, song.strTitle);
      EXPECT_EQ(strTyped, song.strComment);
      ASSERT_FALSE(song.lyric.arrLines.empty());
      EXPECT_EQ(strTyped, song.lyric.arrLines[0].strText);
    }
    current = std::move(reread);
  }
}

TEST_F(TypedTags, SurviveTenSavesUnchanged) { ExpectEveryFieldKeeps(EveryTag()); }

// "|" and "*" travel in a box as "&1" and "&2"; an "&" typed before a "1" or "2" must not
// turn into them.
TEST_F(TypedTags, AmpersandsSurviveTenSavesUnchanged) {
  ExpectEveryFieldKeeps(L"&1 &2 & && &&1 &&2 &|&* &&&1 1& x&");
}

// A book written before typed tags were escaped reads as it did: text without tags is stored as
// it always was, byte for byte.
TEST_F(TypedTags, TextWithoutTagsIsStoredAsBefore) {
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  doc.strAuthor = L"a < b > c, <b>bold</b> <&> & <TDx> </ FT>";
  const CString strText = WriteBookText(doc);
  EXPECT_NE(-1, strText.Find(L"<KwHeadAuthor>a < b > c, <b>bold</b> <&> & <TDx> </ FT></KwHeadAuthor>"));
}

// ---- Samples for outside checks

TEST_F(BookFileTest, LeavesASavedBookOfEveryTypeForOutsideChecks) {
  const std::wstring dir = SamplesDir();
  if (dir.empty()) GTEST_SKIP() << "PAGORA_SAMPLES_DIR is not set";
  const wchar_t* names[] = {L"Normal", L"Album", L"Comic", L"FlashCollection", L"MusicBox"};
  for (int nType = 0; nType < 5; ++nType) {
    BookDocument doc;
    BuildSampleBook(doc, nType, MediaKindsOfType(nType), SourceDir());
    const std::wstring path = dir + L"Sample-" + names[nType] + L".efx";
    ASSERT_TRUE(WriteBookFile(doc, path.c_str()));
    ASSERT_EQ(1, ScrambleBookFile(path.c_str()));
    BookDocument read;
    ASSERT_EQ(1, ReadBookFile(read, path.c_str()));
    ExpectSameBook(doc, read, 1.5f);
  }
}
