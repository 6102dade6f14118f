// Imported text files: which encoding a file is read in, by its mark or its bytes, and NUL
// characters left out of every one of them.
#include "book/ImportedText.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TextBytes.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<BYTE>;

// Writes the mark FE FF, then each 16-bit unit with its high byte first: U+6B4C becomes 6B 4C.
Bytes Utf16BigEndian(const std::wstring& text)
{
    Bytes bytes = {0xFE, 0xFF};
    for (wchar_t ch : text)
    {
        bytes.push_back(static_cast<BYTE>(ch >> 8));
        bytes.push_back(static_cast<BYTE>(ch & 0xFF));
    }
    return bytes;
}

// A file's bytes and the text expected both from decoding them in memory and from reading them off
// the disk.
struct DecodeCase
{
    const char* name;
    Bytes file;
    std::wstring text;
};

class DecodeImportedTextTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeImportedTextTest, ReadsTheEncodingTheFileIsIn)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(std::wstring(DecodeImportedText(c.file.data(), c.file.size())), c.text);

    ScratchFolder folder;
    const std::wstring path = folder.File(L"import.txt");
    ScratchFolder::WriteBytes(path, c.file);
    // Old content has to be replaced, not added to; for the empty file that means a successful
    // read and an empty text.
    CString strText = L"old";
    ASSERT_TRUE(ReadImportedTextFile(path.c_str(), strText));
    // The conversion to std::wstring stops at the first NUL, so one left between characters would
    // cut the text short and fail the comparison.
    EXPECT_EQ(std::wstring(strText), c.text);
}

// The mark and the "ab" after it are separate literals because a hex escape would swallow the
// letters as further digits. The cases with NULs give their length, 5 or 16, since a plain literal
// would end at the first one. C0 AF is an overlong form, so the two bytes are read as one code
// page 936 character. In the odd-length file, 'a' and 0 make a unit, and the single 'b' left over
// is dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, DecodeImportedTextTest,
    ::testing::Values(
        DecodeCase{"Ansi", AnsiBytes("ab\xD6\xD0\xCE\xC4\r\nc"), L"ab\u4E2D\u6587\r\nc"},
        DecodeCase{"AsciiOnly", AnsiBytes("plain [00:01.00] text"), L"plain [00:01.00] text"},
        DecodeCase{"Utf8WithoutMark", AnsiBytes("a\xE4\xB8\xAD\xE6\x96\x87\xC2\xA9 \xF0\x9F\x98\x80"),
                   L"a\u4E2D\u6587\u00A9 \U0001F600"},
        DecodeCase{"Utf8WithMark", AnsiBytes("\xEF\xBB\xBF" "x\xE6\x96\x87"), L"x\u6587"},
        DecodeCase{"Utf8MarkOnly", AnsiBytes("\xEF\xBB\xBF" "ab"), L"ab"},
        // Code page 936 text whose first bytes look like UTF-8 is not UTF-8 as a whole.
        DecodeCase{"AnsiThatStartsLikeUtf8", AnsiBytes("\xD6\xD0\xCE\xC4"), L"\u4E2D\u6587"},
        // Overlong forms and encoded surrogates are no UTF-8.
        DecodeCase{"OverlongIsNoUtf8", AnsiBytes("\xC0\xAF"), L"\u8721"},
        DecodeCase{"Utf16", MarkedUtf16(L"\u6B4C\u8BCD\r\n\U0001F600"),
                   L"\u6B4C\u8BCD\r\n\U0001F600"},
        DecodeCase{"Utf16BigEndian", Utf16BigEndian(L"\u6B4C x"), L"\u6B4C x"},
        DecodeCase{"Utf16OddByteLeftOut", Bytes{0xFF, 0xFE, 'a', 0, 'b'}, L"a"},
        DecodeCase{"NulInAnsi", Bytes{'a', 0, 'b', 0, 0xD6, 0xD0, 0}, L"ab\u4E2D"},
        DecodeCase{"NulInUtf8", AnsiBytes(std::string("\xE6\x96\x87\0z", 5)), L"\u6587z"},
        DecodeCase{"NulInUtf16", MarkedUtf16(std::wstring(L"[00:01.00]a\0b\r\n\0", 16)),
                   L"[00:01.00]ab\r\n"},
        DecodeCase{"Empty", Bytes{}, L""}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(ImportedText, FileThatDoesNotOpenReadsNothing)
{
    CString strText = L"old";
    // A failed read returns FALSE and leaves the caller's text as it was.
    EXPECT_FALSE(ReadImportedTextFile(L"Z:\\no\\such\\folder\\a.txt", strText));
    EXPECT_EQ(std::wstring(strText), L"old");
}

TEST(ImportedText, LinesEndAtCrLfCrOrLf)
{
    CStringArray arrLines;
    // CR LF counts as one line end, the two LFs after c leave an empty line between them, and d
    // counts although nothing ends it.
    SplitTextLines(L"a\r\nb\rc\n\nd", arrLines);
    std::vector<std::wstring> lines;
    for (INT_PTR i = 0; i < arrLines.GetSize(); ++i)
        lines.push_back(std::wstring(arrLines[i]));
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"a", L"b", L"c", L"", L"d"}));
}
} // namespace
