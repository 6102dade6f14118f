/*
 * Gets bitmap handles from the module's resources or a device context and hands them to Attach; a
 * null device context gives FALSE.
 */
#include "platform/framework/CBitmap.h"

#include "platform/framework/AfxModule.h"
#include "platform/framework/CDC.h"

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

BOOL CBitmap::LoadBitmap(LPCWSTR lpszResourceName) {
  return Attach(::LoadBitmapW(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  return pDC && Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}
