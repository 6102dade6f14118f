// Books for the book-file and storage tests: a book of any type filled with text and the media
// kinds asked for (pictures made at test time, audio and Flash working copies made from small
// files), the pictures alone, and the folder that outside checks read samples from.
#pragma once
#include "book/BookDocument.h"
#include <string>
#include <vector>

#include "tests/SamplesDir.h"

struct MediaKinds {
  bool bBackgrounds = false;  // section backgrounds: a GIF and a picture stored as JPEG
  bool bPageImages = false;   // GIF, JPEG and picture-less image elements on content pages
  bool bMusic = false;        // background music
  bool bPageAudio = false;    // songs with lyrics on content page 0, listed in its extra text
  bool bFlash = false;        // Flash elements on content pages
  // With the kinds above, entries the file stores without data: a music entry without its
  // audio, an image element without picture, a Flash element without movie.
  bool bWithoutData = false;
};

// Every kind, with entries without data.
MediaKinds AllMediaKinds();
// What a book of the type holds in the program: backgrounds and music in every type, page
// images in albums and picture stories, Flash in Flash collections, songs in music boxes; every
// entry the sample adds has its data.
MediaKinds MediaKindsOfType(int nBookType);

// NewBook of the type, head strings and Chinese text, then the media. Source files for the
// working copies are written to `sourceDir` (with a trailing backslash); the working copies go to
// the host's temporary folder.
void BuildSampleBook(BookDocument& doc, int nBookType, const MediaKinds& media,
                     const std::wstring& sourceDir);

// Pictures whose kit format is GIF, JPEG or BMP (BMP is stored as JPEG), with a colour pattern
// that depends on the seed.
CRasterImage MakePicture(int nFormat, int nWidth, int nHeight, int nSeed);

std::vector<BYTE> PatternBytes(size_t nSize, int nSeed);

// Background music of `nTracks` tracks of `nTrackBytes` each, their files written to `sourceDir`
// and serving as their working copies: a book whose saving, publishing or loading keeps its
// writer busy a while.
void AddLongMusic(BookDocument& doc, const std::wstring& sourceDir, int nTracks, size_t nTrackBytes);

// The songs of a music-box page, as its extra text lists them.
std::vector<AudioItem> SongsOfPage(const BookPage& page);

