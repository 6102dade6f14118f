// Type-ahead matching in a program without the pinyin table: Latin text only.
#include <gtest/gtest.h>

#include "controls/CKwMatchPronounce.h"

using NS_KwWinCtrl::CKwMatchPronounce;

TEST(MatchPronounceWithoutTableTest, OnlyNarrowTextMatches) {
  CKwMatchPronounce first;
  CKwMatchPronounce second;  // tries the missing table again, harmlessly
  EXPECT_FALSE(CKwMatchPronounce::MatchPronounce(L"中国", L"z"));
  EXPECT_FALSE(CKwMatchPronounce::MatchPronounce(L"中国", L""));
  EXPECT_TRUE(CKwMatchPronounce::MatchPronounce(L"A级", L"a"));
  EXPECT_FALSE(CKwMatchPronounce::MatchPronounce(L"A级", L"aj"));
  EXPECT_TRUE(CKwMatchPronounce::MatchPronounce(L"Abc", L"ab"));
  EXPECT_EQ(CString(L""), CKwMatchPronounce::PinyinOfChar(L'中'));
}
