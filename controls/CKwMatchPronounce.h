// Finding an item by typing: the first letters of a Latin text, or the pinyin letters of a
// Chinese one (for 中国: z, zg, zhg or zhongguo). The combo box, its auto-complete popup and the
// list box each hold a matcher for their type-ahead; the pinyin of every character comes from the
// program's table resource "IDR_TXT_GB2312" (type "TXT"), read once per process.
#pragma once
#include <windows.h>

#include "platform/framework/Framework.h"

namespace NS_KwWinCtrl {

// The text upper-cased as the system's locale does it (LCMAP_UPPERCASE).
CString UpperCaseText(const CString& text);
// The text lower-cased the same way (LCMAP_LOWERCASE).
CString LowerCaseText(const CString& text);

// The type-ahead text after the key ch at time now, the previous key having come at last: a key
// more than 400 ms after the previous one starts a new search (Backspace included); otherwise
// Backspace removes the last character and any other key is appended.
CString TypeAheadStep(const CString& text, DWORD last, DWORD now, WCHAR ch);

// Reads the table's lines "character:pinyin" from the bytes of the resource (ANSI code page, lines
// ending in CR LF), up to its end or its first zero byte, into map. Lines without a colon, or with
// nothing before it, are skipped; a last line without its line feed is not read.
void ReadPinyinTable(const char* bytes, DWORD size, CMapStringToString& map);

class CKwMatchPronounce {
 public:
  // Reads the pinyin table when no matcher has read it yet.
  CKwMatchPronounce();
  virtual ~CKwMatchPronounce();

  // Reads the table resource of the resource module into the process's map; a missing resource
  // is only reported to the debugger, and the next matcher tries again.
  static void LoadPinyinTable();
  // The pinyin letters of a character above 255 ("" without a table entry); a character below 256
  // stands for itself.
  static CString PinyinOfChar(WCHAR ch);
  // No character above 256 (an empty text is narrow).
  static BOOL IsNarrowText(const CString& text);
  // The typed letters occur in order in letters, the first typed letter being its first letter;
  // case does not matter.
  static BOOL MatchLetterSequence(const CString& letters, const CString& typed);
  // A narrow item matches a case-insensitive prefix; any other item matches by the pinyin of its
  // characters (one typed letter: the first letter of the first character's pinyin).
  static BOOL MatchPronounce(const CString& item, const CString& typed);

  // Adds the key to this matcher's type-ahead text (see TypeAheadStep) and returns it.
  CString TypeAheadAppend(WCHAR ch);

 private:
  CString m_typeAhead;
  DWORD m_lastKeyTime = 0;
};

}  // namespace NS_KwWinCtrl
