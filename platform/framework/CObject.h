// Root of the framework's class tree, with run-time class records: a class that declares itself
// dynamic can be asked what it is (IsKindOf) and, when dynamically creatable, be built from its
// record alone (the skin pass and the window-class procedures make objects that way).
#pragma once
#include <windows.h>

class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();  // NULL: not dynamically creatable
  const CRuntimeClass* m_pBaseClass;

  // A new object of the class, or NULL when the class cannot be created from its record.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

class CObject {
public:
  static const CRuntimeClass classCObject;

  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;

  BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
  CObject() = default;

private:
  // Framework objects own handles; copying one would give two owners.
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

// True for a null object pointer. The framework's GetSafe... accessors are called through
// pointers that may be null; the compiler may assume `this` is never null inside a member, so
// the test is made out of line where it cannot be folded away.
bool AfxIsNull(const void* p);

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name) \
 public:                            \
  static const CRuntimeClass class##class_name; \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)               \
  const CRuntimeClass class_name::class##class_name = {                                \
      #class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, pfnNew,               \
      RUNTIME_CLASS(base_class_name)};                                                \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                        \
  CObject* class_name::CreateObject() { return new class_name; }                \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)
