/*
 * Checks reading and writing text files through CStdioFileEx, and the conversions WideToMultiByte
 * and MultiByteToWide. Read tests put raw bytes in a scratch file, open it and compare the decoded
 * lines; write tests go the other way and compare the bytes left on disk. The UTF-16 mark FF FE
 * decides the form when a file is opened for reading with typeText, while writing takes its form
 * from modeWriteUtf16. A written file has to be closed before it is read, so writers that are read
 * back live in an inner scope.
 */
#include "book/CStdioFileEx.h"
#include "book/TextConversion.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TextBytes.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<BYTE>;
using Lines = std::vector<std::wstring>;

// Stops when ReadString returns false, not at an empty line: "ab", "" and "last" come back as
// three entries. The one CString is reused, so its text is copied into the vector before the next
// call.
Lines ReadAllLines(CStdioFileEx& file)
{
    Lines lines;
    CString strLine;
    while (file.ReadString(strLine))
        lines.push_back(static_cast<LPCWSTR>(strLine));
    EXPECT_TRUE(strLine.IsEmpty()) << "the end of the file leaves the string empty";
    return lines;
}

const UINT kReadText = CFile::modeRead | CFile::typeText;

// "中文" in code page 936.
const std::string kGbkChinese = "\xD6\xD0\xCE\xC4";

// bUnicode is the state expected after Open with nFlags. It is given by hand because it depends on
// the flags as well as on the bytes.
struct ReadCase
{
    const char* name;
    Bytes bytes;
    UINT nFlags;
    bool bUnicode;
    Lines lines;
};

class CStdioFileExReadTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(CStdioFileExReadTest, ReadsEveryLineWithoutItsLineEnd)
{
    const ReadCase& c = GetParam();
    ScratchFolder folder;
    const std::wstring path = folder.File(L"text.txt");
    ScratchFolder::WriteBytes(path, c.bytes);
    // IsFileUnicode sees the path alone, so its answer follows from the bytes whatever nFlags is.
    // The size check comes first because the Empty and OneByte cases have no second byte to index.
    EXPECT_EQ(CStdioFileEx::IsFileUnicode(path.c_str()) != FALSE,
              c.bytes.size() >= 2 && c.bytes[0] == 0xFF && c.bytes[1] == 0xFE);

    CStdioFileEx file;
    ASSERT_TRUE(file.Open(path.c_str(), c.nFlags));
    EXPECT_EQ(file.bIsUnicodeText != FALSE, c.bUnicode);
    EXPECT_EQ(ReadAllLines(file), c.lines);
}

// A closing line end adds no empty line: "last\n" and a bare "last" both finish with the entry
// "last". Two line ends in a row do give an empty entry. MarkOnly expects no lines, so the mark
// must not come out as text.
INSTANTIATE_TEST_SUITE_P(
    Files, CStdioFileExReadTest,
    ::testing::Values(
        ReadCase{"AnsiCrLf", AnsiBytes(kGbkChinese + "\r\nab\r\n\r\nlast"), kReadText, false,
                 {L"中文", L"ab", L"", L"last"}},
        ReadCase{"AnsiLf", AnsiBytes(kGbkChinese + "\nab\n\nlast\n"), kReadText, false,
                 {L"中文", L"ab", L"", L"last"}},
        ReadCase{"AnsiCr", AnsiBytes(kGbkChinese + "\rab\r\rlast\r"), kReadText, false,
                 {L"中文", L"ab", L"", L"last"}},
        // Without the text flag nothing is tested: the lines are ANSI whatever the bytes.
        ReadCase{"AnsiPlainRead", AnsiBytes(kGbkChinese + "\r\nab"), CFile::modeRead, false,
                 {L"中文", L"ab"}},
        ReadCase{"Utf16CrLf", MarkedUtf16(L"中文\r\nab\r\n\r\nlast"), kReadText, true,
                 {L"中文", L"ab", L"", L"last"}},
        ReadCase{"Utf16Lf", MarkedUtf16(L"中文\nab\n\nlast\n"), kReadText, true,
                 {L"中文", L"ab", L"", L"last"}},
        ReadCase{"Utf16Cr", MarkedUtf16(L"中文\rab\r\rlast\r"), kReadText, true,
                 {L"中文", L"ab", L"", L"last"}},
        ReadCase{"Utf16ReadWriteText", MarkedUtf16(L"x\r\n"),
                 CFile::modeReadWrite | CFile::typeText, true, {L"x"}},
        ReadCase{"MarkOnly", Bytes{0xFF, 0xFE}, kReadText, true, {}},
        ReadCase{"Empty", Bytes{}, kReadText, false, {}},
        ReadCase{"OneByte", Bytes{'x'}, kReadText, false, {L"x"}},
        // An ANSI line ends at its first NUL byte.
        ReadCase{"AnsiNulInLine", Bytes{'a', 'b', 0, 'c', '\n', 'd'}, kReadText, false,
                 {L"ab", L"d"}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(CStdioFileExTest, MarkedFileOpenedWithoutTextFlagIsReadAsAnsiBytes)
{
    ScratchFolder folder;
    const std::wstring path = folder.File(L"marked.txt");
    ScratchFolder::WriteBytes(path, MarkedUtf16(L"中文\r\n"));

    CStdioFileEx file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    EXPECT_FALSE(file.bIsUnicodeText);
    CString strLine;
    ASSERT_TRUE(file.ReadString(strLine));
    // The bytes begin FF FE 2D 4E; taken as ANSI they cannot give the two original characters.
    EXPECT_STRNE(strLine, L"中文");
}

TEST(CStdioFileExTest, UnicodeTestOnlyForTextReads)
{
    ScratchFolder folder;
    const std::wstring path = folder.File(L"marked.txt");
    ScratchFolder::WriteBytes(path, MarkedUtf16(L"x"));

    CStdioFileEx file;
    ASSERT_TRUE(file.Open(path.c_str(), kReadText));
    // A marked file asked for as text is really opened as binary, since text mode would translate
    // single bytes inside UTF-16 units. The mask leaves the other open flags out of the
    // comparison.
    EXPECT_EQ(file.nOpenFlags & (CFile::typeText | CFile::typeBinary), UINT(CFile::typeBinary));
    file.Close();
    // Without modeCreate the file keeps its mark, yet a write-only open must ignore it and leave
    // the flags as passed. Reusing the object also shows that the Unicode state of the first open
    // does not linger.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeWrite | CFile::typeText));
    EXPECT_FALSE(file.bIsUnicodeText);
    EXPECT_EQ(file.nOpenFlags, UINT(CFile::modeWrite | CFile::typeText));
}

TEST(CStdioFileExTest, MissingFileIsNotUnicodeAndDoesNotOpen)
{
    ScratchFolder folder;
    const std::wstring path = folder.File(L"missing.txt");
    EXPECT_FALSE(CStdioFileEx::IsFileUnicode(path.c_str()));
    CStdioFileEx file;
    CFileException error;
    EXPECT_FALSE(file.Open(path.c_str(), kReadText, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

// Each entry of writes is one WriteString call on the same open file, so a case can show what
// happens once per file and what happens per call.
struct WriteCase
{
    const char* name;
    std::vector<std::wstring> writes;
    UINT nFlags;
    Bytes bytes;
};

class CStdioFileExWriteTest : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(CStdioFileExWriteTest, WritesTheTextInTheChosenForm)
{
    const WriteCase& c = GetParam();
    ScratchFolder folder;
    const std::wstring path = folder.File(L"out.txt");
    {
        // The destructor closes the file at the end of this scope, which flushes buffered text
        // before ReadBytes looks at it.
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | c.nFlags));
        for (const std::wstring& text : c.writes)
            file.WriteString(text.c_str());
    }
    EXPECT_EQ(ScratchFolder::ReadBytes(path), c.bytes);
}

// In AnsiWiderThanGuessed four characters become 1 + 2 + 1 + 2 = 6 bytes. Its expected literal is
// split before the b because b is a hex digit and would be taken into the \xA4 escape.
// Utf16MarkOnce writes twice but expects one mark, and its line feed stays 0A 00 with no CR added.
INSTANTIATE_TEST_SUITE_P(
    Texts, CStdioFileExWriteTest,
    ::testing::Values(
        // U+00B7 takes two bytes in code page 936: the text is sized by the converter, not by
        // guessing from the character values.
        WriteCase{"AnsiWiderThanGuessed", {L"a·b中"}, CFile::typeBinary,
                  AnsiBytes("a\xA1\xA4" "b\xD6\xD0")},
        WriteCase{"AnsiMissingCharacter", {L"a\u0E01b"}, CFile::typeBinary, AnsiBytes("a#b")},
        WriteCase{"AnsiTextModeLineEnd", {L"x\n"}, CFile::typeText, AnsiBytes("x\r\n")},
        WriteCase{"Utf16MarkOnce", {L"中\n", L"b"},
                  CFile::typeBinary | CStdioFileEx::modeWriteUtf16,
                  Bytes{0xFF, 0xFE, 0x2D, 0x4E, 0x0A, 0x00, 'b', 0x00}},
        // A text-mode open would turn the 0x0A byte of U+010A into CR LF.
        WriteCase{"Utf16InTextMode", {L"\u010A"}, CFile::typeText | CStdioFileEx::modeWriteUtf16,
                  Bytes{0xFF, 0xFE, 0x0A, 0x01}}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(CStdioFileExTest, Utf16WrittenFileReadsBack)
{
    ScratchFolder folder;
    const std::wstring path = folder.File(L"round.txt");
    {
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite |
                                                CFile::typeBinary | CStdioFileEx::modeWriteUtf16));
        // CR and LF are written out here because a binary open adds no CR; reading must then strip
        // both.
        file.WriteString(L"第一行\r\n");
        file.WriteString(L"second\r\n");
    }
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(path.c_str(), kReadText));
    EXPECT_EQ(ReadAllLines(file), (Lines{L"第一行", L"second"}));
}

struct ToMultiByteCase
{
    const wchar_t* text;
    int nCodePage;
    std::string bytes;
};

class WideToMultiByteTest : public ::testing::TestWithParam<ToMultiByteCase>
{
};

TEST_P(WideToMultiByteTest, ConvertsIntoTheBuffer)
{
    const ToMultiByteCase& c = GetParam();
    char buffer[16];
    // Filling with x means the zero found at buffer[n] was put there by the conversion. The
    // returned n leaves that terminator out: two Chinese characters give 4, with the zero at index
    // 4.
    memset(buffer, 'x', sizeof buffer);
    const int n = WideToMultiByte(c.text, c.nCodePage, sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer, n), c.bytes);
    EXPECT_EQ(buffer[n], '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WideToMultiByteTest,
    ::testing::Values(ToMultiByteCase{L"中文", 936, kGbkChinese},
                      ToMultiByteCase{L"中文", -1, kGbkChinese}, // the process's code page
                      ToMultiByteCase{L"a\u0E01b", 936, "a#b"},
                      ToMultiByteCase{L"caf\u00E9", 1252, "caf\xE9"},
                      ToMultiByteCase{L"", 936, ""}));

// Zero is also the result for empty text, but there the buffer gets a terminator; with a null
// source it is left untouched.
TEST(WideToMultiByteTest, NullArgumentsGiveZeroAndLeaveTheBufferAlone)
{
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(WideToMultiByte(nullptr, 936, sizeof buffer, buffer), 0);
    EXPECT_EQ(std::string(buffer, 4), "xxxx");
    EXPECT_EQ(WideToMultiByte(L"a", 936, 4, nullptr), 0);
}

// The text needs 4 bytes, so 3 cannot hold it. The result is zero, not a count of the part that
// fits.
TEST(WideToMultiByteTest, TooSmallBufferGivesZero)
{
    char buffer[3];
    EXPECT_EQ(WideToMultiByte(L"中文", 936, sizeof buffer, buffer), 0);
}

// The destination comes first and its size counts wide characters, not bytes. Success returns the
// buffer itself, even for empty text, so null can stand for failure.
TEST(MultiByteToWideTest, ConvertsIntoTheBuffer)
{
    wchar_t buffer[8];
    EXPECT_EQ(MultiByteToWide(buffer, kGbkChinese.c_str(), 8, 936), buffer);
    EXPECT_STREQ(buffer, L"中文");
    EXPECT_EQ(MultiByteToWide(buffer, "", 8, 936), buffer);
    EXPECT_STREQ(buffer, L"");
}

TEST(MultiByteToWideTest, FailureGivesNull)
{
    // Two characters and their terminator need three places, one more than there is.
    wchar_t buffer[2] = {L'x', L'x'};
    EXPECT_EQ(MultiByteToWide(buffer, kGbkChinese.c_str(), 2, 936), nullptr); // no room
    EXPECT_EQ(MultiByteToWide(nullptr, "a", 2, 936), nullptr);
    EXPECT_EQ(MultiByteToWide(buffer, nullptr, 2, 936), nullptr);
}
} // namespace
