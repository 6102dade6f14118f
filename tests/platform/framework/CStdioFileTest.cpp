/*
 * Puts exact bytes into files of a temporary folder, opens them with CStdioFile and compares the
 * lines, bytes and positions that come out; the writing tests read the raw bytes back instead. The
 * open flags decide the conversion: text mode works with one-byte characters and CR LF pairs,
 * binary mode with unchanged UTF-16 units. Written bytes are compared only after the CStdioFile is
 * closed or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/Framework.h"
#include "tests/platform/framework/TempFolder.h"

namespace {

// The ReadString that reports the end must also empty its argument, which the check after the loop
// demands.
std::vector<CString> ReadLines(CStdioFile& file) {
  std::vector<CString> lines;
  CString line;
  while (file.ReadString(line)) lines.push_back(line);
  EXPECT_TRUE(line.IsEmpty());
  return lines;
}

// The explicit size keeps the zero bytes inside the text: L"a" becomes the two bytes 61 00.
std::string Utf16(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

struct LinesCase {
  const char* name;
  std::string bytes;
  UINT type;
  std::vector<const wchar_t*> lines;
};

// CR LF counts as one line end and a lone CR or LF as one each, so CR LF, LF, CR, CR LF, x gives
// four empty lines and then x. Binary mode keeps the byte order mark in the first line and drops
// an odd last byte.
TEST(CStdioFileTest, ReadStringSplitsCrLfLfAndCrLines) {
  const LinesCase cases[] = {
      {"CR LF", "one\r\ntwo\r\n", CFile::typeText, {L"one", L"two"}},
      {"LF", "one\ntwo\n", CFile::typeText, {L"one", L"two"}},
      {"CR", "one\rtwo\r", CFile::typeText, {L"one", L"two"}},
      {"mixed, last line open", "a\r\nb\nc\rd", CFile::typeText, {L"a", L"b", L"c", L"d"}},
      {"empty lines", "\r\n\n\r\r\nx", CFile::typeText, {L"", L"", L"", L"", L"x"}},
      {"empty file", "", CFile::typeText, {}},
      {"bytes are characters", "\xB1\xA3\xB4\xE6\r\n", CFile::typeText, {L"\xB1\xA3\xB4\xE6"}},
      {"UTF-16 CR LF", Utf16(L"\xFEFF保存\r\n文件\r\n"), CFile::typeBinary, {L"\xFEFF保存", L"文件"}},
      {"UTF-16 LF and CR", Utf16(L"a\nb\rc"), CFile::typeBinary, {L"a", L"b", L"c"}},
      {"UTF-16 odd last byte", Utf16(L"ab") + "x", CFile::typeBinary, {L"ab"}},
  };
  for (const LinesCase& c : cases) {
    TempFolder folder;
    CStdioFile file(folder.WriteBytes(L"lines.txt", c.bytes), CFile::modeRead | c.type);
    const std::vector<CString> lines = ReadLines(file);
    // Stops the test on a mismatch, because the loop below indexes both lists with one counter.
    ASSERT_EQ(c.lines.size(), lines.size()) << c.name;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_STREQ(c.lines[i], lines[i]) << c.name << " line " << i;
  }
}

TEST(CStdioFileTest, LongLinesStayWhole) {
  TempFolder folder;
  const std::string line(10000, 'k');
  CStdioFile file(folder.WriteBytes(L"long.txt", line + "\r\n" + line), CFile::modeRead | CFile::typeText);
  const std::vector<CString> lines = ReadLines(file);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(10000, lines[0].GetLength());
  EXPECT_EQ(10000, lines[1].GetLength());
}

// The size includes the terminator, so 5 leaves room for four characters. CR LF arrives as a
// single line feed, which shows that a line is complete; "abcd" and the final "gh" come without
// one.
TEST(CStdioFileTest, BufferReadKeepsALineFeedAndStopsWhenFull) {
  TempFolder folder;
  CStdioFile file(folder.WriteBytes(L"buffer.txt", "abcdef\r\ngh"), CFile::modeRead);
  wchar_t buffer[5];
  EXPECT_STREQ(L"abcd", file.ReadString(buffer, 5));
  EXPECT_STREQ(L"ef\n", file.ReadString(buffer, 5));
  EXPECT_STREQ(L"gh", file.ReadString(buffer, 5));
  EXPECT_EQ(nullptr, file.ReadString(buffer, 5));
}

TEST(CStdioFileTest, PositionCountsOnlyTheBytesHandedOut) {
  TempFolder folder;
  const std::string bom = "\xFF\xFE";
  CStdioFile file(folder.WriteBytes(L"bom.txt", bom + Utf16(L"x\r\ny")), CFile::modeRead | CFile::typeBinary);
  EXPECT_EQ(0u, file.GetPosition());
  char mark[2];
  ASSERT_EQ(2u, file.Read(mark, 2));
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_STREQ(L"x", line);
  // Two bytes each for the mark, x, CR and LF make 8; anything the reader has buffered beyond that
  // must not count.
  EXPECT_EQ(8u, file.GetPosition());
  file.SeekToBegin();
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_STREQ(L"\xFEFFx", line);
}

TEST(CStdioFileTest, TextModeWritesCrLfAndTheThreadCodePage) {
  const LCID saved = GetThreadLocale();
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT));
  TempFolder folder;
  {
    CStdioFile file(folder.Path(L"out.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    file.WriteString(L"保存\n");
    // The CR already in the text stays and the LF is still expanded, giving CR CR LF. Write
    // expands its LF in the same way.
    file.WriteString(L"a\r\nb");
    file.Write("\n", 1);
  }
  SetThreadLocale(saved);
  EXPECT_EQ(std::string("\xB1\xA3\xB4\xE6\r\na\r\r\nb\r\n"), folder.ReadBytes(L"out.txt"));

  {
    CStdioFile file(folder.Path(L"wide.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.WriteString(L"中\n");
  }
  EXPECT_EQ(Utf16(L"中\n"), folder.ReadBytes(L"wide.txt"));
}

// Six bytes are handed out, so the write must start at offset 6 even if more was buffered, and the
// last line feed survives.
TEST(CStdioFileTest, WritingAfterReadingContinuesWhereReadingStopped) {
  TempFolder folder;
  CStdioFile file(folder.WriteBytes(L"rw.txt", "first\nsecond\n"),
                  CFile::modeReadWrite | CFile::typeBinary);
  char first[6];
  ASSERT_EQ(6u, file.Read(first, 6));
  file.Write("SECOND", 6);
  file.Close();
  EXPECT_EQ(std::string("first\nSECOND\n"), folder.ReadBytes(L"rw.txt"));
}

// Unlike ReadString, Read leaves a lone CR alone: six bytes in the file become five.
TEST(CStdioFileTest, TextModeReadTurnsCrLfIntoLf) {
  TempFolder folder;
  CStdioFile file(folder.WriteBytes(L"read.txt", "a\r\nb\rc"), CFile::modeRead | CFile::typeText);
  char bytes[16];
  const UINT got = file.Read(bytes, sizeof bytes);
  EXPECT_EQ(std::string("a\nb\rc"), std::string(bytes, got));
}

}  // namespace
