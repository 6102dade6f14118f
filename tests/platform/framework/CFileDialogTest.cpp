/*
 * Checks CFileDialog from both ends: how constructor arguments are turned into the system's m_ofn
 * record, and how the result left in that record is read back as full paths. Some tests write a
 * result straight into the name buffer and show no dialog. Others run the real system dialog,
 * where DoModal blocks the test, so a DialogDriver must be in place beforehand to answer it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/Framework.h"
#include "tests/platform/framework/DialogDriver.h"
#include "tests/platform/framework/TempFolder.h"

namespace {

std::vector<CString> ChosenPaths(const CFileDialog& dialog) {
  std::vector<CString> paths;
  // GetNextPathName moves pos on by itself and sets it to null after the last path, so an empty
  // selection gives an empty vector.
  for (POSITION pos = dialog.GetStartPosition(); pos != nullptr;) paths.push_back(dialog.GetNextPathName(pos));
  return paths;
}

// The filter list as the system reads it: pairs of strings up to and with the empty one.
std::wstring FilterList(LPCWSTR filter) {
  // Each step skips one string and its terminator, and the walk stops at the empty string that
  // closes the list. For "A\0B\0\0" it stops at offset 4, and the five characters returned include
  // the closing null. The filter must not be null.
  const wchar_t* end = filter;
  while (*end) end += wcslen(end) + 1;
  return std::wstring(filter, end + 1);
}

// Puts a result into the name buffer as the system dialog leaves it.
void SetResult(CFileDialog& dialog, const std::wstring& buffer, WORD fileOffset) {
  std::copy(buffer.begin(), buffer.end(), dialog.m_ofn.lpstrFile);
  // A multiple selection in `buffer` already ends with the null of its last name, so this one
  // becomes the second null that closes the list. The buffer must have room for it.
  dialog.m_ofn.lpstrFile[buffer.size()] = L'\0';
  dialog.m_ofn.nFileOffset = fileOffset;
}

TEST(CFileDialogTest, FilterDefaultsAndFlagsReachTheSystemRecord) {
  CFileDialog dialog(FALSE, L"efx", L"book", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     L"Pagora书籍文件(*.efx)|*.efx||");
  using namespace std::string_literals;
  // The s suffix builds the string from the literal's full length; a plain wide literal would be
  // cut at its first null.
  EXPECT_EQ(L"Pagora书籍文件(*.efx)\0*.efx\0\0"s, FilterList(dialog.m_ofn.lpstrFilter));
  EXPECT_STREQ(L"efx", dialog.m_ofn.lpstrDefExt);
  EXPECT_STREQ(L"book", dialog.m_ofn.lpstrFile);
  EXPECT_EQ(1u, dialog.m_ofn.nFilterIndex);
  // OFN_EXPLORER was not passed in: the constructor adds it to the caller's flags.
  EXPECT_EQ(static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER), dialog.m_ofn.Flags);
  EXPECT_FALSE(dialog.m_bOpenFileDialog);

  CFileDialog noTrailingBars(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, L"Audio|*.mp3;*.wav");
  EXPECT_EQ(L"Audio\0*.mp3;*.wav\0\0"s, FilterList(noTrailingBars.m_ofn.lpstrFilter));
  EXPECT_EQ(nullptr, noTrailingBars.m_ofn.lpstrDefExt);
  EXPECT_STREQ(L"", noTrailingBars.m_ofn.lpstrFile);

  CFileDialog many(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
  // Several names share a single buffer, so multiple selection needs far more room than one path.
  EXPECT_GE(many.m_ofn.nMaxFile, 32768u);
  EXPECT_EQ(nullptr, many.m_ofn.lpstrFilter);
}

TEST(CFileDialogTest, SelectionsAreReadAsFullPaths) {
  struct SelectionCase {
    DWORD flags;
    std::wstring buffer;
    WORD fileOffset;
    std::vector<const wchar_t*> paths;
  };
  // Offset 9 is where the first name starts in both forms: after "C:\music\" in a full path, and
  // after "C:\music" and its null in a list. The character before the offset therefore tells one
  // file from several. The counts 21 and 16 keep the embedded nulls, and the drive root shows that
  // a folder already ending in a backslash gets no second one.
  const SelectionCase cases[] = {
      {0, L"C:\\music\\a.mp3", 9, {L"C:\\music\\a.mp3"}},
      {OFN_ALLOWMULTISELECT, L"C:\\music\\a.mp3", 9, {L"C:\\music\\a.mp3"}},
      {OFN_ALLOWMULTISELECT, std::wstring(L"C:\\music\0a.mp3\0b.wav\0", 21), 9,
       {L"C:\\music\\a.mp3", L"C:\\music\\b.wav"}},
      {OFN_ALLOWMULTISELECT, std::wstring(L"C:\\\0a.mp3\0b.wav\0", 16), 4, {L"C:\\a.mp3", L"C:\\b.wav"}},
      {OFN_ALLOWMULTISELECT, L"", 0, {}},
  };
  for (const SelectionCase& c : cases) {
    CFileDialog dialog(TRUE, nullptr, nullptr, c.flags);
    SetResult(dialog, c.buffer, c.fileOffset);
    const std::vector<CString> paths = ChosenPaths(dialog);
    ASSERT_EQ(c.paths.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_STREQ(c.paths[i], paths[i]);
  }
}

// Types `names` into the dialog's file name box and presses Open.
void ChooseNames(HWND dialog, const wchar_t* names) {
  // The first of these controls that the dialog has takes the text, so the edit box is tried only
  // when there is no combo box.
  for (int id : {0x47C /* cmb13 */, 0x480 /* edt1 */}) {
    if (HWND box = GetDlgItem(dialog, id)) {
      SetWindowTextW(box, names);
      break;
    }
  }
  // Posted rather than sent, so this function returns before the dialog handles the button and
  // begins to close.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

TEST(CFileDialogTest, OpenDialogReturnsTheFilesChosen) {
  TempFolder folder;
  folder.WriteBytes(L"a.mp3", "a");
  folder.WriteBytes(L"b.mp3", "b");
  const CString initial = folder.Path(L"");
  const CString dir = initial.Left(initial.GetLength() - 1);

  CFileDialog single(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, L"Audio Files(*.mp3)|*.mp3||");
  // The record holds a bare pointer into `dir`, so that string must outlive both DoModal calls.
  single.m_ofn.lpstrInitialDir = dir;
  single.m_ofn.lpstrTitle = L"打开歌词文件...";
  std::wstring title;
  {
    DialogDriver driver([&](HWND dialog) {
      title = WindowText(dialog);
      ChooseNames(dialog, L"a.mp3");
    });
    ASSERT_EQ(IDOK, single.DoModal());
    ASSERT_TRUE(driver.Found());
  }
  EXPECT_EQ(L"打开歌词文件...", title);
  EXPECT_EQ(0, single.GetPathName().CompareNoCase(folder.Path(L"a.mp3")));

  CFileDialog many(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                   L"Audio Files(*.mp3)|*.mp3||");
  many.m_ofn.lpstrInitialDir = dir;
  {
    // Several files are typed as quoted names with spaces between them.
    DialogDriver driver([](HWND dialog) { ChooseNames(dialog, L"\"a.mp3\" \"b.mp3\""); });
    ASSERT_EQ(IDOK, many.DoModal());
  }
  const std::vector<CString> paths = ChosenPaths(many);
  ASSERT_EQ(2u, paths.size());
  std::vector<CString> expected = {folder.Path(L"a.mp3"), folder.Path(L"b.mp3")};
  // Paths are compared by position, so the order matters as well as the names; case is ignored, as
  // Windows file names do.
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(0, paths[i].CompareNoCase(expected[i])) << i;
}

TEST(CFileDialogTest, CancelledDialogAnswersCancel) {
  CFileDialog dialog(FALSE, L"exe", L"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"*.exe|*.exe||");
  DialogDriver driver([](HWND dialog) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

}  // namespace
