// Functions the system calls keep every exception to themselves: a handler that throws inside a
// hook procedure, an import-hook replacement or a compare function handed to a sort leaves the
// program running with the guard's answer in place of the handler's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/framework/AfxCallGuarded.h"
#include "tests/platform/framework/WindowsTestSupport.h"

namespace {

// Throws a framework exception or a standard one, in turn.
void ThrowSomething(int n) {
  if (n % 2) AfxThrowInvalidArgException();
  throw std::runtime_error("handler failed");
}

// A thread hook whose handler throws at every message it sees.
struct ThrowingHook {
  static HHOOK hook;
  static int calls;
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    return AfxCallGuarded(
        [&]() -> LRESULT {
          ThrowSomething(++calls);
          return ::CallNextHookEx(hook, code, wParam, lParam);
        },
        [&] { return ::CallNextHookEx(hook, code, wParam, lParam); });
  }
};
HHOOK ThrowingHook::hook = nullptr;
int ThrowingHook::calls = 0;

TEST(CallGuardTest, AThrowingHookProcedureLetsTheMessageThrough) {
  HostWindow host;
  const HOOKPROC proc = &ThrowingHook::Proc;
  ThrowingHook::hook = ::SetWindowsHookExW(WH_CALLWNDPROC, proc, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(nullptr, ThrowingHook::hook);
  host.SetWindowText(L"第一");
  host.SetWindowText(L"第二");
  ::UnhookWindowsHookEx(ThrowingHook::hook);
  EXPECT_GE(ThrowingHook::calls, 2);
  EXPECT_EQ(L"第二", TextOf(host.m_hWnd));
}

// A replacement of a User32 function as an import hook installs it: the exact type of the real
// function, held in a variable of that type; when its own work throws it answers as the real one.
int WINAPI ThrowingGetSystemMetrics(int index) {
  return AfxCallGuarded(
      [index]() -> int {
        ThrowSomething(index);
        return 0;
      },
      [index] { return ::GetSystemMetrics(index); });
}

TEST(CallGuardTest, AThrowingImportHookReplacementAnswersAsTheRealFunction) {
  const decltype(&::GetSystemMetrics) replacement = &ThrowingGetSystemMetrics;
  for (int index : {SM_CXVSCROLL, SM_CYHSCROLL})
    EXPECT_EQ(::GetSystemMetrics(index), replacement(index)) << index;
}

// A compare function handed to the C runtime's sort: comparisons that throw count as equal, the
// sort finishes and keeps every element.
int __cdecl CompareOrThrow(const void* a, const void* b) {
  return AfxCallGuarded(
      [a, b] {
        const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
        if (x == 13 || y == 13) ThrowSomething(x + y);
        return x < y ? -1 : (x > y ? 1 : 0);
      },
      [] { return 0; });
}

TEST(CallGuardTest, AThrowingCompareFunctionLeavesTheSortWhole) {
  std::vector<int> values = {9, 13, 2, 7, 13, 5, 1, 8};
  const std::vector<int> given = values;
  typedef int(__cdecl * CompareFn)(const void*, const void*);
  const CompareFn compare = &CompareOrThrow;
  std::qsort(values.data(), values.size(), sizeof(int), compare);
  std::vector<int> sortedGiven = given, sortedResult = values;
  std::sort(sortedGiven.begin(), sortedGiven.end());
  std::sort(sortedResult.begin(), sortedResult.end());
  EXPECT_EQ(sortedGiven, sortedResult);
}

}  // namespace
