// The windows a main window owns are raised by its thread without waiting on another thread: a
// window that another thread shows, owned by a window raised, is moved by a message its thread
// must answer, and that thread may be waiting on the user-interface thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/framework/OwnedWindows.h"
#include "tests/platform/framework/PlainWindows.h"
#include "tests/HangBound.h"

namespace {

// Answers this thread's messages until the event is set; false when the bound passed first.
bool PumpUntil(HANDLE event) {
  const ULONGLONG until = ::GetTickCount64() + kHangMs;
  for (ULONGLONG now = ::GetTickCount64(); now < until; now = ::GetTickCount64()) {
    if (::MsgWaitForMultipleObjects(1, &event, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT) == WAIT_OBJECT_0)
      return true;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  }
  return false;
}

class Event {
 public:
  Event() : handle_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Event() { ::CloseHandle(handle_); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  operator HANDLE() const { return handle_; }

 private:
  HANDLE handle_;
};

// The user-interface thread's main window, the window it owns, a box over the main window where
// the case has one, and the window of the other thread.
struct Scene {
  HWND main, owned, box, other;
};

struct Case {
  const char* name;
  bool otherOwnedByMain;  // else by the owned window
  bool box;               // the main window disabled under a box it owns
  std::function<void(const Scene&)> prepare;
  std::function<void(const Scene&)> raise;
};

// The owned window put under the main window, the main window in front, as when the main window
// was just clicked.
void PutTheOwnedWindowUnder(const Scene& scene) {
  ::SetWindowLongPtrW(scene.owned, GWLP_HWNDPARENT, 0);
  ::SetWindowPos(scene.main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SetWindowLongPtrW(scene.owned, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(scene.main));
  ASSERT_FALSE(IsAbove(scene.owned, scene.main));
}

// On the user-interface thread: shows the scene, the other thread's window shown and that thread
// then waiting for this one (on `released`) without answering messages, runs the raise, and sets
// `raised` once it returned, with whether the owned windows of this thread stand above the main
// window.
void RunScene(const Case& c, HANDLE released, HANDLE raised, bool* above) {
  Scene scene = {};
  scene.main = CreatePlainTopLevel(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40);
  ASSERT_NE(nullptr, scene.main);
  ::SetForegroundWindow(scene.main);
  scene.owned = CreatePlainTopLevel(scene.main, WS_POPUP | WS_CAPTION, 200);
  ::ShowWindow(scene.owned, SW_SHOWNOACTIVATE);
  if (c.box) {
    scene.box = CreatePlainTopLevel(scene.main, WS_POPUP | WS_CAPTION | WS_VISIBLE, 120);
    ::EnableWindow(scene.main, FALSE);
  }
  Event shown, done;
  DWORD otherThread = 0;
  std::thread other([&] {
    otherThread = ::GetCurrentThreadId();
    scene.other = CreatePlainTopLevel(c.otherOwnedByMain ? scene.main : scene.owned, WS_POPUP | WS_CAPTION, 300);
    ::ShowWindow(scene.other, SW_SHOWNOACTIVATE);
    ::SetEvent(shown);
    // Twice the bound: the test releases it once its own wait for the raise passed the bound.
    ::WaitForSingleObject(released, 2 * kHangMs);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    ::DestroyWindow(scene.other);
    ::SetEvent(done);
  });
  EXPECT_TRUE(PumpUntil(shown)) << "the other thread's window shown";
  c.prepare(scene);
  c.raise(scene);
  *above = IsAbove(scene.owned, scene.main) && (!scene.box || IsAbove(scene.box, scene.main));
  ::SetEvent(raised);
  ::SetEvent(released);
  ::PostThreadMessageW(otherThread, WM_QUIT, 0, 0);
  EXPECT_TRUE(PumpUntil(done)) << "the other thread's end";
  other.join();
  if (scene.box) ::DestroyWindow(scene.box);
  ::DestroyWindow(scene.owned);
  ::DestroyWindow(scene.main);
}

TEST(OtherThreadOwnedTest, TheRaiseReturnsWhileAnotherThreadsOwnedWindowWaitsOnIt) {
  const auto nothing = [](const Scene&) {};
  const std::vector<Case> cases = {
      {"the owned windows raised, the other thread's window owned by the owned window", false, false, nothing,
       [](const Scene& s) { AfxRaiseOwnedWindows(s.main); }},
      {"the owned windows put back above when the keys move into the main window over them", false, false,
       PutTheOwnedWindowUnder,
       [](const Scene& s) {
         AfxKeepOwnedWindowsAboveOnFocus();
         ::SetFocus(nullptr);
         ::SetFocus(s.main);
       }},
      {"the main window brought to front under its box, the other thread's window owned by it", true, true, nothing,
       [](const Scene& s) { AfxBringToFront(s.main); }},
      {"the main window brought to front, the other thread's window owned by it", true, false, nothing,
       [](const Scene& s) { AfxBringToFront(s.main); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Event released, raised;
    bool above = false;
    std::thread ui([&] { RunScene(c, released, raised, &above); });
    const DWORD waited = ::WaitForSingleObject(raised, kHangMs);
    EXPECT_EQ(WAIT_OBJECT_0, waited) << "the raise waited on the other thread";
    // Frees both threads from a raise that waits, so the next case runs.
    ::SetEvent(released);
    ui.join();
    if (waited == WAIT_OBJECT_0) {
      EXPECT_TRUE(above) << "a window of the user-interface thread under the main window";
    }
  }
}

}  // namespace
