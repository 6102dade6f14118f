/*
 * Pins down the exact results of CString: cutting, searching, trimming, formatting, editing,
 * comparing, buffer access, string resources and copies used on several threads. Most tests walk a
 * table whose rows hold an input, often a small function that makes the call, and the expected
 * text or number. Tests of narrow text depend on the code page of the calling thread, so they set
 * the thread locale before the first conversion.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/framework/Framework.h"
#include "tests/platform/framework/FrameworkTestIds.h"

namespace {

// Narrow text is decoded in the calling thread's ANSI code page; the programs run with 936.
class ChineseThreadLocale {
public:
  // The old locale is saved in the initializer, before the body replaces it. The setting belongs
  // to the thread, so an object of this class must be destroyed on the thread that made it.
  ChineseThreadLocale() : m_saved(GetThreadLocale()) {
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT));
  }
  ~ChineseThreadLocale() { SetThreadLocale(m_saved); }

private:
  LCID m_saved;
};

// Lambdas without captures convert to this plain function pointer, so each row can carry its own
// call.
struct CutCase {
  const wchar_t* name;
  CString (*cut)(const CString&);
  const wchar_t* expected;
};

// Counts are clipped to the text and negative counts give an empty result. A negative start moves
// to 0 without shortening the count, so Mid(-3,2) is "ab". In Mid(1,INT_MAX) start plus count does
// not fit an int; the count has to be limited to length minus start, here 5, without forming that
// sum.
TEST(CStringTest, CuttingClipsCountsAndStartsOutsideTheText) {
  const CutCase cases[] = {
      {L"Left(3)", [](const CString& s) { return s.Left(3); }, L"abc"},
      {L"Left(0)", [](const CString& s) { return s.Left(0); }, L""},
      {L"Left(-1)", [](const CString& s) { return s.Left(-1); }, L""},
      {L"Left(99)", [](const CString& s) { return s.Left(99); }, L"abcdef"},
      {L"Right(2)", [](const CString& s) { return s.Right(2); }, L"ef"},
      {L"Right(-5)", [](const CString& s) { return s.Right(-5); }, L""},
      {L"Right(99)", [](const CString& s) { return s.Right(99); }, L"abcdef"},
      {L"Mid(2)", [](const CString& s) { return s.Mid(2); }, L"cdef"},
      {L"Mid(2,2)", [](const CString& s) { return s.Mid(2, 2); }, L"cd"},
      {L"Mid(-3,2)", [](const CString& s) { return s.Mid(-3, 2); }, L"ab"},
      {L"Mid(4,99)", [](const CString& s) { return s.Mid(4, 99); }, L"ef"},
      {L"Mid(6,1)", [](const CString& s) { return s.Mid(6, 1); }, L""},
      {L"Mid(9,1)", [](const CString& s) { return s.Mid(9, 1); }, L""},
      {L"Mid(1,-1)", [](const CString& s) { return s.Mid(1, -1); }, L""},
      {L"Mid(1,INT_MAX)", [](const CString& s) { return s.Mid(1, 0x7FFFFFFF); }, L"bcdef"},
  };
  const CString text(L"abcdef");
  for (const CutCase& c : cases) {
    EXPECT_STREQ(c.expected, c.cut(text)) << c.name;
  }
}

struct FindCase {
  const wchar_t* text;
  const wchar_t* sub;  // nullptr: find the character `ch`
  wchar_t ch;
  int start;
  int expected;
};

// A start at the length or beyond finds nothing, and a negative start gives -1 too; it is not
// moved to 0 as Mid does. An empty search text is found at the start itself. Results count from
// the beginning of the text, not from the start: searching "a;b;c" from 2 returns 3.
TEST(CStringTest, FindReturnsFirstHitAtOrAfterStart) {
  const FindCase cases[] = {
      {L"a;b;c", L";", 0, 0, 1},
      {L"a;b;c", L";", 0, 2, 3},
      {L"a;b;c", L";", 0, 4, -1},
      {L"a;b;c", L";", 0, 5, -1},
      {L"a;b;c", L";", 0, 9, -1},
      {L"a;b;c", L";", 0, -1, -1},
      {L"[p]1[/p]", L"[/p]", 0, 0, 4},
      {L"[p]1[/p]", L"[/p]", 0, 5, -1},
      {L"abc", L"", 0, 1, 1},
      {L"", L"x", 0, 0, -1},
      {L"a;b;c", nullptr, L';', 0, 1},
      {L"a;b;c", nullptr, L';', 2, 3},
      {L"a;b;c", nullptr, L';', 5, -1},
      {L"a;b;c", nullptr, L'x', 0, -1},
      {L"保存文件", nullptr, L'文', 0, 2},
  };
  for (const FindCase& c : cases) {
    const CString text(c.text);
    // Only a null sub selects the character search; an empty sub still goes to the text search.
    const int found = c.sub ? text.Find(c.sub, c.start) : text.Find(c.ch, c.start);
    EXPECT_EQ(c.expected, found) << c.text << " start " << c.start;
  }
  // The text has semicolons at 1 and 3, and the search from the end returns the later one.
  EXPECT_EQ(3, CString(L"a;b;c").ReverseFind(L';'));
  EXPECT_EQ(-1, CString(L"abc").ReverseFind(L';'));
}

struct TrimCase {
  const wchar_t* text;
  CString& (*trim)(CString&);
  const wchar_t* expected;
};

// The argument is a set of characters, not a sequence: "<>" strips both brackets from "<<a>>". An
// empty set removes nothing and does not fall back to whitespace. Without an argument the
// ideographic space U+3000 goes as well.
TEST(CStringTest, TrimRemovesWhitespaceOrTheGivenCharacters) {
  const TrimCase cases[] = {
      {L"  a b \t\r\n", [](CString& s) -> CString& { return s.Trim(); }, L"a b"},
      {L"  a b  ", [](CString& s) -> CString& { return s.TrimLeft(); }, L"a b  "},
      {L"  a b  ", [](CString& s) -> CString& { return s.TrimRight(); }, L"  a b"},
      {L" \t ", [](CString& s) -> CString& { return s.Trim(); }, L""},
      {L"\x3000中文\x3000", [](CString& s) -> CString& { return s.Trim(); }, L"中文"},
      {L"xxaxx", [](CString& s) -> CString& { return s.Trim(L'x'); }, L"a"},
      {L"xxaxx", [](CString& s) -> CString& { return s.TrimLeft(L'x'); }, L"axx"},
      {L"xxaxx", [](CString& s) -> CString& { return s.TrimRight(L'x'); }, L"xxa"},
      {L"\r\nline\r\n", [](CString& s) -> CString& { return s.TrimRight(L"\r\n"); }, L"\r\nline"},
      {L"<<a>>", [](CString& s) -> CString& { return s.Trim(L"<>"); }, L"a"},
      {L" a ", [](CString& s) -> CString& { return s.Trim(L""); }, L" a "},
  };
  for (const TrimCase& c : cases) {
    CString text(c.text);
    // The functions edit the string in place and return a reference to it, so both the returned
    // value and the variable must show the result.
    EXPECT_STREQ(c.expected, c.trim(text)) << c.text;
    EXPECT_STREQ(c.expected, text) << c.text;
  }
}

struct FormatCase {
  CString (*format)();
  const wchar_t* expected;
};

// Gives Format a temporary CString as an argument; it lives until the end of the full expression,
// so its text is still there while Format reads it.
CString Formatted(const CString& text) {
  return text;
}

// In this wide Format, %s and %c take wide text, while %hs, %S and %hc take narrow text. A star
// takes the width or precision from the arguments before the value: %*d with 4 and 1 gives three
// spaces and 1. %hd keeps the low 16 bits, so 70000 prints as 70000 - 65536 = 4464. The sign
// counts towards a zero-padded width, so %05d of -42 is -0042. A null text prints as (null).
TEST(CStringTest, FormatTakesWideTextForPercentSAndPercentC) {
  const FormatCase cases[] = {
      {[] { CString s; s.Format(L"%s|%s", L"宋体", CString(L"abc")); return s; }, L"宋体|abc"},
      {[] { CString s; s.Format(L"[%5s][%-5s][%.2s]", L"ab", L"ab", L"abcd"); return s; },
       L"[   ab][ab   ][ab]"},
      {[] { CString s; s.Format(L"%c%c", L'中', L'x'); return s; }, L"中x"},
      {[] { CString s; s.Format(L"%02d:%02d.%02d", 3, 7, 45); return s; }, L"03:07.45"},
      {[] { CString s; s.Format(L"%d %i %u", -12, 34, 4000000000u); return s; }, L"-12 34 4000000000"},
      {[] { CString s; s.Format(L"%x %X %08X %#x", 255, 255, 0xBEEF, 16); return s; },
       L"ff FF 0000BEEF 0x10"},
      {[] { CString s; s.Format(L"[%5d][%-5d][%+d][% d][%05d]", 42, 42, 42, 42, -42); return s; },
       L"[   42][42   ][+42][ 42][-0042]"},
      {[] { CString s; s.Format(L"%.3d %o %#o", 7, 8, 8); return s; }, L"007 10 010"},
      {[] { CString s; s.Format(L"%*d|%-*d|%.*s", 4, 1, 3, 2, 2, L"xyz"); return s; }, L"   1|2  |xy"},
      {[] { CString s; s.Format(L"%I64d %lld %I64u", -5000000000LL, 6000000000LL, 7000000000ULL); return s; },
       L"-5000000000 6000000000 7000000000"},
      {[] { CString s; s.Format(L"%Id %zu %ld %hd", (INT_PTR)-3, (size_t)4, 5L, 70000); return s; },
       L"-3 4 5 4464"},
      {[] { CString s; s.Format(L"%hs|%S|%hc", "narrow", "text", 'n'); return s; }, L"narrow|text|n"},
      {[] { CString s; s.Format(L"%ls|%ws|%lc", L"wide", L"text", L'w'); return s; }, L"wide|text|w"},
      {[] { CString s; s.Format(L"%.2f %e %g", 3.14159, 1250.0, 0.5); return s; },
       L"3.14 1.250000e+03 0.5"},
      {[] { CString s; s.Format(L"100%% %s", (LPCWSTR)nullptr); return s; }, L"100% (null)"},
      {[] { CString s; s.Format(L"KwAudioTemp%d.%s", 2, Formatted(L"mp3")); return s; }, L"KwAudioTemp2.mp3"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_STREQ(c.expected, c.format());
  }
  CString pointer;
  pointer.Format(L"%p", reinterpret_cast<void*>(0xABC));
  // %p prints two upper-case digits for each byte of a pointer, so the length differs between
  // 32-bit and 64-bit builds and only the last three digits are compared.
  EXPECT_EQ(static_cast<int>(sizeof(void*) * 2), pointer.GetLength());
  EXPECT_EQ(0, pointer.Right(3).Compare(L"ABC"));
}

// The argument is the text being replaced, so the result has to be complete before the old
// characters are overwritten or released.
TEST(CStringTest, FormatOfItsOwnTextAsArgument) {
  CString text(L"abc");
  text.Format(L"<%s>", text);
  EXPECT_STREQ(L"<abc>", text);
}

TEST(CStringTest, NarrowTextIsDecodedInTheThreadCodePage) {
  ChineseThreadLocale chinese;
  const char gbk[] = "\xB1\xA3\xB4\xE6 ok";  // 保存 ok in code page 936
  EXPECT_STREQ(L"保存 ok", CString(gbk));
  // The count is in bytes, not characters: four bytes are two characters in this code page.
  EXPECT_STREQ(L"保存", CString(gbk, 4));
  CString assigned;
  assigned = gbk;
  EXPECT_STREQ(L"保存 ok", assigned);
  assigned += "\xCE\xC4";  // 文
  EXPECT_STREQ(L"保存 ok文", assigned);
  CString formatted;
  formatted.Format(L"%hs", gbk);
  EXPECT_STREQ(L"保存 ok", formatted);
  // The cast selects the narrow constructor, for which a null pointer gives an empty string.
  EXPECT_STREQ(L"", CString(static_cast<const char*>(nullptr)));
}

struct EditCase {
  const wchar_t* text;
  int (*edit)(CString&);
  int result;
  const wchar_t* expected;
};

// Replace and Remove return how many hits they changed; Insert and Delete return the new length.
// Replace goes on behind each hit, so "aaa" with "aa" to "b" has one hit and gives "ba". An empty
// search text changes nothing, and a null replacement deletes the hits. Insert moves its position
// into the text. Delete moves a negative start to 0 but keeps the count: Delete(-2, 3) removes
// three characters. Without a count it removes one.
TEST(CStringTest, EditingOperationsClipAndCount) {
  const EditCase cases[] = {
      {L"a-b-c", [](CString& s) { return s.Replace(L'-', L'+'); }, 2, L"a+b+c"},
      {L"a--b--", [](CString& s) { return s.Replace(L"--", L"="); }, 2, L"a=b="},
      {L"aaa", [](CString& s) { return s.Replace(L"aa", L"b"); }, 1, L"ba"},
      {L"abc", [](CString& s) { return s.Replace(L"x", L"y"); }, 0, L"abc"},
      {L"abc", [](CString& s) { return s.Replace(L"", L"y"); }, 0, L"abc"},
      {L"abc", [](CString& s) { return s.Replace(L"b", nullptr); }, 1, L"ac"},
      {L"a b c ", [](CString& s) { return s.Remove(L' '); }, 3, L"abc"},
      {L"ac", [](CString& s) { return s.Insert(1, L'b'); }, 3, L"abc"},
      {L"ac", [](CString& s) { return s.Insert(-4, L"xy"); }, 4, L"xyac"},
      {L"ac", [](CString& s) { return s.Insert(9, L"xy"); }, 4, L"acxy"},
      {L"abcdef", [](CString& s) { return s.Delete(1, 2); }, 4, L"adef"},
      {L"abcdef", [](CString& s) { return s.Delete(4, 99); }, 4, L"abcd"},
      {L"abcdef", [](CString& s) { return s.Delete(-2, 3); }, 3, L"def"},
      {L"abcdef", [](CString& s) { return s.Delete(9, 1); }, 6, L"abcdef"},
      {L"abcdef", [](CString& s) { return s.Delete(2, -1); }, 6, L"abcdef"},
      {L"abcdef", [](CString& s) { return s.Delete(2); }, 5, L"abdef"},
  };
  for (const EditCase& c : cases) {
    CString text(c.text);
    EXPECT_EQ(c.result, c.edit(text)) << c.text;
    EXPECT_STREQ(c.expected, text) << c.text;
  }
}

TEST(CStringTest, CaseAndComparison) {
  CString text(L"Abc中");
  // MakeUpper and MakeLower change the string they are called on, so they work on copies and leave
  // the mixed case for the comparisons below.
  EXPECT_STREQ(L"ABC中", CString(text).MakeUpper());
  EXPECT_STREQ(L"abc中", CString(text).MakeLower());
  EXPECT_EQ(0, text.CompareNoCase(L"aBC中"));
  EXPECT_NE(0, text.Compare(L"aBC中"));
  // Only the sign of the result is fixed, not its size.
  EXPECT_LT(CString(L"abc").Compare(L"abd"), 0);
  EXPECT_GT(CString(L"abd").Compare(L"abc"), 0);
  // When one text is the beginning of the other, the shorter one sorts first.
  EXPECT_LT(CString(L"ab").CompareNoCase(L"ABC"), 0);
  EXPECT_TRUE(CString(L"a") < CString(L"b"));
  EXPECT_TRUE(L"a" < CString(L"b"));
  EXPECT_TRUE(CString(L"x") == L"x");
  EXPECT_TRUE(L"x" == CString(L"x"));
  EXPECT_TRUE(CString(L"x") != CString(L"y"));
  EXPECT_STREQ(L"ab-cd!", CString(L"ab") + L'-' + CString(L"cd") + L"!");
  EXPECT_STREQ(L">ab", L'>' + CString(L"ab"));
  EXPECT_STREQ(L"xab", L"x" + CString(L"ab"));
}

// GetAt accepts 0 up to and including the length, where it returns the terminator. SetAt stops one
// earlier, because writing over the terminator would leave the text without an end.
TEST(CStringTest, CharacterAccessOutsideTheTextThrows) {
  CString text(L"ab");
  EXPECT_EQ(L'b', text[1]);
  EXPECT_EQ(L'\0', text.GetAt(2));
  text.SetAt(0, L'x');
  EXPECT_STREQ(L"xb", text);
  for (int index : {-1, 3}) {
    try {
      text.GetAt(index);
      ADD_FAILURE() << "GetAt " << index;
    } catch (CInvalidArgException* e) {
      // The exception is thrown as a pointer, so the handler has to release it through Delete.
      e->Delete();
    }
  }
  try {
    text.SetAt(2, L'y');
    ADD_FAILURE() << "SetAt past the text";
  } catch (CInvalidArgException* e) {
    e->Delete();
  }
}

TEST(CStringTest, BufferTakesTheTextWrittenIntoIt) {
  CString path;
  const DWORD n = GetModuleFileNameW(nullptr, path.GetBuffer(MAX_PATH), MAX_PATH);
  // Without a count, ReleaseBuffer takes the length from the first terminator, so the buffer must
  // hold a terminated text by then. Until this call the string does not know its new length.
  path.ReleaseBuffer();
  EXPECT_EQ(static_cast<int>(n), path.GetLength());

  CString text(L"abcdef");
  wcscpy(text.GetBuffer(), L"xy");
  text.ReleaseBuffer();
  EXPECT_STREQ(L"xy", text);

  CString counted(L"abcdef");
  // GetBuffer with a larger size keeps the present text, so ReleaseBuffer(3) can cut it to "abc".
  counted.GetBuffer(10);
  counted.ReleaseBuffer(3);
  EXPECT_STREQ(L"abc", counted);

  CString sized;
  wchar_t* buffer = sized.GetBufferSetLength(2);
  buffer[0] = L'o';
  buffer[1] = L'k';
  // The two writes fill the whole requested length and add no terminator; the explicit count tells
  // the string where its text ends.
  sized.ReleaseBuffer(2);
  EXPECT_STREQ(L"ok", sized);
}

// String resources are stored in blocks of sixteen, so an ID can be absent because its slot is
// empty or because its whole block does not exist. Both must give FALSE and an empty text.
TEST(CStringTest, LoadStringReadsTheModuleStringTable) {
  struct LoadCase {
    UINT id;
    BOOL found;
    const wchar_t* expected;
  };
  const LoadCase cases[] = {
      {IDS_TEST_GREETING, TRUE, L"Hello, world"},
      {IDS_TEST_CHINESE, TRUE, L"保存文件"},
      {IDS_TEST_OTHER_BLOCK, TRUE, L"from another block"},
      {IDS_TEST_EMPTY_SLOT, FALSE, L""},
      {IDS_TEST_NO_BLOCK, FALSE, L""},
  };
  for (const LoadCase& c : cases) {
    // Starts with other text, so a failed load that leaves the old contents in place is noticed.
    CString text(L"old");
    EXPECT_EQ(c.found, text.LoadString(c.id)) << c.id;
    EXPECT_STREQ(c.expected, text) << c.id;
  }
}

// Eight threads copy one string 20000 times each and change the copies. If copies share a buffer,
// its use count has to be atomic and a write has to detach the copy first; otherwise the source
// text changes or memory is released too early.
TEST(CStringTest, CopiesMadeOnManyThreadsStayIndependent) {
  const CString shared(L"shared text that every thread copies");
  std::vector<std::thread> threads;
  // Each thread writes only its own slot, so no lock is needed, and the vector never grows while
  // the threads run.
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t) {
    // The thread number is captured by value because the loop goes on changing t; the references
    // stay valid because all threads are joined before the function returns.
    threads.emplace_back([&shared, &failures, t] {
      for (int i = 0; i < 20000; ++i) {
        CString copy = shared;
        CString again(copy);
        again += L'!';
        copy.SetAt(0, L'S');
        if (shared.GetAt(0) != L's' || again.GetLength() != shared.GetLength() + 1) ++failures[t];
      }
    });
  }
  // Joining first makes the counters final before they are read below.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(0, failures[t]) << "thread " << t;
  EXPECT_STREQ(L"shared text that every thread copies", shared);
}

}  // namespace
