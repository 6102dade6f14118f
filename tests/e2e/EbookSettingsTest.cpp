// The e-book's settings, end to end on e-books made from books the book library writes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "book/BookFile.h"
#include "tests/book/SampleBooks.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/e2e/ReaderCopy.h"
#include "tests/e2e/ReaderDriver.h"
#include "tests/e2e/ReaderSettingsChecks.h"

namespace {

// Content text that gives the reading line characters to underline on every content page.
constexpr wchar_t kContentText[] =
    L"\u6625\u6C5F\u6F6E\u6C34\u8FDE\u6D77\u5E73\uFF0C\u6D77\u4E0A\u660E\u6708\u5171\u6F6E\u751F"
    L"\u3002\u6EDF\u6EDF\u968F\u6CE2\u5343\u4E07\u91CC\uFF0C\u4F55\u5904\u6625\u6C5F\u65E0\u6708"
    L"\u660E\u3002reading line\n";

class EbookSettings : public testing::Test {
 protected:
  // The book as publishing stores it, in a copy of the reader named after the book.
  std::wstring Publish(const BookDocument& doc, const std::wstring& name) {
    const std::wstring program = scratch_.File(name + L".exe");
    EXPECT_TRUE(WriteEbook(program, doc));
    return program;
  }

  TestBookHost host_;
  ScratchFolder scratch_;
};

TEST_F(EbookSettings, TextBookReadingLine) {
  BookDocument doc;
  BuildSampleBook(doc, BookType::Normal, MediaKinds{}, scratch_.Path());
  for (BookPage& page : doc.sections[SectionId::Content].arrPages) {
    page.arrBoxText[0].clear();
    host_.BuildCharItems(doc.arrFonts, page.arrBoxText[0], kContentText, 16, 0, FW_NORMAL);
  }
  CheckReadingLineSettings(Publish(doc, L"TextBook"), 0);
}

TEST_F(EbookSettings, AlbumAutomaticFlip) {
  BookDocument doc;
  MediaKinds pictures;
  pictures.bBackgrounds = true;
  pictures.bPageImages = true;
  BuildSampleBook(doc, BookType::Album, pictures, scratch_.Path());
  CheckAutomaticFlipSettings(Publish(doc, L"Album"));
}

}  // namespace
