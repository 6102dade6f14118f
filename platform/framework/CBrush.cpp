/*
 * Builds a pattern brush from a bitmap wrapper; a null wrapper gives FALSE.
 */
#include "platform/framework/CBrush.h"

#include "platform/framework/CBitmap.h"

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
  return pBitmap && Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->GetSafeHandle())));
}
