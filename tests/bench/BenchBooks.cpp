#include "tests/bench/BenchBooks.h"

#include "book/MediaFiles.h"
#include "book/NewBook.h"
#include "book/SongText.h"
#include "tests/book/ScratchFolder.h"

#include <cmath>

namespace {

constexpr size_t kSongBytes = 4u << 20;
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
// Photos taken in differ from each other; four kinds are enough to keep any of them from
// standing for another.
constexpr int kPhotoKinds = 4;
constexpr int kPhotoQuality = 98;
// The camera album's photos: about 4 MB each, as a camera stores 12 megapixels at its usual
// setting.
constexpr int kCameraQuality = 85;

unsigned long long NextRandom(unsigned long long& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// A scene of broad colour gradients under fine grain: it codes to about as many bytes as a
// detailed camera photo. Each pair of pixels shares its gradients; what depends on the column
// alone is computed once a column, as the emulated 32-bit build pays dearly for every sine.
std::vector<BYTE> MakePhotoJpeg(int nWidth, int nHeight, int nSeed, int nQuality) {
  ImagePixels pixels;
  AllocatePixels(pixels, nWidth, nHeight);
  std::vector<double> redWave;
  for (int x = 0; x < nWidth; x += 2)
    redWave.push_back(std::sin(6.0 * (static_cast<double>(x) / nWidth) + nSeed));
  unsigned long long state = 0x9E3779B97F4A7C15ull * (nSeed + 1);
  for (int y = 0; y < nHeight; ++y) {
    const double dy = static_cast<double>(y) / nHeight;
    const double dRedRow = std::cos(4.0 * dy);
    for (int x = 0; x < nWidth; x += 2) {
      const double dx = static_cast<double>(x) / nWidth;
      const unsigned long long grain = NextRandom(state);
      const double r = 128 + 90 * redWave[x / 2] * dRedRow;
      const double gr = 120 + 80 * std::sin(5.0 * dy + 2.0 * dx + nSeed);
      const double b = 110 + 70 * std::cos(7.0 * dx * dy + nSeed);
      for (int k = 0; k < 2 && x + k < nWidth; ++k) {
        const unsigned long long g = grain >> (k * 24);
        RGBQUAD& px = PixelAt(pixels, x + k, y);
        px.rgbRed = static_cast<BYTE>(r + static_cast<int>(g & 63) - 32);
        px.rgbGreen = static_cast<BYTE>(gr + static_cast<int>((g >> 8) & 63) - 32);
        px.rgbBlue = static_cast<BYTE>(b + static_cast<int>((g >> 16) & 63) - 32);
      }
    }
  }
  std::vector<BYTE> jpeg;
  EncodeJpeg(pixels, nQuality, jpeg);
  return jpeg;
}

std::wstring WritePhoto(const std::wstring& sourceDir, int nWidth, int nHeight, int nSeed) {
  const std::wstring path = sourceDir + L"photo" + std::to_wstring(nWidth) + L"_" +
                            std::to_wstring(nSeed) + L".jpg";
  ScratchFolder::WriteBytes(path, MakePhotoJpeg(nWidth, nHeight, nSeed, kPhotoQuality));
  return path;
}

// A camera writes every photo as a file of its own: the kind's bytes with the photo's number in a
// comment segment after the start-of-image marker, so no two files are alike while their pixels
// come from a few kinds that are made once.
std::wstring WriteNumberedPhoto(const std::wstring& sourceDir, const std::vector<BYTE>& kind,
                                int nNumber) {
  const std::string comment = "photo " + std::to_string(nNumber);
  const size_t nLength = comment.size() + 2;
  std::vector<BYTE> segment = {0xFF, 0xFE, static_cast<BYTE>(nLength >> 8),
                               static_cast<BYTE>(nLength & 0xFF)};
  segment.insert(segment.end(), comment.begin(), comment.end());
  std::vector<BYTE> bytes(kind);
  bytes.insert(bytes.begin() + 2, segment.begin(), segment.end());
  const std::wstring path = sourceDir + L"IMG_" + std::to_wstring(1000 + nNumber) + L".jpg";
  ScratchFolder::WriteBytes(path, bytes);
  return path;
}

void SetCoverPhoto(BookDocument& doc, const std::wstring& sourceDir) {
  BookSection& cover = doc.sections[SectionId::Cover];
  cover.bHasImage = 1;
  cover.bStretch = 1;
  cover.imgBack.Load(WritePhoto(sourceDir, 1024, 768, 99).c_str());
}

AudioItem MakeSong(const std::wstring& sourceDir, int nIndex) {
  const std::wstring path = sourceDir + L"\u6B4C\u66F2" + std::to_wstring(nIndex) + L".mp3";
  std::vector<BYTE> bytes(kSongBytes + nIndex * 4099);
  FillNoise(bytes.data(), bytes.size(), nIndex + 1);
  ScratchFolder::WriteBytes(path, bytes);
  AudioItem song;
  AddAudioFile(song, CString(path.c_str()));
  song.strTitle = CString(L"\u6B4C\u66F2") + CString(std::to_wstring(nIndex).c_str());
  song.strArtist = L"Singer";
  song.lyric.ParseText(L"[00:01.00]\u7B2C\u4E00\u53E5\n[00:05.50]second line\n[00:09.00]la\n");
  return song;
}

size_t CountFor(unsigned long long nTargetBytes, unsigned long long nEachBytes) {
  const size_t n = static_cast<size_t>((nTargetBytes + nEachBytes / 2) / nEachBytes);
  return n ? n : 1;
}

}  // namespace

void FillNoise(unsigned char* pData, size_t nSize, unsigned long long nSeed) {
  unsigned long long state = 0x2545F4914F6CDD1Dull * (nSeed + 1);
  size_t i = 0;
  for (; i + 8 <= nSize; i += 8) {
    const unsigned long long v = NextRandom(state);
    memcpy(pData + i, &v, 8);
  }
  for (; i < nSize; ++i) pData[i] = static_cast<unsigned char>(NextRandom(state));
}

void BuildMusicBox(BookDocument& doc, unsigned long long nTargetBytes,
                   const std::wstring& sourceDir) {
  NewBook(doc, BookType::MusicBox);
  SetCoverPhoto(doc, sourceDir);
  BookPage& page = doc.sections[SectionId::Content].arrPages[0];
  CString strList = L"<PageAudio>";
  const size_t nSongs = CountFor(nTargetBytes, kSongBytes);
  for (size_t i = 0; i < nSongs; ++i) {
    page.arrAudio.push_back(MakeSong(sourceDir, static_cast<int>(i)));
    strList += L"<AudioNum>";
    WriteAudioItemText(page.arrAudio.back(), strList);
    strList += L"</AudioNum>";
  }
  page.strExtraInfo = strList + L"</PageAudio>";
}

void BuildPictureStory(BookDocument& doc, unsigned long long nTargetBytes,
                       const std::wstring& sourceDir) {
  NewBook(doc, BookType::Comic);
  SetCoverPhoto(doc, sourceDir);
  std::vector<std::wstring> photos;
  for (int k = 0; k < kPhotoKinds; ++k)
    photos.push_back(WritePhoto(sourceDir, kPhotoWidth, kPhotoHeight, k));
  WIN32_FILE_ATTRIBUTE_DATA info;
  GetFileAttributesExW(photos[0].c_str(), GetFileExInfoStandard, &info);
  BookSection& content = doc.sections[SectionId::Content];
  const size_t nPhotos = CountFor(nTargetBytes, info.nFileSizeLow);
  while (content.arrPages.size() < nPhotos) AppendPage(doc, content, BookType::Comic);
  for (size_t i = 0; i < nPhotos; ++i) {
    BookPage& page = content.arrPages[i];
    page.arrImageRect.push_back(RECT{20, 20, 920, 695});
    page.arrImage.emplace_back();
    page.arrImage.back().Load(photos[i % photos.size()].c_str());
  }
}

void BuildCameraAlbum(BookDocument& doc, int nPhotos, const std::wstring& sourceDir) {
  NewBook(doc, BookType::Album);
  std::vector<std::vector<BYTE>> kinds;
  for (int k = 0; k < kPhotoKinds; ++k)
    kinds.push_back(MakePhotoJpeg(kPhotoWidth, kPhotoHeight, k, kCameraQuality));
  // The cover shows a photo of the album too, so the e-book has one to decode before its cover.
  BookSection& cover = doc.sections[SectionId::Cover];
  cover.bHasImage = 1;
  cover.bStretch = 1;
  cover.imgBack.Load(WriteNumberedPhoto(sourceDir, kinds[0], 0).c_str());
  BookSection& content = doc.sections[SectionId::Content];
  while (content.arrPages.size() < static_cast<size_t>(nPhotos))
    AppendPage(doc, content, BookType::Album);
  for (int i = 0; i < nPhotos; ++i) {
    const std::wstring path = WriteNumberedPhoto(sourceDir, kinds[i % kPhotoKinds], i + 1);
    content.arrPages[i].arrImage[0].Load(path.c_str());
  }
}
