/*
 * Fills a book document for the tests in a fixed order: NewBook lays out the type, the content
 * section is topped up to three pages, text goes in, then the media whose flags are set. Pictures
 * are encoded and decoded in memory, while audio and Flash items pass through a real file written
 * to the source folder first. Bytes and colours are computed from small seeds, so two builds with
 * the same arguments carry the same media. The helpers index content pages 0 and 1 directly and
 * rely on the page count being settled before them.
 */
#include "tests/book/SampleBooks.h"

#include "book/MediaFiles.h"
#include "book/NewBook.h"
#include "book/SongText.h"
#include "book/StringHelpers.h"
#include "tests/book/ScratchFolder.h"

namespace {

// Folder and name are joined as they stand, so without the closing backslash the file would land
// beside the folder under a merged name.
CString MakeSourceFile(const std::wstring& sourceDir, const std::wstring& name, size_t nSize,
                       int nSeed) {
  const std::wstring path = sourceDir + name;
  ScratchFolder::WriteBytes(path, PatternBytes(nSize, nSeed));
  return CString(path.c_str());
}

AudioItem MakeAudio(const std::wstring& sourceDir, const std::wstring& name, size_t nSize,
                    int nSeed) {
  AudioItem audio;
  AddAudioFile(audio, MakeSourceFile(sourceDir, name, nSize, nSeed));
  return audio;
}

FlashItem MakeFlash(const std::wstring& sourceDir, const std::wstring& name, size_t nSize,
                    int nSeed) {
  FlashItem flash;
  AddFlashFile(flash, MakeSourceFile(sourceDir, name, nSize, nSeed));
  return flash;
}

RECT Rect(LONG left, LONG top, LONG right, LONG bottom) { return RECT{left, top, right, bottom}; }

void AddBackgrounds(BookDocument& doc) {
  BookSection& cover = doc.sections[SectionId::Cover];
  cover.bHasImage = 1;
  cover.bStretch = 1;
  cover.imgBack = MakePicture(ImageFormatGif, 40, 30, 1);
  BookSection& catalog = doc.sections[SectionId::Catlog];
  catalog.bHasImage = 1;
  catalog.imgBack = MakePicture(ImageFormatBmp, 32, 24, 2);
  BookSection& content = doc.sections[SectionId::Content];
  content.bHasImage = 1;
  content.bUseColor = 0;
  content.imgBack = MakePicture(ImageFormatJpeg, 48, 32, 3);
}

// One name is outside ASCII and the other holds a space and a different extension, so both name
// handling and type handling are exercised.
void AddMusic(BookDocument& doc, const std::wstring& sourceDir, bool bWithoutData) {
  doc.arrMusic.push_back(MakeAudio(sourceDir, L"\u6625\u6C5F\u82B1\u6708\u591C.mp3", 3000, 4));
  doc.arrMusic.push_back(MakeAudio(sourceDir, L"second track.wma", 1500, 5));
  if (!bWithoutData) return;
  AudioItem silent;  // stored and read back by its name
  silent.strName = L"missing.mp3";
  doc.arrMusic.push_back(silent);
}

// Rectangle i belongs to image i, so both lists must grow together. The default-constructed image
// on page 1 keeps them equally long while carrying no picture.
void AddPageImages(BookDocument& doc, bool bWithoutData) {
  std::vector<BookPage>& pages = doc.sections[SectionId::Content].arrPages;
  BookPage& first = pages[0];
  first.arrImageRect.push_back(Rect(30, 45, 201, 99));
  first.arrImage.push_back(MakePicture(ImageFormatGif, 20, 20, 6));
  first.arrImageRect.push_back(Rect(300, 45, 460, 300));
  first.arrImage.push_back(MakePicture(ImageFormatJpeg, 64, 48, 7));
  if (!bWithoutData) return;
  pages[1].arrImageRect.push_back(Rect(31, 46, 200, 100));
  pages[1].arrImage.emplace_back();
}

void AddFlash(BookDocument& doc, const std::wstring& sourceDir, bool bWithoutData) {
  std::vector<BookPage>& pages = doc.sections[SectionId::Content].arrPages;
  pages[0].arrFlashRect.push_back(Rect(500, 20, 900, 600));
  pages[0].arrFlash.push_back(MakeFlash(sourceDir, L"movie.swf", 2048, 8));
  if (!bWithoutData) return;
  pages[1].arrFlashRect.push_back(Rect(10, 10, 90, 90));
  pages[1].arrFlash.emplace_back();
}

// The songs end up twice on the page: as items in arrAudio and as tagged text in strExtraInfo.
// Titles and lyrics must be complete before the loop turns each item into text. The second song
// leaves artist and year empty.
void AddSongs(BookDocument& doc, const std::wstring& sourceDir) {
  BookPage& page = doc.sections[SectionId::Content].arrPages[0];
  AudioItem first = MakeAudio(sourceDir, L"\u6B4C\u66F2.mp3", 4000, 9);
  first.strTitle = L"\u6B4C\u66F2";
  first.strArtist = L"Singer";
  first.strYear = L"2008";
  first.lyric.ParseText(L"[00:01.00]\u7B2C\u4E00\u53E5\n[00:05.50]second line\n");
  AudioItem second = MakeAudio(sourceDir, L"b.wma", 900, 10);
  second.strTitle = L"b";
  second.lyric.ParseText(L"[01:02.03]la la\n");
  page.arrAudio = {first, second};
  CString strList = L"<PageAudio>";
  for (const AudioItem& song : page.arrAudio) {
    strList += L"<AudioNum>";
    WriteAudioItemText(song, strList);
    strList += L"</AudioNum>";
  }
  // Assigned, not appended: extra text the page had before is replaced by the song list.
  page.strExtraInfo = strList + L"</PageAudio>";
}

void AddText(BookDocument& doc) {
  doc.strAuthor = L"\u4F5C\u8005";
  doc.strDept = L"\u7F16\u8F91\u90E8";
  doc.strEMail = L"author@example.com";
  doc.strPwd = L"secret";
  BookPage& cover = doc.sections[SectionId::Cover].arrPages[0];
  AddTextBox(doc, cover, L"\u4E66\u540D | *\n", 24, 1, FW_BOLD, L"\u526F\u6807\u9898", 16, 0,
             FW_NORMAL, TextBoxStyle::MultiLine, Rect(40, 60, 400, 200));
  doc.sections[SectionId::Catlog].arrPages[0].strExtraInfo = L"\u7B2C\u4E00\u7AE0\n";
}

}  // namespace

// The values follow the declaration order of the struct. A flag added at its end would stay false
// here until another true is added.
MediaKinds AllMediaKinds() { return MediaKinds{true, true, true, true, true, true}; }

// A type named in none of the comparisons, such as Normal, gets backgrounds and music only.
MediaKinds MediaKindsOfType(int nBookType) {
  MediaKinds media;
  media.bBackgrounds = true;
  media.bMusic = true;
  media.bPageImages = nBookType == BookType::Album || nBookType == BookType::Comic;
  media.bFlash = nBookType == BookType::FlashCollection;
  media.bPageAudio = nBookType == BookType::MusicBox;
  return media;
}

void BuildSampleBook(BookDocument& doc, int nBookType, const MediaKinds& media,
                     const std::wstring& sourceDir) {
  NewBook(doc, nBookType);
  // The media helpers reach for pages 0 and 1 without checking, so the pages must exist before
  // they run. A new book that already has three or more is left as it is.
  BookSection& content = doc.sections[SectionId::Content];
  while (content.arrPages.size() < 3) AppendPage(doc, content, nBookType);
  AddText(doc);
  if (media.bBackgrounds) AddBackgrounds(doc);
  if (media.bMusic) AddMusic(doc, sourceDir, media.bWithoutData);
  if (media.bPageImages) AddPageImages(doc, media.bWithoutData);
  if (media.bFlash) AddFlash(doc, sourceDir, media.bWithoutData);
  if (media.bPageAudio) AddSongs(doc, sourceDir);
}

CRasterImage MakePicture(int nFormat, int nWidth, int nHeight, int nSeed) {
  ImagePixels pixels;
  AllocatePixels(pixels, nWidth, nHeight);
  // Few colours in broad bands: GIF keeps them exactly and JPEG closely.
  for (int y = 0; y < nHeight; ++y)
    for (int x = 0; x < nWidth; ++x) {
      RGBQUAD& px = PixelAt(pixels, x, y);
      // The cast keeps the low byte, so large seeds wrap: seed 7 starts at 280, stored as 24.
      // Bands are 8 pixels wide, so a 40 by 30 picture has 5 columns and 4 rows of them, at most
      // 20 colours and well within a GIF palette.
      px.rgbRed = static_cast<BYTE>(nSeed * 40 + (x / 8) * 60);
      px.rgbGreen = static_cast<BYTE>(nSeed * 25 + (y / 8) * 70);
      px.rgbBlue = static_cast<BYTE>(200 - nSeed * 10);
      px.rgbReserved = 255;
    }
  std::vector<BYTE> bytes;
  CRasterImage picture;
  if (nFormat == ImageFormatGif) {
    EncodeGif(pixels, bytes);
    picture.Decode(bytes.data(), bytes.size(), ImageFormatGif);
  } else {
    // BMP comes from a JPEG's pixels taken as a bitmap: a kit format that is neither GIF nor JPEG.
    EncodeJpeg(pixels, 95, bytes);
    picture.Decode(bytes.data(), bytes.size(), ImageFormatJpeg);
    if (nFormat == ImageFormatBmp) {
      HDC screen = GetDC(nullptr);
      // Made compatible with the screen, not with the memory DC: a new memory DC holds a
      // monochrome bitmap, and a bitmap matched to it would lose the colours.
      HBITMAP bitmap = CreateCompatibleBitmap(screen, nWidth, nHeight);
      HDC dc = CreateCompatibleDC(screen);
      HGDIOBJ old = SelectObject(dc, bitmap);
      RECT rc = {0, 0, nWidth, nHeight};
      picture.Draw(dc, rc);
      // The bitmap must leave the DC before it is used elsewhere and deleted, since GDI does not
      // delete a bitmap that is still selected.
      SelectObject(dc, old);
      DeleteDC(dc);
      ReleaseDC(nullptr, screen);
      picture.CreateFromHBITMAP(bitmap);
      DeleteObject(bitmap);
    }
  }
  return picture;
}

// The odd multiplier makes each full run of 256 bytes hold every value once, and i / 256 shifts
// each run against the one before, so a misplaced block shows. With seed 4, byte 0 is 52, byte 1
// is 61 and byte 256 is 53. The pattern repeats after 65536 bytes.
std::vector<BYTE> PatternBytes(size_t nSize, int nSeed) {
  std::vector<BYTE> bytes(nSize);
  for (size_t i = 0; i < nSize; ++i)
    bytes[i] = static_cast<BYTE>((i * (2 * nSeed + 1) + nSeed * 13 + i / 256) & 0xFF);
  return bytes;
}

// Reads the tagged text, not arrAudio, so it shows what the text alone preserves. A page without
// song tags gives an empty list.
std::vector<AudioItem> SongsOfPage(const BookPage& page) {
  CStringArray arrSongs;
  ExtractBetween(arrSongs, L"<AudioNum>", L"</AudioNum>", page.strExtraInfo);
  std::vector<AudioItem> songs(arrSongs.GetSize());
  for (int i = 0; i < arrSongs.GetSize(); ++i) ReadAudioItemText(songs[i], arrSongs[i]);
  return songs;
}

void AddLongMusic(BookDocument& doc, const std::wstring& sourceDir, int nTracks, size_t nTrackBytes) {
  for (int i = 0; i < nTracks; ++i) {
    AudioItem track;
    track.strName.Format(L"track%d.mp3", i);
    track.nSize = static_cast<UINT32>(nTrackBytes);
    // The item's fields are filled by hand instead of through AddAudioFile. The track number
    // doubles as seed, so the tracks differ in content. Names start at track0.mp3 on each call, so
    // two calls need separate folders.
    track.strWorkPath = MakeSourceFile(sourceDir, static_cast<LPCWSTR>(track.strName), nTrackBytes, i);
    doc.arrMusic.push_back(track);
  }
}
