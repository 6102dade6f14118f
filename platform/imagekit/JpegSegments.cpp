#include "platform/imagekit/JpegSegments.h"

namespace {

bool IsRestartMarker(BYTE marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Frame headers; the ones with low bits 2 are the progressive kinds, whose scans refine pixels
// every component already has.
bool IsFrameMarker(BYTE marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsStartOfImage(const MaskedBytes& b) { return b.Has(0, 2) && b[0] == 0xFF && b[1] == 0xD8; }

enum class Step { Segment, End, CutShort };

// The next marker segment from i, which then stands at its length field: stray bytes before a
// marker are passed over, and so are fill bytes and the markers that have no segment. End at the
// end of the image or of the data; CutShort for a segment whose length the data do not hold.
Step NextSegment(const MaskedBytes& b, size_t& i, BYTE& marker, size_t& nLength) {
  for (;;) {
    while (i < b.nSize && b[i] != 0xFF) ++i;
    while (i < b.nSize && b[i] == 0xFF) ++i;
    if (i >= b.nSize) return Step::End;
    marker = b[i++];
    if (marker == 0xD9) return Step::End;
    if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || IsRestartMarker(marker)) continue;
    if (b.nSize - i < 2) return Step::CutShort;
    nLength = static_cast<size_t>(b[i]) << 8 | b[i + 1];
    return nLength > b.nSize - i ? Step::CutShort : Step::Segment;
  }
}

}  // namespace

bool ReadJpegFrameSize(const MaskedBytes& b, long long& nWidth, long long& nHeight) {
  if (!IsStartOfImage(b)) return false;
  size_t i = 2;
  for (;;) {
    BYTE marker = 0;
    size_t nLength = 0;
    if (NextSegment(b, i, marker, nLength) != Step::Segment || marker == 0xDA) return false;
    if (IsFrameMarker(marker)) {
      // Length, sample precision, number of lines, samples per line.
      DWORD nLines = 0, nSamples = 0;
      if (nLength < 8 || !b.U16BE(i + 3, nLines) || !b.U16BE(i + 5, nSamples)) return false;
      nWidth = nSamples;
      nHeight = nLines;
      return true;
    }
    i += nLength;
  }
}
