// Root of the framework's class tree, with run-time class records: a class that declares itself
// dynamic can be asked what it is (IsKindOf) and, when dynamically creatable, be built from its
// record alone (the skin pass and the window-class procedures make objects that way).
#pragma once
#include <windows.h>

#include <type_traits>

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
  typedef CObject AfxRuntimeOwner;
  static const CRuntimeClass classRuntime;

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

// The run-time class record of a class that declares one (DECLARE_DYNAMIC, DECLARE_DYNCREATE).
// The record has one name in every class, so the class may be named with its namespace; a class
// without a record of its own does not compile rather than give its base's.
template <class T>
constexpr CRuntimeClass* AfxRuntimeClassOf() {
  static_assert(std::is_same<typename T::AfxRuntimeOwner, T>::value,
                "RUNTIME_CLASS of a class without DECLARE_DYNAMIC or DECLARE_DYNCREATE");
  return const_cast<CRuntimeClass*>(&T::classRuntime);
}

#define RUNTIME_CLASS(class_name) (AfxRuntimeClassOf<class_name>())

#define DECLARE_DYNAMIC(class_name)         \
 public:                                    \
  typedef class_name AfxRuntimeOwner;       \
  static const CRuntimeClass classRuntime;  \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)               \
  const CRuntimeClass class_name::classRuntime = {                                     \
      #class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, pfnNew,               \
      RUNTIME_CLASS(base_class_name)};                                                \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                        \
  CObject* class_name::CreateObject() { return new class_name; }                \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)
