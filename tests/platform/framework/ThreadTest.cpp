#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/framework/Framework.h"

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
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(record.done, 10000));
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
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread->m_hThread, 10000));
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
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(handle, 10000));
    DWORD exitCode = 0;
    GetExitCodeThread(handle, &exitCode);
    EXPECT_EQ(static_cast<DWORD>(-1), exitCode);
    CloseHandle(handle);
  }
}

}  // namespace
