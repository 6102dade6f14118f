/*
 * Decides a picture's type from the end of its file name alone, without opening it, and fits a
 * picture's proportions into the thumbnail box.
 */
#include "author/PickerRules.h"

#include "platform/imagekit/ImageCodecs.h"

namespace {

struct Extension {
  const wchar_t* pszText;
  int nType;
};

// The first match wins, so "wbmp" must stand before "bmp", which is also how such a name ends.
const Extension kExtensions[] = {
    {L"jpeg", ImageFormatJpeg}, {L"tiff", ImageFormatTiff}, {L"wbmp", ImageFormatWbmp},
    {L"bmp", ImageFormatBmp},   {L"gif", ImageFormatGif},   {L"jpg", ImageFormatJpeg},
    {L"png", ImageFormatPng},   {L"ico", ImageFormatIco},   {L"tif", ImageFormatTiff},
    {L"tga", ImageFormatTga},   {L"pcx", ImageFormatPcx},   {L"wmf", ImageFormatWmf},
    {L"emf", ImageFormatWmf},   {L"j2k", ImageFormatJp2},   {L"jp2", ImageFormatJp2},
    {L"j2c", ImageFormatJ2k},   {L"jpc", ImageFormatJ2k},   {L"pgx", ImageFormatPgx},
    {L"pnm", ImageFormatPnm},   {L"pgm", ImageFormatPnm},   {L"ppm", ImageFormatPnm},
    {L"ras", ImageFormatRas},
};

}  // namespace

int ImageTypeOfFile(const CString& strPath) {
  for (const Extension& ext : kExtensions) {
    const int nLength = static_cast<int>(wcslen(ext.pszText));
    if (strPath.GetLength() >= nLength && strPath.Right(nLength).CompareNoCase(ext.pszText) == 0)
      return ext.nType;
  }
  // Zero means that no listed ending matched.
  return 0;
}

RECT ThumbnailRect(int nWidth, int nHeight) {
  // Empty sizes leave here, before the division by the width.
  if (nWidth <= 0 || nHeight <= 0) return {0, 0, 0, 0};
  const float fRatio = static_cast<float>(nHeight) / static_cast<float>(nWidth);
  // Taller than 4:3 fills the height and is centred sideways; 800 by 400 has ratio 0.5, so it
  // fills the width and is centred vertically.
  if (fRatio > 0.75f) {
    const int nThumb = static_cast<int>(static_cast<float>(kThumbHeight) / fRatio);
    const int x = (kThumbWidth - nThumb) / 2;
    return {x, 0, x + nThumb, kThumbHeight};
  }
  const int nThumb = static_cast<int>(static_cast<float>(kThumbWidth) * fRatio);
  const int y = (kThumbHeight - nThumb) / 2;
  return {0, y, kThumbWidth, y + nThumb};
}
