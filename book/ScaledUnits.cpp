#include "book/ScaledUnits.h"
#include <climits>
#include <initializer_list>

int TruncateScaled(float fValue)
{
    if (fValue != fValue)
        return 0;
    if (fValue >= 2147483648.0f)
        return INT_MAX;
    if (fValue <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(fValue);
}

int UnitsToPixels(int nUnits, float fScale)
{
    return TruncateScaled(static_cast<float>(nUnits) * fScale);
}

int PixelsToUnits(int nPixels, float fScale)
{
    // The plain quotient can read back a pixel short (the float product falls just below the
    // integer), and every save would then move the position once more. A neighbouring count
    // that reads back exactly is the one to store; a pixel that no count reads back as (on a
    // screen higher than 768) keeps the quotient, which reads back as its neighbour from then on.
    const int nQuotient = TruncateScaled(static_cast<float>(nPixels) / fScale);
    for (long long nDelta : {0, 1, -1})
    {
        const long long nUnits = nQuotient + nDelta;
        if (nUnits >= INT_MIN && nUnits <= INT_MAX &&
            UnitsToPixels(static_cast<int>(nUnits), fScale) == nPixels)
            return static_cast<int>(nUnits);
    }
    return nQuotient;
}

int OffsetByUnits(int nBase, float fUnits, float fScale)
{
    return TruncateScaled(static_cast<float>(nBase) + fUnits * fScale);
}

float ScreenScale(int nScreenHeight)
{
    return static_cast<float>(nScreenHeight / 768.0);
}

ScreenGeometry ComputeScreenGeometry(int nScreenHeight)
{
    ScreenGeometry geometry;
    geometry.fScale = ScreenScale(nScreenHeight);
    geometry.nCanvasWidth = UnitsToPixels(960, geometry.fScale);
    geometry.nCanvasHeight = UnitsToPixels(640, geometry.fScale);
    geometry.nLinePitch = UnitsToPixels(25, geometry.fScale);
    return geometry;
}

namespace
{

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

RECT RectToPixels(const RECT& rcUnits, float fScale)
{
    return RECT{UnitsToPixels(rcUnits.left, fScale), UnitsToPixels(rcUnits.top, fScale),
                UnitsToPixels(rcUnits.right, fScale), UnitsToPixels(rcUnits.bottom, fScale)};
}

RECT RectToUnits(const RECT& rc, float fScale, const std::vector<StoredRect>& read, size_t nIndex)
{
    if (nIndex < read.size() && SameRect(read[nIndex].rcPixels, rc))
        return read[nIndex].rcUnits;
    for (const StoredRect& stored : read)
    {
        if (SameRect(stored.rcPixels, rc))
            return stored.rcUnits;
    }
    return RECT{PixelsToUnits(rc.left, fScale), PixelsToUnits(rc.top, fScale),
                PixelsToUnits(rc.right, fScale), PixelsToUnits(rc.bottom, fScale)};
}
