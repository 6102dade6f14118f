/*
 * Checks how reader settings go to and come from the registry under HKEY_LOCAL_MACHINE. The tests
 * share one key, which the fixture deletes before and after each of them, so each starts from
 * defaults. Values are planted either through WriteReaderSetting or, to get types and sizes it
 * would not write, through raw registry calls. They are then read back with ReadReaderSetting and
 * compared.
 */
#include "reader/ReaderSettings.h"
#include <gtest/gtest.h>

namespace {

class ReaderSettingsTest : public testing::Test {
 protected:
  // The result is ignored because the key is normally absent at this point.
  ReaderSettingsTest() { RegDeleteKeyW(HKEY_LOCAL_MACHINE, ReaderSettingsKey()); }
  ~ReaderSettingsTest() override { RegDeleteKeyW(HKEY_LOCAL_MACHINE, ReaderSettingsKey()); }

  // Creates the key or opens the existing one, so successive calls add values side by side. A
  // failed ASSERT leaves only this helper, not the calling test.
  static void Store(LPCWSTR pszName, DWORD dwType, const void* pData, DWORD dwSize) {
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ReaderSettingsKey(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(hKey, pszName, 0, dwType, static_cast<const BYTE*>(pData), dwSize);
    RegCloseKey(hKey);
  }

  // The four settings as the program reads them at start.
  static void ExpectSettings(int nAutoFlip, int nAutoFlipTime, int nShowLine, int nWordNum) {
    EXPECT_EQ(ReadReaderSetting(L"iAutoFlip", 0), nAutoFlip);
    EXPECT_EQ(ReadReaderSetting(L"iAutoFlipTime", 15), nAutoFlipTime);
    EXPECT_EQ(ReadReaderSetting(L"iShowLine", 0), nShowLine);
    EXPECT_EQ(ReadReaderSetting(L"iShowLineWordNum", 3), nWordNum);
  }
};

TEST_F(ReaderSettingsTest, WithoutTheKeyEverySettingIsItsDefault) {
  ExpectSettings(0, 15, 0, 3);
}

TEST_F(ReaderSettingsTest, WritesReadBackAsDwordValues) {
  const struct {
    const wchar_t* pszName;
    int nValue;
  } writes[] = {{L"iAutoFlip", 1}, {L"iAutoFlipTime", 16}, {L"iShowLine", 1},
                {L"iShowLineWordNum", 20}};
  for (const auto& w : writes) EXPECT_EQ(WriteReaderSetting(w.pszName, w.nValue), 1);
  // 16 is no interval the dialog offers, but lies inside its range: it is kept.
  ExpectSettings(1, 16, 1, 20);
  HKEY hKey = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, ReaderSettingsKey(), 0, KEY_READ, &hKey),
            ERROR_SUCCESS);
  for (const auto& w : writes) {
    // dwSize goes in as the buffer's capacity and comes back as the stored size, so it is set anew
    // for each value.
    DWORD dwType = 0, dwValue = 0, dwSize = sizeof(dwValue);
    EXPECT_EQ(RegQueryValueExW(hKey, w.pszName, nullptr, &dwType,
                               reinterpret_cast<BYTE*>(&dwValue), &dwSize),
              ERROR_SUCCESS);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(dwSize, 4u);
    EXPECT_EQ(static_cast<int>(dwValue), w.nValue);
  }
  RegCloseKey(hKey);
}

TEST_F(ReaderSettingsTest, ValuesOfAnotherTypeSizeOrRangeReadAsTheDefault) {
  // As a number this text would lie within 7 to 45, so reading 15 shows that strings are not
  // converted.
  const wchar_t szText[] = L"30";
  const unsigned long long qwValue = 30;
  const DWORD dwBinary = 30;
  const DWORD dwZero = 0, dwBig = 46, dwNegative = static_cast<DWORD>(-1), dwTwo = 2;
  Store(L"iAutoFlipTime", REG_SZ, szText, sizeof(szText));
  Store(L"iShowLineWordNum", REG_QWORD, &qwValue, sizeof(qwValue));
  Store(L"iAutoFlip", REG_BINARY, &dwBinary, sizeof(dwBinary));
  // Type and size are right here; only the value 2 is refused.
  Store(L"iShowLine", REG_DWORD, &dwTwo, sizeof(dwTwo));
  ExpectSettings(0, 15, 0, 3);

  // Rows sit on both sides of the limits: 7 and 45 are kept while 6 and 46 give 15; 1 is kept
  // while 0 and 21 give 3.
  const struct {
    const wchar_t* pszName;
    DWORD dwValue;
    int nDefault;
    int nExpected;
  } ranges[] = {
      {L"iAutoFlipTime", 6, 15, 15},      {L"iAutoFlipTime", 7, 15, 7},
      {L"iAutoFlipTime", 45, 15, 45},     {L"iAutoFlipTime", dwBig, 15, 15},
      {L"iShowLineWordNum", dwZero, 3, 3}, {L"iShowLineWordNum", 21, 3, 3},
      {L"iShowLineWordNum", 1, 3, 1},     {L"iAutoFlip", dwNegative, 0, 0},
  };
  for (const auto& r : ranges) {
    SCOPED_TRACE(testing::Message() << r.dwValue);
    // Overwrites the value the previous row left under the same name.
    Store(r.pszName, REG_DWORD, &r.dwValue, sizeof(r.dwValue));
    EXPECT_EQ(ReadReaderSetting(r.pszName, r.nDefault), r.nExpected);
  }
}

}  // namespace
