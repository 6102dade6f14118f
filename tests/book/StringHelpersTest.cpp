#include "book/StringHelpers.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::wstring>;

// As standard strings, so a failure prints the texts.
Strings ToVector(const CStringArray& arr)
{
    Strings v;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        v.push_back(static_cast<LPCWSTR>(arr[i]));
    return v;
}

void Fill(CStringArray& arr, const Strings& items)
{
    for (const std::wstring& s : items)
        arr.Add(s.c_str());
}

struct SplitCase
{
    const wchar_t* delimiter;
    const wchar_t* text;
    Strings before; // already in the array
    Strings after;
};

class SplitStringTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitStringTest, AppendsThePiecesBetweenDelimiters)
{
    const SplitCase& c = GetParam();
    CStringArray arr;
    Fill(arr, c.before);
    SplitString(c.delimiter, c.text, arr);
    EXPECT_EQ(ToVector(arr), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitStringTest,
    ::testing::Values(
        SplitCase{L";", L"a;b;", {}, {L"a", L"b"}},
        SplitCase{L";", L"a;b", {}, {L"a", L"b"}},
        SplitCase{L";", L"a;;b;", {}, {L"a", L"", L"b"}},
        SplitCase{L";", L";;", {}, {L"", L""}},
        SplitCase{L";", L";", {}, {L""}}, // only the second empty piece goes
        SplitCase{L";", L"abc", {}, {}},
        SplitCase{L";", L"", {}, {}},
        // The array is appended to, never emptied first.
        SplitCase{L",", L"1,2", {L"x"}, {L"x", L"1", L"2"}},
        // The trailing-empty test looks at the whole array: an earlier empty element goes too.
        SplitCase{L";", L"x", {L"a", L""}, {L"a"}},
        SplitCase{L"\\", L"C:\\Books\\", {}, {L"C:", L"Books"}},
        SplitCase{L"<br>", L"one<br>two<br>three", {}, {L"one", L"two", L"three"}},
        // Outside the contract, but it must end: an empty delimiter adds nothing.
        SplitCase{L"", L"a;b", {}, {}}));

struct ExtractCase
{
    const wchar_t* start;
    const wchar_t* end;
    const wchar_t* text;
    Strings out;
};

class ExtractBetweenTest : public ::testing::TestWithParam<ExtractCase>
{
};

TEST_P(ExtractBetweenTest, AppendsTextBetweenPairedTags)
{
    const ExtractCase& c = GetParam();
    CStringArray arr;
    arr.Add(L"kept");
    ExtractBetween(arr, c.start, c.end, c.text);
    Strings expected{L"kept"};
    expected.insert(expected.end(), c.out.begin(), c.out.end());
    EXPECT_EQ(ToVector(arr), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractBetweenTest,
    ::testing::Values(
        ExtractCase{L"[p]", L"[/p]", L"[p]1[/p][p]2[/p]", {L"1", L"2"}},
        ExtractCase{L"[p]", L"[/p]", L"[p]1[/p]x[/p]", {L"1"}},
        ExtractCase{L"[p]", L"[/p]", L"[p][/p]", {L""}},
        ExtractCase{L"[p]", L"[/p]", L"no tags", {}},
        ExtractCase{L"[p]", L"[/p]", L"[p]open only", {}},
        // The first end tag stands before the first start tag: an empty piece, then on after it.
        ExtractCase{L"[p]", L"[/p]", L"[/p]a[p]b[/p]", {L"", L"b"}},
        // No nesting: the inner start tag is part of the first piece.
        ExtractCase{L"<a>", L"</a>", L"<a>x<a>y</a>z</a>", {L"x<a>y"}},
        ExtractCase{L"<TD>", L"</TD>", L"<TR>1;</TR><TD>|0|ab*</TD>", {L"|0|ab*"}},
        ExtractCase{L"[p]", L"", L"[p]x", {}}));

TEST(AnsiToStringTest, NullGivesEmptyString)
{
    EXPECT_TRUE(AnsiToString(nullptr).IsEmpty());
    CString str = L"old";
    EXPECT_EQ(MultiByteToString(nullptr, str), 0);
    EXPECT_TRUE(str.IsEmpty());
}

TEST(AnsiToStringTest, StopsAtTheFirstNul)
{
    const char bytes[] = {'a', 'b', '\0', 'c', 'd', '\0'};
    EXPECT_STREQ(AnsiToString(bytes), L"ab");
    CString str;
    EXPECT_EQ(MultiByteToString(bytes, str), 3); // two characters and the terminator
    EXPECT_STREQ(str, L"ab");
}

TEST(AnsiToStringTest, DecodesTheAnsiCodePage)
{
    if (GetACP() != 936)
        GTEST_SKIP() << "needs the zh-CN ANSI code page";
    const char gbk[] = "\xCB\xCE\xCC\xE5:A"; // "宋体:A" in code page 936
    EXPECT_STREQ(AnsiToString(gbk), L"\u5B8B\u4F53:A");
    CString str;
    EXPECT_EQ(MultiByteToString(gbk, str), 5);
}
}
