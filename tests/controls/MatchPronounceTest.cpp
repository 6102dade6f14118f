// Type-ahead matching with the authoring program's pinyin table, which this program carries.
#include <gtest/gtest.h>

#include <string>

#include "controls/CKwMatchPronounce.h"

using NS_KwWinCtrl::CKwMatchPronounce;

namespace {

// A view of the table's bytes and their count. The memory belongs to the loaded module, so nothing
// frees it, and no closing zero is promised: use `bytes` together with `size`.
struct TableBytes {
  const char* bytes;
  DWORD size;
};

// Finds, loads and locks the resource in the running program itself. A missing resource gives a
// null pointer with size 0, which the caller must test before it builds a string from it.
TableBytes ProgramTable() {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(module, L"IDR_TXT_GB2312", L"TXT");
  const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  return {loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr,
          found ? SizeofResource(module, found) : 0};
}

class MatchPronounceTest : public testing::Test {
 protected:
  CKwMatchPronounce m_matcher;  // reads the table, as the first control does
};

}  // namespace

TEST_F(MatchPronounceTest, MatchesChineseByPinyinAndLatinByPrefix) {
  // The rows show the rule: typed letters follow the readings in order and may skip some, so "zo"
  // fits zhong and "zhg" runs from zhong on to guo. The first letter must start the first
  // character, hence "g" fails. Empty input matches Latin text but not Chinese.
  struct Case {
    const wchar_t* item;
    const wchar_t* typed;
    BOOL match;
  } const cases[] = {
      {L"中国", L"z", TRUE},          {L"中国", L"Z", TRUE},   {L"中国", L"zg", TRUE},
      {L"中国", L"zhg", TRUE},        {L"中国", L"zhongguo", TRUE},
      {L"中国", L"zo", TRUE},         {L"中国", L"g", FALSE},  {L"中国", L"gz", FALSE},
      {L"中国", L"", FALSE},          {L"中国", L"zhongguox", FALSE},
      {L"Abc", L"a", TRUE},           {L"Abc", L"AB", TRUE},   {L"xAbc", L"ab", FALSE},
      {L"Abc", L"", TRUE},            {L"Ab", L"abc", FALSE},
      {L"A级", L"aj", TRUE},          {L"A级", L"ja", FALSE},  {L"女人", L"nvr", TRUE},
      {L"长", L"zhang", TRUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.match, CKwMatchPronounce::MatchPronounce(c.item, c.typed))
        << testing::PrintToString(std::wstring(c.item)) << " typed "
        << testing::PrintToString(std::wstring(c.typed));
  }
}

// Each character gives one string: 长 reads zhang here, 女 is spelt with v, and a Latin letter
// returns itself with its case kept. Narrow text ends at code 256 inclusive.
TEST_F(MatchPronounceTest, PinyinOfCharactersAndNarrowTexts) {
  EXPECT_EQ(CString(L"zhong"), CKwMatchPronounce::PinyinOfChar(L'中'));
  EXPECT_EQ(CString(L"guo"), CKwMatchPronounce::PinyinOfChar(L'国'));
  EXPECT_EQ(CString(L"zhang"), CKwMatchPronounce::PinyinOfChar(L'长'));
  EXPECT_EQ(CString(L"nv"), CKwMatchPronounce::PinyinOfChar(L'女'));
  EXPECT_EQ(CString(L"A"), CKwMatchPronounce::PinyinOfChar(L'A'));
  EXPECT_EQ(CString(L""), CKwMatchPronounce::PinyinOfChar(0x3042));  // a kana: no reading
  EXPECT_TRUE(CKwMatchPronounce::IsNarrowText(L""));
  EXPECT_TRUE(CKwMatchPronounce::IsNarrowText(CString(wchar_t(256), 1)));
  EXPECT_FALSE(CKwMatchPronounce::IsNarrowText(CString(wchar_t(257), 1)));
}

// Every line of the table is "character:letters" with CR LF, and every GB2312 hanzi has a line.
TEST(PinyinTableTest, ListsEveryGb2312CharacterInPlainLetters) {
  const TableBytes table = ProgramTable();
  ASSERT_NE(nullptr, table.bytes);
  const std::string text(table.bytes, table.size);
  // Guards the substr below: with fewer than two bytes, size() - 2 would wrap round.
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ("\r\n", text.substr(text.size() - 2));
  // Each pass takes one line. For "a:x\r\n" at p = 0, end is 3 and p moves to 5, the start of the
  // next line or the end of the text.
  for (size_t p = 0; p < text.size();) {
    const size_t end = text.find("\r\n", p);
    ASSERT_NE(std::string::npos, end) << "line at byte " << p << " lacks CR LF";
    const std::string line = text.substr(p, end - p);
    const size_t colon = line.find(':');
    ASSERT_NE(std::string::npos, colon) << line;
    ASSERT_GT(line.size(), colon + 1) << line;
    for (size_t i = colon + 1; i < line.size(); ++i) {
      ASSERT_TRUE(line[i] >= 'a' && line[i] <= 'z') << line;
    }
    // The letters after the colon are checked already, so this catches a lone LF before it.
    EXPECT_EQ(std::string::npos, line.find('\n')) << line;
    p = end + 2;
  }

  CMapStringToString map;
  NS_KwWinCtrl::ReadPinyinTable(table.bytes, table.size, map);
  int hanzi = 0;
  // 72 lead bytes times 94 trail bytes give 6768 codes; less the five skipped, 6763 remain.
  for (int lead = 0xB0; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      if (lead == 0xD7 && trail > 0xF9) continue;  // the five unassigned codes of level 2
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      wchar_t ch = 0;
      // MB_ERR_INVALID_CHARS makes an invalid pair fail instead of turning into a substitute
      // character that would then be looked up.
      ASSERT_EQ(1, MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes, 2, &ch, 1));
      CString pinyin;
      EXPECT_TRUE(map.Lookup(CString(ch, 1), pinyin)) << lead << "," << trail;
      ++hanzi;
    }
  }
  EXPECT_EQ(6763, hanzi);
}

// The table is read only within the resource's bytes, up to a zero byte; lines end in CR LF.
TEST(PinyinTableTest, ReadsWholeLinesWithinTheResourceOnly) {
  struct Case {
    const char* bytes;
    DWORD size;
    const wchar_t* key;
    const wchar_t* value;  // NULL: the key is absent
  } const cases[] = {
      {"a:x\r\nb:y\r\n", 10, L"b", L"y"},
      {"a:x\r\nb:y", 8, L"b", nullptr},             // last line without CR LF is lost
      {"a:x\r\nb:y\r\nc:z\r\n", 10, L"c", nullptr},  // beyond the resource's end
      {"a:x\r\n\0b:y\r\n", 11, L"b", nullptr},       // beyond a zero byte
      {":x\r\nb\r\n\r\n\nc:z:w\r\n", 17, L"c", L"z:w"},
      {"a:x\r\na:y\r\n", 10, L"a", L"y"},            // the last line of a key wins
      {"a:x\r\n", 0, L"a", nullptr},
  };
  for (const Case& c : cases) {
    CMapStringToString map;
    NS_KwWinCtrl::ReadPinyinTable(c.bytes, c.size, map);
    CString value;
    EXPECT_EQ(c.value != nullptr, !!map.Lookup(c.key, value)) << c.bytes;
    if (c.value) {
      EXPECT_EQ(CString(c.value), value) << c.bytes;
    }
  }
  CMapStringToString map;
  NS_KwWinCtrl::ReadPinyinTable(":x\r\nb\r\n\r\n\nc:z:w\r\n", 17, map);
  // Only c:z:w is stored. The count shows that the lines with an empty key or without a colon left
  // no entry, which a lookup of c alone would miss.
  EXPECT_EQ(1, map.GetCount());
}

TEST(TypeAheadTest, KeysWithin400MsExtendTheSearch) {
  struct Case {
    const wchar_t* text;
    DWORD last;
    DWORD now;
    WCHAR ch;
    const wchar_t* result;
  } const cases[] = {
      {L"ab", 1000, 1400, L'c', L"abc"},
      {L"ab", 1000, 1401, L'c', L"c"},
      {L"ab", 1000, 1100, VK_BACK, L"a"},
      {L"", 1000, 1100, VK_BACK, L""},
      {L"ab", 1000, 2000, VK_BACK, L"\b"},       // a new search, Backspace included
      {L"ab", 0xFFFFFF00u, 0x40u, L'c', L"abc"},  // across the tick counter's wrap
      {L"ab", 2000, 1000, L'c', L"abc"},
  };
  // In the wrap row 0x40 - 0xFFFFFF00 is 0x140, or 320 ms, so the search extends. In the last row
  // the clock runs back by 1000 ms; an unsigned difference would be huge, yet the search must
  // still extend.
  for (const Case& c : cases) {
    EXPECT_EQ(CString(c.result), NS_KwWinCtrl::TypeAheadStep(c.text, c.last, c.now, c.ch))
        << c.now - c.last;
  }
  CKwMatchPronounce matcher;
  EXPECT_EQ(CString(L"z"), matcher.TypeAheadAppend(L'z'));
  EXPECT_EQ(CString(L"zg"), matcher.TypeAheadAppend(L'g'));
}
