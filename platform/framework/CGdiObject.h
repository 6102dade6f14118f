// Owner of one GDI object handle: the handle is deleted with the wrapper unless it was detached.
#pragma once
#include <windows.h>

#include "platform/framework/CHandleMap.h"
#include "platform/framework/CObject.h"

class CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)

 public:
  HGDIOBJ m_hObject = nullptr;

  CGdiObject() = default;
  ~CGdiObject() override;

  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return AfxIsNull(this) ? nullptr : m_hObject; }

  // The permanent object of the handle, else a temporary one of this thread.
  static CGdiObject* FromHandle(HGDIOBJ hObject);

  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();
  BOOL DeleteObject();

  int GetObject(int nCount, LPVOID lpObject) const;
  UINT GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }
  BOOL CreateStockObject(int nIndex);
  BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
  BOOL operator==(const CGdiObject& obj) const { return obj.m_hObject == m_hObject; }
  BOOL operator!=(const CGdiObject& obj) const { return obj.m_hObject != m_hObject; }
};

template <class T>
struct CGdiTemporary {
  static T* Make(HGDIOBJ h) {
    T* object = new T;
    object->m_hObject = h;
    return object;
  }
  static void Release(T* object) { object->m_hObject = nullptr; }
};

typedef CHandleMap<HGDIOBJ, CGdiObject, CGdiTemporary<CGdiObject>> CGdiHandleMap;

// FromHandle of the typed wrappers (CPen, CBrush...): the permanent object when it has that
// type, else a temporary wrapper of that type.
template <class T>
T* AfxGdiFromHandle(HGDIOBJ h) {
  if (!h) return nullptr;
  if (T* owner = dynamic_cast<T*>(CGdiHandleMap::LookupPermanent(h))) return owner;
  return CHandleMap<HGDIOBJ, T, CGdiTemporary<T>>::FromHandle(h);
}
