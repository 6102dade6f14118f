#include "tests/e2e/ReaderSettingsChecks.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "book/BookDocument.h"
#include "tests/SamplesDir.h"
#include "tests/e2e/ReaderDriver.h"
#include "tests/e2e/RegistryKeySnapshot.h"
#include "tests/e2e/ScreenImage.h"
#include "tests/e2e/SettingsDialogDriver.h"

namespace {

using Dialog = SettingsDialogDriver;

constexpr wchar_t kSettingsKey[] = L"Software\\Brinwick\\PagoraReader";
constexpr COLORREF kReadingLineColour = RGB(0, 0, 255);
// Pixels of the line under one character at least.
constexpr int kUnderlinedCharacter = 6;
// The number of the first content page, after cover, preface and catalog.
constexpr int kFirstContentPage = 3;

// A value of the settings key: its number when it is a 4-byte REG_DWORD, else -1.
long long StoredSetting(const wchar_t* name) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return -1;
  DWORD type = 0, value = 0, size = sizeof(value);
  const LONG read = ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                       &size);
  ::RegCloseKey(key);
  const bool dword = read == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(value);
  return dword ? static_cast<long long>(value) : -1;
}

void ExpectStored(int autoFlip, int autoFlipTime, int showLine, int showLineWordNum) {
  EXPECT_EQ(autoFlip, StoredSetting(L"iAutoFlip"));
  EXPECT_EQ(autoFlipTime, StoredSetting(L"iAutoFlipTime"));
  EXPECT_EQ(showLine, StoredSetting(L"iShowLine"));
  EXPECT_EQ(showLineWordNum, StoredSetting(L"iShowLineWordNum"));
}

// Waits until the dialog's control shows the text.
testing::AssertionResult ShowsText(const Dialog& dialog, int id, const std::wstring& text) {
  if (ProgramDriver::WaitUntil(
          "the control to show the text", [&] { return dialog.Text(id) == text; }))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "control " << id << " shows "
                                     << testing::PrintToString(dialog.Text(id));
}

// The window as the screen shows it, left as "e2e-<name>.png" in the samples folder when one is
// set.
void ShootWindow(HWND wnd, const std::wstring& name) {
  if (SamplesDir().empty()) return;
  RECT rc;
  ::GetWindowRect(wnd, &rc);
  EXPECT_TRUE(ScreenImage::Capture(rc, SamplesDir() + L"e2e-" + name + L".png")) << name;
}

}  // namespace

void CheckReadingLineSettings(const std::wstring& ebook, int nTextPage) {
  RegistryKeySnapshot saved(HKEY_LOCAL_MACHINE, kSettingsKey);
  saved.Clear();
  {
    ReaderDriver reader(ebook);
    ASSERT_TRUE(reader.Start()) << reader.Caption();
    const Dialog dialog(reader);
    ASSERT_NE(nullptr, dialog.Window());
    ShootWindow(dialog.Window(), L"settings-text-book");
    // A text book offers the reading line only; nothing is stored yet, so it shows the defaults.
    EXPECT_EQ(L"文本", dialog.Text(Dialog::kGroup));
    EXPECT_FALSE(dialog.IsEnabled(Dialog::kFlipCheck));
    EXPECT_FALSE(dialog.IsEnabled(Dialog::kFlipSlider));
    EXPECT_FALSE(dialog.IsChecked(Dialog::kLineCheck));
    EXPECT_EQ(3, dialog.Position(Dialog::kLineSlider));
    ASSERT_TRUE(dialog.SetChecked(Dialog::kLineCheck, true));
    ASSERT_TRUE(dialog.DragTo(Dialog::kLineSlider, 5));
    // The label follows when the thumb is let go.
    EXPECT_TRUE(ShowsText(dialog, Dialog::kLineLabel, L"5级"));
    ShootWindow(dialog.Window(), L"settings-reading-line-on");
    ASSERT_TRUE(dialog.Close(IDOK));
    ExpectStored(0, 15, 1, 5);
    ASSERT_TRUE(reader.Close());
  }
  ReaderDriver reader(ebook);
  ASSERT_TRUE(reader.Start()) << reader.Caption();
  {
    const Dialog dialog(reader);
    ASSERT_NE(nullptr, dialog.Window());
    EXPECT_TRUE(dialog.IsChecked(Dialog::kLineCheck));
    EXPECT_EQ(5, dialog.Position(Dialog::kLineSlider));
    EXPECT_EQ(L"5级", dialog.Text(Dialog::kLineLabel));
    ASSERT_TRUE(dialog.Close(IDCANCEL));
  }
  ExpectStored(0, 15, 1, 5);
  ASSERT_TRUE(reader.Click(ReaderDriver::kTabIds[SectionId::Content]));
  ASSERT_TRUE(reader.WaitForPage(kFirstContentPage, nTextPage + 1));
  for (int page = 1; page <= nTextPage; ++page) {
    ASSERT_TRUE(reader.Click(ReaderDriver::kNext));
    ASSERT_TRUE(reader.WaitForPage(kFirstContentPage + page, nTextPage + 1));
  }
  // The line underlines the page's text character by character, one each 50 ms at level 5; it
  // is drawn onto the window and stays until the page is painted again.
  RECT rc;
  ::GetWindowRect(reader.Main(), &rc);
  int longest = 0;
  EXPECT_TRUE(ProgramDriver::WaitUntil(
      "the reading line under the text",
      [&] {
        longest = ScreenImage::Of(rc).LongestRun(kReadingLineColour);
        return longest >= kUnderlinedCharacter;
      }))
      << longest;
  ShootWindow(reader.Main(), L"settings-reading-line");
  ASSERT_TRUE(reader.Close());
}

void CheckAutomaticFlipSettings(const std::wstring& ebook) {
  RegistryKeySnapshot saved(HKEY_LOCAL_MACHINE, kSettingsKey);
  saved.Clear();
  ReaderDriver reader(ebook);
  ASSERT_TRUE(reader.Start()) << reader.Caption();
  const Dialog dialog(reader);
  ASSERT_NE(nullptr, dialog.Window());
  ShootWindow(dialog.Window(), L"settings-album");
  // An album or a picture story offers the automatic flip only; its default interval is 15 s.
  const std::wstring group = dialog.Text(Dialog::kGroup);
  EXPECT_TRUE(group == L"相册" || group == L"连环画") << testing::PrintToString(group);
  EXPECT_FALSE(dialog.IsEnabled(Dialog::kLineCheck));
  EXPECT_FALSE(dialog.IsEnabled(Dialog::kLineSlider));
  EXPECT_FALSE(dialog.IsChecked(Dialog::kFlipCheck));
  EXPECT_EQ(5, dialog.Position(Dialog::kFlipSlider));
  ASSERT_TRUE(dialog.SetChecked(Dialog::kFlipCheck, true));
  ASSERT_TRUE(dialog.DragTo(Dialog::kFlipSlider, 1));
  EXPECT_TRUE(ShowsText(dialog, Dialog::kFlipLabel, L"7秒"));
  const int shown = reader.PressedTab();
  ASSERT_TRUE(dialog.Close(IDOK));
  ExpectStored(1, 7, 0, 3);
  // From here on nothing is put in: the page turns by itself.
  ASSERT_TRUE(ProgramDriver::WaitUntil(
      "the automatic flip to another section", [&] { return reader.PressedTab() != shown; }));
  EXPECT_EQ(SectionId::Preface, reader.PressedTab());
  EXPECT_TRUE(reader.Screenshot(L"settings-album-turned"));
  // The running e-book flips by the interval OK gave it (how many of its one-second ticks that
  // takes is the reading timers' own test): its dialog opened again shows that interval.
  {
    const Dialog again(reader);
    ASSERT_NE(nullptr, again.Window());
    EXPECT_TRUE(again.IsChecked(Dialog::kFlipCheck));
    EXPECT_EQ(1, again.Position(Dialog::kFlipSlider));
    EXPECT_TRUE(ShowsText(again, Dialog::kFlipLabel, L"7秒"));
    ASSERT_TRUE(again.Close(IDCANCEL));
  }
  ASSERT_TRUE(reader.Close());
}
