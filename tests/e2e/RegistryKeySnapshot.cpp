/*
 * Records a key's values on construction and writes them back on destruction. The constructor
 * walks the path from the top and stops at the first missing part. That part then decides whether
 * Restore deletes keys or rewrites the recorded values.
 */
#include "tests/e2e/RegistryKeySnapshot.h"

namespace {

bool KeyExists(HKEY root, const std::wstring& path) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  ::RegCloseKey(key);
  return true;
}

std::vector<std::wstring> ValueNames(HKEY key) {
  std::vector<std::wstring> names;
  for (DWORD i = 0;; ++i) {
    wchar_t name[16384];
    // Reset on each pass, because the call replaces it with the length of the name it read.
    DWORD length = 16384;
    if (::RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      return names;
    names.emplace_back(name, length);
  }
}

}  // namespace

RegistryKeySnapshot::RegistryKeySnapshot(HKEY root, const std::wstring& subKey)
    : root_(root), subKey_(subKey) {
  // For "Software\A\B" this tests "Software", "Software\A" and then the whole path, where find
  // gives npos and ends the loop.
  for (size_t end = 0; end != std::wstring::npos;) {
    end = subKey_.find(L'\\', end + 1);
    const std::wstring part = subKey_.substr(0, end);
    if (!KeyExists(root_, part)) {
      missing_ = part;
      return;
    }
  }
  HKEY key = nullptr;
  if (::RegOpenKeyExW(root_, subKey_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (const std::wstring& name : ValueNames(key)) {
    Value value{name, 0, {}};
    DWORD size = 0;
    ::RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size);
    // The first query gave only type and size; the second fills the buffer.
    value.data.resize(size);
    ::RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.data.data(), &size);
    values_.push_back(value);
  }
  ::RegCloseKey(key);
}

RegistryKeySnapshot::~RegistryKeySnapshot() { Restore(); }

void RegistryKeySnapshot::Clear() const {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(root_, subKey_.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  // Names are gathered before deleting, since deletion shifts the indexes of an enumeration.
  for (const std::wstring& name : ValueNames(key)) ::RegDeleteValueW(key, name.c_str());
  ::RegCloseKey(key);
}

void RegistryKeySnapshot::Restore() const {
  Clear();
  if (!missing_.empty()) {
    // From the key itself up to the first part that was missing; each holds only the next.
    for (std::wstring path = subKey_;; path.resize(path.rfind(L'\\'))) {
      ::RegDeleteKeyW(root_, path.c_str());
      // With "Software\A" missing, B goes first, then A, and Software stays. RegDeleteKeyW refuses
      // a key that has subkeys.
      if (path.size() <= missing_.size()) return;
    }
  }
  HKEY key = nullptr;
  if (::RegCreateKeyExW(root_, subKey_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
    return;
  for (const Value& value : values_)
    ::RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                     static_cast<DWORD>(value.data.size()));
  ::RegCloseKey(key);
}
