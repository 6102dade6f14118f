// Work that other threads hand to one thread, the thread that made this object: the application
// object makes one on its thread, the user-interface thread, for AfxPostToUiThread. The tasks run
// there one after the other, from whatever message loop that thread is running at the time (the
// application's, a modal dialog's, a message box's or a menu's), because they arrive as messages
// of a window of that thread.
#pragma once
#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

class CUiThreadTasks {
 public:
  CUiThreadTasks();
  // On the same thread. Tasks that have not run yet are dropped without running.
  ~CUiThreadTasks();
  CUiThreadTasks(const CUiThreadTasks&) = delete;
  CUiThreadTasks& operator=(const CUiThreadTasks&) = delete;

  // Queues the task, from any thread. FALSE when it can no longer reach the thread (then the task
  // is dropped). A task that throws ends there; the next one still runs.
  BOOL Post(std::function<void()> task);

 private:
  static LRESULT CALLBACK TaskWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  void RunPending();

  std::mutex m_lock;
  std::deque<std::function<void()>> m_tasks;
  bool m_bClosed = false;
  HWND m_hWnd = nullptr;
};
