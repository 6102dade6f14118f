#include "tests/e2e/ReaderCopy.h"

#include "book/BookFile.h"
#include "tests/book/ScratchFolder.h"

bool WriteReaderCopy(const std::wstring& target, const std::vector<BYTE>& book,
                     const wchar_t* reader) {
  const std::wstring source = std::wstring(PAGORA_BIN_DIR) + L"\\" + reader;
  if (!::CopyFileW(source.c_str(), target.c_str(), FALSE)) return false;
  if (book.empty()) return true;
  HANDLE update = ::BeginUpdateResourceW(target.c_str(), FALSE);
  if (!update) return false;
  const BOOL stored =
      ::UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(129), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                        const_cast<BYTE*>(book.data()), static_cast<DWORD>(book.size()));
  return ::EndUpdateResourceW(update, !stored) && stored;
}

bool WriteEbook(const std::wstring& target, const BookDocument& doc, const wchar_t* reader) {
  const std::wstring book = target.substr(0, target.rfind(L'.')) + L".efx";
  return WriteScrambledBookFile(doc, book.c_str()) && WriteReaderCopy(target, ScratchFolder::ReadBytes(book), reader);
}
