// The reader's build of the face and the string lookup.
#include <gtest/gtest.h>

#include "controls/CKwLibraryStartup.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/StringDictionary.h"

using namespace NS_KwWinCtrl;

// This test program's start-up objects, as the reader has them.
CKwLibraryStartup g_libraryStartup;

TEST(ReaderSkin, BothScrollBarTracksGetThePatternBitmap) {
  InitSkinFaces();
  CKwSysCtrlFace* face = GetDefaultFace();
  for (int slot : {58, 59}) {
    BITMAP info = {};
    ASSERT_TRUE(GetObjectW(face->hBitmap[slot], sizeof(info), &info)) << slot;
    EXPECT_EQ(3, info.bmWidth);
    EXPECT_EQ(3, info.bmHeight);
  }
  EXPECT_NE(face->hBitmap[58], face->hBitmap[59]);
  EXPECT_EQ(22, face->sizeCaptionButton.cy);
}

// A dictionary file lies beside this program too; the reader never reads one.
TEST(ReaderSkin, TextsAreShownAsStored) {
  EXPECT_STREQ(L"startup", TranslateText(L"startup"));
  EXPECT_STREQ(L"系统设置", TranslateText(L"系统设置"));
  EXPECT_STREQ(L"", TranslateText(L""));
}
