// Common-control image lists. The object destroys the list it holds unless it was detached.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/framework/CHandleMap.h"
#include "platform/framework/CObject.h"
#include "platform/framework/CPoint.h"

class CBitmap;
class CDC;
class CWnd;

class CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)

 public:
  // Null while no list is held. Setting it directly bypasses the permanent map, which is how
  // CImageListTemporary makes a wrapper that is not registered as an owner.
  HIMAGELIST m_hImageList = nullptr;

  CImageList() = default;
  ~CImageList() override;

  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return AfxIsNull(this) ? nullptr : m_hImageList; }
  static CImageList* FromHandle(HIMAGELIST hImageList);
  static CImageList* FromHandlePermanent(HIMAGELIST hImageList);
  BOOL Attach(HIMAGELIST hImageList);
  // Ownership passes to the caller, who must destroy the returned list; the result is null when
  // nothing was held.
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
  }
  // From a bitmap resource of AfxGetResourceHandle(), crMask transparent.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Create(LPCWSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);

  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  BOOL SetImageCount(UINT uNewCount) { return ImageList_SetImageCount(m_hImageList, uNewCount); }
  BOOL GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }
  // The bitmap handles filled into pImageInfo still belong to the image list, so the caller must
  // not delete them.
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
    return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
  }
  COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
  COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }

  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  // Index -1 makes ImageList_ReplaceIcon append instead of replace. The list copies the icon, so
  // the caller still owns hIcon.
  int Add(HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
  BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
  int Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
  BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
  BOOL RemoveAll() { return ImageList_Remove(m_hImageList, -1); }
  // Makes a new icon on each call; the caller must free it with DestroyIcon.
  HICON ExtractIcon(int nImage) { return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);
  // nOverlay counts from 1, and drawing selects the overlay with INDEXTOOVERLAYMASK(nOverlay) in
  // the style.
  BOOL SetOverlayImage(int nImage, int nOverlay) { return ImageList_SetOverlayImage(m_hImageList, nImage, nOverlay); }

  // Drag images
  BOOL BeginDrag(int nImage, CPoint ptHotSpot) {
    // The hot spot is relative to the image's upper-left corner. A drag runs in the order
    // BeginDrag, DragEnter, DragMove for the mouse moves, DragLeave, EndDrag.
    return ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
  }
  // Static, like the other calls without a list handle, because the common controls keep a single
  // current drag image rather than one per list.
  static void EndDrag() { ImageList_EndDrag(); }
  // The point is relative to the upper-left corner of the whole window, borders and title bar
  // included, not of its client area.
  static BOOL DragEnter(CWnd* pWndLock, CPoint point);
  static BOOL DragLeave(CWnd* pWndLock);
  static BOOL DragMove(CPoint pt) { return ImageList_DragMove(pt.x, pt.y); }
  static BOOL DragShowNolock(BOOL bShow) { return ImageList_DragShowNolock(bShow); }
  BOOL SetDragCursorImage(int nDrag, CPoint ptHotSpot) {
    return ImageList_SetDragCursorImage(m_hImageList, nDrag, ptHotSpot.x, ptHotSpot.y);
  }
};

// The policy CHandleMap uses for handles no permanent object holds. Make stores the handle without
// Attach, so the wrapper never enters the permanent map.
struct CImageListTemporary {
  static CImageList* Make(HIMAGELIST h) {
    CImageList* list = new CImageList;
    list->m_hImageList = h;
    return list;
  }
  // Must run before the wrapper is deleted: with the handle cleared, the destructor finds nothing
  // to destroy, and the real owner's list survives.
  static void Release(CImageList* list) { list->m_hImageList = nullptr; }
};
