// Drives a modal box of this process from a second thread: waits for the dialog window to
// appear, lets the test act on it, and records what happened. The box is shown by what the test
// calls while the driver lives and stays until the driver acts, so once the driver goes no box
// can come: it stops looking then, and a call that showed none costs no wait.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

class DialogDriver {
public:
  // Runs `act` on the first visible dialog-class window of this process, once it appears; with
  // `wanted`, on the first such window it accepts (the test's own dialogs are not the box).
  explicit DialogDriver(std::function<void(HWND)> act, std::function<bool(HWND)> wanted = nullptr);
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // False when no dialog appeared while the driver looked.
  bool Found() const { return m_found; }

private:
  std::atomic<bool> m_done{false};
  std::atomic<bool> m_found{false};
  std::thread m_thread;
};

// The text of a window.
std::wstring WindowText(HWND window);
