// Drives one of the programs from outside, as a user would: starts it, posts messages and commands
// to its main window, clicks and types into children by id, presses keys, answers its file dialogs
// by title and its message boxes by text, takes screenshots. Every wait polls with a deadline;
// none is a bare sleep.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/BoundedWait.h"
#include "tests/e2e/ProgramRunner.h"
#include "tests/e2e/ScreenImage.h"

class ProgramDriver {
 public:
  // The program `exeName` in bin/, or in `folder` when one is given.
  explicit ProgramDriver(const std::wstring& exeName, const std::wstring& folder = PAGORA_BIN_DIR);

  HWND Main() const { return main_; }
  ProgramRunner& Program() { return program_; }

  void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void Command(UINT id) const { Post(WM_COMMAND, id, 0); }
  // Waits until the program's UI thread answers a message sent to it. A thread handles sent
  // messages before the posted ones waiting in its queue, so only a second Settle waits for the
  // first message posted before. One that never came names the shown windows and what each
  // thread of the program did meanwhile.
  ::testing::AssertionResult Settle() const;
  // Waits until the program has handled what was sent and posted to it so far and painted what
  // that changed in the main window (or in `top`, another of its windows): every check of pixels
  // waits for it, since a window paints only once its queue is empty.
  bool WaitUntilPainted(HWND top = nullptr) const;
  std::wstring Title() const;
  // The text the window shows. Asked of the window itself: GetWindowText of another process's
  // window gives only the system's copy, which controls that keep their own text never set.
  static std::wstring TextOf(HWND wnd);
  // Sends the message to a window of a program and waits for its answer within the hang bound
  // (HangBound); false when none came.
  static bool SendAndWait(HWND wnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, DWORD_PTR* result = nullptr);

  // A descendant of the main window (or of `parent`) with the id, or null.
  HWND Child(int id, HWND parent = nullptr) const;
  // The navigation bar's first page-number button, in both programs.
  static constexpr int kFirstPageButton = 5030;
  // The pressed page-number button (0..9) of the navigation bar; -1 for none, -2 for more than one.
  int PressedPageButton() const;
  bool Click(int id, HWND parent = nullptr) const;
  bool Type(int id, const std::wstring& text, HWND parent = nullptr) const;
  // Keys pressed (true) and let go (false) on the keyboard in this order, as a user's hand does,
  // given only once the program has handled what it was sent and posted before and the keys are
  // seen to reach `focus` in `front` (KeysGoTo): else none goes, and the failure says where they
  // would have gone.
  ::testing::AssertionResult PressKeys(std::initializer_list<std::pair<WORD, bool>> keys, HWND front = nullptr,
                                       HWND focus = nullptr) const;
  // A key pressed and let go (PressKeys).
  ::testing::AssertionResult PressKey(WORD key, HWND front = nullptr, HWND focus = nullptr) const {
    return PressKeys({{key, true}, {key, false}}, front, focus);
  }
  // Ctrl+key into the main window's `focus` (PressKeys).
  ::testing::AssertionResult PressCtrlKey(WORD key, HWND focus = nullptr) const {
    return PressKeys({{VK_CONTROL, true}, {key, true}, {key, false}, {VK_CONTROL, false}}, nullptr, focus);
  }
  // A press and release of the left button at the screen point, as the mouse gives them. A press
  // where the last one was, sooner than the double-click time after it, would be a double click:
  // such a click waits out the rest of that time, as the hand of a user does.
  static void ClickScreen(POINT at);
  // Whether the keys pressed now reach `focus`: `front` (null: the main window) is in front, the
  // active window of its thread, and the thread's focus is `focus` (with null, `front` or a window
  // in it: with no focus the keys would reach `front` as system keys). The failure says where they
  // would go.
  ::testing::AssertionResult KeysGoTo(HWND focus = nullptr, HWND front = nullptr) const;
  // Brings `front` (null: the main window) to the front, as a user's click on it does, once the
  // program has handled what it was sent and posted before, and waits until the keys pressed next
  // reach `focus` there (KeysGoTo) and still do once the program has handled the activation. An
  // activation the program makes of its own (from a click before) may come after the foreground
  // is given and take it back: the foreground is then given again, within the hang bound.
  ::testing::AssertionResult BringToFront(HWND focus = nullptr, HWND front = nullptr) const;

  // A visible top-level window of the program with this title, or null after the timeout.
  HWND WaitForDialog(const wchar_t* title, DWORD timeoutMs = kHangMs) const;
  // Puts the path in the file dialog with this title and presses its OK button.
  bool AnswerFileDialog(const wchar_t* title, const std::wstring& path) const;
  // Ends the file dialog with this title with its Cancel button.
  bool CancelFileDialog(const wchar_t* title) const;
  // The visible message box showing `text`, or null after the timeout.
  HWND WaitForMessageBox(const wchar_t* text, DWORD timeoutMs = kHangMs) const;
  // Finds the message box showing `text` and ends it with the button (IDYES, IDNO, IDCANCEL).
  bool AnswerMessageBox(const wchar_t* text, int button, DWORD timeoutMs = kHangMs) const;
  // Waits until the text of the descendant with this id is empty.
  bool WaitForEmptyText(int id, DWORD timeoutMs = kHangMs) const;
  // The visible top-level windows of the process, topmost first.
  static std::vector<HWND> ShownWindows(DWORD processId);
  // "class: title" of every visible top-level window of the program but its main window: a message
  // box, an error window, a dialog left open.
  std::vector<std::wstring> OtherWindows() const;
  // The first visible top-level window of the process with the title and the window property
  // (null: any), or null.
  static HWND TopWindow(DWORD processId, const wchar_t* title, const wchar_t* property);
  // `upper` stands before `lower` in the z-order of the top-level windows.
  static bool IsAbove(HWND upper, HWND lower);
  // Polls until `done` holds; a failure names `what` was awaited and how long.
  template <class Done>
  static ::testing::AssertionResult WaitUntil(const char* what, Done done,
                                              DWORD timeoutMs = kHangMs) {
    return BoundedWait(what, done, timeoutMs);
  }

  // The rectangle of the screen (screen coordinates) as the reference of a later check, read only
  // in a state the test has seen (SteadyReading): the program has answered what was sent and
  // posted before, `holds` holds (what the screen is to show there: a stacking, a window in front;
  // empty: nothing more) and none of `painted` (null: the main window) has anything left to paint.
  // `ignored` (image coordinates) may differ between the readings: a blinking caret.
  ::testing::AssertionResult Reference(const RECT& rc, ScreenImage& shot, std::initializer_list<HWND> painted = {nullptr},
                                       const std::function<bool()>& holds = {}, const RECT& ignored = {}) const;

  // Waits until the program has ended. When it has not, the failure says whether its main window
  // still answers and which of its windows are shown, and the screen is left as
  // "e2e-still-running.png" in the samples folder when one is set.
  ::testing::AssertionResult WaitForExit(DWORD timeoutMs, DWORD* exitCode);

  // The window (the main window when null) as the screen shows it once painted, saved as
  // "e2e-<name>.png" in the samples folder when one is set. It changes nothing on screen, so a run
  // with the samples folder checks what a run without it checks.
  bool Screenshot(const wchar_t* name, HWND wnd = nullptr) const;

 protected:
  // Starts the program and waits until `find` names its main window; false when none came.
  bool StartAndFind(const std::function<HWND(DWORD processId)>& find);

 private:
  // The titles of the program's shown windows, topmost first, each in quotes; " nothing" for none.
  std::string ShownTitles() const;

  ProgramRunner program_;
  HWND main_ = nullptr;
};
