/*
 * Builds e-books for tests by copying a reader program and storing book bytes in the copy's
 * resources. NewEbook makes a document and passes it to WriteEbook, which writes it as a book file
 * and hands that file's bytes to WriteReaderCopy.
 */
#include "tests/e2e/ReaderCopy.h"

#include "book/BookFile.h"
#include "book/NewBook.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"

bool WriteReaderCopy(const std::wstring& target, const std::vector<BYTE>& book,
                     const wchar_t* reader) {
  const std::wstring source = std::wstring(PAGORA_BIN_DIR) + L"\\" + reader;
  // FALSE lets the copy replace a file already at `target`.
  if (!::CopyFileW(source.c_str(), target.c_str(), FALSE)) return false;
  if (book.empty()) return true;
  HANDLE update = ::BeginUpdateResourceW(target.c_str(), FALSE);
  if (!update) return false;
  const BOOL stored =
      ::UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(129), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                        const_cast<BYTE*>(book.data()), static_cast<DWORD>(book.size()));
  // The update has to be ended in either case; `!stored` discards it when the resource was not
  // accepted.
  return ::EndUpdateResourceW(update, !stored) && stored;
}

bool WriteEbook(const std::wstring& target, const BookDocument& doc, const wchar_t* reader) {
  const std::wstring book = target.substr(0, target.rfind(L'.')) + L".efx";
  // The book file must be written before its bytes are read back, which the order of && ensures.
  return WriteScrambledBookFile(doc, book.c_str()) && WriteReaderCopy(target, ScratchFolder::ReadBytes(book), reader);
}

std::wstring NewEbook(const ScratchFolder& folder, int nType, size_t nContentPages, const wchar_t* name) {
  TestBookHost host;
  host.strTempDir = folder.File(L"work\\").c_str();
  ::CreateDirectoryW(host.strTempDir, nullptr);
  BookDocument doc;
  NewBook(doc, nType);
  auto& pages = doc.sections[SectionId::Content].arrPages;
  // Added pages are copies of the first one, so NewBook has to supply at least one; a smaller
  // count cuts pages off.
  pages.resize(nContentPages, pages.front());
  const std::wstring exe = folder.File(std::wstring(name) + L".exe");
  return WriteEbook(exe, doc) ? exe : std::wstring();
}
