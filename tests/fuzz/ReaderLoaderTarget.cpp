#include "tests/fuzz/ReaderLoaderTarget.h"

#include "book/NewBook.h"
#include "reader/ReaderBookLoader.h"
#include "tests/book/BookEquality.h"
#include "tests/e2e/ProgramFolders.h"
#include "tests/fuzz/BookFileTarget.h"

#include <gtest/gtest.h>

namespace {

// The folder "PagoraTemp.efx" is written to, which the load must leave as it found it.
std::vector<std::wstring> FilesBesideTempBook() {
  const std::wstring folder = FolderOf(TempBookFile());
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE hFind = FindFirstFileW((folder + L"*").c_str(), &found);
  if (hFind == INVALID_HANDLE_VALUE) return names;
  do names.push_back(found.cFileName);
  while (FindNextFileW(hFind, &found));
  FindClose(hFind);
  return names;
}

}  // namespace

ReaderLoaderTarget::ReaderLoaderTarget() : host_(1.25f) {
  for (const wchar_t* pszSub : {L"temp", L"src", L"out"})
    CreateDirectoryW(folder_.File(pszSub).c_str(), nullptr);
  host_.strTempDir = folder_.File(L"temp\\").c_str();
  NewBook(default_, BookType::Normal);
  // An accepted book comes in unmodified: the mark tells a refused one from it.
  default_.bModified = 1;
}

std::vector<FuzzSeed> ReaderLoaderTarget::MakeSeeds() {
  DeleteFileW(TempBookFile().c_str());
  return MakeBookFileSeeds(folder_, true);
}

void ReaderLoaderTarget::Run(const std::vector<BYTE>& input) {
  const std::vector<std::wstring> filesBefore = folder_.ListFiles();
  const std::vector<std::wstring> besideBefore = FilesBesideTempBook();
  ReaderBookDocument doc;
  NewBook(doc);
  doc.bModified = 1;
  const BookResourceLoad result =
      LoadBookResourceBytes(input.data(), static_cast<DWORD>(input.size()), doc, L"Story");
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(TempBookFile().c_str()))
      << "PagoraTemp.efx left behind";
  EXPECT_TRUE(FilesBesideTempBook() == besideBefore) << "files beside PagoraTemp.efx";
  // Only a book that was read replaces the document, and it is named after the program.
  EXPECT_EQ(result == BookResourceLoad::Read, doc.bModified == 0);
  if (doc.bModified == 0) {
    EXPECT_TRUE(doc.strPath == L"Story");
    ++nAccepted_;
  } else {
    ++nRefused_;
    ExpectSameBook(default_, doc, 1.0f);
    EXPECT_TRUE(folder_.ListFiles() == filesBefore) << "a refused book left files behind";
  }
  RemoveFilesMadeSince(folder_, filesBefore);
}

std::string ReaderLoaderTarget::Counts() const {
  return std::to_string(nAccepted_) + " read, " + std::to_string(nRefused_) + " refused";
}
