// Drives a modal box of this process from a second thread: waits for the dialog window to
// appear, lets the test act on it, and records what happened.
#pragma once
#include <windows.h>

#include <functional>
#include <thread>

class DialogDriver {
public:
  // Runs `act` on the first visible dialog-class window of this process, once it appears.
  explicit DialogDriver(std::function<void(HWND)> act);
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // False when no dialog appeared within the wait.
  bool Found() const { return m_found; }

private:
  std::thread m_thread;
  bool m_found = false;
};

// The text of a window.
std::wstring WindowText(HWND window);
