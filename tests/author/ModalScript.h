// Drives modal dialogs from inside their own modal loops: a thread timer runs each step once the
// active window has the step's title, and answers message boxes with OK, keeping their texts.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "author/CKwDirListCtrl.h"

class ModalScript {
 public:
  using Step = std::function<void(HWND)>;

  // The next step, for the window titled `title` ("*": any system dialog but a message box).
  ModalScript& On(const std::wstring& title, Step step);
  // Runs `modal` (which runs a modal loop) with the steps; a window left open after the last
  // step is cancelled and counts as a failure.
  INT_PTR Run(const std::function<INT_PTR()>& modal);

  // Texts of the message boxes answered, in order.
  std::vector<std::wstring> messages;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void OnTick();

  std::vector<std::pair<std::wstring, Step>> steps_;
  size_t next_ = 0;
  int idleTicks_ = 0;
};

// A push button's click as its dialog hears it.
void ClickButton(HWND dialog, int id);
// A check box or radio button clicked when it is not in the state, then set to it.
void SetCheckAndClick(HWND dialog, int id, bool checked);
std::wstring ItemText(HWND dialog, int id);
// Types the path into a file dialog's name field and presses its OK button.
void ChooseFileName(HWND dialog, const std::wstring& path);
// Waits for the picker list's loader to finish on its own, answering the thumbnails it sends;
// a loader still running after a minute is a failure.
void WaitForLoader(CKwDirListCtrl& list);
