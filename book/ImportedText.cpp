/*
 * Turns the raw bytes of a text file into a string, and cuts a string into lines.
 * ReadImportedTextFile loads the bytes and hands them to DecodeImportedText, which looks for a
 * byte-order mark first, then for valid multi-byte UTF-8, and falls back to the ANSI code page.
 * The byte count travels with the pointer all the way, so an embedded NUL ends nothing early and
 * is taken out only after decoding. Nothing is kept between calls.
 */
#include "book/ImportedText.h"

#include "book/CKwStdioFile.h"
#include "book/UntakenFiles.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Text files are small; a length beyond what a string holds is read no further than that.
constexpr ULONGLONG kMaxTextFileBytes = 0x7FFFFFF0u;

bool StartsWith(const BYTE* pBytes, size_t nCount, std::initializer_list<BYTE> mark) {
  return nCount >= mark.size() && std::equal(mark.begin(), mark.end(), pBytes);
}

// The length of the UTF-8 sequence at p (1 to 4), or 0 when none starts there: overlong forms,
// surrogates and values beyond U+10FFFF are not UTF-8.
size_t Utf8SequenceAt(const BYTE* p, size_t nLeft) {
  const BYTE lead = p[0];
  if (lead < 0x80) return 1;
  size_t nLength = 0;
  BYTE low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    nLength = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    nLength = 3;
    // E0 80 80 would be an overlong NUL and ED A0 80 the surrogate U+D800, so these two leads
    // narrow the second byte.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    nLength = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length test comes first: a sequence cut off by the end of the bytes is refused before p[1]
  // is read.
  if (nLeft < nLength || p[1] < low || p[1] > high) return 0;
  for (size_t i = 2; i < nLength; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return nLength;
}

// Valid UTF-8 with at least one multi-byte sequence: plain ASCII reads the same either way, and
// is left to the ANSI code page as before.
bool IsMultiByteUtf8(const BYTE* pBytes, size_t nCount) {
  bool bMultiByte = false;
  for (size_t i = 0; i < nCount;) {
    const size_t nLength = Utf8SequenceAt(pBytes + i, nCount - i);
    // One bad sequence rules out UTF-8 for the whole file: a lone E9 before a space sends all of
    // it to the ANSI code page.
    if (nLength == 0) return false;
    bMultiByte = bMultiByte || nLength > 1;
    i += nLength;
  }
  return bMultiByte;
}

CString FromCodePage(UINT nCodePage, const BYTE* pBytes, size_t nCount) {
  if (nCount == 0) return CString();
  const char* pText = reinterpret_cast<const char*>(pBytes);
  const int nBytes = static_cast<int>(nCount);
  const int nChars = MultiByteToWideChar(nCodePage, 0, pText, nBytes, nullptr, 0);
  if (nChars <= 0) return CString();
  CString strText;
  MultiByteToWideChar(nCodePage, 0, pText, nBytes, strText.GetBufferSetLength(nChars), nChars);
  // The explicit length keeps the text behind an embedded NUL, which a search for the terminator
  // would cut off.
  strText.ReleaseBuffer(nChars);
  return strText;
}

CString FromUtf16(const BYTE* pBytes, size_t nCount, bool bBigEndian) {
  // An odd last byte is dropped: 5 bytes give 2 units.
  std::vector<wchar_t> units(nCount / 2);
  for (size_t i = 0; i < units.size(); ++i) {
    const BYTE first = pBytes[2 * i], second = pBytes[2 * i + 1];
    units[i] = static_cast<wchar_t>(bBigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return CString(units.data(), static_cast<int>(units.size()));
}

}  // namespace

CString DecodeImportedText(const BYTE* pBytes, size_t nCount) {
  // A null pointer or too large a count decodes as empty text; with a count of 0 the tests below
  // do not touch pBytes.
  if (!pBytes || nCount > kMaxTextFileBytes) nCount = 0;
  CString strText;
  if (StartsWith(pBytes, nCount, {0xFF, 0xFE}))
    strText = FromUtf16(pBytes + 2, nCount - 2, false);
  else if (StartsWith(pBytes, nCount, {0xFE, 0xFF}))
    strText = FromUtf16(pBytes + 2, nCount - 2, true);
  else if (StartsWith(pBytes, nCount, {0xEF, 0xBB, 0xBF}))
    strText = FromCodePage(CP_UTF8, pBytes + 3, nCount - 3);
  else if (IsMultiByteUtf8(pBytes, nCount))
    strText = FromCodePage(CP_UTF8, pBytes, nCount);
  else
    strText = FromCodePage(CP_ACP, pBytes, nCount);
  // Only after decoding: in UTF-16 every ASCII character has a zero byte of its own.
  strText.Remove(L'\0');
  return strText;
}

bool ReadImportedTextFile(const CString& strPath, CString& strText) {
  CKwStdioFile file;
  ULONGLONG nFileLength = 0;
  if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary) ||
      !KnownLength(file, nFileLength))
    return false;
  try {
    const ULONGLONG nLength = std::min<ULONGLONG>(nFileLength, kMaxTextFileBytes);
    std::vector<BYTE> bytes(static_cast<size_t>(nLength));
    const UINT nRead = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(nLength));
    file.Close();
    strText = DecodeImportedText(bytes.data(), nRead);
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}

void SplitTextLines(const CString& strText, CStringArray& arrLines) {
  const int nLength = strText.GetLength();
  int nStart = 0;
  for (int i = 0; i < nLength; ++i) {
    const wchar_t ch = strText[i];
    if (ch != L'\r' && ch != L'\n') continue;
    arrLines.Add(strText.Mid(nStart, i - nStart));
    // Steps over the LF of a CR LF, which would otherwise add an empty line: "a\r\n\nb" gives "a",
    // "" and "b".
    if (ch == L'\r' && i + 1 < nLength && strText[i + 1] == L'\n') ++i;
    nStart = i + 1;
  }
  if (nStart < nLength) arrLines.Add(strText.Mid(nStart));
}
