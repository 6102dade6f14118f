/*
 * Implements CString on top of one std::wstring, m_text. Narrow input passes through FromNarrow,
 * cutting through ClipRange, formatting through AppendWideFormat, and the comparison operators
 * through Compare. Null text pointers count as empty text in construction, assignment, appending
 * and comparison. Methods taking text that may point into the string itself copy it before
 * changing m_text.
 */
#include "platform/framework/CString.h"

#include <cwchar>
#include <cwctype>

#include "platform/framework/AfxModule.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/WideFormat.h"

namespace {

// Converts in two passes, measuring and then filling. A length of -1 means zero-terminated text;
// null, empty or unconvertible text gives an empty string.
std::wstring FromNarrow(const char* text, int length) {
  if (!text || length == 0) return std::wstring();
  const int count = MultiByteToWideChar(CP_THREAD_ACP, 0, text, length, nullptr, 0);
  if (count <= 0) return std::wstring();
  std::wstring wide(count, L'\0');
  MultiByteToWideChar(CP_THREAD_ACP, 0, text, length, &wide[0], count);
  // A length of -1 converted the terminator too.
  if (length < 0 && !wide.empty() && wide.back() == L'\0') wide.pop_back();
  return wide;
}

// Clips [first, first + count) to [0, length]; 64-bit so that huge counts cannot wrap.
void ClipRange(int length, long long& first, long long& count) {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  // first must be settled before count is cut against it. For length 5, (3, 10) becomes (3, 2) and
  // (9, 1) becomes (5, 0). A negative first moves to 0 without shortening count.
  if (first > length) first = length;
  if (first + count > length) count = length - first;
}

bool IsInSet(wchar_t ch, LPCWSTR set) {
  // wcschr also finds the terminator, so without the zero test a 0 character would belong to every
  // set.
  return set && ch != L'\0' && std::wcschr(set, ch) != nullptr;
}

}  // namespace

CString::CString(LPCWSTR text) {
  if (text) m_text = text;
}

CString::CString(LPCWSTR text, int length) {
  if (text && length > 0) m_text.assign(text, length);
}

CString::CString(const char* text) : m_text(FromNarrow(text, -1)) {}

// A negative length becomes 0 here, because FromNarrow would take -1 as "up to the terminator".
CString::CString(const char* text, int length) : m_text(FromNarrow(text, length > 0 ? length : 0)) {}

CString::CString(wchar_t ch, int repeat) {
  if (repeat > 0) m_text.assign(repeat, ch);
}

CString& CString::operator=(LPCWSTR text) {
  // The text may point into this string.
  m_text = std::wstring(text ? text : L"");
  return *this;
}

CString& CString::operator=(const char* text) {
  m_text = FromNarrow(text, -1);
  return *this;
}

CString& CString::operator=(wchar_t ch) {
  m_text.assign(1, ch);
  return *this;
}

wchar_t CString::GetAt(int index) const {
  // index may equal the length, since c_str() has its terminating 0 there. SetAt excludes that
  // position.
  if (index < 0 || index > GetLength()) AfxThrowInvalidArgException();
  return m_text.c_str()[index];
}

void CString::SetAt(int index, wchar_t ch) {
  if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
  m_text[index] = ch;
}

CString CString::Left(int count) const {
  return Mid(0, count);
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  if (count >= GetLength()) return *this;
  // The two checks above keep this start between 0 and the length: Right(2) of "hello" is Mid(3,
  // 2), "lo".
  return Mid(GetLength() - count, count);
}

CString CString::Mid(int first) const {
  // The full length is always enough; ClipRange cuts it down to what follows first.
  return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
  long long start = first;
  long long n = count;
  ClipRange(GetLength(), start, n);
  CString part;
  part.m_text.assign(m_text, static_cast<size_t>(start), static_cast<size_t>(n));
  return part;
}

int CString::Find(wchar_t ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const size_t at = m_text.find(ch, start);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCWSTR sub, int start) const {
  // Unlike the character search, start may equal the length: an empty sub is found there.
  if (!sub || start < 0 || start > GetLength()) return -1;
  const size_t at = m_text.find(sub, start);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const {
  const size_t at = m_text.rfind(ch);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
  int count = 0;
  for (wchar_t& ch : m_text) {
    if (ch == oldCh) {
      ch = newCh;
      ++count;
    }
  }
  return count;
}

int CString::Replace(LPCWSTR oldText, LPCWSTR newText) {
  // An empty search text would match without moving pos forward, and the loop would never end.
  if (!oldText || !*oldText) return 0;
  // Both texts are copied, as either may point into m_text.
  const std::wstring from(oldText);
  const std::wstring to(newText ? newText : L"");
  std::wstring result;
  int count = 0;
  size_t pos = 0;
  // The search resumes behind each hit in the old text, so inserted text is not searched again:
  // replacing "a" by "aa" in "aa" gives "aaaa" and returns 2. Hits do not overlap: "aa" occurs
  // once in "aaa".
  for (size_t hit; (hit = m_text.find(from, pos)) != std::wstring::npos; pos = hit + from.size()) {
    result.append(m_text, pos, hit - pos);
    result += to;
    ++count;
  }
  if (count == 0) return 0;
  // Adds the tail behind the last hit.
  result.append(m_text, pos, std::wstring::npos);
  m_text.swap(result);
  return count;
}

int CString::Remove(wchar_t ch) {
  const size_t before = m_text.size();
  std::wstring kept;
  kept.reserve(before);
  for (wchar_t c : m_text) {
    if (c != ch) kept += c;
  }
  m_text.swap(kept);
  return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, wchar_t ch) {
  if (ch == L'\0') return GetLength();
  const wchar_t text[2] = {ch, L'\0'};
  return Insert(index, text);
}

int CString::Insert(int index, LPCWSTR text) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  // The temporary guards against text that points into m_text, which the insertion may move.
  if (text) m_text.insert(index, std::wstring(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  long long first = index;
  long long n = count;
  // Makes out-of-range requests harmless: on "hello", Delete(3, 10) removes two characters and
  // Delete(9) none.
  ClipRange(GetLength(), first, n);
  m_text.erase(static_cast<size_t>(first), static_cast<size_t>(n));
  return GetLength();
}

CString& CString::Trim() {
  // Cutting the tail first leaves TrimLeft fewer characters to shift.
  return TrimRight().TrimLeft();
}

CString& CString::Trim(wchar_t target) {
  return TrimRight(target).TrimLeft(target);
}

CString& CString::Trim(LPCWSTR targets) {
  return TrimRight(targets).TrimLeft(targets);
}

CString& CString::TrimLeft() {
  size_t n = 0;
  while (n < m_text.size() && std::iswspace(m_text[n])) ++n;
  // One erase after counting moves the remaining characters once instead of once per trimmed
  // character.
  m_text.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(wchar_t target) {
  size_t n = 0;
  while (n < m_text.size() && m_text[n] == target) ++n;
  m_text.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(LPCWSTR targets) {
  // With null targets IsInSet is false, so nothing is trimmed.
  size_t n = 0;
  while (n < m_text.size() && IsInSet(m_text[n], targets)) ++n;
  m_text.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = m_text.size();
  while (n > 0 && std::iswspace(m_text[n - 1])) --n;
  m_text.resize(n);
  return *this;
}

CString& CString::TrimRight(wchar_t target) {
  size_t n = m_text.size();
  while (n > 0 && m_text[n - 1] == target) --n;
  m_text.resize(n);
  return *this;
}

CString& CString::TrimRight(LPCWSTR targets) {
  size_t n = m_text.size();
  while (n > 0 && IsInSet(m_text[n - 1], targets)) --n;
  m_text.resize(n);
  return *this;
}

CString& CString::MakeUpper() {
  // Works in place with an explicit length, so a 0 inside the text does not stop it.
  if (!m_text.empty()) CharUpperBuffW(&m_text[0], static_cast<DWORD>(m_text.size()));
  return *this;
}

CString& CString::MakeLower() {
  if (!m_text.empty()) CharLowerBuffW(&m_text[0], static_cast<DWORD>(m_text.size()));
  return *this;
}

int CString::Compare(LPCWSTR other) const {
  // wcscmp stops at the first 0, so characters behind an embedded 0 take no part, here or in the
  // operators built on this.
  return std::wcscmp(m_text.c_str(), other ? other : L"");
}

int CString::CompareNoCase(LPCWSTR other) const {
  const int result = CompareStringOrdinal(m_text.c_str(), -1, other ? other : L"", -1, TRUE);
  // Maps the API's result codes to the sign convention of Compare.
  return result == CSTR_LESS_THAN ? -1 : result == CSTR_GREATER_THAN ? 1 : 0;
}

LPWSTR CString::GetBuffer() {
  // Valid for an empty string too: it then points at the terminator.
  return &m_text[0];
}

LPWSTR CString::GetBuffer(int minLength) {
  // Only grows. After GetBuffer(260) on "abc", GetLength() reports 260 until ReleaseBuffer; the
  // added characters are 0, which lets ReleaseBuffer(-1) find the end.
  if (minLength > GetLength()) m_text.resize(minLength);
  return &m_text[0];
}

LPWSTR CString::GetBufferSetLength(int length) {
  // Sets the length exactly, cutting longer text; a negative length counts as 0.
  m_text.resize(length > 0 ? length : 0);
  return &m_text[0];
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    newLength = static_cast<int>(std::wcslen(m_text.c_str()));
  }
  // Only shortens: a newLength beyond the current length is ignored.
  if (newLength < GetLength()) m_text.resize(newLength);
}

BOOL CString::LoadString(UINT id) {
  m_text.clear();
  // A string table resource holds 16 strings, each a length word followed by its characters.
  const HINSTANCE module = AfxGetResourceHandle();
  // Resource type 6 is RT_STRING, and its blocks are numbered from 1. Id 100 lies in block 100 /
  // 16 + 1 = 7, behind 100 % 16 = 4 other strings.
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id / 16 + 1), MAKEINTRESOURCEW(6));
  if (!found) return FALSE;
  const HGLOBAL loaded = LoadResource(module, found);
  const auto* words = loaded ? static_cast<const WORD*>(LockResource(loaded)) : nullptr;
  if (!words) return FALSE;
  const DWORD totalWords = SizeofResource(module, found) / sizeof(WORD);
  DWORD at = 0;
  for (UINT skip = id % 16; skip > 0; --skip) {
    if (at >= totalWords) return FALSE;
    // Steps over the length word and its characters; an empty entry is just the length word.
    at += 1 + words[at];
  }
  // A length of 0 marks an unused id. The last test keeps the characters within the resource.
  if (at >= totalWords || words[at] == 0 || at + 1 + words[at] > totalWords) return FALSE;
  m_text.assign(reinterpret_cast<const wchar_t*>(words + at + 1), words[at]);
  return TRUE;
}

void CString::FormatV(LPCWSTR format, va_list args) {
  // Built apart from m_text, because an argument may point to this string's own characters, as in
  // s.Format(L"%s!", s).
  std::wstring text;
  AppendWideFormat(text, format, args);
  m_text.swap(text);
}

void CString::FormatArgs(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

CString& CString::operator+=(const CString& text) {
  m_text += text.m_text;
  return *this;
}

CString& CString::operator+=(LPCWSTR text) {
  // The copy covers text that points into m_text.
  if (text) m_text += std::wstring(text);
  return *this;
}

CString& CString::operator+=(const char* text) {
  m_text += FromNarrow(text, -1);
  return *this;
}

CString& CString::operator+=(wchar_t ch) {
  m_text += ch;
  return *this;
}

CString operator+(const CString& a, const CString& b) {
  // The result starts as a copy, so neither operand changes.
  CString sum(a);
  sum += b;
  return sum;
}

CString operator+(const CString& a, LPCWSTR b) {
  CString sum(a);
  sum += b;
  return sum;
}

CString operator+(LPCWSTR a, const CString& b) {
  CString sum(a);
  sum += b;
  return sum;
}

CString operator+(const CString& a, wchar_t b) {
  CString sum(a);
  sum += b;
  return sum;
}

CString operator+(wchar_t a, const CString& b) {
  CString sum(a);
  sum += b;
  return sum;
}

bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
// With the plain text on the left, the CString still does the comparing.
bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
bool operator!=(const CString& a, LPCWSTR b) { return a.Compare(b) != 0; }
bool operator!=(LPCWSTR a, const CString& b) { return b.Compare(a) != 0; }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, LPCWSTR b) { return a.Compare(b) < 0; }
// The operands are swapped here, so the sign test is turned round: a < b holds when b.Compare(a) >
// 0.
bool operator<(LPCWSTR a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, LPCWSTR b) { return a.Compare(b) > 0; }
bool operator>(LPCWSTR a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
