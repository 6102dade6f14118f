/*
 * Ties common-control image lists to the objects that own them and passes image and drawing calls
 * on to the ImageList functions. Both Create overloads end in Attach, which records the handle in
 * the permanent map, so FromHandle can return the owner instead of making a temporary wrapper.
 * Detach removes that record and gives up the handle; DeleteImageList, and through it the
 * destructor, detaches before destroying.
 */
#include "platform/framework/CImageList.h"

#include "platform/framework/AfxModule.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {
typedef CHandleMap<HIMAGELIST, CImageList, CImageListTemporary> CImageListHandleMap;

HBITMAP BitmapOf(CBitmap* bitmap) { return static_cast<HBITMAP>(bitmap->GetSafeHandle()); }
}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
  // For a handle without an owner this is a wrapper that lasts only until the thread's temporaries
  // are next deleted, so callers must not store it.
  return CImageListHandleMap::FromHandle(hImageList);
}

CImageList* CImageList::FromHandlePermanent(HIMAGELIST hImageList) {
  return CImageListHandleMap::LookupPermanent(hImageList);
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  // An object that already holds a list refuses another; call Detach or DeleteImageList first.
  if (!hImageList || m_hImageList) return FALSE;
  CImageListHandleMap::SetPermanent(hImageList, this);
  m_hImageList = hImageList;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  if (h) CImageListHandleMap::RemovePermanent(h, this);
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  // Detach runs first, as the argument, so the map entry is gone before the handle dies. Windows
  // may reuse the value for a later list, and a stale entry would then lead to this object.
  return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  return Create(MAKEINTRESOURCEW(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCWSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
  // cx is the width of one image and the count follows from the bitmap: one 64 pixels wide with cx
  // 16 gives four images.
  return Attach(ImageList_LoadImageW(AfxGetResourceHandle(), lpszBitmapID, cx, nGrow, crMask,
                                     IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Add(m_hImageList, BitmapOf(pbmImage), BitmapOf(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return ImageList_AddMasked(m_hImageList, BitmapOf(pbmImage), crMask);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Replace(m_hImageList, nImage, BitmapOf(pbmImage), BitmapOf(pbmMask));
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg,
                        UINT nStyle) {
  return ImageList_DrawEx(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy, clrBk,
                          clrFg, nStyle);
}

BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point) {
  return ImageList_DragEnter(pWndLock->GetSafeHwnd(), point.x, point.y);
}

BOOL CImageList::DragLeave(CWnd* pWndLock) { return ImageList_DragLeave(pWndLock->GetSafeHwnd()); }
