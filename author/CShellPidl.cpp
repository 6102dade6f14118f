/*
 * Measures item lists by walking their size fields and joins two into one new block.
 */
#include "author/CShellPidl.h"

#include <cstring>

namespace {

// The bytes of a list's items without the two-byte terminator.
UINT ItemBytes(LPCITEMIDLIST pidl) {
  UINT nBytes = 0;
  if (!pidl) return 0;
  const BYTE* p = reinterpret_cast<const BYTE*>(pidl);
  // Each item starts with its own size, so items of 20 and 14 bytes give 34. Copying the size out
  // avoids an unaligned read.
  for (USHORT cb; (std::memcpy(&cb, p + nBytes, sizeof cb), cb != 0);) nBytes += cb;
  return nBytes;
}

}  // namespace

CShellPidl::CShellPidl() {
  if (FAILED(::SHGetMalloc(&m_pMalloc))) m_pMalloc = nullptr;
}

CShellPidl::~CShellPidl() {
  if (m_pMalloc) m_pMalloc->Release();
}

LPITEMIDLIST CShellPidl::ConcatPidls(LPCITEMIDLIST pidlFirst, LPCITEMIDLIST pidlSecond) const {
  if (!m_pMalloc) return nullptr;
  const UINT nFirst = ItemBytes(pidlFirst);
  const UINT nSecond = ItemBytes(pidlSecond);
  const UINT nTotal = nFirst + nSecond + sizeof(USHORT);
  auto* pBytes = static_cast<BYTE*>(m_pMalloc->Alloc(nTotal));
  if (!pBytes) return nullptr;
  // The zero fill supplies the terminator, so only items are copied.
  std::memset(pBytes, 0, nTotal);
  if (nFirst) std::memcpy(pBytes, pidlFirst, nFirst);
  if (nSecond) std::memcpy(pBytes + nFirst, pidlSecond, nSecond);
  return reinterpret_cast<LPITEMIDLIST>(pBytes);
}
