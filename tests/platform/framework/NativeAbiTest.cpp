// What a 32-bit build can get wrong where a 64-bit one cannot: how the system reports a fault (a
// bad read must arrive as an access violation with its address, a guard page must fire once, a
// stack must grow through its guard page) and whether the stdcall callbacks the system calls
// receive their arguments and leave the stack as they found it.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include <gtest/gtest.h>

namespace {

constexpr DWORD kLeftByFault = 0xFA17;

// One fault at a time: the handler acts only on the thread that is expected to fault.
struct FaultRecord {
  std::atomic<DWORD> threadId{0};
  std::atomic<DWORD> code{0};
  std::atomic<ULONG_PTR> operation{~ULONG_PTR(0)};
  std::atomic<ULONG_PTR> address{~ULONG_PTR(0)};
  std::atomic<int> guardPageHits{0};
};
FaultRecord g_fault;

[[noreturn]] void LeaveFaultedThread() { ::ExitThread(kLeftByFault); }

// Resumes the faulting thread in LeaveFaultedThread, as if it had been called there.
void ResumeInLeaveFaultedThread(CONTEXT* context) {
#if defined(_WIN64)
  context->Rsp = (context->Rsp & ~DWORD64(15)) - 8;
  context->Rip = reinterpret_cast<DWORD64>(&LeaveFaultedThread);
#else
  context->Esp = (context->Esp & ~DWORD(15)) - 4;
  context->Eip = reinterpret_cast<DWORD>(&LeaveFaultedThread);
#endif
}

LONG CALLBACK RecordFault(EXCEPTION_POINTERS* info) {
  if (::GetCurrentThreadId() != g_fault.threadId) return EXCEPTION_CONTINUE_SEARCH;
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  if (record->ExceptionCode == STATUS_GUARD_PAGE_VIOLATION) {
    ++g_fault.guardPageHits;
    return EXCEPTION_CONTINUE_EXECUTION;  // the system has already lifted the guard
  }
  g_fault.code = record->ExceptionCode;
  if (record->NumberParameters >= 2) {
    g_fault.operation = record->ExceptionInformation[0];
    g_fault.address = record->ExceptionInformation[1];
  }
  ResumeInLeaveFaultedThread(info->ContextRecord);
  return EXCEPTION_CONTINUE_EXECUTION;
}

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fault.code = 0;
    g_fault.operation = ~ULONG_PTR(0);
    g_fault.address = ~ULONG_PTR(0);
    g_fault.guardPageHits = 0;
    handler_ = ::AddVectoredExceptionHandler(1, RecordFault);
    ASSERT_NE(nullptr, handler_);
  }
  void TearDown() override { ::RemoveVectoredExceptionHandler(handler_); }

  // Runs the procedure on a thread of its own and returns the thread's exit code.
  static DWORD RunOnThread(LPTHREAD_START_ROUTINE procedure, void* parameter, SIZE_T stack = 0) {
    DWORD id = 0;
    HANDLE thread = ::CreateThread(nullptr, stack, procedure, parameter, CREATE_SUSPENDED, &id);
    if (!thread) return 0;
    g_fault.threadId = id;
    ::ResumeThread(thread);
    ::WaitForSingleObject(thread, INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeThread(thread, &exitCode);
    ::CloseHandle(thread);
    g_fault.threadId = 0;
    return exitCode;
  }

  PVOID handler_ = nullptr;
};

__attribute__((noinline)) int ReadAt(volatile int* p) { return *p; }
__attribute__((noinline)) void WriteAt(volatile int* p) { *p = 1; }

// Kept where the compiler cannot see them, so the faults happen at run time.
volatile int* volatile g_nullAddress = nullptr;
volatile uintptr_t g_lowAddress = 0x10;

DWORD WINAPI ReadNull(void*) { return static_cast<DWORD>(ReadAt(g_nullAddress)); }
DWORD WINAPI WriteLowAddress(void*) {
  WriteAt(reinterpret_cast<volatile int*>(g_lowAddress));
  return 0;
}

TEST_F(FaultTest, BadReadsAndWritesArriveAsAccessViolationsWithTheirAddress) {
  const struct {
    LPTHREAD_START_ROUTINE procedure;
    ULONG_PTR operation;  // 0 read, 1 write
    ULONG_PTR address;
  } cases[] = {{ReadNull, 0, 0}, {WriteLowAddress, 1, 0x10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(kLeftByFault, RunOnThread(c.procedure, nullptr));
    EXPECT_EQ(DWORD(EXCEPTION_ACCESS_VIOLATION), g_fault.code.load());
    EXPECT_EQ(c.operation, g_fault.operation.load());
    EXPECT_EQ(c.address, g_fault.address.load());
  }
}

DWORD WINAPI ReadGuardedPageTwice(void* page) {
  volatile int* p = static_cast<volatile int*>(page);
  return static_cast<DWORD>(ReadAt(p) + ReadAt(p) + 7);
}

TEST_F(FaultTest, AGuardPageFiresOnceAndThenReads) {
  void* page = ::VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE | PAGE_GUARD);
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(7u, RunOnThread(ReadGuardedPageTwice, page));
  EXPECT_EQ(1, g_fault.guardPageHits.load());
  EXPECT_EQ(0u, g_fault.code.load());
  ::VirtualFree(page, 0, MEM_RELEASE);
}

// Each frame touches its own 4 KB, so the stack only grows page by page through its guard page.
__attribute__((noinline)) DWORD Descend(int depth) {
  volatile char frame[4000];
  frame[0] = 1;
  frame[sizeof frame - 1] = 1;
  return depth == 0 ? frame[0] : Descend(depth - 1) + frame[sizeof frame - 1];
}

DWORD WINAPI DescendDeep(void*) { return Descend(200); }  // about 800 KB of a 1 MB stack

TEST_F(FaultTest, AThreadStackGrowsThroughItsGuardPage) {
  EXPECT_EQ(201u, RunOnThread(DescendDeep, nullptr, 1 << 20));
  EXPECT_EQ(0u, g_fault.code.load());
}

// ---- stdcall callbacks ----

LRESULT CALLBACK MixingWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) return static_cast<LRESULT>(wParam ^ static_cast<WPARAM>(lParam));
  return ::DefWindowProcW(window, message, wParam, lParam);
}

struct HookSeen {
  int calls = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
HookSeen g_hookSeen;

LRESULT CALLBACK RecordAppMessage(int code, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == WM_APP) {
    ++g_hookSeen.calls;
    g_hookSeen.wParam = sent->wParam;
    g_hookSeen.lParam = sent->lParam;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK CountWindow(HWND window, LPARAM counter) {
  if (::IsWindow(window)) ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

VOID CALLBACK CountTick(HWND, UINT message, UINT_PTR id, DWORD) {
  if (message == WM_TIMER && id != 0) ::PostQuitMessage(static_cast<int>(id));
}

DWORD WINAPI AddParameter(void* parameter) {
  return 1000 + static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter));
}

TEST(StdcallCallbackTest, SystemCallbacksGetTheirArgumentsAndReturnTheirResults) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = MixingWindowProcedure;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PagoraAbiProbe";
  ASSERT_NE(0, ::RegisterClassW(&wc));
  HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, wc.hInstance, nullptr);
  ASSERT_NE(nullptr, window);

  HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, RecordAppMessage, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(nullptr, hook);
  const WPARAM w = 0x12345678;
  const LPARAM l = 0x0F0F0F0F;
  EXPECT_EQ(LRESULT(0x1D3B5977), ::SendMessageW(window, WM_APP, w, l));
  ::UnhookWindowsHookEx(hook);
  EXPECT_EQ(1, g_hookSeen.calls);
  EXPECT_EQ(w, g_hookSeen.wParam);
  EXPECT_EQ(l, g_hookSeen.lParam);

  int windows = 0;
  ::EnumThreadWindows(::GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&windows));
  EXPECT_GE(windows, 1);

  const UINT_PTR timer = ::SetTimer(nullptr, 0, 1, CountTick);
  ASSERT_NE(0u, timer);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(timer, msg.wParam);

  HANDLE thread = ::CreateThread(nullptr, 0, AddParameter, reinterpret_cast<void*>(uintptr_t{23}), 0,
                                 nullptr);
  ASSERT_NE(nullptr, thread);
  ::WaitForSingleObject(thread, INFINITE);
  DWORD exitCode = 0;
  ::GetExitCodeThread(thread, &exitCode);
  ::CloseHandle(thread);
  EXPECT_EQ(1023u, exitCode);

  ::DestroyWindow(window);
  ::UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

}  // namespace
