// The snapshot puts a key back as it found it: values changed, added or removed in between, and a
// key created in between (with the keys above it) removed again.
#include "tests/e2e/RegistryKeySnapshot.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t kTop[] = L"Software\\PagoraSnapshotTest";
constexpr wchar_t kKey[] = L"Software\\PagoraSnapshotTest\\Middle\\Settings";

void SetDword(const wchar_t* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
  ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  ::RegCloseKey(key);
}

// The value, or -1 when it or its key is missing.
long long Dword(const wchar_t* name) {
  DWORD value = 0, size = sizeof(value);
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
  const LONG read = ::RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                                       &size);
  ::RegCloseKey(key);
  return read == ERROR_SUCCESS ? static_cast<long long>(value) : -1;
}

bool Exists(const wchar_t* path) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  ::RegCloseKey(key);
  return true;
}

class RegistryKeySnapshotTest : public testing::Test {
 protected:
  void TearDown() override {
    ::RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
    ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\PagoraSnapshotTest\\Middle");
    ::RegDeleteKeyW(HKEY_CURRENT_USER, kTop);
  }
};

TEST_F(RegistryKeySnapshotTest, PutsBackChangedAddedAndClearedValues) {
  SetDword(L"kept", 1);
  SetDword(L"changed", 2);
  {
    RegistryKeySnapshot snapshot(HKEY_CURRENT_USER, kKey);
    snapshot.Clear();
    EXPECT_EQ(-1, Dword(L"kept"));
    SetDword(L"changed", 20);
    SetDword(L"added", 3);
  }
  EXPECT_EQ(1, Dword(L"kept"));
  EXPECT_EQ(2, Dword(L"changed"));
  EXPECT_EQ(-1, Dword(L"added"));
}

TEST_F(RegistryKeySnapshotTest, RemovesTheKeysItDidNotFind) {
  {
    RegistryKeySnapshot snapshot(HKEY_CURRENT_USER, kKey);
    SetDword(L"added", 3);
  }
  EXPECT_FALSE(Exists(kTop));
}

}  // namespace
