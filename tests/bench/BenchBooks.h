// The benchmark's books, generated at run time to about the size asked: a music box whose first
// content page plays songs of a few megabytes (the bulk of such a book is audio), and a picture
// story with one 12-megapixel photo a page, taken in from JPEG files as a camera writes them.
// Both have a photo as cover background. The camera album is made of a number of photos instead:
// one 4000 x 3000 photo of about 4 MB a page and one more as its cover. Source files go to `sourceDir` (trailing backslash),
// working copies to the host's temporary folder.
#pragma once
#include "book/BookDocument.h"

#include <string>

void BuildMusicBox(BookDocument& doc, unsigned long long nTargetBytes,
                   const std::wstring& sourceDir);
void BuildPictureStory(BookDocument& doc, unsigned long long nTargetBytes,
                       const std::wstring& sourceDir);
void BuildCameraAlbum(BookDocument& doc, int nPhotos, const std::wstring& sourceDir);

// Bytes that do not compress, as compressed audio does not.
void FillNoise(unsigned char* pData, size_t nSize, unsigned long long nSeed);
