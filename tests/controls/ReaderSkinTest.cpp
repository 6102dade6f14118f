// The reader's build of the face and the string lookup.
#include <gtest/gtest.h>

#include "controls/StringDictionary.h"

using namespace NS_KwWinCtrl;

// A dictionary file lies beside this program too; the reader never reads one.
TEST(ReaderSkin, TextsAreShownAsStored) {
  EXPECT_STREQ(L"startup", TranslateText(L"startup"));
  EXPECT_STREQ(L"系统设置", TranslateText(L"系统设置"));
  EXPECT_STREQ(L"", TranslateText(L""));
}
