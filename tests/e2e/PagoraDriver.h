// Drives a running Pagora from outside: finds its main window by the window property "Pagora" and
// reads the navigation bar's status text.
#pragma once
#include "tests/e2e/ProgramDriver.h"

// Commands of the main window's caption tool bar.
constexpr UINT kCaptionNew = 0x8003, kCaptionOpen = 0x915, kCaptionSave = 0x916,
               kCaptionSaveAs = 0x917, kCaptionPublish = 0x918, kCaptionAuthor = 0x91B;
// Controls of the main window: the first text box of the shown page (the others follow it), and
// buttons of the editing bar.
constexpr int kFirstTextBox = 3124;
constexpr int kBackgroundButton = 199, kCatalogEntryButton = 181, kInsertFlashButton = 202;
// What closing asks of a book with unsaved changes.
constexpr wchar_t kSavePrompt[] = L"是否保存对文档的修改?";

class PagoraDriver : public ProgramDriver {
 public:
  PagoraDriver() : ProgramDriver(L"Pagora.exe") {}

  // Starts bin/Pagora.exe and waits for its main window; false when it did not come.
  bool Start() {
    return StartAndFind([](DWORD pid) { return TopWindow(pid, nullptr, L"Pagora"); });
  }
  // The status text: static 1042 of the navigation bar.
  std::wstring StatusText() const { return TextOf(Child(kStatusId)); }
  // Waits until the status text is empty.
  bool WaitForStatusEmpty(DWORD timeoutMs = kHangMs) const { return WaitForEmptyText(kStatusId, timeoutMs); }

 private:
  static constexpr int kStatusId = 1042;
};
