// What the picker's shell controls share: the shell's memory allocator and joining item
// identifier lists.
#pragma once
#include <windows.h>
#include <shlobj.h>

class CShellPidl {
 public:
  CShellPidl();
  virtual ~CShellPidl();
  CShellPidl(const CShellPidl&) = delete;
  CShellPidl& operator=(const CShellPidl&) = delete;

  // A new list, allocated with the shell allocator and zero-filled: the items of the first
  // (without its terminator) followed by the second with its terminator. Either may be null;
  // null when the allocation fails. The caller frees it with the shell allocator.
  LPITEMIDLIST ConcatPidls(LPCITEMIDLIST pidlFirst, LPCITEMIDLIST pidlSecond) const;

 protected:
  IMalloc* m_pMalloc = nullptr;
};
