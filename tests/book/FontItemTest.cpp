/*
 * Checks the font record and the LOGFONT kept inside it. InitFontItem resets both, CopyFontItem
 * takes over the plain fields and derives the copy's LOGFONT from them, and BuildLogFont refreshes
 * the LOGFONT of one record in place. The tests put the fields and the LOGFONT at odds on purpose,
 * so that a result shows which of the two it came from.
 */
#include "book/FontItem.h"
#include <gtest/gtest.h>
#include <cwchar>

namespace
{
TEST(FontItemTest, InitGivesTheDefaultRecordAndItsLogFont)
{
    FontItem item;
    // Values other than the defaults go in first, so a member the call leaves untouched fails
    // below.
    item.nSize = 99;
    item.bItalic = 1;
    item.lf.lfEscapement = 900;
    EXPECT_EQ(&InitFontItem(item), &item);
    EXPECT_EQ(item.nSize, 16);
    EXPECT_EQ(item.nHeight, 16);
    EXPECT_EQ(item.nWeight, 400);
    EXPECT_EQ(item.bItalic, 0);
    EXPECT_EQ(item.bUnderline, 0);
    EXPECT_EQ(item.bStrikeOut, 0);
    EXPECT_STREQ(item.szFaceName, L"\u5B8B\u4F53");
    EXPECT_EQ(item.lf.lfHeight, 16);
    EXPECT_EQ(item.lf.lfWeight, 400);
    EXPECT_EQ(item.lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(item.lf.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(item.lf.lfEscapement, 0); // the whole LOGFONT is zeroed first
    EXPECT_STREQ(item.lf.lfFaceName, L"\u5B8B\u4F53");
}

TEST(FontItemTest, CopyRebuildsAStaleLogFontFromTheFields)
{
    FontItem source;
    InitFontItem(source);
    source.nSize = 36;
    source.nHeight = 54;
    source.nWeight = 700;
    source.bItalic = 1;
    source.bUnderline = 1;
    source.bStrikeOut = 1;
    wcscpy(source.szFaceName, L"Arial");
    // source.lf still describes the default font: it disagrees with every field above.
    source.lf.lfOrientation = 450;

    FontItem dest;
    EXPECT_EQ(&CopyFontItem(source, dest), &dest);
    EXPECT_EQ(dest.nSize, 36);
    EXPECT_EQ(dest.nHeight, 54);
    EXPECT_EQ(dest.nWeight, 700);
    EXPECT_EQ(dest.lf.lfHeight, 54);
    EXPECT_EQ(dest.lf.lfWidth, 0);
    EXPECT_EQ(dest.lf.lfWeight, 700);
    EXPECT_EQ(dest.lf.lfItalic, 1);
    EXPECT_EQ(dest.lf.lfUnderline, 1);
    EXPECT_EQ(dest.lf.lfStrikeOut, 1);
    // The 450 set in the source's LOGFONT must not arrive here: a copied LOGFONT would bring it
    // along, a rebuilt one does not.
    EXPECT_EQ(dest.lf.lfOrientation, 0);
    EXPECT_EQ(dest.lf.lfPitchAndFamily, 0);
    EXPECT_STREQ(dest.lf.lfFaceName, L"Arial");
}

TEST(FontItemTest, BuildLogFontLeavesEscapementAndPrecisionsAlone)
{
    FontItem item;
    InitFontItem(item);
    // The record has no plain fields for these four, so a rebuild has nothing to set them from and
    // must keep what is there.
    item.lf.lfEscapement = 900;
    item.lf.lfOrientation = 900;
    item.lf.lfOutPrecision = OUT_TT_PRECIS;
    item.lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    item.nHeight = 30;
    BuildLogFont(item);
    EXPECT_EQ(item.lf.lfHeight, 30);
    EXPECT_EQ(item.lf.lfEscapement, 900);
    EXPECT_EQ(item.lf.lfOrientation, 900);
    EXPECT_EQ(item.lf.lfOutPrecision, OUT_TT_PRECIS);
    EXPECT_EQ(item.lf.lfClipPrecision, CLIP_STROKE_PRECIS);
}

TEST(FontItemTest, AnUnterminatedFaceNameIsCutTo31Characters)
{
    FontItem source;
    InitFontItem(source);
    wmemset(source.szFaceName, L'x', LF_FACESIZE); // no terminator anywhere
    FontItem dest;
    CopyFontItem(source, dest);
    // LF_FACESIZE is 32, which leaves room for 31 characters and the terminator.
    EXPECT_EQ(wcslen(dest.szFaceName), 31u);
    EXPECT_EQ(wcslen(dest.lf.lfFaceName), 31u);
}

TEST(FontItemTest, DefaultFaceNameIsUsableWithoutConstruction)
{
    // A constant array: readable from any static initialiser, whatever the order.
    static_assert(sizeof(DefaultFaceName) == 3 * sizeof(wchar_t), "two characters and a NUL");
    EXPECT_STREQ(DefaultFaceName, L"\u5B8B\u4F53");
}
}
