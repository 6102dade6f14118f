/*
 * Feeds mutated book text straight to the parser, with no book file around it. MakeSeeds turns
 * sample books into text bytes; Run parses each input into a cleared document and, when the costly
 * check is due, tests that writing, parsing and writing again gives a stable text.
 */
#include "tests/fuzz/BookTextTarget.h"

#include "book/BookText.h"
#include "tests/book/SampleBooks.h"
#include "tests/fuzz/BookFileTarget.h"

#include <gtest/gtest.h>

namespace {

std::string Utf8(const CString& strText) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, strText, strText.GetLength(), nullptr, 0, nullptr, nullptr);
  // The first call only measures. An empty text or a failed conversion gives 0 and so an empty
  // string.
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, strText, strText.GetLength(), &out[0], n, nullptr, nullptr);
  return out;
}

}  // namespace

// On a screen 960 pixels high (not every unit count has pixels of its own): a text read and
// written, read and written again, is the same text.
BookTextTarget::BookTextTarget() : host_(1.25f) {
  host_.strTempDir = folder_.Path().c_str();
}

std::vector<FuzzSeed> BookTextTarget::MakeSeeds() {
  std::vector<FuzzSeed> seeds;
  for (int nType = 0; nType <= 4; ++nType) {
    BookDocument doc;
    BuildSampleBook(doc, nType, AllMediaKinds(), folder_.Path());
    doc.strAuthor = L"<KwHeadPwd></FT><CLT>";
    FuzzSeed seed;
    const std::vector<char> bytes = BookTextToBytes(WriteBookText(doc));
    seed.bytes.assign(bytes.begin(), bytes.end() - 1);  // without the NUL
    seed.tokens = BookTextTokens();
    seeds.push_back(seed);
  }
  return seeds;
}

void BookTextTarget::Run(const std::vector<BYTE>& input) {
  BookDocument doc;
  ClearBook(doc);
  ParseBookText(doc, BookTextFromBytes(reinterpret_cast<const char*>(input.data()), input.size()));
  // Even a text that lists no fonts or colours must leave one of each.
  EXPECT_FALSE(doc.arrFonts.empty());
  EXPECT_FALSE(doc.arrColors.empty());
  if (!TimeForCostlyCheck(++nRun_)) return;
  // Comes before the first write, since the items it removes would leave traces in that text which
  // the second one lacks.
  AsSavingGivesBack(doc);
  const CString strWritten = WriteBookText(doc);
  BookDocument again;
  ClearBook(again);
  ParseBookText(again, strWritten);
  const CString strAgain = WriteBookText(again);
  int nAt = 0;
  // Finds where the texts part, so the message can show the surroundings: for nAt 100, characters
  // 60 to 179 of each.
  while (nAt < strAgain.GetLength() && nAt < strWritten.GetLength() && strAgain[nAt] == strWritten[nAt])
    ++nAt;
  EXPECT_TRUE(strAgain == strWritten)
      << "the text changed on being read again, from character " << nAt << ": \""
      << Utf8(strWritten.Mid(nAt > 40 ? nAt - 40 : 0, 120)) << "\" became \""
      << Utf8(strAgain.Mid(nAt > 40 ? nAt - 40 : 0, 120)) << "\"";
}
