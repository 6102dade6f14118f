/*
 * Checks the lyric model: reading LRC files and stored text, finding, inserting, sorting and
 * shifting lines, and the time tag functions beneath. LyricOf turns plain Line records into a
 * CLyric, the call under test works on it, and LinesOf turns the result back, so that whole lists
 * compare at once. LoadLrc and ParseText follow different rules: the first makes a line for every
 * time tag and takes the text after the last bracket group, the second looks at the first group
 * only and keeps the rest as text.
 */
#include "book/Lyric.h"
#include "book/LyricTime.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TextBytes.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// LyricLines compare and print as (tag, time, text).
struct Line
{
    // Lines read from files and texts keep the brackets in their tag, while IsTimeTag, TimeTagToMs
    // and InsertLine take it without them.
    std::wstring tag;
    // Milliseconds.
    int nTime;
    std::wstring text;
    bool operator==(const Line& o) const
    {
        return tag == o.tag && nTime == o.nTime && text == o.text;
    }
};

// Stands outside the unnamed namespace, next to Line: GoogleTest finds the operator through the
// namespace of its argument.
std::ostream& operator<<(std::ostream& os, const Line& line)
{
    // PrintToString quotes and escapes the texts, so leading spaces and Chinese characters can be
    // told apart in a failure message.
    return os << ::testing::PrintToString(line.tag) << " " << line.nTime << " "
              << ::testing::PrintToString(line.text);
}

namespace
{
using Bytes = std::vector<BYTE>;
using LyricLines = std::vector<Line>;

LyricLines LinesOf(const CLyric& lyric)
{
    LyricLines lines;
    for (const LyricLine& l : lyric.arrLines)
        lines.push_back({static_cast<LPCWSTR>(l.strTag), l.nTime, static_cast<LPCWSTR>(l.strText)});
    return lines;
}

// Fills the list directly, without parsing or sorting, so a test can also start from lines out of
// order or with tags that are no times.
CLyric LyricOf(const LyricLines& lines)
{
    CLyric lyric;
    for (const Line& l : lines)
    {
        LyricLine line;
        line.strTag = l.tag.c_str();
        line.nTime = l.nTime;
        line.strText = l.text.c_str();
        lyric.arrLines.push_back(line);
    }
    return lyric;
}

// The bytes of an LRC file and the lines expected from it, in time order and not in file order.
struct LrcCase
{
    const char* name;
    Bytes file;
    LyricLines lines;
};

class LoadLrcTest : public ::testing::TestWithParam<LrcCase>
{
};

TEST_P(LoadLrcTest, ReadsOneLineForEveryTimeTag)
{
    const LrcCase& c = GetParam();
    ScratchFolder folder;
    const std::wstring path = folder.File(L"song.lrc");
    ScratchFolder::WriteBytes(path, c.file);

    // A line from before the load must be gone afterwards. Its time fits its tag: 9 x 60000 + 9 x
    // 1000 + 9 x 10 = 549090.
    CLyric lyric = LyricOf({{L"[09:09.09]", 549090, L"old"}});
    // Loading succeeds even when it yields no line: the empty file and the one without time tags
    // expect TRUE and an empty list.
    EXPECT_TRUE(lyric.LoadLrc(path.c_str()));
    EXPECT_EQ(LinesOf(lyric), c.lines);
}

// In SeveralTagsOnALine one text gives two lines, at 12000 and at 60000 + 30000 + 500 = 90500. In
// TextAfterLastGroup the last group of the first line is [Bob] and nothing follows it, so its text
// is empty. NulInUtf16 passes its length of 28 characters because the literal has a NUL inside.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadLrcTest,
    ::testing::Values(
        LrcCase{"CrLfUnsorted", AnsiBytes("[00:05.00]b\r\n[00:01.00]a\r\n"),
                {{L"[00:01.00]", 1000, L"a"}, {L"[00:05.00]", 5000, L"b"}}},
        LrcCase{"Lf", AnsiBytes("[00:05.00]b\n[00:01.00]a"),
                {{L"[00:01.00]", 1000, L"a"}, {L"[00:05.00]", 5000, L"b"}}},
        LrcCase{"Cr", AnsiBytes("[00:05.00]b\r[00:01.00]a\r"),
                {{L"[00:01.00]", 1000, L"a"}, {L"[00:05.00]", 5000, L"b"}}},
        LrcCase{"SeveralTagsOnALine", AnsiBytes("[00:12.00][01:30.50]Refrain\r\n"),
                {{L"[00:12.00]", 12000, L"Refrain"}, {L"[01:30.50]", 90500, L"Refrain"}}},
        // Equal times keep file order, also across a line with several tags.
        LrcCase{"EqualTimes",
                AnsiBytes("[00:03.00]c\n[00:01.00]first\n[00:02.00][00:01.00]second\n"),
                {{L"[00:01.00]", 1000, L"first"},
                 {L"[00:01.00]", 1000, L"second"},
                 {L"[00:02.00]", 2000, L"second"},
                 {L"[00:03.00]", 3000, L"c"}}},
        // Header tags, 7- and 9-character tags and lines under 3 characters give nothing.
        LrcCase{"NoTimeTags",
                AnsiBytes("[ti:Song]\n[ar:Band]\n[00:01.5]x\n[00:01.500]x\nab\n[]\n"), {}},
        LrcCase{"HeaderBeforeLyrics", AnsiBytes("[ti:Song]\r\n[offset:0]\r\n[00:01.00]go\r\n"),
                {{L"[00:01.00]", 1000, L"go"}}},
        // The text is what follows the last bracket group; the line is trimmed first.
        LrcCase{"TextAfterLastGroup", AnsiBytes("[00:10.00]Hello [Bob]\n  [00:11.00]  x  \n"),
                {{L"[00:10.00]", 10000, L""}, {L"[00:11.00]", 11000, L"  x"}}},
        LrcCase{"Gbk", AnsiBytes("[00:01.00]\xD6\xD0\xCE\xC4\r\n[00:02.00]\xB8\xE8\xB4\xCA\r\n"),
                {{L"[00:01.00]", 1000, L"中文"}, {L"[00:02.00]", 2000, L"歌词"}}},
        LrcCase{"Utf16WithMark", MarkedUtf16(L"[ti:歌]\r\n[00:02.00]歌词\r\n[00:01.00]中文\r\n"),
                {{L"[00:01.00]", 1000, L"中文"}, {L"[00:02.00]", 2000, L"歌词"}}},
        // Read as every imported text: UTF-8 with or without its mark; no NUL comes in.
        LrcCase{"Utf8WithoutMark",
                AnsiBytes("[00:02.00]\xE6\xAD\x8C\xE8\xAF\x8D\n[00:01.00]\xC2\xA9 x\n"),
                {{L"[00:01.00]", 1000, L"\u00A9 x"}, {L"[00:02.00]", 2000, L"\u6B4C\u8BCD"}}},
        LrcCase{"Utf8WithMark", AnsiBytes("\xEF\xBB\xBF[00:01.00]\xE4\xB8\xAD\r\n"),
                {{L"[00:01.00]", 1000, L"\u4E2D"}}},
        LrcCase{"NulInUtf16", MarkedUtf16(std::wstring(L"[00:01.00]a\0b\r\n[00:02.00]c\r\n", 28)),
                {{L"[00:01.00]", 1000, L"ab"}, {L"[00:02.00]", 2000, L"c"}}},
        LrcCase{"Empty", Bytes{}, {}}),
    [](const ::testing::TestParamInfo<LrcCase>& info) { return std::string(info.param.name); });

TEST(LoadLrcTest, MissingFileKeepsTheLines)
{
    CLyric lyric = LyricOf({{L"[00:01.00]", 1000, L"a"}});
    EXPECT_FALSE(lyric.LoadLrc(L"Z:\\no\\such\\folder\\song.lrc"));
    // Only a load that opens its file replaces the lines; a failed one leaves them as they were.
    EXPECT_EQ(LinesOf(lyric), (LyricLines{{L"[00:01.00]", 1000, L"a"}}));
}

struct ParseCase
{
    const wchar_t* text;
    LyricLines lines;
};

class ParseTextTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTextTest, ReadsTheFirstTagOfEveryPiece)
{
    CLyric lyric = LyricOf({{L"[09:09.09]", 549090, L"old"}});
    // The old line goes even when the text is empty or holds no tag.
    lyric.ParseText(GetParam().text);
    EXPECT_EQ(LinesOf(lyric), GetParam().lines);
}

// In the second case [Bob] stays in the text, where LoadLrc would drop everything up to it. In the
// third the second tag becomes text, and the tag with spaces inside is recognised but stored with
// its spaces. The last two cases belong together: once there is a line feed, the piece after the
// last one counts too, but a text without any gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTextTest,
    ::testing::Values(
        ParseCase{L"", {}},
        ParseCase{L"[00:10.00]Hello [Bob]\n", {{L"[00:10.00]", 10000, L"Hello [Bob]"}}},
        // Only the first group counts; its content is trimmed, the tag and text are not.
        ParseCase{L"[00:02.00][00:01.00]x\n[ 00:01.00 ] y \n",
                  {{L"[ 00:01.00 ]", 1000, L" y "}, {L"[00:02.00]", 2000, L"[00:01.00]x"}}},
        ParseCase{L"no tag\n[ti:x]y\n[00:01.5]z\n]00:01.00[\n[00:03.00]\n",
                  {{L"[00:03.00]", 3000, L""}}},
        // The text is cut at line feeds: one without any gives no piece at all.
        ParseCase{L"[00:01.00]a\n[00:02.00]b", {{L"[00:01.00]", 1000, L"a"}, {L"[00:02.00]", 2000, L"b"}}},
        ParseCase{L"[00:01.00]a", {}}));

TEST(CLyricTest, ToTextParsesBackToTheSameLines)
{
    const LyricLines lines = {{L"[00:00.00]", 0, L""},
                         {L"[00:01.00]", 1000, L"中文 [x] 100%s"},
                         {L"[00:01.00]", 1000, L"same time"},
                         {L"[59:59.99]", 3599990, L"  end  "}};
    const CLyric lyric = LyricOf(lines);
    // Every line ends in a line feed, the last one too; without it a lyric of a single line would
    // not parse back. The "%s" has to come out as it went in, so the text must not serve as a
    // format string.
    EXPECT_STREQ(lyric.ToText(), L"[00:00.00]\n[00:01.00]中文 [x] 100%s\n[00:01.00]same time\n"
                                 L"[59:59.99]  end  \n");
    CLyric copy;
    copy.ParseText(lyric.ToText());
    // Comparing whole lists also covers the empty text, the spaces around "end" and the order of
    // the two lines with equal times.
    EXPECT_EQ(LinesOf(copy), lines);
}

struct FindCase
{
    int nMs;
    int nIndex; // -1: no current line, the index stays as preset
    const wchar_t* text;
};

class FindLineTest : public ::testing::TestWithParam<FindCase>
{
};

TEST_P(FindLineTest, FindsTheLineBeingSung)
{
    const CLyric lyric = LyricOf({{L"[00:01.00]", 1000, L"one"}, {L"[00:02.00]", 2000, L"two"}});
    // Preset to -1, so the cases that expect -1 show that the index is not written when no line is
    // found.
    int nIndex = -1;
    EXPECT_STREQ(lyric.FindLine(GetParam().nMs, nIndex), GetParam().text);
    EXPECT_EQ(nIndex, GetParam().nIndex);
}

// A line is found strictly between its own time and the next line's, so 1000 and 2000 themselves
// find nothing, while 1500 finds the first line and 2001 the second. The last line has no end and
// is still found at 99999999.
INSTANTIATE_TEST_SUITE_P(Times, FindLineTest,
                         ::testing::Values(FindCase{0, -1, L""}, FindCase{999, -1, L""},
                                           FindCase{1000, -1, L""}, FindCase{1500, 0, L"one"},
                                           FindCase{2000, -1, L""}, FindCase{2001, 1, L"two"},
                                           FindCase{99999999, 1, L"two"}));

TEST(CLyricTest, FindLineWithoutLinesFindsNothing)
{
    const CLyric lyric;
    // Neither -1 nor a valid index, so a write of either kind would show.
    int nIndex = 7;
    EXPECT_STREQ(lyric.FindLine(5000, nIndex), L"");
    EXPECT_EQ(nIndex, 7);
}

TEST(CLyricTest, FindLineByTagMatchesExactlyAndFallsBackToZero)
{
    const CLyric lyric = LyricOf({{L"[00:01.00]", 1000, L"a"},
                                  {L"[00:02.00]", 2000, L"b"},
                                  {L"[00:02.00]", 2000, L"c"}});
    // Two lines carry this tag; the first of them is returned.
    EXPECT_EQ(lyric.FindLineByTag(L"[00:02.00]"), 1);
    EXPECT_EQ(lyric.FindLineByTag(L"[00:01.00]"), 0);
    // A tag that no line has gives 0, the same value as a match on the first line, so the result
    // alone does not tell the two apart.
    EXPECT_EQ(lyric.FindLineByTag(L"[00:09.00]"), 0);
    // The brackets are part of the comparison.
    EXPECT_EQ(lyric.FindLineByTag(L"00:02.00"), 0);
}

TEST(CLyricTest, InsertLineAddsAnEmptyLineInTimeOrder)
{
    CLyric lyric = LyricOf({{L"[00:01.00]", 1000, L"a"}, {L"[00:02.00]", 2000, L"b"}});
    int nIndex = -1;
    // The tag is passed without brackets and stored with them; its time is 1 x 1000 + 50 x 10 =
    // 1500, which puts it between the two lines. The index returned is the new line's place.
    EXPECT_TRUE(lyric.InsertLine(L"00:01.50", nIndex));
    EXPECT_EQ(nIndex, 1);
    EXPECT_EQ(LinesOf(lyric), (LyricLines{{L"[00:01.00]", 1000, L"a"},
                                     {L"[00:01.50]", 1500, L""},
                                     {L"[00:02.00]", 2000, L"b"}}));
}

TEST(CLyricTest, InsertLineRefusesAnythingButATimeTag)
{
    const LyricLines lines = {{L"[00:01.00]", 1000, L"a"}};
    // One digit for the minutes, three for the fraction, brackets around the tag, nothing at all,
    // and a dash for the colon: each is refused, and neither the lines nor the index change.
    for (const wchar_t* text : {L"0:01.50", L"00:01.500", L"[00:01.50]", L"", L"00-01.50"})
    {
        CLyric lyric = LyricOf(lines);
        int nIndex = -1;
        EXPECT_FALSE(lyric.InsertLine(text, nIndex)) << testing::PrintToString(text);
        EXPECT_EQ(nIndex, -1);
        EXPECT_EQ(LinesOf(lyric), lines);
    }
}

TEST(CLyricTest, SortByTimeIsStable)
{
    // The tags are mere labels here and only the times decide: b1 and b2 share the time 2 and must
    // keep their order.
    CLyric lyric = LyricOf({{L"c", 3, L""}, {L"b1", 2, L""}, {L"a", -1, L""}, {L"b2", 2, L""}});
    lyric.SortByTime();
    EXPECT_EQ(LinesOf(lyric),
              (LyricLines{{L"a", -1, L""}, {L"b1", 2, L""}, {L"b2", 2, L""}, {L"c", 3, L""}}));
}

TEST(CLyricTest, ShiftsRewriteTimesAndTags)
{
    CLyric lyric = LyricOf({{L"[00:00.30]", 300, L"a"},
                            {L"[00:00.50]", 500, L"b"},
                            {L"[00:01.00]", 1000, L"c"},
                            {L"[00:59.90]", 59900, L"d"}});
    // One shift is 500 ms and stops at zero: 300 and 500 both end at 0, while 59900 becomes 59400.
    // The tags are written anew from the new times.
    lyric.ShiftEarlier();
    EXPECT_EQ(LinesOf(lyric), (LyricLines{{L"[00:00.00]", 0, L"a"},
                                     {L"[00:00.00]", 0, L"b"},
                                     {L"[00:00.50]", 500, L"c"},
                                     {L"[00:59.40]", 59400, L"d"}}));
    // Shifting later does not undo the stop at zero: a began at 300, went to 0 and is now at 1000,
    // level with b. For d the tag carries into the minutes, as 59400 + 1000 = 60400 gives
    // [01:00.40].
    lyric.ShiftLater();
    lyric.ShiftLater();
    EXPECT_EQ(LinesOf(lyric), (LyricLines{{L"[00:01.00]", 1000, L"a"},
                                     {L"[00:01.00]", 1000, L"b"},
                                     {L"[00:01.50]", 1500, L"c"},
                                     {L"[01:00.40]", 60400, L"d"}}));
}

struct TagCase
{
    const wchar_t* text;
    // What IsTimeTag says, which is stricter than the conversion: a text may be no tag and still
    // give a time.
    bool bTag;
    // What TimeTagToMs gives; 0 stands both for the time zero and for a text that cannot be read.
    int nMs;
};

class TimeTagTest : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(TimeTagTest, RecognisesAndConvertsTimeTags)
{
    EXPECT_EQ(IsTimeTag(GetParam().text) != FALSE, GetParam().bTag);
    EXPECT_EQ(TimeTagToMs(GetParam().text), GetParam().nMs);
}

// The digits after the point count as a number of hundredths, not as a decimal fraction: "5" is 5
// hundredths, so "00:12.5" gives 12050 and not 12500. Only the first two digits count, which makes
// "00:12.345" 12340. Minutes may go past 59: 99 x 60000 + 59990 = 5999990.
INSTANTIATE_TEST_SUITE_P(
    Texts, TimeTagTest,
    ::testing::Values(TagCase{L"01:02.03", true, 62030}, TagCase{L"00:00.00", true, 0},
                      TagCase{L"99:59.99", true, 5999990},
                      // Looser forms convert, but are no tags.
                      TagCase{L" 01:02.03 ", false, 62030}, TagCase{L"0:12.34", false, 12340},
                      TagCase{L"00:12.345", false, 12340}, TagCase{L"00:12.5", false, 12050},
                      TagCase{L"00: 12.34", false, 12340},
                      // Neither tags nor times.
                      TagCase{L"ti:Title", false, 0}, TagCase{L"", false, 0},
                      TagCase{L":12.34", false, 0}, TagCase{L"00:.34", false, 0},
                      TagCase{L"00:12", false, 0}, TagCase{L"a0:12.34", false, 0},
                      TagCase{L"00.12:34", false, 0}, TagCase{L"00:12:34", false, 0}));

struct FormatCase
{
    LONGLONG nMs;
    const wchar_t* text;
};

class FormatTimeTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatTimeTest, FormatsMinutesSecondsAndHundredthsWithoutHours)
{
    EXPECT_STREQ(FormatTimeCode(GetParam().nMs), GetParam().text);
    // Media time runs in units of 100 nanoseconds, 10000 to the millisecond, and has to give the
    // same text.
    EXPECT_STREQ(FormatMediaTime(GetParam().nMs * 10000), GetParam().text);
}

// Whole hours drop out, so 3600000 reads as zero and 3662030 the same as 62030. Milliseconds below
// ten are cut off, not rounded: 62039 ends in .03.
INSTANTIATE_TEST_SUITE_P(Times, FormatTimeTest,
                         ::testing::Values(FormatCase{0, L"00:00.00"}, FormatCase{9, L"00:00.00"},
                                           FormatCase{62039, L"01:02.03"},
                                           FormatCase{3599990, L"59:59.99"},
                                           FormatCase{3600000, L"00:00.00"},
                                           FormatCase{3662030, L"01:02.03"},
                                           FormatCase{10LL * 3600000 + 5000, L"00:05.00"}));

TEST(FormatMediaTimeTest, DropsTheFractionBelowTenMilliseconds)
{
    // This is one unit short of 62040 ms: rounding at any step would give .04.
    EXPECT_STREQ(FormatMediaTime(620399999), L"01:02.03");
}

struct SplitCase
{
    const wchar_t* line;
    // The contents of the groups in their order, without brackets and whether or not they are
    // times.
    std::vector<std::wstring> tags;
    const wchar_t* text;
};

class SplitTimeTagsTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitTimeTagsTest, TakesEveryBracketGroupOff)
{
    // Comes back unchanged when the line has no bracket group; the two cases without one expect
    // "preset".
    CString strText = L"preset";
    CStringArray arrTags;
    SplitTimeTags(GetParam().line, strText, arrTags);
    std::vector<std::wstring> tags;
    for (INT_PTR i = 0; i < arrTags.GetSize(); ++i)
        tags.push_back(static_cast<LPCWSTR>(arrTags[i]));
    EXPECT_EQ(tags, GetParam().tags);
    EXPECT_STREQ(strText, GetParam().text);
}

// The text is what follows the last group, so in the second case "Hello " lies between two groups
// and is lost.
INSTANTIATE_TEST_SUITE_P(
    Groups, SplitTimeTagsTest,
    ::testing::Values(SplitCase{L"[00:12.00][01:30.50]Refrain", {L"00:12.00", L"01:30.50"}, L"Refrain"},
                      SplitCase{L"[00:10.00]Hello [Bob]", {L"00:10.00", L"Bob"}, L""},
                      SplitCase{L"no groups", {}, L"preset"}, SplitCase{L"", {}, L"preset"},
                      // A ']' before the '[' gives an empty group.
                      SplitCase{L"]x[", {L""}, L"x["},
                      SplitCase{L"[a]", {L"a"}, L""}));
} // namespace
