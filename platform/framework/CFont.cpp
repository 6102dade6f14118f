/*
 * Turns a size in tenths of a point into a logical font height for a DC and creates the font from
 * it.
 */
#include "platform/framework/CFont.h"

#include <cstdlib>

#include "platform/framework/CDC.h"

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

BOOL CFont::CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC) {
  LOGFONTW logFont = {};
  logFont.lfCharSet = DEFAULT_CHARSET;
  logFont.lfHeight = nPointSize;
  lstrcpynW(logFont.lfFaceName, lpszFaceName ? lpszFaceName : L"", LF_FACESIZE);
  return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* lpLogFont, CDC* pDC) {
  HDC hDC = pDC ? pDC->GetSafeHdc() : ::GetDC(nullptr);
  // lfHeight in tenths of a point becomes device units through the DC's mapping.
  LOGFONTW logFont = *lpLogFont;
  // 120 tenths at 96 dpi give 96 * 120 / 720 = 16 pixels.
  POINT pt = {0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), logFont.lfHeight, 720)};
  ::DPtoLP(hDC, &pt, 1);
  POINT origin = {0, 0};
  ::DPtoLP(hDC, &origin, 1);
  // Subtracting the mapped origin leaves a pure distance; the minus sign asks for character height
  // instead of cell height.
  logFont.lfHeight = -abs(pt.y - origin.y);
  if (!pDC) ::ReleaseDC(nullptr, hDC);
  return CreateFontIndirect(&logFont);
}
