// A device context and the drawing calls made on it. The wrapper deletes a DC it created itself
// (CreateCompatibleDC/CreateDC) when it goes away; DCs it only attached are deleted the same way,
// so paint, client and window DCs use their own classes, which release instead.
#pragma once
#include <windows.h>

#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CHandleMap.h"
#include "platform/framework/CObject.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CPoint.h"
#include "platform/framework/CRect.h"
#include "platform/framework/CRgn.h"
#include "platform/framework/CSize.h"
#include "platform/framework/CString.h"

class CWnd;

// Most members forward to the GDI function of the same name on m_hDC. The leading :: is required:
// without it the name would resolve to the member itself.
class CDC : public CObject {
  DECLARE_DYNCREATE(CDC)

 public:
  // Null while no DC is attached. Code that writes this field directly bypasses the handle map.
  HDC m_hDC = nullptr;
  // Set and cleared together with m_hDC; the queries in this class read m_hDC.
  HDC m_hAttribDC = nullptr;

  CDC() = default;
  ~CDC() override;

  // Lets the wrapper be passed where an HDC is expected. It reads the object, so the wrapper must
  // exist; GetSafeHdc is the form for a pointer that may be null.
  operator HDC() const { return m_hDC; }
  // Accepts a null wrapper and gives a null handle, which is why the source DC of the blit calls
  // may be null.
  HDC GetSafeHdc() const { return AfxIsNull(this) ? nullptr : m_hDC; }
  static CDC* FromHandle(HDC hDC);

  BOOL Attach(HDC hDC);
  // The caller takes over the returned handle and must delete or release it; null means nothing
  // was attached.
  HDC Detach();
  BOOL CreateCompatibleDC(CDC* pDC);
  BOOL CreateDC(LPCWSTR lpszDriverName, LPCWSTR lpszDeviceName, LPCWSTR lpszOutput,
                const void* lpInitData);
  BOOL DeleteDC();
  CWnd* GetWindow() const;

  // Returns a number that identifies the saved state, or 0 on failure.
  int SaveDC() { return ::SaveDC(m_hDC); }
  // A positive number names a state returned by SaveDC, and a negative one counts back from the
  // latest, so -1 is the last saved. States saved after the restored one are dropped.
  BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
  int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

  // Selection returns the previous object of the same kind (a temporary wrapper).
  CPen* SelectObject(CPen* pPen);
  // A brush must not be deleted while selected; select the returned previous object back first.
  CBrush* SelectObject(CBrush* pBrush);
  CFont* SelectObject(CFont* pFont);
  // GDI accepts bitmaps only in memory DCs, and a bitmap can be selected into just one DC at a
  // time.
  CBitmap* SelectObject(CBitmap* pBitmap);
  CGdiObject* SelectObject(CGdiObject* pObject);
  // A region becomes the clip region, so the result is its complexity code or ERROR, not a
  // previous object. GDI works on a copy, and the caller keeps the region.
  int SelectObject(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(pRgn->GetSafeHandle())); }
  // Works on bare handles, with no wrapper made for the previous object.
  HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
  CGdiObject* SelectStockObject(int nIndex);
  // The getters for current objects leave the selection as it is.
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  // Like the other attribute setters, returns the previous value, which a caller can keep to
  // restore the DC.
  COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
  int GetROP2() const { return ::GetROP2(m_hDC); }
  int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
  int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
  int SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
  int GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
  int SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }
  UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
  UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
  int GetMapMode() const { return ::GetMapMode(m_hDC); }
  int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
  // In the origin calls below, the setters and offsets return the origin from before the change.
  CPoint GetViewportOrg() const { CPoint p; ::GetViewportOrgEx(m_hDC, &p); return p; }
  CPoint SetViewportOrg(int x, int y) { CPoint p; ::SetViewportOrgEx(m_hDC, x, y, &p); return p; }
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  // Adds to the present origin: from (10, 10), an offset of (5, -3) moves it to (15, 7) and
  // returns (10, 10).
  CPoint OffsetViewportOrg(int nWidth, int nHeight) {
    CPoint p; ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &p); return p;
  }
  CPoint GetWindowOrg() const { CPoint p; ::GetWindowOrgEx(m_hDC, &p); return p; }
  CPoint SetWindowOrg(int x, int y) { CPoint p; ::SetWindowOrgEx(m_hDC, x, y, &p); return p; }
  CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
  CPoint OffsetWindowOrg(int nWidth, int nHeight) {
    CPoint p; ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &p); return p;
  }
  // Call it before selecting the brush, as GDI applies the origin to the next brush selected.
  CPoint SetBrushOrg(int x, int y) { CPoint p; ::SetBrushOrgEx(m_hDC, x, y, &p); return p; }
  CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
  void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
  // Treats the rectangle as two points, left/top and right/bottom. Under a mapping mode that flips
  // an axis the result can have top greater than bottom.
  void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
  void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
  void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }

  // Clipping
  int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
  // A null region handle removes the clipping.
  int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(pRgn->GetSafeHandle())); }
  // nMode is an RGN_ value that says how the region combines with the present clip area, such as
  // RGN_AND for the overlap.
  int SelectClipRgn(CRgn* pRgn, int nMode) {
    return ::ExtSelectClipRgn(m_hDC, static_cast<HRGN>(pRgn->GetSafeHandle()), nMode);
  }
  int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
  int ExcludeClipRect(LPCRECT r) { return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
  // Can only shrink the clip area; to widen it again, restore a saved DC or select another region.
  int IntersectClipRect(int x1, int y1, int x2, int y2) {
    return ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
  }
  int IntersectClipRect(LPCRECT r) {
    return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom);
  }
  int OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
  BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
  BOOL PtVisible(POINT point) const { return ::PtVisible(m_hDC, point.x, point.y); }
  // True if some part of the rectangle lies within the clip area, so callers can skip drawing that
  // would not show.
  BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

  // Lines and shapes
  CPoint GetCurrentPosition() const { CPoint p; ::GetCurrentPositionEx(m_hDC, &p); return p; }
  // Returns the previous position; nothing is drawn.
  CPoint MoveTo(int x, int y) { CPoint p; ::MoveToEx(m_hDC, x, y, &p); return p; }
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  // The end point is not drawn but becomes the current position: from (0, 0) to (5, 0) a one-pixel
  // pen sets columns 0 to 4, so joined lines do not overlap.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  // Neither uses nor moves the current position, unlike LineTo.
  BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
  // Closes the figure from the last point to the first, so the first need not be repeated.
  BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
  // Needs one starting point plus three for each curve: 4 points draw one curve, 7 draw two.
  BOOL PolyBezier(const POINT* lpPoints, int nCount) { return ::PolyBezier(m_hDC, lpPoints, static_cast<DWORD>(nCount)); }
  // Outlines with the current pen and fills with the current brush; the right and bottom edges are
  // excluded.
  BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
  BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
  // x3 and y3 are the width and height of the corner ellipse, not a third point.
  BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
  }
  BOOL RoundRect(LPCRECT r, POINT point) {
    return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, point.x, point.y);
  }
  BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
  BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
  // The first two points bound the ellipse; the last two give the directions from its centre at
  // which the arc starts and ends, and need not lie on the curve.
  BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }

  // Filling
  void FillRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
  }
  // The border is one logical unit wide, drawn with the brush rather than the current pen.
  void FrameRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
  }
  void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
  // Drawn by XOR, so a second call with the same rectangle erases it; calls must come in pairs.
  void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
  // The region is dereferenced to reach its handle, so pRgn must not be null.
  BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) {
    return ::FillRgn(m_hDC, *pRgn, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
  }
  BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
    return ::FrameRgn(m_hDC, *pRgn, static_cast<HBRUSH>(pBrush->GetSafeHandle()), nWidth, nHeight);
  }
  BOOL InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, *pRgn); }
  // Uses the brush currently selected into the DC.
  BOOL PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, *pRgn); }
  // Fills with the colour through an opaque empty text output; the DC keeps clr as its
  // background colour afterwards, which callers drawing opaque text rely on.
  void FillSolidRect(LPCRECT lpRect, COLORREF clr);
  // Takes a width and height instead of edges; either may be negative and then extends left or up
  // from the given point.
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
  // One-pixel frame: top and left edges in clrTopLeft, right and bottom in clrBottomRight,
  // the bottom-left and top-right corners belonging to the bottom-right colour.
  void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
  // The rectangle is not const because BF_ADJUST in nFlags shrinks it to the area inside the edge.
  BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
  BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
    return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
  }
  BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
  BOOL DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }
  // DST_ICON is added here, so nFlags needs only the DSS_ state. The brush matters only with
  // DSS_MONO.
  BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush = nullptr) {
    return ::DrawStateW(m_hDC, static_cast<HBRUSH>(pBrush->GetSafeHandle()), nullptr,
                        reinterpret_cast<LPARAM>(hIcon), 0, pt.x, pt.y, size.cx, size.cy,
                        nFlags | DST_ICON);
  }
  // As above for a bitmap, with a bare brush handle that may be null.
  BOOL DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush = nullptr) {
    return ::DrawStateW(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y,
                        size.cx, size.cy, nFlags | DST_BITMAP);
  }

  // Bitmaps and pixels
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    // pSrcDC may be null for operations that read no source, such as BLACKNESS.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
  }
  // When source and destination sizes differ, the stretch mode of this DC decides how pixels are
  // merged or repeated.
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, DWORD dwRop) {
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth,
                        nSrcHeight, dwRop);
  }
  // dwRop may combine only the current brush and the destination, such as PATCOPY.
  BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
  }
  // Source pixels of the colour clrTransparent are left out.
  BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc,
                      int ySrc, int nSrcWidth, int nSrcHeight, UINT clrTransparent);
  // With AC_SRC_ALPHA in blend, the source's colour values must already be multiplied by their
  // alpha.
  BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc,
                  int ySrc, int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend);
  // Gives CLR_INVALID for a point outside the clip area.
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
  COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
  COLORREF SetPixel(POINT point, COLORREF crColor) { return ::SetPixel(m_hDC, point.x, point.y, crColor); }
  // Reports only success, whereas SetPixel returns the colour that was really set.
  BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }

  // Text
  BOOL TextOut(int x, int y, LPCWSTR lpszString, int nCount) {
    return ::TextOutW(m_hDC, x, y, lpszString, nCount);
  }
  // Passes the stored length, so the text is not measured again.
  BOOL TextOut(int x, int y, const CString& str) {
    return ::TextOutW(m_hDC, x, y, str, str.GetLength());
  }
  // A null lpDxWidths uses the font's own spacing; otherwise it holds the distance from each
  // character cell to the next.
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCWSTR lpszString, UINT nCount,
                  LPINT lpDxWidths) {
    return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
  }
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
    return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()),
                         lpDxWidths);
  }
  // nCount of -1 means the text is null-terminated. With DT_CALCRECT nothing is drawn and lpRect
  // receives the size needed.
  int DrawText(LPCWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextW(m_hDC, lpszString, nCount, lpRect, nFormat);
  }
  int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextW(m_hDC, str, str.GetLength(), lpRect, nFormat);
  }
  // The text must be writable, since DT_MODIFYSTRING lets the call store the shortened text with
  // its ellipsis.
  int DrawTextEx(LPWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams) {
    return ::DrawTextExW(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
  }
  // Measures one line in the currently selected font; line breaks are not honoured, so select the
  // font first.
  CSize GetTextExtent(LPCWSTR lpszString, int nCount) const {
    CSize size; ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &size); return size;
  }
  CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
  // Gives the same result as GetTextExtent.
  CSize GetOutputTextExtent(LPCWSTR lpszString, int nCount) const { return GetTextExtent(lpszString, nCount); }
  CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
  BOOL GetTextMetrics(LPTEXTMETRICW lpMetrics) const { return ::GetTextMetricsW(m_hDC, lpMetrics); }
  int GetTextFace(int nCount, LPWSTR lpszFacename) const { return ::GetTextFaceW(m_hDC, nCount, lpszFacename); }
  int SetTextCharacterExtra(int nCharExtra) { return ::SetTextCharacterExtra(m_hDC, nCharExtra); }
  // lpBuffer needs room for nLastChar - nFirstChar + 1 integers: 26 for 'A' to 'Z'.
  BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
    return ::GetCharWidth32W(m_hDC, nFirstChar, nLastChar, lpBuffer);
  }
};

// Makes and empties the wrappers the handle map creates for DCs that have none. Make writes the
// fields directly instead of calling Attach, which would register the wrapper as permanent.
// Release clears them so that ~CDC finds no handle and leaves the DC alone.
struct CDCTemporary {
  static CDC* Make(HDC h) {
    CDC* dc = new CDC;
    dc->m_hDC = dc->m_hAttribDC = h;
    return dc;
  }
  static void Release(CDC* dc) { dc->m_hDC = dc->m_hAttribDC = nullptr; }
};
