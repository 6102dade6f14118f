// The start-up objects of the built programs: Pagora.exe reads the UI string dictionary beside it
// and starts Winsock; the reader has neither.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/ProgramFile.h"
#include "tests/e2e/ProgramRunner.h"

namespace {

// A copy of one program of bin/ in a folder of its own, with a dictionary file beside it.
class ProgramCopy {
 public:
  ProgramCopy(const wchar_t* exeName, const wchar_t* dictionaryName, const wchar_t* dictionary)
      : exeName_(exeName) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"pgstart" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder_.c_str(), nullptr);
    copied_ = CopyFileW((std::wstring(PAGORA_BIN_DIR) + L"\\" + exeName).c_str(), Path(exeName).c_str(),
                        FALSE) != 0;
    // UTF-16 with its byte-order mark, one of the two forms a dictionary may take.
    std::wstring text = std::wstring(1, L'\xFEFF') + dictionary;
    HANDLE file = CreateFileW(Path(dictionaryName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    files_ = {Path(exeName), Path(dictionaryName)};
  }
  ~ProgramCopy() {
    for (const std::wstring& file : files_) DeleteFileW(file.c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  bool copied() const { return copied_; }
  // Starts the copy, waits for its main window with this caption, closes it; true when the window
  // came and the program then ended cleanly. With an About caption, the About box is opened from
  // the system menu first and has to show it.
  bool ShowsCaption(const wchar_t* caption, const wchar_t* aboutCaption = nullptr) const {
    ProgramRunner program(exeName_, folder_);
    if (!program.Start()) return false;
    HWND main = program.WaitForWindow(caption);
    if (!main) return false;
    if (aboutCaption) {
      PostMessageW(main, WM_SYSCOMMAND, 0x10, 0);
      HWND about = program.WaitForWindow(aboutCaption);
      if (!about) return false;
      PostMessageW(about, WM_COMMAND, IDOK, 0);
    }
    PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD code = 1234;
    return program.WaitForExit(kHangMs, &code) && EndedCleanly(code);
  }

 private:
  std::wstring Path(const wchar_t* name) const { return folder_ + L"\\" + name; }
  std::wstring exeName_;
  std::wstring folder_;
  std::vector<std::wstring> files_;
  bool copied_ = false;
};

TEST(StartupObjects, PagoraShowsItsTextsThroughTheDictionaryBesideIt) {
  ProgramCopy copy(L"Pagora.exe", L"Pagora_StringTable.ini", L"About Pagora = 关于翻页书制作\r\n");
  ASSERT_TRUE(copy.copied());
  EXPECT_TRUE(copy.ShowsCaption(L"[Untitled] - Pagora v1.7", L"关于翻页书制作"));
}

TEST(StartupObjects, TheReaderShowsItsTextsAsStoredWhateverLiesBesideIt) {
  ProgramCopy copy(L"PagoraReader.exe", L"PagoraReader_StringTable.ini", L"PagoraReader = 阅读器\r\n");
  ASSERT_TRUE(copy.copied());
  EXPECT_TRUE(copy.ShowsCaption(L"[PagoraReader] - PagoraReader v1.7"));
}

bool Imports(const std::string& image, const char* library) {
  const std::vector<std::string> libraries = ImportedLibraries(image);
  return std::find(libraries.begin(), libraries.end(), library) != libraries.end();
}

// The start-up objects are linked into the authoring program and not into the reader: Winsock is
// the only user of ws2_32, and the dictionary's file name lies only where the dictionary does.
TEST(StartupObjects, OnlyTheAuthoringProgramCarriesTheDictionaryAndWinsock) {
  const std::string pagora = ReadWholeFile(std::wstring(PAGORA_BIN_DIR) + L"\\Pagora.exe");
  const std::string reader = ReadWholeFile(std::wstring(PAGORA_BIN_DIR) + L"\\PagoraReader.exe");
  ASSERT_TRUE(Imports(pagora, "user32.dll"));
  ASSERT_TRUE(Imports(reader, "user32.dll"));
  EXPECT_TRUE(Imports(pagora, "ws2_32.dll"));
  EXPECT_FALSE(Imports(reader, "ws2_32.dll"));
  EXPECT_TRUE(HoldsWideText(pagora, L"_StringTable.ini"));
  EXPECT_FALSE(HoldsWideText(reader, L"_StringTable.ini"));
}

}  // namespace
