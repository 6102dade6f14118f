#include "book/ScaledUnits.h"
#include <climits>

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
    return TruncateScaled(static_cast<float>(nPixels) / fScale);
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
