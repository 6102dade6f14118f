#include "platform/framework/CUiThreadTasks.h"

#include <utility>

#include "platform/framework/AfxCallGuarded.h"
#include "platform/framework/AfxModule.h"

namespace {

const wchar_t kTaskWindowClass[] = L"AfxUiThreadTasks";
// Wakes the task window; private to its class.
const UINT kRunTasks = WM_USER + 1;

}  // namespace

CUiThreadTasks::CUiThreadTasks()
    : m_dwThreadId(::GetCurrentThreadId()), m_hQueued(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  const WNDPROC procedure = &CUiThreadTasks::TaskWndProc;
  WNDCLASSW wc = {};
  wc.lpfnWndProc = procedure;
  wc.hInstance = AfxGetInstanceHandle();
  wc.lpszClassName = kTaskWindowClass;
  // Already registered by an earlier object of the process: that is the same class.
  ::RegisterClassW(&wc);
  // A message-only window: never shown, never enumerated, and it still receives posted messages.
  m_hWnd = ::CreateWindowExW(0, kTaskWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             AfxGetInstanceHandle(), nullptr);
  if (m_hWnd) ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CUiThreadTasks::~CUiThreadTasks() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_bClosed = true;
    m_tasks.clear();
  }
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  if (m_hQueued) ::CloseHandle(m_hQueued);
}

BOOL CUiThreadTasks::Post(std::function<void()> task) {
  std::lock_guard<std::mutex> guard(m_lock);
  // Posted under the lock: once the object is closed nothing is posted to a handle that the
  // system may by then have given to another window.
  if (m_bClosed || !m_hWnd) return FALSE;
  m_tasks.push_back(std::move(task));
  if (!::PostMessageW(m_hWnd, kRunTasks, 0, 0)) {
    m_tasks.pop_back();
    return FALSE;
  }
  if (m_hQueued) ::SetEvent(m_hQueued);
  return TRUE;
}

DWORD CUiThreadTasks::MsgWait(HANDLE handle, DWORD timeout, DWORD wakeMask) {
  if (!m_hQueued || ::GetCurrentThreadId() != m_dwThreadId)
    return ::MsgWaitForMultipleObjects(1, &handle, FALSE, timeout, wakeMask);
  const HANDLE handles[2] = {handle, m_hQueued};
  const DWORD woke = ::MsgWaitForMultipleObjects(2, handles, FALSE, timeout, wakeMask);
  if (woke == WAIT_OBJECT_0 + 2) return WAIT_OBJECT_0 + 1;
  if (woke != WAIT_OBJECT_0 + 1) return woke;
  // The message posted with each task stays queued; it finds them run.
  RunPending();
  return WAIT_OBJECT_0 + 1;
}

void CUiThreadTasks::RunPending() {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_tasks.empty()) return;
      task = std::move(m_tasks.front());
      m_tasks.pop_front();
    }
    AfxCallGuarded(task);
  }
}

LRESULT CALLBACK CUiThreadTasks::TaskWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunTasks) {
    if (auto* self = reinterpret_cast<CUiThreadTasks*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA)))
      self->RunPending();
    return 0;
  }
  return ::DefWindowProcW(hWnd, message, wParam, lParam);
}
