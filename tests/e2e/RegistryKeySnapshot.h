// A registry key's values as they stood, put back when the snapshot ends: a test that lets a
// program write its settings leaves the machine as the other tests found it. A key that was
// missing is removed again, with the keys above it that the program created.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

class RegistryKeySnapshot {
 public:
  RegistryKeySnapshot(HKEY root, const std::wstring& subKey);
  ~RegistryKeySnapshot();
  RegistryKeySnapshot(const RegistryKeySnapshot&) = delete;
  RegistryKeySnapshot& operator=(const RegistryKeySnapshot&) = delete;

  // Removes every value of the key, so a program reads its defaults.
  void Clear() const;

 private:
  struct Value {
    std::wstring name;
    DWORD type;
    std::vector<BYTE> data;
  };

  void Restore() const;

  HKEY root_;
  std::wstring subKey_;
  // The shortest leading part of the path that did not exist: what Restore removes.
  std::wstring missing_;
  std::vector<Value> values_;
};
