// The authoring program's start-up group of the control library: the UI string dictionary and
// the Winsock object, constructed before WinMain and destroyed at exit.
#include "controls/StringDictionary.h"

#include "controls/CKwFile.h"
#include "controls/CKwNetPathExchange.h"
#include "platform/framework/AfxCallGuarded.h"

namespace NS_KwWinCtrl {

namespace {

// Zero before any constructor runs, so a lookup during start-up finds no dictionary.
StringDictionary* g_pDictionary = nullptr;

// "key = text" splits at the first "="; a line without one is stored under the empty key.
void AddLine(CMapStringToString& map, const CString& line) {
  int equals = line.Find(L'=');
  if (equals < 0) {
    CString text = line;
    map.SetAt(L"", text.Trim());
    return;
  }
  CString key = line.Left(equals);
  CString text = line.Mid(equals + 1);
  map.SetAt(key.Trim(), text.Trim());
}

bool IsMissingOrEmpty(LPCWSTR path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path, &found);
  if (search == INVALID_HANDLE_VALUE) return true;
  FindClose(search);
  return found.nFileSizeHigh == 0 && found.nFileSizeLow == 0;
}

void ReportLoadError(LPCWSTR path) {
  AfxMessageBox(CString(L"Error in Loading Dictionary ") + path, MB_OK);
}

struct DictionaryAtStartup {
  DictionaryAtStartup() { LoadStringDictionary(StringDictionaryPath()); }
  ~DictionaryAtStartup() { FreeStringDictionary(); }
};

// In this order: the dictionary, then Winsock.
DictionaryAtStartup g_dictionaryAtStartup;
CKwNetPathExchange g_netPathExchange;

}  // namespace

CString StringDictionaryPath() {
  wchar_t module[MAX_PATH + 1] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  CString path = module;
  int dot = path.ReverseFind(L'.');
  if (dot >= 0) path = path.Left(dot);
  return path + L"_StringTable.ini";
}

StringDictionary* GetStringDictionary() {
  return g_pDictionary;
}

void FreeStringDictionary() {
  if (!g_pDictionary) return;
  g_pDictionary->mapStrings.RemoveAll();
  delete g_pDictionary;
  g_pDictionary = nullptr;
}

int LoadStringDictionary(LPCWSTR path) {
  CKwFile file;
  return LoadStringDictionary(path, file);
}

int LoadStringDictionary(LPCWSTR path, CKwFile& file) {
  FreeStringDictionary();
  if (IsMissingOrEmpty(path)) return -1;
  g_pDictionary = new StringDictionary;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText)) return -1;
  // Loaded before WinMain: nothing above this frame could take an exception.
  const bool complete = AfxCallGuarded(
      [&] {
        CString line;
        while (file.ReadString(line)) AddLine(g_pDictionary->mapStrings, line);
        return true;
      },
      [] { return false; });
  if (!complete) {
    ReportLoadError(path);
    return -1;
  }
  g_pDictionary->strFilePath = path;
  return 0;
}

CString TranslateText(LPCWSTR text) {
  if (!text) text = L"";
  CString translated;
  if (g_pDictionary && g_pDictionary->mapStrings.Lookup(text, translated)) return translated;
  return CString(text);
}

}  // namespace NS_KwWinCtrl
