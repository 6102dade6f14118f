// Drives a running e-book (a published reader program) from outside: finds its main window by the
// caption the program's file name gives it and waits for the loader's status text to empty; reads
// which section tab and page-number button are pressed, opens the toolbar's dialogs, reads the
// cells of its lists and closes it as a user does.
#pragma once
#include "tests/e2e/ProgramDriver.h"

class ReaderDriver : public ProgramDriver {
 public:
  // Tabs of the five sections, cover to back cover.
  static constexpr int kTabIds[5] = {1011, 1012, 1015, 1014, 1013};
  static constexpr int kPreviousTen = 1019, kPrevious = 1017, kNext = 1018, kNextTen = 1020;
  static constexpr int kMusicButton = 1022, kAuthorButton = 1023;

  // The program at `path` (a published e-book or a reader in bin/).
  explicit ReaderDriver(const std::wstring& path);

  // Starts the program and waits for its main window "[<name>] - PagoraReader v1.7" and for the
  // book to be loaded; false when either did not come.
  bool Start();
  // What an e-book says in a message box when the book it carries cannot be read.
  static constexpr const wchar_t* kUnreadableBook = L"无法读取本程序中的书籍，将显示空白书籍。";
  // Start() for an e-book whose book cannot be read: its main window, the box that says so
  // (ended with OK), then the default book; false when one of them did not come.
  bool StartUnreadable();
  // "[<name>] - PagoraReader v1.7" for the program's file name without its extension.
  const std::wstring& Caption() const { return caption_; }
  // Waits until the status text (static 1005 of the navigation bar) is empty.
  bool WaitForStatusEmpty(DWORD timeoutMs = kHangMs) const { return WaitForEmptyText(1005, timeoutMs); }
  std::wstring StatusText() const;

  // The page area (the largest visible dialog inside the main window).
  HWND PageArea() const;
  // The section whose tab is pressed; -1 for none, -2 for more than one.
  int PressedTab() const;
  // Page number n of a book with that many content pages: cover 0, preface 1, catalog 2, content
  // pages from 3, back cover last. The section it lies in.
  static int SectionOfPage(int number, int nContentPages);
  // Waits until the tab of the page's section and the page's button are pressed and the program
  // has handled everything posted before; false when they were not.
  bool WaitForPage(int number, int nContentPages, DWORD timeoutMs = kHangMs) const;

  // Presses the toolbar button and waits for the top-level window with the title; null when none
  // came within the timeout.
  HWND OpenDialog(int buttonId, const wchar_t* title, DWORD timeoutMs = kHangMs) const;

  // The text that a cell of one of the reader's audio lists shows, read from the list's in-place
  // editor (the cell is clicked to select its row and again to edit it, and the edit is cancelled
  // with Esc); x is the cell's centre in the list's client coordinates. "" when no editor came.
  std::wstring ListCell(HWND list, int row, int x) const;

  // Closes the main window with the system close command and waits for the program to end;
  // false when it did not end, or ended by a fault.
  bool Close();

 private:
  std::wstring caption_;
};
