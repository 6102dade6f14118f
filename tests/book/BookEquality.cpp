/*
 * Compares a written book with the one read back and reports each difference as a test failure.
 * ExpectSameBook goes down from the document through sections and pages to boxes, characters,
 * pictures and media, and the traces opened on the way name the place of a failure. The expected
 * side is always the editor's BookDocument, while the actual side may be either program's book, so
 * the ExpectSamePicture overload is chosen by the actual picture's type. The expected rectangles
 * are first taken through the file's units, since the stored form may not give back the same
 * pixels.
 */
#include "tests/book/BookEquality.h"

#include <gtest/gtest.h>

#include "tests/book/FloatFormula.h"
#include "tests/book/ScratchFolder.h"

namespace {

// Pixels to the stored count and back again with the same scale, as a write followed by a read
// does.
LONG ThroughFileUnits(LONG v, float fScale) { return FloatTimes(FloatStored(v, fScale), fScale); }

// Only the expected side is converted; the actual one has already been through the file.
void ExpectSameRect(const RECT& expected, const RECT& actual, float fScale) {
  const RECT rc = ThroughFileUnits(expected, fScale);
  EXPECT_EQ(rc.left, actual.left);
  EXPECT_EQ(rc.top, actual.top);
  EXPECT_EQ(rc.right, actual.right);
  EXPECT_EQ(rc.bottom, actual.bottom);
}

template <typename T, typename Compare>
void ExpectSameList(const std::vector<T>& expected, const std::vector<T>& actual, Compare compare,
                    const char* what) {
  // Stops before the loop when the counts differ, so no index runs past the shorter list. The
  // ASSERT leaves only this function, and the caller goes on to its next comparison.
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    // Traces nest, so a wrong character is reported with its box, its page and its section.
    SCOPED_TRACE(testing::Message() << what << " " << i);
    compare(expected[i], actual[i]);
  }
}

// The working copy's bytes (a book read back has working copies of its own).
void ExpectSameData(UINT32 nExpectedSize, const CString& strExpectedPath, UINT32 nActualSize,
                    const CString& strActualPath) {
  // Fewer than two bytes, or no path, counts as no data. An item of size 1 with a path is
  // therefore expected back with size 0 and an empty path.
  const bool bHasData = nExpectedSize >= 2 && !strExpectedPath.IsEmpty();
  if (!bHasData) {
    EXPECT_EQ(0u, nActualSize);
    EXPECT_TRUE(strActualPath.IsEmpty());
    return;
  }
  EXPECT_EQ(nExpectedSize, nActualSize);
  // Compared inside EXPECT_TRUE so that a failure does not print the contents of media files.
  EXPECT_TRUE(ScratchFolder::ReadBytes(static_cast<LPCWSTR>(strExpectedPath)) ==
              ScratchFolder::ReadBytes(static_cast<LPCWSTR>(strActualPath)));
}

// Titles and lyrics are not compared here; for a page they travel in its extra text, which
// ExpectSamePage compares.
void ExpectSameAudio(const AudioItem& expected, const AudioItem& actual) {
  EXPECT_EQ(expected.strName, actual.strName);
  ExpectSameData(expected.nSize, expected.strWorkPath, actual.nSize, actual.strWorkPath);
}

void ExpectSameFlash(const FlashItem& expected, const FlashItem& actual) {
  ExpectSameData(expected.nSize, expected.strWorkPath, actual.nSize, actual.strWorkPath);
}

void ExpectSameChar(const CharItem& expected, const CharItem& actual) {
  EXPECT_EQ(expected.ch, actual.ch);
  EXPECT_EQ(expected.nKind, actual.nKind);
  EXPECT_EQ(expected.nEffect, actual.nEffect);
  EXPECT_EQ(expected.nFont, actual.nFont);
  EXPECT_EQ(expected.nColor, actual.nColor);
  EXPECT_EQ(expected.nOutlineColor, actual.nOutlineColor);
  EXPECT_EQ(expected.nReserved1, actual.nReserved1);
  EXPECT_EQ(expected.bCentered, actual.bCentered);
  EXPECT_EQ(expected.nReserved2, actual.nReserved2);
}

template <class P>
void ExpectSamePage(const BookPage& expected, const BasicBookPage<P>& actual, float fScale) {
  EXPECT_EQ(expected.arrBoxStyle, actual.arrBoxStyle);
  ExpectSameList(expected.arrBoxRect, actual.arrBoxRect,
                 [&](const RECT& a, const RECT& b) { ExpectSameRect(a, b, fScale); }, "box");
  ExpectSameList(expected.arrBoxText, actual.arrBoxText,
                 [](const std::vector<CharItem>& a, const std::vector<CharItem>& b) {
                   ExpectSameList(a, b, ExpectSameChar, "char");
                 },
                 "box text");
  ExpectSameList(expected.arrImageRect, actual.arrImageRect,
                 [&](const RECT& a, const RECT& b) { ExpectSameRect(a, b, fScale); }, "image");
  // Written out as a loop because ExpectSameList wants one element type on both sides, and the
  // reader's pages hold another picture type.
  ASSERT_EQ(expected.arrImage.size(), actual.arrImage.size());
  for (size_t i = 0; i < expected.arrImage.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "image " << i);
    ExpectSamePicture(expected.arrImage[i], actual.arrImage[i]);
  }
  ExpectSameList(expected.arrFlashRect, actual.arrFlashRect,
                 [&](const RECT& a, const RECT& b) { ExpectSameRect(a, b, fScale); }, "flash");
  ExpectSameList(expected.arrFlash, actual.arrFlash, ExpectSameFlash, "flash");
  ExpectSameList(expected.arrAudio, actual.arrAudio, ExpectSameAudio, "page audio");
  EXPECT_EQ(expected.strExtraInfo, actual.strExtraInfo);
}

void ExpectSameFont(const FontItem& expected, const FontItem& actual) {
  EXPECT_EQ(expected.nSize, actual.nSize);
  // The height depends on the screen scale, so both books must have been made at the same one:
  // size 16 gives 24 at 1.5. The LOGFONT is not compared.
  EXPECT_EQ(expected.nHeight, actual.nHeight);
  EXPECT_EQ(expected.nWeight, actual.nWeight);
  EXPECT_EQ(expected.bItalic, actual.bItalic);
  EXPECT_EQ(expected.bUnderline, actual.bUnderline);
  EXPECT_EQ(expected.bStrikeOut, actual.bStrikeOut);
  // The face names are arrays: EXPECT_EQ would compare their addresses and not their text.
  EXPECT_STREQ(expected.szFaceName, actual.szFaceName);
}

}  // namespace

// Each edge is converted on its own. At scale 1.5 the edges 30, 45, 201 and 99 are stored as 20,
// 30, 134 and 66 and come back as they were.
RECT ThroughFileUnits(const RECT& rc, float fScale) {
  return RECT{ThroughFileUnits(rc.left, fScale), ThroughFileUnits(rc.top, fScale),
              ThroughFileUnits(rc.right, fScale), ThroughFileUnits(rc.bottom, fScale)};
}

namespace {

// The colour of a reader picture's pixel, read from its rows (24 or 32 bits, top to bottom).
// A pixel of the picture at its full size (a kept picture decoded for it).
COLORREF ReaderPixel(const CKwXImage& image, int x, int y) {
  const std::shared_ptr<const CImage> pPicture = image.PictureFor(image.GetWidth(), image.GetHeight());
  if (!pPicture) return CLR_INVALID;
  // GetBits is not a const method, hence the cast; the pixels are only read. The pitch is negative
  // for a picture stored bottom-up, so the row offset has to be signed.
  const BYTE* pRow = static_cast<const BYTE*>(const_cast<CImage&>(*pPicture).GetBits()) +
                     static_cast<ptrdiff_t>(y) * pPicture->GetPitch();
  const BYTE* p = pRow + x * (pPicture->GetBPP() / 8);
  // The bytes of a pixel lie in the order blue, green, red.
  return RGB(p[2], p[1], p[0]);
}

// Expects a picture that has pixels, as it divides by their number; callers return earlier for an
// empty one. The sizes are asserted first, so actualPixel is never asked for a point outside its
// picture.
template <class Pixel>
void ExpectSamePixels(const CRasterImage& expected, int nWidth, int nHeight, Pixel actualPixel,
                      bool bExact) {
  ASSERT_EQ(expected.GetWidth(), nWidth);
  ASSERT_EQ(expected.GetHeight(), nHeight);
  int nWorst = 0;
  // A 4000 x 3000 picture can sum to 9,180,000,000 (36 million channel values of up to 255), more
  // than 32 bits hold.
  long long nSum = 0;
  for (int y = 0; y < expected.GetHeight(); ++y)
    for (int x = 0; x < expected.GetWidth(); ++x) {
      const COLORREF a = expected.GetPixelColor(x, y), b = actualPixel(x, y);
      // Shifts 0, 8 and 16 take red, green and blue. RGB(255, 0, 0) against RGB(250, 0, 3) gives
      // the differences 5, 0 and 3: 5 for the worst and 8 for the sum.
      for (int shift = 0; shift < 24; shift += 8) {
        const int nDiff = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF));
        nWorst = std::max(nWorst, nDiff);
        nSum += nDiff;
      }
    }
  // The average is a whole-number division: in a 2 x 2 picture with 12 channel values a sum of 83
  // gives 6 and passes, while 84 gives 7 and fails.
  if (bExact) {
    EXPECT_EQ(0, nWorst);
  } else {
    // JPEG's loss: small on average, larger only at the sharp edges of the test pattern.
    EXPECT_LE(nSum / (3 * expected.GetWidth() * expected.GetHeight()), 6);
    EXPECT_LE(nWorst, 64);
  }
}

}  // namespace

void ExpectSamePicture(const CRasterImage& expected, const CRasterImage& actual) {
  ASSERT_EQ(expected.IsValid(), actual.IsValid());
  // Both are empty here, which counts as equal.
  if (!expected.IsValid()) return;
  // A picture that went through the file is GIF or JPEG; one that did not keeps its format.
  const bool bGif = expected.GetType() == ImageFormatGif;
  if (actual.GetType() != expected.GetType()) {
    EXPECT_EQ(bGif ? ImageFormatGif : ImageFormatJpeg, actual.GetType());
  }
  // The expected type alone decides how strict the comparison is, so two pictures of another type
  // than GIF are compared with JPEG's tolerance even when neither went through a file.
  ExpectSamePixels(expected, actual.GetWidth(), actual.GetHeight(),
                   [&](int x, int y) { return actual.GetPixelColor(x, y); }, bGif);
}

void ExpectSamePicture(const CRasterImage& expected, const CKwXImage& actual) {
  ASSERT_EQ(expected.IsValid(), !actual.IsNull());
  if (!expected.IsValid()) return;
  // A GIF's pixels come back exactly, whatever decoder reads them; a JPEG within its loss.
  ExpectSamePixels(expected, actual.GetWidth(), actual.GetHeight(),
                   [&](int x, int y) { return ReaderPixel(actual, x, y); },
                   expected.GetType() == ImageFormatGif);
}

void ExpectSamePicture(const CRasterImage& expected, const std::shared_ptr<CKwXImage>& actual) {
  // A null pointer fails even where an empty picture is expected: the reader's missing picture is
  // an object whose IsNull is true.
  ASSERT_TRUE(actual);
  ExpectSamePicture(expected, *actual);
}

template <class P>
void ExpectSameBook(const BookDocument& expected, const BasicBookDocument<P>& actual,
                    float fScale) {
  EXPECT_EQ(expected.nBookType, actual.nBookType);
  EXPECT_EQ(expected.strVersion, actual.strVersion);
  EXPECT_EQ(expected.strAuthor, actual.strAuthor);
  EXPECT_EQ(expected.strDept, actual.strDept);
  EXPECT_EQ(expected.strEMail, actual.strEMail);
  EXPECT_EQ(expected.strPwd, actual.strPwd);
  // Both tables are compared in order, because characters refer to fonts and colours by index.
  ExpectSameList(expected.arrFonts, actual.arrFonts, ExpectSameFont, "font");
  EXPECT_EQ(expected.arrColors, actual.arrColors);
  ExpectSameList(expected.arrMusic, actual.arrMusic, ExpectSameAudio, "music");
  for (int s = 0; s < SectionId::Count; ++s) {
    SCOPED_TRACE(testing::Message() << "section " << s);
    const BookSection& a = expected.sections[s];
    const BasicBookSection<P>& b = actual.sections[s];
    EXPECT_EQ(a.bUseColor, b.bUseColor);
    EXPECT_EQ(a.crColor, b.crColor);
    EXPECT_EQ(a.bHasImage, b.bHasImage);
    EXPECT_EQ(a.bStretch, b.bStretch);
    EXPECT_EQ(a.bShowLines, b.bShowLines);
    // Only the backgrounds the book says it has are stored.
    if (a.bHasImage)
      ExpectSamePicture(a.imgBack, b.imgBack);
    else
      ExpectSamePicture(CRasterImage(), b.imgBack);
    // A different page count ends the whole comparison, so the sections after this one are not
    // looked at.
    ASSERT_EQ(a.arrPages.size(), b.arrPages.size());
    for (size_t i = 0; i < a.arrPages.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "page " << i);
      ExpectSamePage(a.arrPages[i], b.arrPages[i], fScale);
    }
  }
}

// The template's body is in this source file, so a document type without a line here would not
// link.
template void ExpectSameBook(const BookDocument&, const BookDocument&, float);
template void ExpectSameBook(const BookDocument&, const ReaderBookDocument&, float);
