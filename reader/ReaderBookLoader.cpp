#include "reader/ReaderBookLoader.h"

#include "book/BookFile.h"
#include "book/BookHost.h"
#include "book/NewBook.h"
#include "book/TempBookFileLock.h"
#include "book/TextBoxLayout.h"
#include "platform/framework/AfxCallGuarded.h"

#include <shlobj.h>

namespace {

// The bytes of the module's book resource; false when it is empty or cannot be loaded.
bool LoadBookResource(HMODULE hModule, HRSRC hInfo, const void*& pBytes, DWORD& dwSize) {
  dwSize = SizeofResource(hModule, hInfo);
  HGLOBAL hData = dwSize ? LoadResource(hModule, hInfo) : nullptr;
  pBytes = hData ? LockResource(hData) : nullptr;
  return pBytes != nullptr;
}

// Creates (or empties) the file and writes the bytes; true when all of them were written.
bool WriteWholeFile(const CString& strPath, const void* pBytes, DWORD dwSize) {
  HANDLE hFile = CreateFileW(strPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return false;
  DWORD dwWritten = 0;
  const BOOL bWritten = WriteFile(hFile, pBytes, dwSize, &dwWritten, nullptr);
  CloseHandle(hFile);
  return bWritten && dwWritten == dwSize;
}

}  // namespace

int NewBook(ReaderBookDocument& doc) { return NewBook(doc, BookType::Normal); }

int LoadBook(ReaderBookDocument& doc, const CString& strPath) { return ReadBookFile(doc, strPath); }

CString ReaderTempBookPath() {
  wchar_t szFolder[MAX_PATH + 1] = {};
  SHGetSpecialFolderPathW(nullptr, szFolder, CSIDL_COMMON_DOCUMENTS, FALSE);
  return CString(szFolder) + L"\\PagoraTemp.efx";
}

BookResourceLoad LoadBookThroughTempFile(const void* pBytes, DWORD dwSize, ReaderBookDocument& doc,
                                         const CString& strAppName, HANDLE hStop) {
  return AfxCallGuarded(
      [&]() -> BookResourceLoad {
        // The file's name is shared by every running reader and by publishing.
        TempBookFileLock lock(hStop, kTempBookFileWait);
        if (hStop && WaitForSingleObject(hStop, 0) == WAIT_OBJECT_0) return BookResourceLoad::GivenUp;
        if (!lock.IsHeld()) return BookResourceLoad::Unreadable;
        const CString strPath = ReaderTempBookPath();
        const bool bRead = WriteWholeFile(strPath, pBytes, dwSize) && LoadBook(doc, strPath) == 1;
        DeleteFileW(strPath);
        if (!bRead) return BookResourceLoad::Unreadable;
        // A book file stores no character places: the pages show it laid out as the editor did.
        LayoutBookText(doc, GetBookHost().GetScale());
        doc.strPath = strAppName;
        return BookResourceLoad::Read;
      },
      [] { return BookResourceLoad::Unreadable; });
}

BookResourceLoad ExtractBookResource(HMODULE hModule, ReaderBookDocument& doc,
                                     const CString& strAppName, HANDLE hStop) {
  const HRSRC hInfo = FindResourceW(hModule, MAKEINTRESOURCEW(IDR_BOOKDATA), MAKEINTRESOURCEW(10));
  if (!hInfo) return BookResourceLoad::NoBook;
  const void* pBytes = nullptr;
  DWORD dwSize = 0;
  if (!LoadBookResource(hModule, hInfo, pBytes, dwSize)) return BookResourceLoad::Unreadable;
  return LoadBookThroughTempFile(pBytes, dwSize, doc, strAppName, hStop);
}
