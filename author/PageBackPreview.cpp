#include "author/PageBackPreview.h"

#include <algorithm>

namespace {
// Screen lengths shrunk to the preview, in single precision like every scaled length.
int Shrink(int nLength, float fDivisor) {
  return static_cast<int>(static_cast<float>(nLength) / fDivisor);
}
}  // namespace

RECT PagePreviewRect(int nWidth, int nHeight, float fScale) {
  return {35, 55, 35 + Shrink(nWidth, 4.4f * fScale), 55 + Shrink(nHeight, 2.2f * fScale)};
}

SIZE PreviewTileSize(int nImageWidth, int nImageHeight, float fScale) {
  return {std::max(1, Shrink(nImageWidth, 2.2f * fScale)),
          std::max(1, Shrink(nImageHeight, 2.2f * fScale))};
}

int PreviewMargin(int nMarginLeft, float fScale) { return Shrink(nMarginLeft, 2.2f * fScale); }
