#include "platform/atlimage/JpegSegments.h"

#include <set>

namespace {

bool IsRestartMarker(BYTE marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Frame headers; the ones with low bits 2 are the progressive kinds, whose scans refine pixels
// every component already has.
bool IsFrameMarker(BYTE marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Past a scan's coded data: to the next byte pair that is a marker (0xFF 0x00 is a coded 0xFF,
// restart markers belong to the data).
size_t SkipCodedData(const BYTE* p, size_t nSize, size_t i) {
  while (i + 1 < nSize &&
         !(p[i] == 0xFF && p[i + 1] != 0x00 && p[i + 1] != 0xFF && !IsRestartMarker(p[i + 1])))
    ++i;
  return i;
}

}  // namespace

bool JpegSegmentsFitData(const BYTE* p, size_t nSize) {
  if (!p || nSize < 2 || p[0] != 0xFF || p[1] != 0xD8) return true;
  int nFrameComponents = 0;
  bool bProgressive = false;
  std::set<BYTE> scanned;
  size_t i = 2;
  for (;;) {
    // Stray bytes before a marker are passed over, and so are fill bytes.
    while (i < nSize && p[i] != 0xFF) ++i;
    while (i < nSize && p[i] == 0xFF) ++i;
    if (i >= nSize) return true;
    const BYTE marker = p[i++];
    if (marker == 0xD9) return true;
    if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || IsRestartMarker(marker)) continue;
    const bool bPictureComplete = !bProgressive && nFrameComponents > 0 &&
                                  static_cast<int>(scanned.size()) >= nFrameComponents;
    if (nSize - i < 2) return bPictureComplete;
    const size_t nLength = static_cast<size_t>(p[i]) << 8 | p[i + 1];
    if (nLength > nSize - i) return bPictureComplete;
    const BYTE* pSegment = p + i;
    if (IsFrameMarker(marker) && nLength >= 8) {
      nFrameComponents = pSegment[7];
      bProgressive = (marker & 0x03) == 0x02;
    }
    if (marker == 0xDA && nLength >= 3)
      for (size_t k = 0; k < pSegment[2] && 3 + 2 * k < nLength; ++k)
        scanned.insert(pSegment[3 + 2 * k]);
    i += nLength;
    if (marker == 0xDA) i = SkipCodedData(p, nSize, i);
  }
}
