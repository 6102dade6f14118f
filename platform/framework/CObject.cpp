/*
 * Keeps the run-time class records working: a type test walks m_pBaseClass upwards until CObject's
 * record, whose base is null, ends the chain.
 */
#include "platform/framework/CObject.h"

const CRuntimeClass CObject::classRuntime = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                             nullptr, nullptr};

CObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

// The walk starts at this record, so a class counts as derived from itself.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == pBaseClass) return TRUE;
  return FALSE;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return pClass && GetRuntimeClass()->IsDerivedFrom(pClass);
}

bool AfxIsNull(const void* p) { return p == nullptr; }
