/*
 * Matches typed letters against item texts and collects those letters from key presses. The first
 * matcher constructed fills a process-wide map from character to pinyin, which PinyinOfChar reads
 * for MatchPronounce. That method compares narrow items by prefix and turns other items into one
 * string of letters for MatchLetterSequence. Only the type-ahead text and the time of its last key
 * belong to a single matcher.
 */
#include "controls/CKwMatchPronounce.h"

#include <cstring>
#include <vector>

namespace NS_KwWinCtrl {

namespace {

// Key time-outs of type-ahead: keys further apart than this start a new search.
constexpr LONG kTypeAheadPauseMs = 400;

// The process's pinyin map: one-character keys, their letters as values.
CMapStringToString& PinyinMap() {
  static CMapStringToString map(10);
  return map;
}

bool g_pinyinLoaded = false;

CString MapCase(const CString& text, DWORD flag) {
  CString mapped = text;
  if (mapped.GetLength() > 0) {
    LPWSTR buffer = mapped.GetBuffer();
    // Source and destination are the same buffer, which the API permits for plain case mapping;
    // the length stays as it was. Empty texts are left out because the call rejects a length of
    // zero.
    LCMapStringW(LOCALE_USER_DEFAULT, flag, buffer, mapped.GetLength(), buffer,
                 mapped.GetLength());
    mapped.ReleaseBuffer(mapped.GetLength());
  }
  return mapped;
}

}  // namespace

CString UpperCaseText(const CString& text) { return MapCase(text, LCMAP_UPPERCASE); }

CString LowerCaseText(const CString& text) { return MapCase(text, LCMAP_LOWERCASE); }

CString TypeAheadStep(const CString& text, DWORD last, DWORD now, WCHAR ch) {
  // The unsigned subtraction survives the tick counter's wrap: last 0xFFFFFF00 and now 0x64 give
  // 356 ms, still the same search. Exactly 400 ms also continues it.
  if (static_cast<LONG>(now - last) > kTypeAheadPauseMs) return CString(ch, 1);
  CString next = text;
  if (ch == VK_BACK) {
    if (next.GetLength() > 0) next.Delete(next.GetLength() - 1);
  } else {
    next += ch;
  }
  return next;
}

void ReadPinyinTable(const char* bytes, DWORD size, CMapStringToString& map) {
  // The resource need not hold a zero byte: only its own bytes are read.
  const void* zero = std::memchr(bytes, 0, size);
  const int length = static_cast<int>(zero ? static_cast<const char*>(zero) - bytes : size);
  std::vector<wchar_t> wide(static_cast<size_t>(length) + 1);
  const int units = length > 0 ? MultiByteToWideChar(CP_ACP, 0, bytes, length, wide.data(), length)
                               : 0;
  const CString text(wide.data(), units);
  map.RemoveAll();
  for (int p = 0;;) {
    const int feed = text.Find(L'\n', p);
    if (feed < 0) break;
    // The length stops one short of the line feed to drop the carriage return: in "中:zhong" with
    // CR LF the feed is at 8, so 7 characters are taken. A bare line feed would give -1, hence the
    // floor at 0.
    const CString line = text.Mid(p, feed - 1 - p > 0 ? feed - 1 - p : 0);
    p = feed + 1;
    const int colon = line.Find(L':');
    if (colon <= 0) continue;
    map[line.Left(colon)] = line.Mid(colon + 1);
  }
}

CKwMatchPronounce::CKwMatchPronounce() {
  if (!g_pinyinLoaded) LoadPinyinTable();
}

CKwMatchPronounce::~CKwMatchPronounce() = default;

void CKwMatchPronounce::LoadPinyinTable() {
  const HINSTANCE module = AfxGetResourceHandle();
  const HRSRC found = FindResourceW(module, L"IDR_TXT_GB2312", L"TXT");
  const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!bytes) {
    OutputDebugStringW(L"加载拼音字库文件失败：");
    return;
  }
  ReadPinyinTable(bytes, SizeofResource(module, found), PinyinMap());
  g_pinyinLoaded = true;
}

CString CKwMatchPronounce::PinyinOfChar(WCHAR ch) {
  if (ch < 256) return CString(ch, 1);
  CString pinyin;
  PinyinMap().Lookup(CString(ch, 1), pinyin);
  return pinyin;
}

BOOL CKwMatchPronounce::IsNarrowText(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] > 256) return FALSE;
  }
  return TRUE;
}

BOOL CKwMatchPronounce::MatchLetterSequence(const CString& letters, const CString& typed) {
  if (letters.IsEmpty() || typed.IsEmpty()) return FALSE;
  const CString upperLetters = UpperCaseText(letters);
  const CString upperTyped = UpperCaseText(typed);
  if (upperLetters[0] != upperTyped[0]) return FALSE;
  int i = 0;
  for (int t = 0; t < upperTyped.GetLength(); ++t) {
    const int k = upperLetters.Find(upperTyped[t], i);
    if (k < 0) return FALSE;
    // The search goes on behind the letter just found, so each letter is used once. In ZHONGGUO,
    // ZGG matches at 0, 4 and 5, while ZGGG finds no third G and fails.
    i = k + 1;
  }
  return TRUE;
}

BOOL CKwMatchPronounce::MatchPronounce(const CString& item, const CString& typed) {
  // An empty typed text matches any narrow item, being a prefix of length 0, but no other item.
  // Past this branch the item has at least one character, so item[0] exists.
  if (IsNarrowText(item)) {
    const CString upperTyped = UpperCaseText(typed);
    return UpperCaseText(item).Left(upperTyped.GetLength()) == upperTyped;
  }
  if (typed.IsEmpty()) return FALSE;
  if (typed.GetLength() == 1) {
    const CString pinyin = UpperCaseText(PinyinOfChar(item[0]));
    return !pinyin.IsEmpty() && pinyin[0] == UpperCaseText(typed)[0];
  }
  CString letters;
  for (int i = 0; i < item.GetLength(); ++i) letters += PinyinOfChar(item[i]);
  return MatchLetterSequence(letters, typed);
}

CString CKwMatchPronounce::TypeAheadAppend(WCHAR ch) {
  m_typeAhead = TypeAheadStep(m_typeAhead, m_lastKeyTime, GetTickCount(), ch);
  m_lastKeyTime = GetTickCount();
  return m_typeAhead;
}

}  // namespace NS_KwWinCtrl
