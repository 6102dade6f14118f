// The e-book checks on e-books of every type made here: a book built with the book library,
// written scrambled as saving writes it and stored in a copy of the reader as publishing stores
// it, with the record of what it holds filled in as the authoring road fills it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/MediaFiles.h"
#include "book/NewBook.h"
#include "book/SongText.h"
#include "bookview/CatalogText.h"
#include "platform/imagekit/ImageCodecs.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/book/WaveFile.h"
#include "tests/e2e/EbookCheck.h"
#include "tests/e2e/ReaderCopy.h"

namespace {

// Distinct colours for cover, preface, catalog, content and back cover.
constexpr COLORREF kSectionColours[5] = {RGB(250, 220, 160), RGB(220, 250, 210), RGB(210, 230, 250),
                                         RGB(250, 240, 200), RGB(230, 210, 250)};
// Indexed by picture slot in AddMedia, so the second content page of an album or comic may have at
// most two slots.
constexpr COLORREF kPictureColours[2] = {RGB(255, 0, 0), RGB(0, 160, 255)};
// The text book is long enough for the ten-page buttons to turn.
int ContentPagesOf(int nType) { return nType == BookType::Normal ? 7 : 3; }

// A picture of one colour, stored as JPEG or GIF.
CRasterImage SolidPicture(COLORREF colour, bool bGif) {
  ImagePixels pixels;
  AllocatePixels(pixels, 64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      RGBQUAD& px = PixelAt(pixels, x, y);
      // RGBQUAD runs blue, green, red, while a COLORREF keeps red in its low byte, so the channels
      // are picked one by one: RGB(255, 0, 0) becomes {0, 0, 255, 255}.
      px = RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 255};
    }
  std::vector<BYTE> bytes;
  if (bGif) {
    EncodeGif(pixels, bytes);
  } else {
    EncodeJpeg(pixels, 95, bytes);
  }
  CRasterImage picture;
  // The format passed here has to match the encoder chosen above, as both follow bGif.
  picture.Decode(bytes.data(), bytes.size(), bGif ? ImageFormatGif : ImageFormatJpeg);
  return picture;
}

// Each step changes doc_ and notes the same thing in made_. The final check is handed made_ alone,
// so a change to one needs the matching change to the other.
class EbookOfType : public ::testing::TestWithParam<int> {
 protected:
  // Set in the body, not an initialiser: host_ is declared before folder_, and only here are both
  // constructed.
  EbookOfType() { host_.strTempDir = folder_.Path().c_str(); }

  CString Source(const std::wstring& name, const std::vector<BYTE>& bytes) {
    const std::wstring path = folder_.File(name);
    ScratchFolder::WriteBytes(path, bytes);
    return CString(path.c_str());
  }

  // A failed ASSERT leaves just this function, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void SetText(BookPage& page, size_t box, const std::wstring& text) {
    ASSERT_LT(box, page.arrBoxText.size());
    page.arrBoxText[box].clear();
    host_.BuildCharItems(doc_.arrFonts, page.arrBoxText[box], text.c_str(), 16, 0, FW_NORMAL);
  }

  void AddTexts() {
    made_.coverText = L"封面 Cover";
    made_.prefaceText = L"序言 Preface";
    made_.contentText = L"正文 Content";
    ASSERT_NO_FATAL_FAILURE(SetText(doc_.sections[SectionId::Cover].arrPages[0], 0, made_.coverText));
    ASSERT_NO_FATAL_FAILURE(SetText(doc_.sections[SectionId::Preface].arrPages[0], 0, made_.prefaceText));
    BookPage& content = doc_.sections[SectionId::Content].arrPages[0];
    // A page without a text box is left alone, though made_.contentText is already recorded by
    // then.
    if (!content.arrBoxText.empty()) {
      ASSERT_NO_FATAL_FAILURE(SetText(content, 0, made_.contentText));
    }
    made_.author = L"作者 Author";
    made_.department = L"编辑部";
    made_.email = L"author@example.com";
    doc_.strAuthor = made_.author.c_str();
    doc_.strDept = made_.department.c_str();
    doc_.strEMail = made_.email.c_str();
  }

  // Entries for the first and the last content page.
  void AddCatalog() {
    // Page numbers count from 1 within the content section: 1 and 7 for the text book, 1 and 3 for
    // the others. made_.nContentPages must be set before this runs.
    made_.catalogTitles = {L"第一章", L"Last chapter"};
    doc_.sections[SectionId::Catlog].arrPages[0].strExtraInfo =
        CatalogLine(1, made_.catalogTitles[0].c_str()) + CatalogLine(made_.nContentPages, made_.catalogTitles[1].c_str());
  }

  void SetColours() {
    // The section number indexes kSectionColours too, so that array needs an entry for each
    // section, in SectionId order.
    for (int s = 0; s < SectionId::Count; ++s) {
      doc_.sections[s].bUseColor = 1;
      doc_.sections[s].bHasImage = 0;
      doc_.sections[s].crColor = kSectionColours[s];
      made_.sectionColours[s] = kSectionColours[s];
    }
  }

  void AddMedia(int nType) {
    // Needs at least two content pages, which MakeEbook has appended by now.
    BookPage& second = doc_.sections[SectionId::Content].arrPages[1];
    if (nType == BookType::Album || nType == BookType::Comic) {
      for (size_t i = 0; i < second.arrImage.size(); ++i) {
        // Slot 0 holds a red JPEG and slot 1 a blue GIF, so a page with two slots covers both
        // formats.
        second.arrImage[i] = SolidPicture(kPictureColours[i], i == 1);
        made_.pictures.push_back(kPictureColours[i]);
      }
    }
    if (nType == BookType::FlashCollection) {
      made_.movie = std::vector<BYTE>(700, 0x46);
      ASSERT_FALSE(second.arrFlash.empty());
      AddFlashFile(second.arrFlash[0], Source(L"clip.swf", made_.movie));
    }
    if (nType == BookType::MusicBox) {
      ASSERT_NO_FATAL_FAILURE(AddSongs());
      // A music box has its songs on the page; returning here keeps the theme out of its
      // doc_.arrMusic.
      return;
    }
    made_.music = L"theme.wav";
    AudioItem music;
    AddAudioFile(music, Source(made_.music, MakeWave(800)));
    doc_.arrMusic.push_back(music);
  }

  // Two songs on content page 0, lyrics for the second, listed in the page's extra text.
  void AddSongs() {
    BookPage& page = doc_.sections[SectionId::Content].arrPages[0];
    made_.songs = {L"first.wav", L"second.wav"};
    made_.lyrics = {L"la la", L"lu lu"};
    CString strList = L"<PageAudio>";
    for (const std::wstring& name : made_.songs) {
      AudioItem song;
      AddAudioFile(song, Source(name, MakeWave(600)));
      // The title is the file name up to its last dot: "first.wav" gives "first".
      song.strTitle = name.substr(0, name.rfind(L'.')).c_str();
      page.arrAudio.push_back(song);
    }
    // Parsed before the loop below, so the list is written from songs that already have their
    // lyrics. The words repeat made_.lyrics, timed at 0.5 and 1.2 seconds.
    page.arrAudio[1].lyric.ParseText(L"[00:00.50]la la\n[00:01.20]lu lu\n");
    for (const AudioItem& song : page.arrAudio) {
      strList += L"<AudioNum>";
      WriteAudioItemText(song, strList);
      strList += L"</AudioNum>";
    }
    page.strExtraInfo = strList + L"</PageAudio>";
  }

  // The book of the type saved and published as "Sample<Type>".
  void MakeEbook(int nType) {
    // Comes first: the later steps index sections and pages that must already exist.
    NewBook(doc_, nType);
    made_.nType = nType;
    made_.nContentPages = ContentPagesOf(nType);
    BookSection& content = doc_.sections[SectionId::Content];
    while (content.arrPages.size() < static_cast<size_t>(made_.nContentPages)) AppendPage(doc_, content, nType);
    made_.name = L"Sample" + BookTypeName(nType);
    made_.book = folder_.File(made_.name + L".efx");
    made_.program = folder_.File(made_.name + L".exe");
    ASSERT_NO_FATAL_FAILURE(AddTexts());
    AddCatalog();
    SetColours();
    ASSERT_NO_FATAL_FAILURE(AddMedia(nType));
    // Saved only once texts, catalog, colours and media are in, because the program below gets the
    // bytes read back from this file.
    ASSERT_TRUE(WriteScrambledBookFile(doc_, made_.book.c_str()));
    const wchar_t* reader = nType == BookType::MusicBox ? L"PagoraReader.exe" : L"PagoraViewer.exe";
    ASSERT_TRUE(WriteReaderCopy(made_.program, ScratchFolder::ReadBytes(made_.book), reader));
  }

  TestBookHost host_;
  ScratchFolder folder_;
  BookDocument doc_;
  MadeBook made_;
};

// The guard keeps the check from running on an e-book that was only partly made.
TEST_P(EbookOfType, ShowsItsBook) {
  ASSERT_NO_FATAL_FAILURE(MakeEbook(GetParam()));
  ExpectEbookShowsBook(made_);
}

INSTANTIATE_TEST_SUITE_P(EveryType, EbookOfType,
                         ::testing::Values(BookType::Normal, BookType::Album, BookType::Comic,
                                           BookType::FlashCollection, BookType::MusicBox),
                         [](const ::testing::TestParamInfo<int>& info) {
                           const std::wstring name = BookTypeName(info.param);
                           // Narrowed character by character, which suits plain ASCII only.
                           // GoogleTest also wants test names unique and made of letters, digits
                           // or underscores, so BookTypeName must give such names for these types.
                           return std::string(name.begin(), name.end());
                         });

}  // namespace
