// A private copy of a book file, mapped into memory, that the authoring program's pictures refer
// to instead of holding their bytes: opening a book of photos costs about a copy of its file, the
// photos' bytes come from the system's file cache only when a page shows them or a save writes
// them, and a save may still replace the file the book came from. The copy is unmapped and
// deleted when the last picture that refers to it is gone.
#pragma once
#include "platform/framework/Framework.h"

#include <memory>

// A new empty file of a name of its own ("<prefix>XXXX.tmp") in the folder (trailing backslash
// optional); "" when the folder takes none (the last error says why). The memory of its path is held before the file is
// made, so a file made is always returned, never lost to memory running short.
CString MakeTempFileIn(const CString& strFolder, LPCWSTR pszPrefix);

class BookFileCopy {
 public:
  // Copies the file at the path into the folder (trailing backslash) and maps the copy, read
  // only; nullptr when any of that fails (an empty file, a disk without room, no memory, no
  // address space for the view), and then nothing is left behind.
  static std::shared_ptr<const BookFileCopy> Make(LPCWSTR pszPath, const CString& strFolder);
  ~BookFileCopy();
  BookFileCopy(const BookFileCopy&) = delete;
  BookFileCopy& operator=(const BookFileCopy&) = delete;

  const BYTE* Bytes() const { return m_pView; }
  size_t Size() const { return m_nSize; }
  const CString& Path() const { return m_strPath; }

 private:
  BookFileCopy() = default;

  CString m_strPath;
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  HANDLE m_hMapping = nullptr;
  const BYTE* m_pView = nullptr;
  size_t m_nSize = 0;
};
