// The programs say they can use addresses above 2 GB (a 32-bit program then gets 4 GB on 64-bit
// Windows). Here the books and their pictures are written, published, taken out and decoded with
// every new allocation above that line: the lower 2 GB are reserved whole and the heap's free
// room there is taken first, so code that keeps an address in a signed number would go wrong.
#include "reader/CPagoraReaderApp.h"
#include "reader/ReaderBookLoader.h"

#include "book/BookFile.h"
#include "book/BookStorage.h"
#include "book/NewBook.h"
#include "tests/book/BookEquality.h"
#include "tests/book/SampleBooks.h"
#include "tests/book/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

CPagoraReaderApp theApp;

namespace {

using Bytes = std::vector<BYTE>;
constexpr uintptr_t kTwoGb = uintptr_t{1} << 31;

bool IsHigh(const void* p) { return reinterpret_cast<uintptr_t>(p) >= kTwoGb; }

// Keeps every address below 2 GB taken while it lives: the free regions reserved, and the C
// heap's free blocks there allocated, size by size, until the heap hands out a block above.
class LowAddressesTaken {
 public:
  LowAddressesTaken() {
    MEMORY_BASIC_INFORMATION mbi;
    for (uintptr_t at = 0x10000; at < kTwoGb;
         at = reinterpret_cast<uintptr_t>(mbi.BaseAddress) + mbi.RegionSize) {
      if (!::VirtualQuery(reinterpret_cast<void*>(at), &mbi, sizeof mbi)) break;
      if (mbi.State != MEM_FREE) continue;
      const uintptr_t base = (reinterpret_cast<uintptr_t>(mbi.BaseAddress) + 0xFFFF) & ~uintptr_t{0xFFFF};
      const uintptr_t end =
          std::min<uintptr_t>(reinterpret_cast<uintptr_t>(mbi.BaseAddress) + mbi.RegionSize, kTwoGb);
      if (base >= end) continue;
      if (void* p = ::VirtualAlloc(reinterpret_cast<void*>(base), end - base, MEM_RESERVE, PAGE_NOACCESS))
        reserved_.push_back(p);
    }
    for (size_t size : {size_t{1} << 20, size_t{64} << 10, size_t{4096}, size_t{256}, size_t{16}}) {
      for (;;) {
        void* p = std::malloc(size);
        if (!p) return;
        if (IsHigh(p)) {
          std::free(p);
          break;
        }
        heapBlocks_.push_back(p);
      }
    }
    high_ = true;
  }
  ~LowAddressesTaken() {
    for (void* p : heapBlocks_) std::free(p);
    for (void* p : reserved_) ::VirtualFree(p, 0, MEM_RELEASE);
  }
  LowAddressesTaken(const LowAddressesTaken&) = delete;
  LowAddressesTaken& operator=(const LowAddressesTaken&) = delete;

  // False where the platform gives the program nothing above 2 GB.
  bool HeapIsHigh() const { return high_; }

 private:
  std::vector<void*> reserved_;
  std::vector<void*> heapBlocks_;
  bool high_ = false;
};

class HighAddressTest : public testing::Test {
 protected:
  HighAddressTest() : m_fOldScale(theApp.fScale), m_strOldTemp(theApp.strTempDir) {
    CreateDirectoryW(folder.File(L"temp\\").c_str(), nullptr);
    CreateDirectoryW(folder.File(L"source\\").c_str(), nullptr);
    theApp.strTempDir = folder.File(L"temp\\").c_str();
    theApp.fScale = 1.0f;
  }
  ~HighAddressTest() override {
    theApp.fScale = m_fOldScale;
    theApp.strTempDir = m_strOldTemp;
  }

  ScratchFolder folder;

 private:
  float m_fOldScale;
  CString m_strOldTemp;
};

// The pictures' pixels and the pages of a book read above 2 GB are there; the book is the one
// written below, and written again it gives the same bytes.
TEST_F(HighAddressTest, BooksAndPicturesWorkAbove2Gb) {
  const std::wstring bookPath = folder.File(L"book.efx");
  BookDocument source;
  BuildSampleBook(source, BookType::Album, MediaKindsOfType(BookType::Album), folder.File(L"source\\"));
  ASSERT_TRUE(WriteScrambledBookFile(source, bookPath.c_str()));
  const Bytes written = ScratchFolder::ReadBytes(bookPath);

  LowAddressesTaken low;
  if (!low.HeapIsHigh()) GTEST_SKIP() << "the platform gives this program no memory above 2 GB";

  // The authoring program's side: read, pictures decoded by the image kit, written again.
  {
    BookDocument read;
    ASSERT_EQ(1, ReadBookFile(read, bookPath.c_str()));
    const std::vector<BookPage>& pages = read.sections[SectionId::Content].arrPages;
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(IsHigh(pages.data()));
    ExpectSameBook(source, read, 1.0f);
    const std::wstring again = folder.File(L"again.efx");
    ASSERT_TRUE(WriteScrambledBookFile(read, again.c_str()));
    EXPECT_TRUE(ScratchFolder::ReadBytes(again) == written);
  }

  // The reader's side: the book published into a program, taken out of its resources, its
  // pictures decoded by the reader's image class.
  wchar_t szSelf[MAX_PATH];
  GetModuleFileNameW(nullptr, szSelf, MAX_PATH);
  const std::wstring program = folder.File(L"Story.exe");
  ASSERT_TRUE(CopyFileW(szSelf, program.c_str(), FALSE));
  ASSERT_EQ(0, PutBookResource(static_cast<DWORD>(written.size()), program.c_str(), IDR_BOOKDATA,
                               bookPath.c_str()));
  HMODULE hProgram = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, hProgram);
  ReaderBookDocument doc;
  NewBook(doc);
  EXPECT_EQ(BookResourceLoad::Read, ExtractBookResource(hProgram, doc, L"Story"));
  EXPECT_TRUE(IsHigh(doc.sections[SectionId::Content].arrPages.data()));
  // The pictures are read from the program's resource.
  ExpectSameBook(source, doc, 1.0f);
  doc = ReaderBookDocument();
  FreeLibrary(hProgram);
}

}  // namespace
