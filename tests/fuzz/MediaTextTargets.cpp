/*
 * Drives three file readers with mutated text and tags. Each Run writes the input under a fixed
 * name in the target's own scratch folder and hands that path to the reader. The lyric and
 * dictionary seeds come in a one-byte and a UTF-16 form, built by the shared helpers, so both
 * encodings are mutated. The checks are few: lyric times are not negative and tag fields are no
 * longer than their bytes, while the dictionary only has to get through loading, lookup and
 * release.
 */
#include "tests/fuzz/MediaTextTargets.h"

#include "book/Id3v1Tag.h"
#include "book/Lyric.h"
#include "controls/StringDictionary.h"

#include <gtest/gtest.h>

namespace {

// The low byte goes first, as the FF FE mark announces: U+6625 is stored as 25 66.
std::vector<BYTE> Utf16WithMark(const CString& strText) {
  std::vector<BYTE> bytes = {0xFF, 0xFE};
  for (int i = 0; i < strText.GetLength(); ++i) {
    bytes.push_back(static_cast<BYTE>(strText[i] & 0xFF));
    bytes.push_back(static_cast<BYTE>(strText[i] >> 8));
  }
  return bytes;
}

// Only the low byte of each character is kept, so the text must stay below U+0100. The callers see
// to that: the lyric seed adds its Chinese line to the UTF-16 form alone, and the dictionary seed
// swaps its Chinese values for English ones first.
std::vector<BYTE> Ansi(const CString& strText) {
  std::vector<BYTE> bytes;
  for (int i = 0; i < strText.GetLength(); ++i) bytes.push_back(static_cast<BYTE>(strText[i]));
  return bytes;
}

FuzzSeed TextSeed(std::vector<BYTE> bytes, std::vector<std::string> tokens) {
  FuzzSeed seed;
  seed.bytes = std::move(bytes);
  seed.tokens = std::move(tokens);
  return seed;
}

}  // namespace

std::vector<FuzzSeed> LyricTarget::MakeSeeds() {
  CLyric lyric;
  const wchar_t* const kTags[] = {L"00:01.50", L"00:12.00", L"01:02.03", L"59:59.99"};
  for (const wchar_t* pszTag : kTags) {
    int nIndex = 0;
    lyric.InsertLine(pszTag, nIndex);
    lyric.arrLines[nIndex].strText = L"line ";
    lyric.arrLines[nIndex].strText += pszTag;
  }
  CString strText = L"[ti:title]\r\n[ar:someone]\r\n[00:03.00][00:40.00]twice\r\n" + lyric.ToText();
  strText.Replace(L"\n", L"\r\n");
  CString strChinese = strText + L"[02:00.00]\u6625\u6C5F\u82B1\u6708\u591C\r\n";
  const std::vector<std::string> tokens = {"[", "]", "[00:00.00]", "[99:99.99]", "[-1:00.00]",
                                           ":", ".", "\r\n", "\n", "\r", "[0:0.0]"};
  return {TextSeed(Ansi(strText), tokens), TextSeed(Utf16WithMark(strChinese), tokens)};
}

void LyricTarget::Run(const std::vector<BYTE>& input) {
  const std::wstring path = folder_.File(L"song.lrc");
  ScratchFolder::WriteBytes(path, input);
  CLyric lyric;
  lyric.LoadLrc(path.c_str());
  // This must hold for damaged tags too; one of the tokens is a time with a minus sign.
  for (const LyricLine& line : lyric.arrLines) EXPECT_GE(line.nTime, 0);
  // Sorting and lookup run on whatever was loaded. Their results are not compared with anything.
  lyric.SortByTime();
  int nIndex = 0;
  lyric.FindLine(1000, nIndex);
}

std::vector<FuzzSeed> Id3v1Target::MakeSeeds() {
  std::vector<BYTE> bytes(300, 0x55);
  // The parts add up to the 128 bytes of an ID3v1 tag: 3 + 30 + 30 + 30 + 4 + 28 + 3. The title is
  // padded with zeros, the comment with spaces, and the next two fields are filled to the last
  // byte, so a reader meets each way a field can end.
  const std::string tag = std::string("TAG") + std::string("Title of the song", 17) +
                          std::string(13, '\0') + std::string(30, 'A') + std::string(30, 'B') +
                          "1999" + std::string("comment", 7) + std::string(21, ' ') +
                          std::string("\0\x05\x11", 3);
  bytes.insert(bytes.end(), tag.begin(), tag.end());
  FuzzSeed seed;
  seed.bytes = bytes;
  seed.tokens = {"TAG", std::string(30, '\xB4'), std::string(1, '\0')};
  // The second seed is the tag alone, so it starts at offset 0 instead of 300.
  FuzzSeed shortFile;
  shortFile.bytes.assign(tag.begin(), tag.end());
  return {seed, shortFile};
}

void Id3v1Target::Run(const std::vector<BYTE>& input) {
  const std::wstring path = folder_.File(L"song.mp3");
  ScratchFolder::WriteBytes(path, input);
  Id3v1Tag tag;
  // An input that does not open or holds no readable tag is an ordinary outcome, not a failure.
  if (!tag.OpenFile(path.c_str())) return;
  if (ReadId3v1Tag(tag) != 0) return;
  // No field gives more characters than its bytes.
  EXPECT_LE(tag.GetTitle().GetLength(), 30);
  EXPECT_LE(tag.GetArtist().GetLength(), 30);
  EXPECT_LE(tag.GetAlbum().GetLength(), 30);
  EXPECT_LE(tag.GetYear().GetLength(), 4);
  EXPECT_LE(tag.GetComment().GetLength(), 30);
}

std::vector<FuzzSeed> DictionaryTarget::MakeSeeds() {
  // The odd lines matter here: one without an equals sign, one with an empty key, one whose value
  // starts with an equals sign, a 300-character value and a last line without an end.
  const CString strText =
      L"IDS_OK=\u786E\u5B9A\r\nIDS_CANCEL=\u53D6\u6D88\r\nno equals sign\r\n=empty key\r\n"
      L"key==two\r\nIDS_LONG=" +
      CString(L'x', 300) + L"\r\nlast=without line end";
  const std::vector<std::string> tokens = {"=", "\r\n", "\n", "\r", std::string(1, '\0'), "\xFF\xFE"};
  CString strAnsi = strText;
  strAnsi.Replace(L"\u786E\u5B9A", L"ok");
  strAnsi.Replace(L"\u53D6\u6D88", L"cancel");
  return {TextSeed(Ansi(strAnsi), tokens), TextSeed(Utf16WithMark(strText), tokens)};
}

void DictionaryTarget::Run(const std::vector<BYTE>& input) {
  const std::wstring path = folder_.File(L"Pagora_StringTable.ini");
  ScratchFolder::WriteBytes(path, input);
  NS_KwWinCtrl::LoadStringDictionary(path.c_str());
  NS_KwWinCtrl::TranslateText(L"IDS_OK");
  NS_KwWinCtrl::TranslateText(L"");
  // The dictionary lives behind these free functions, not in the target, so it is released before
  // the next input is loaded.
  NS_KwWinCtrl::FreeStringDictionary();
}
