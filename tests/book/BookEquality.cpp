#include "tests/book/BookEquality.h"

#include <gtest/gtest.h>

#include "tests/book/FloatFormula.h"
#include "tests/book/ScratchFolder.h"

namespace {

LONG ThroughFileUnits(LONG v, float fScale) { return FloatTimes(FloatOver(v, fScale), fScale); }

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
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(testing::Message() << what << " " << i);
    compare(expected[i], actual[i]);
  }
}

// The working copy's bytes (a book read back has working copies of its own).
void ExpectSameData(UINT32 nExpectedSize, const CString& strExpectedPath, UINT32 nActualSize,
                    const CString& strActualPath) {
  const bool bHasData = nExpectedSize >= 2 && !strExpectedPath.IsEmpty();
  if (!bHasData) {
    EXPECT_EQ(0u, nActualSize);
    EXPECT_TRUE(strActualPath.IsEmpty());
    return;
  }
  EXPECT_EQ(nExpectedSize, nActualSize);
  EXPECT_TRUE(ScratchFolder::ReadBytes(static_cast<LPCWSTR>(strExpectedPath)) ==
              ScratchFolder::ReadBytes(static_cast<LPCWSTR>(strActualPath)));
}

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

void ExpectSamePage(const BookPage& expected, const BookPage& actual, float fScale) {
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
  ExpectSameList(expected.arrImage, actual.arrImage, ExpectSamePicture, "image");
  ExpectSameList(expected.arrFlashRect, actual.arrFlashRect,
                 [&](const RECT& a, const RECT& b) { ExpectSameRect(a, b, fScale); }, "flash");
  ExpectSameList(expected.arrFlash, actual.arrFlash, ExpectSameFlash, "flash");
  ExpectSameList(expected.arrAudio, actual.arrAudio, ExpectSameAudio, "page audio");
  EXPECT_EQ(expected.strExtraInfo, actual.strExtraInfo);
}

void ExpectSameFont(const FontItem& expected, const FontItem& actual) {
  EXPECT_EQ(expected.nSize, actual.nSize);
  EXPECT_EQ(expected.nHeight, actual.nHeight);
  EXPECT_EQ(expected.nWeight, actual.nWeight);
  EXPECT_EQ(expected.bItalic, actual.bItalic);
  EXPECT_EQ(expected.bUnderline, actual.bUnderline);
  EXPECT_EQ(expected.bStrikeOut, actual.bStrikeOut);
  EXPECT_STREQ(expected.szFaceName, actual.szFaceName);
}

}  // namespace

RECT ThroughFileUnits(const RECT& rc, float fScale) {
  return RECT{ThroughFileUnits(rc.left, fScale), ThroughFileUnits(rc.top, fScale),
              ThroughFileUnits(rc.right, fScale), ThroughFileUnits(rc.bottom, fScale)};
}

void ExpectSamePicture(const CRasterImage& expected, const CRasterImage& actual) {
  ASSERT_EQ(expected.IsValid(), actual.IsValid());
  if (!expected.IsValid()) return;
  ASSERT_EQ(expected.GetWidth(), actual.GetWidth());
  ASSERT_EQ(expected.GetHeight(), actual.GetHeight());
  // A picture that went through the file is GIF or JPEG; one that did not keeps its format.
  const bool bGif = expected.GetType() == ImageFormatGif;
  if (actual.GetType() != expected.GetType()) {
    EXPECT_EQ(bGif ? ImageFormatGif : ImageFormatJpeg, actual.GetType());
  }
  const bool bExact = bGif;
  int nWorst = 0;
  long long nSum = 0;
  for (int y = 0; y < expected.GetHeight(); ++y)
    for (int x = 0; x < expected.GetWidth(); ++x) {
      const COLORREF a = expected.GetPixelColor(x, y), b = actual.GetPixelColor(x, y);
      for (int shift = 0; shift < 24; shift += 8) {
        const int nDiff = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF));
        nWorst = std::max(nWorst, nDiff);
        nSum += nDiff;
      }
    }
  if (bExact) {
    EXPECT_EQ(0, nWorst);
  } else {
    // JPEG's loss: small on average, larger only at the sharp edges of the test pattern.
    EXPECT_LE(nSum / (3 * expected.GetWidth() * expected.GetHeight()), 6);
    EXPECT_LE(nWorst, 64);
  }
}

void ExpectSameBook(const BookDocument& expected, const BookDocument& actual, float fScale) {
  EXPECT_EQ(expected.nBookType, actual.nBookType);
  EXPECT_EQ(expected.strVersion, actual.strVersion);
  EXPECT_EQ(expected.strAuthor, actual.strAuthor);
  EXPECT_EQ(expected.strDept, actual.strDept);
  EXPECT_EQ(expected.strEMail, actual.strEMail);
  EXPECT_EQ(expected.strPwd, actual.strPwd);
  ExpectSameList(expected.arrFonts, actual.arrFonts, ExpectSameFont, "font");
  EXPECT_EQ(expected.arrColors, actual.arrColors);
  ExpectSameList(expected.arrMusic, actual.arrMusic, ExpectSameAudio, "music");
  for (int s = 0; s < SectionId::Count; ++s) {
    SCOPED_TRACE(testing::Message() << "section " << s);
    const BookSection& a = expected.sections[s];
    const BookSection& b = actual.sections[s];
    EXPECT_EQ(a.bUseColor, b.bUseColor);
    EXPECT_EQ(a.crColor, b.crColor);
    EXPECT_EQ(a.bHasImage, b.bHasImage);
    EXPECT_EQ(a.bStretch, b.bStretch);
    EXPECT_EQ(a.bShowLines, b.bShowLines);
    // Only the backgrounds the book says it has are stored.
    if (a.bHasImage)
      ExpectSamePicture(a.imgBack, b.imgBack);
    else
      EXPECT_FALSE(b.imgBack.IsValid());
    ExpectSameList(a.arrPages, b.arrPages,
                   [&](const BookPage& x, const BookPage& y) { ExpectSamePage(x, y, fScale); },
                   "page");
  }
}
