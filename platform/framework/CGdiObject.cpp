#include "platform/framework/CGdiObject.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) { return AfxGdiFromHandle<CGdiObject>(hObject); }

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (!hObject || m_hObject) return FALSE;
  // A handle wrapped twice stays found through its first owner.
  CGdiHandleMap::SetPermanent(hObject, this);
  m_hObject = hObject;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) CGdiHandleMap::RemovePermanent(h, this);
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
  return m_hObject ? ::GetObjectW(m_hObject, nCount, lpObject) : 0;
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
  // Stock objects are never deleted, so they are held without taking ownership in the map.
  HGDIOBJ stock = ::GetStockObject(nIndex);
  if (!stock || m_hObject) return FALSE;
  m_hObject = stock;
  return TRUE;
}
