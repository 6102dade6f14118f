/*
 * Ties a device context handle to its wrapper object and implements the calls that need other
 * wrapper classes. Attach records the pair in a handle map and Detach removes it, so FromHandle
 * can lead from a handle back to its object. Creation goes through Attach and deletion through
 * Detach, which keeps the map and the two handle fields in step. Selection calls turn the handle
 * GDI returns into a wrapper of the matching kind.
 */
#include "platform/framework/CDC.h"

#include "platform/framework/CWnd.h"

IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {
typedef CHandleMap<HDC, CDC, CDCTemporary> CDCHandleMap;

// T must match the kind of object selected, as the handle's real type is not checked here. A null
// handle, which GDI returns on failure, gives a null pointer.
template <class T>
T* Previous(HGDIOBJ old) {
  return old ? AfxGdiFromHandle<T>(old) : nullptr;
}
}  // namespace

CDC::~CDC() {
  // Derived classes that must release their DC instead detach it in their own destructor, which
  // runs before this one.
  if (m_hDC) DeleteDC();
}

CDC* CDC::FromHandle(HDC hDC) { return CDCHandleMap::FromHandle(hDC); }

BOOL CDC::Attach(HDC hDC) {
  // A wrapper that already holds a DC refuses another, so the first handle is not lost; call
  // Detach or DeleteDC before reusing it.
  if (!hDC || m_hDC) return FALSE;
  // Class and own DCs hand the same handle to nested users; the first one stays in the map.
  CDCHandleMap::SetPermanent(hDC, this);
  m_hDC = m_hAttribDC = hDC;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  // The wrapper is passed along with the handle because several wrappers may have attached the
  // same handle.
  if (h) CDCHandleMap::RemovePermanent(h, this);
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

// A null pDC gives a null handle, for which GDI makes a memory DC compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC->GetSafeHdc())); }

BOOL CDC::CreateDC(LPCWSTR lpszDriverName, LPCWSTR lpszDeviceName, LPCWSTR lpszOutput,
                   const void* lpInitData) {
  return Attach(::CreateDCW(lpszDriverName, lpszDeviceName, lpszOutput,
                            static_cast<const DEVMODEW*>(lpInitData)));
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Detach runs first, so the map entry is gone before GDI can give the same handle value to a new
  // DC.
  return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

CPen* CDC::SelectObject(CPen* pPen) {
  return Previous<CPen>(::SelectObject(m_hDC, pPen->GetSafeHandle()));
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
  return Previous<CBrush>(::SelectObject(m_hDC, pBrush->GetSafeHandle()));
}
CFont* CDC::SelectObject(CFont* pFont) {
  return Previous<CFont>(::SelectObject(m_hDC, pFont->GetSafeHandle()));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return Previous<CBitmap>(::SelectObject(m_hDC, pBitmap->GetSafeHandle()));
}
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return Previous<CGdiObject>(::SelectObject(m_hDC, pObject->GetSafeHandle()));
}
CGdiObject* CDC::SelectStockObject(int nIndex) {
  return Previous<CGdiObject>(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CPen* CDC::GetCurrentPen() const { return Previous<CPen>(::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return Previous<CBrush>(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CFont* CDC::GetCurrentFont() const { return Previous<CFont>(::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const {
  return Previous<CBitmap>(::GetCurrentObject(m_hDC, OBJ_BITMAP));
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  // The edges of Draw3dRect come with negative extents; GDI fills them normalised.
  CRect rect(lpRect);
  // Left 10 and right 9 become left 9 and right 10, which fills column 9.
  rect.NormalizeRect();
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  CRect rect(x, y, x + cx, y + cy);
  FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
             clrTopLeft, clrBottomRight);
}

// For x = 0, y = 0, cx = 10, cy = 5 the top covers columns 0 to 8 of row 0 and the left side rows
// 0 to 3 of column 0. The right side then fills column 9 over rows 0 to 4, and the bottom fills
// row 4 over columns 0 to 9.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc,
                         int ySrc, int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
  return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->GetSafeHdc(), xSrc,
                          ySrc, nSrcWidth, nSrcHeight, clrTransparent);
}

BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc,
                     int ySrc, int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend) {
  return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc,
                      nSrcWidth, nSrcHeight, blend);
}
