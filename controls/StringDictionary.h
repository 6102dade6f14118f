// The UI string dictionary: an optional key=value file beside the authoring program
// ("<program>_StringTable.ini") that rewords the texts of its controls without a rebuild. It is
// loaded once before the program starts (CKwLibraryStartup); the reader's build has none and shows
// texts as stored.
#pragma once
#include <windows.h>
#include "platform/framework/Framework.h"

namespace NS_KwWinCtrl {

class CKwFile;

struct StringDictionary {
  CString strFilePath;             // set once the whole file has been read
  CMapStringToString mapStrings;   // key text to replacement text, keys compared exactly
};

// The loaded dictionary, or NULL while no dictionary file has been found.
StringDictionary* GetStringDictionary();

// Reads the file into a new dictionary: 0 when it was read to its end; -1 when it is missing or
// empty (no dictionary then), cannot be opened (an empty one), or reading failed, which is
// reported in a message box and keeps the entries read so far. Replaces an earlier dictionary.
int LoadStringDictionary(LPCWSTR path);
// The same, reading through the given (closed) file object.
int LoadStringDictionary(LPCWSTR path, CKwFile& file);
// Frees the dictionary; afterwards every text shows as it is.
void FreeStringDictionary();
// The program file's path with its extension replaced by "_StringTable.ini": the dictionary the
// program loads when it starts.
CString StringDictionaryPath();

// The dictionary's text for the key, or the key itself.
CString TranslateText(LPCWSTR text);

}  // namespace NS_KwWinCtrl
