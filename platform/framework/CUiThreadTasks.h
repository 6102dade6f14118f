// Work that other threads hand to one thread, the thread that made this object: the application
// object makes one on its thread, the user-interface thread, for AfxPostToUiThread. The tasks run
// there one after the other, from whatever message loop that thread is running at the time (the
// application's, a modal dialog's, a message box's or a menu's), because they arrive as messages
// of a window of that thread, and from the thread's waits for other threads (MsgWait), which take
// no message: the thread waited for may itself be waiting for a task (a message box it asked for).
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

  // MsgWaitForMultipleObjects(1, &handle, FALSE, timeout, wakeMask), which on this object's thread
  // also runs the tasks that arrive meanwhile and then returns WAIT_OBJECT_0 + 1, as for a
  // message: the caller looks at its messages and waits again. No message is taken.
  DWORD MsgWait(HANDLE handle, DWORD timeout, DWORD wakeMask);

 private:
  static LRESULT CALLBACK TaskWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  void RunPending();

  std::mutex m_lock;
  std::deque<std::function<void()>> m_tasks;
  bool m_bClosed = false;
  HWND m_hWnd = nullptr;
  const DWORD m_dwThreadId;
  // Set with each task queued, for the waits.
  HANDLE m_hQueued = nullptr;
};
