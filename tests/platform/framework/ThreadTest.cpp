#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/CHandleMap.h"
#include "platform/framework/FrameworkWindows.h"
#include "tests/HangBound.h"
#include "tests/platform/framework/DialogDriver.h"

namespace {

struct WorkerRecord {
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  LPVOID param = nullptr;
  int priority = 0;
  CWinThread* thread = nullptr;
  ~WorkerRecord() { CloseHandle(done); }
};

UINT __cdecl RecordingWorker(LPVOID param) {
  auto* record = static_cast<WorkerRecord*>(param);
  record->param = param;
  record->priority = GetThreadPriority(GetCurrentThread());
  record->thread = AfxGetThread();
  SetEvent(record->done);
  return 0;
}

TEST(AfxBeginThreadTest, WorkerRunsWithItsParameterAndPriority) {
  WorkerRecord record;
  CWinThread* thread = AfxBeginThread(RecordingWorker, &record, THREAD_PRIORITY_BELOW_NORMAL);
  ASSERT_NE(nullptr, thread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(record.done, kHangMs));
  EXPECT_EQ(&record, record.param);
  EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, record.priority);
  EXPECT_NE(nullptr, record.thread);
  EXPECT_EQ(nullptr, AfxGetThread());
}

UINT __cdecl CountingWorker(LPVOID param) {
  auto* counter = static_cast<volatile LONG*>(param);
  for (int i = 0; i < 1000; ++i) InterlockedIncrement(counter);
  return 42;
}

TEST(AfxBeginThreadTest, KeptThreadCanBeWaitedOnAndGivesItsExitCode) {
  volatile LONG counter = 0;
  CWinThread* thread = AfxBeginThread(CountingWorker, const_cast<LONG*>(&counter),
                                      THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(nullptr, thread);
  thread->m_bAutoDelete = FALSE;
  EXPECT_EQ(0, counter);
  thread->ResumeThread();
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread->m_hThread, kHangMs));
  DWORD exitCode = 0;
  EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &exitCode));
  EXPECT_EQ(42u, exitCode);
  EXPECT_EQ(1000, counter);
  delete thread;
}

UINT __cdecl ThrowingWorker(LPVOID) {
  AfxThrowFileException(CFileException::diskFull);
}

UINT __cdecl StdThrowingWorker(LPVOID) {
  throw std::runtime_error("worker failed");
}

TEST(AfxBeginThreadTest, AnExceptionEndsOnlyTheWorker) {
  for (AFX_THREADPROC worker : {&ThrowingWorker, &StdThrowingWorker}) {
    CWinThread* thread = AfxBeginThread(worker, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    HANDLE handle = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &handle, 0,
                                FALSE, DUPLICATE_SAME_ACCESS));
    thread->ResumeThread();  // the object deletes itself; the duplicate stays valid
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(handle, kHangMs));
    DWORD exitCode = 0;
    GetExitCodeThread(handle, &exitCode);
    EXPECT_EQ(static_cast<DWORD>(-1), exitCode);
    CloseHandle(handle);
  }
}

}  // namespace

namespace {

// Temporary wrappers of a kind of its own, counted while they live.
struct CountedWrapper {
  static LONG live;
  CountedWrapper() { InterlockedIncrement(&live); }
  ~CountedWrapper() { InterlockedDecrement(&live); }
};
LONG CountedWrapper::live = 0;
struct CountedWrap {
  static CountedWrapper* Make(HANDLE) { return new CountedWrapper; }
  static void Release(CountedWrapper*) {}
};
typedef CHandleMap<HANDLE, CountedWrapper, CountedWrap> CountedMap;

UINT __cdecl WrappingWorker(LPVOID param) {
  for (UINT_PTR h = 1; h <= 3; ++h) CountedMap::FromHandle(reinterpret_cast<HANDLE>(h));
  *static_cast<LONG*>(param) = CountedWrapper::live;
  return 0;
}

// Runs `proc(param)` on a framework worker and waits for its end.
void RunWorker(AFX_THREADPROC proc, LPVOID param) {
  CWinThread* thread = AfxBeginThread(proc, param, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(nullptr, thread);
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  EXPECT_EQ(WAIT_OBJECT_0, AfxWaitForThread(thread->m_hThread, kHangMs));
  delete thread;
}

TEST(WorkerThreadTest, TemporaryWrappersGoWithTheWorker) {
  LONG whileRunning = 0;
  RunWorker(WrappingWorker, &whileRunning);
  EXPECT_EQ(3, whileRunning);
  EXPECT_EQ(0, CountedWrapper::live);
}

UINT __cdecl MainWindowWorker(LPVOID param) {
  *static_cast<CWnd**>(param) = AfxGetMainWnd();
  return 0;
}

TEST(WorkerThreadTest, WorkersSeeTheApplicationsMainWindow) {
  CWinApp app;
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  app.m_pMainWnd = &main;
  CWnd* seenByWorker = nullptr;
  RunWorker(MainWindowWorker, &seenByWorker);
  EXPECT_EQ(&main, seenByWorker);
  CWnd* seenByOtherThread = nullptr;
  std::thread([&] { seenByOtherThread = AfxGetMainWnd(); }).join();
  EXPECT_EQ(&main, seenByOtherThread);
}

// Handles every message the system runs for it and notes the ones it saw.
class NotingWnd : public CWnd {
 public:
  std::vector<UINT> seen;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_APP) {
      seen.push_back(message);
      return 42;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

struct SendingJob {
  HWND target;
  LRESULT answer = 0;
};

UINT __cdecl SendingWorker(LPVOID param) {
  auto* job = static_cast<SendingJob*>(param);
  job->answer = SendMessageW(job->target, WM_APP + 1, 0, 0);
  return 0;
}

TEST(AfxWaitForThreadTest, AnswersWhatTheWorkerSendsAndLeavesWhatWasPosted) {
  NotingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  PostMessageW(wnd.m_hWnd, WM_APP + 2, 0, 0);
  SendingJob job{wnd.m_hWnd};
  RunWorker(SendingWorker, &job);
  EXPECT_EQ(42, job.answer);
  EXPECT_EQ((std::vector<UINT>{WM_APP + 1}), wnd.seen);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, wnd.m_hWnd, WM_APP + 2, WM_APP + 2, PM_REMOVE));
}

UINT __cdecl EventWorker(LPVOID param) {
  WaitForSingleObject(static_cast<HANDLE>(param), 10000);
  return 0;
}

TEST(AfxWaitForThreadTest, GivesUpAfterItsTimeout) {
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CWinThread* thread = AfxBeginThread(EventWorker, go, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(nullptr, thread);
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), AfxWaitForThread(thread->m_hThread, 50));
  SetEvent(go);
  EXPECT_EQ(WAIT_OBJECT_0, AfxWaitForThread(thread->m_hThread));
  delete thread;
  CloseHandle(go);
}

// Presses a key and lets it go, as the keyboard does: the keys reach the foreground window. A
// non-zero `time` stamps them as the keyboard does a key it hands on later.
bool PressKey(WORD key, DWORD time = 0) {
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.time = time;
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

// The keys the thread's next steps get, in their order.
std::vector<WPARAM> TakeKeys() {
  std::vector<WPARAM> keys;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
    if (msg.message == WM_KEYDOWN) keys.push_back(msg.wParam);
  return keys;
}

// Runs the job a worker sends it for: while the thread waits, since nothing else answers.
class JobWnd : public CWnd {
 public:
  std::function<void()> job;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_APP) return CWnd::WindowProc(message, wParam, lParam);
    job();
    return 0;
  }
};

// Keys pressed while the thread waits never act once the wait is over, whichever the wait sees
// first, the end or the key, and also a key that reaches the queue after the wait's last look;
// keys pressed before it, and those of a wait for what has ended already, are the next step's.
TEST(AfxWaitForThreadPaintingTest, RefusesTheKeysPressedWhileItWaitsOnly) {
  JobWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr));
  // The thread's own window: in front with the keys at once.
  SetForegroundWindow(wnd.m_hWnd);
  ASSERT_EQ(wnd.m_hWnd, GetForegroundWindow());
  ASSERT_EQ(wnd.m_hWnd, GetFocus());
  TakeKeys();

  HANDLE ended = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  ASSERT_TRUE(PressKey('A'));
  EXPECT_EQ(WAIT_OBJECT_0, AfxWaitForThreadPainting(ended));
  EXPECT_EQ(std::vector<WPARAM>{'A'}, TakeKeys()) << "a key of no wait was refused";
  CloseHandle(ended);

  for (bool bKeyBefore : {false, true}) {
    for (bool bEndFirst : {false, true}) {
      SCOPED_TRACE(std::string(bKeyBefore ? "a key waiting from before; " : "") +
                   (bEndFirst ? "the end, then the key" : "the key, then the end"));
      HANDLE end = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      // Pressed a second before the wait, and still queued when it begins.
      if (bKeyBefore) {
        ASSERT_TRUE(PressKey('B', GetTickCount() - 1000));
      }
      DWORD during = 0;
      wnd.job = [&] {
        during = GetTickCount();
        if (bEndFirst) SetEvent(end);
        PressKey('K');
        SetEvent(end);
      };
      std::thread worker([&] { SendMessageW(wnd.m_hWnd, WM_APP, 0, 0); });
      EXPECT_EQ(WAIT_OBJECT_0, AfxWaitForThreadPainting(end, kHangMs));
      worker.join();
      // Pressed during the wait, handed on by the keyboard only after it.
      ASSERT_TRUE(PressKey('L', during));
      EXPECT_EQ(bKeyBefore ? std::vector<WPARAM>{'B'} : std::vector<WPARAM>{}, TakeKeys())
          << "a key pressed during the wait was left to act after it, or one from before refused";
      CloseHandle(end);
    }
  }
}

BOOL CALLBACK PressOkInDialog(HWND window, LPARAM) {
  wchar_t cls[16] = {};
  GetClassNameW(window, cls, 16);
  if (wcscmp(cls, L"#32770") == 0) PostMessageW(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

// Presses OK in the calling thread's message box, if one is shown.
void CloseThreadsMessageBox() {
  const WNDENUMPROC press = &PressOkInDialog;
  EnumThreadWindows(GetCurrentThreadId(), press, 0);
}

TEST(AfxPostToUiThreadTest, AWorkersTaskRunsOnTheApplicationsThreadEvenInAMessageBox) {
  CWinApp app;
  DWORD ranOn = 0;
  std::thread worker([&] {
    EXPECT_TRUE(AfxPostToUiThread([&] {
      ranOn = GetCurrentThreadId();
      CloseThreadsMessageBox();
    }));
  });
  // Returns only when the task has pressed OK.
  MessageBoxW(nullptr, L"任务完成前显示", L"AfxPostToUiThread", MB_OK);
  worker.join();
  EXPECT_EQ(GetCurrentThreadId(), ranOn);
}

UINT __cdecl AskingWorker(LPVOID param) {
  *static_cast<int*>(param) = AfxMessageBox(L"是否继续?", MB_YESNO);
  return 0;
}

// A worker asks for a box while the application's thread waits for it: the wait shows the box,
// and both go on as soon as it is answered.
TEST(AfxPostToUiThreadTest, AWaitForAWorkerShowsTheBoxTheWorkerAsksFor) {
  struct Wait {
    const char* name;
    DWORD (*wait)(HANDLE, DWORD);
  };
  const Wait waits[] = {{"AfxWaitForThread", &AfxWaitForThread},
                        {"AfxWaitForThreadPainting", &AfxWaitForThreadPainting}};
  for (const Wait& w : waits) {
    SCOPED_TRACE(w.name);
    int answer = 0;
    CWinThread* thread = nullptr;
    {
      CWinApp app;
      DialogDriver driver([](HWND box) {
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDYES)));
      });
      thread = AfxBeginThread(AskingWorker, &answer, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
      ASSERT_NE(nullptr, thread);
      thread->m_bAutoDelete = FALSE;
      thread->ResumeThread();
      EXPECT_EQ(WAIT_OBJECT_0, w.wait(thread->m_hThread, kHangMs)) << "the worker still waits for its box";
      EXPECT_TRUE(driver.Found());
    }
    // A worker left waiting gets its answer once the application goes.
    WaitForSingleObject(thread->m_hThread, kHangMs);
    delete thread;
    EXPECT_EQ(IDYES, answer);
  }
}

void PumpUntil(const bool& done) {
  MSG msg;
  for (int i = 0; i < 1000 && !done; ++i) {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&msg);
    else
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

TEST(AfxPostToUiThreadTest, TasksRunInTurnAndAThrowingOneStopsNoOther) {
  CWinApp app;
  std::vector<int> order;
  bool last = false;
  AfxPostToUiThread([&] { order.push_back(1); });
  AfxPostToUiThread([&] {
    order.push_back(2);
    AfxThrowInvalidArgException();
  });
  AfxPostToUiThread([&] {
    order.push_back(3);
    last = true;
  });
  PumpUntil(last);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), order);
}

TEST(AfxPostToUiThreadTest, TasksOfAGoneApplicationNeverRun) {
  bool ran = false;
  {
    CWinApp app;
    // Still waiting when the application goes.
    EXPECT_TRUE(AfxPostToUiThread([&] { ran = true; }));
  }
  EXPECT_FALSE(AfxPostToUiThread([&] { ran = true; }));
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_FALSE(ran);
}

}  // namespace
