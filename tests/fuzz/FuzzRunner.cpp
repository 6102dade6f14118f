/*
 * Drives a target through a range of iterations: each input is made from seed and iteration, run
 * under a deadline, and judged by whether it added test failures. The loop publishes the input in
 * g_current, where the watchdog thread and the crash filter find what they need to name and save
 * it before they end the process. RunGuard installs both for one run, after the target's name,
 * seed and failure folder are set. Ordinary failures are saved by the loop itself, which then goes
 * on unless the memory bound was passed.
 */
#include "tests/fuzz/FuzzRunner.h"

#include "tests/fuzz/Mutator.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <exception>

namespace {

// What the crash filter and the watchdog need to save the input being run.
struct CurrentInput {
  // Not owned: points at the input local to one pass of the loop in RunFuzzTarget. While it is
  // null, a fatal report saves nothing.
  const std::vector<BYTE>* pBytes = nullptr;
  std::string strTarget;
  uint64_t nSeed = 0;
  std::atomic<uint64_t> nIteration{0};
  std::atomic<ULONGLONG> nDeadline{0};  // GetTickCount64 value; 0 while no input runs
  std::wstring failureDir;
};

CurrentInput g_current;

// Target book_file, seed 1, iteration 42 and "check" give book_file-seed1-iter42-check.bin. The
// text is cut at 255 characters, and widening it one char at a time suits plain ASCII names.
std::wstring FailureName(const std::string& strTarget, uint64_t nSeed, uint64_t nIteration,
                         const char* pszWhat) {
  char szName[256];
  snprintf(szName, sizeof szName, "%s-seed%llu-iter%llu-%s.bin", strTarget.c_str(),
           static_cast<unsigned long long>(nSeed), static_cast<unsigned long long>(nIteration),
           pszWhat);
  std::wstring name;
  for (const char* p = szName; *p; ++p) name += static_cast<wchar_t>(*p);
  return name;
}

void SaveInput(const std::vector<BYTE>& bytes, const char* pszWhat) {
  if (g_current.failureDir.empty()) return;
  CreateDirectoryW(g_current.failureDir.c_str(), nullptr);
  // The folder and name are simply joined, so the folder must end in a backslash. The same seed,
  // iteration and kind of failure overwrite the earlier file.
  const std::wstring path = g_current.failureDir + FailureName(g_current.strTarget, g_current.nSeed,
                                                               g_current.nIteration, pszWhat);
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD nWritten = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &nWritten, nullptr);
  CloseHandle(h);
  wprintf(L"fuzz: input saved as %ls\n", path.c_str());
  fflush(stdout);
}

void ReportFatal(const char* pszWhat) {
  fprintf(stderr, "fuzz: %s: target %s, seed %llu, iteration %llu\n", pszWhat,
          g_current.strTarget.c_str(), static_cast<unsigned long long>(g_current.nSeed),
          static_cast<unsigned long long>(g_current.nIteration.load()));
  // Saved after the line above is printed, so the seed and iteration are reported even if the file
  // cannot be written.
  if (g_current.pBytes) SaveInput(*g_current.pBytes, pszWhat);
  // The callers end the process with TerminateProcess, which does not flush the C runtime's
  // buffers.
  fflush(stderr);
  fflush(stdout);
}

// The module and offset an address lies in, for the report of a crash.
void ReportAddress(const char* pszWhat, const void* pAddress) {
  HMODULE hModule = nullptr;
  char szModule[MAX_PATH] = "?";
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCSTR>(pAddress), &hModule))
    GetModuleFileNameA(hModule, szModule, MAX_PATH);
  // The offset stays the same when the module is loaded elsewhere: 0x12345678 in a module at
  // 0x12340000 gives +0x5678. For an address in no module hModule is null, so the name is "?" and
  // the offset is the address itself.
  fprintf(stderr, "fuzz: %s %p: %s+0x%llx\n", pszWhat, pAddress, szModule,
          static_cast<unsigned long long>(static_cast<const BYTE*>(pAddress) -
                                          reinterpret_cast<const BYTE*>(hModule)));
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pInfo) {
  char szWhat[64];
  // An access violation, for example, gives crash-c0000005, which also becomes part of the saved
  // file's name.
  snprintf(szWhat, sizeof szWhat, "crash-%08lx",
           static_cast<unsigned long>(pInfo->ExceptionRecord->ExceptionCode));
  ReportAddress("crash at", pInfo->ExceptionRecord->ExceptionAddress);
  // Return addresses found on the stack: the callers, and some stale values among them.
#if defined(_WIN64)
  const ULONG_PTR* pStack = reinterpret_cast<const ULONG_PTR*>(pInfo->ContextRecord->Rsp);
#else
  const ULONG_PTR* pStack = reinterpret_cast<const ULONG_PTR*>(pInfo->ContextRecord->Esp);
#endif
  int nShown = 0;
  // Looks at up to 512 stack slots and shows at most 24. A value counts as a return address if it
  // points into executable memory of a loaded module, so this needs no symbols or frame pointers.
  for (int i = 0; i < 512 && nShown < 24; ++i) {
    MEMORY_BASIC_INFORMATION memory = {};
    const void* pValue = reinterpret_cast<const void*>(pStack[i]);
    if (VirtualQuery(pValue, &memory, sizeof memory) && memory.Type == MEM_IMAGE &&
        (memory.Protect & (PAGE_EXECUTE_READ | PAGE_EXECUTE | PAGE_EXECUTE_READWRITE))) {
      ReportAddress("  stack", pValue);
      ++nShown;
    }
  }
  ReportFatal(szWhat);
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

DWORD WINAPI WatchdogProc(LPVOID pStop) {
  HANDLE hStop = static_cast<HANDLE>(pStop);
  // The wait is both the polling interval and the stop signal: a timeout means another look at the
  // deadline, a set event ends the thread. A hang is noticed about 100 ms after its deadline at
  // the latest, scheduling aside.
  while (WaitForSingleObject(hStop, 100) == WAIT_TIMEOUT) {
    const ULONGLONG nDeadline = g_current.nDeadline.load();
    if (nDeadline != 0 && GetTickCount64() > nDeadline) {
      ReportFatal("hang");
      TerminateProcess(GetCurrentProcess(), 3);
    }
  }
  return 0;
}

// The watchdog thread and the crash filter, for the length of one run.
class RunGuard {
 public:
  RunGuard() {
    m_previousFilter = SetUnhandledExceptionFilter(CrashFilter);
    // Created before the thread, which receives the handle as its argument.
    m_hStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_hWatchdog = CreateThread(nullptr, 0, WatchdogProc, m_hStop, 0, nullptr);
  }
  ~RunGuard() {
    SetEvent(m_hStop);
    // The thread must be gone before the handles are closed, as it keeps waiting on m_hStop until
    // then.
    WaitForSingleObject(m_hWatchdog, INFINITE);
    CloseHandle(m_hWatchdog);
    CloseHandle(m_hStop);
    SetUnhandledExceptionFilter(m_previousFilter);
    g_current.pBytes = nullptr;
  }
  // A copy would close the same handles and restore the filter a second time.
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

 private:
  LPTOP_LEVEL_EXCEPTION_FILTER m_previousFilter;
  HANDLE m_hStop;
  HANDLE m_hWatchdog;
};

int FailureCount() {
  const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
  // A passing EXPECT records no part, so a rise across one input marks it as failing. Outside a
  // running test the result is 0.
  return pInfo ? pInfo->result()->total_part_count() : 0;
}

PROCESS_MEMORY_COUNTERS MemoryCounters() {
  PROCESS_MEMORY_COUNTERS counters = {};
  // The call needs the structure's size set beforehand. If it fails, the counters stay zero.
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

// The highest commit of the whole process so far, including what came before the run; it does not
// fall when memory is given back.
SIZE_T PeakCommit() { return MemoryCounters().PeakPagefileUsage; }

// Turns an escaped C++ exception into a recorded failure, so the loop can save the input and go
// on.
void RunOneInput(FuzzTarget& target, const std::vector<BYTE>& input) {
  try {
    target.Run(input);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "exception escaped: " << e.what();
  } catch (...) {
    ADD_FAILURE() << "exception escaped";
  }
}

}  // namespace

std::vector<BYTE> MakeFuzzInput(const std::vector<FuzzSeed>& seeds, uint64_t nSeed,
                                uint64_t nIteration) {
  // The order of the draws is part of what makes an input reproducible: another draw put before or
  // between these would give different inputs for the same seed and iteration. The seeds must be
  // the same too, and there must be at least one. Both picks may fall on the same seed.
  FuzzRandom random(nSeed, nIteration);
  const FuzzSeed& seed = seeds[random.Below(seeds.size())];
  const FuzzSeed& other = seeds[random.Below(seeds.size())];
  // Now and then a seed as its writer made it: the checks must hold for those too.
  if (random.OneIn(64)) return seed.bytes;
  return MutateSeed(seed, other, random);
}

SIZE_T CommittedBytes() { return MemoryCounters().PagefileUsage; }

long long HeapBusyBytes() {
  HANDLE heaps[256];
  const DWORD nHeaps = GetProcessHeaps(256, heaps);
  long long nBusy = 0;
  for (DWORD i = 0; i < nHeaps && i < 256; ++i) {
    // The lock keeps other threads from changing the heap during the walk; a heap that cannot be
    // locked is left out of the sum.
    if (!HeapLock(heaps[i])) continue;
    // HeapWalk starts at the beginning of the heap only when lpData is null, so the entry is
    // zeroed for each heap.
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heaps[i], &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) nBusy += entry.cbData;
    HeapUnlock(heaps[i]);
  }
  return nBusy;
}

std::string FuzzRunReport::Describe(const std::string& strTarget) const {
  char szLine[512];
  snprintf(szLine, sizeof szLine,
           "fuzz %s: %llu inputs in %.1f s (%.0f/s), %llu failing; slowest %.3f s (iteration "
           "%llu); peak commit %.0f MB; heap growth %lld bytes (%.2f per input)%s%s",
           strTarget.c_str(), static_cast<unsigned long long>(nInputs), dSeconds,
           dSeconds > 0 ? nInputs / dSeconds : 0.0, static_cast<unsigned long long>(nFailures),
           dSlowestSeconds, static_cast<unsigned long long>(nSlowestIteration),
           nPeakCommit / 1048576.0, nHeapGrowth,
           nInputs > 1 ? static_cast<double>(nHeapGrowth) / (nInputs - 1 - nInputs / 4) : 0.0,
           strCounts.empty() ? "" : "; ", strCounts.c_str());
  return szLine;
}

FuzzRunReport RunFuzzTarget(FuzzTarget& target, const FuzzRunOptions& options) {
  FuzzRunReport report;
  const std::vector<FuzzSeed> seeds = target.MakeSeeds();
  if (seeds.empty()) {
    ADD_FAILURE() << target.Name() << ": no seeds";
    return report;
  }
  g_current.strTarget = target.Name();
  g_current.nSeed = options.nSeed;
  g_current.failureDir = options.failureDir;
  // Starts the watchdog thread, so the plain fields of g_current are filled before this line.
  RunGuard guard;
  // What a program's first input starts (its first use of the decoders and of the system's
  // drawing), no later input waits for: that is no hold of an input.
  if (options.dwHeldBoundMs) RunOneInput(target, seeds.front().bytes);
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  long long nHeapAtQuarter = 0;
  const uint64_t nEnd = options.nFirst + options.nIterations;
  const uint64_t nQuarter = options.nFirst + options.nIterations / 4;
  // Progress goes to the output, which the runner shows as it comes (its errors only at the end),
  // every 10,000 inputs and at least once a minute.
  const ULONGLONG kProgressMs = 60000;
  ULONGLONG nNextProgress = GetTickCount64() + kProgressMs;
  for (uint64_t i = options.nFirst; i < nEnd; ++i) {
    const std::vector<BYTE> input = MakeFuzzInput(seeds, options.nSeed, i);
    g_current.pBytes = &input;
    g_current.nIteration = i;
    const int nFailuresBefore = FailureCount();
    LARGE_INTEGER inputStart;
    QueryPerformanceCounter(&inputStart);
    // Set just before the run and cleared right after it, so that making or saving an input does
    // not count against the time bound.
    g_current.nDeadline = GetTickCount64() + options.dwTimeBoundMs;
    RunOneInput(target, input);
    g_current.nDeadline = 0;
    QueryPerformanceCounter(&now);
    const double dInput = static_cast<double>(now.QuadPart - inputStart.QuadPart) / frequency.QuadPart;
    if (dInput > report.dSlowestSeconds) {
      report.dSlowestSeconds = dInput;
      report.nSlowestIteration = i;
    }
    if (options.dwHeldBoundMs && dInput * 1000 > options.dwHeldBoundMs)
      ADD_FAILURE() << target.Name() << ": input held " << dInput << " s";
    const SIZE_T nPeak = PeakCommit();
    if (nPeak > options.nMemoryBound)
      ADD_FAILURE() << target.Name() << ": commit reached " << nPeak / 1048576 << " MB at iteration " << i;
    // Several failed checks in one input count as one failing input. The held and memory checks
    // above come first, so they are included.
    if (FailureCount() != nFailuresBefore) {
      ++report.nFailures;
      printf("fuzz: check failed: target %s, seed %llu, iteration %llu\n", target.Name().c_str(),
             static_cast<unsigned long long>(options.nSeed), static_cast<unsigned long long>(i));
      SaveInput(input, "check");
      // The peak compared here cannot fall again, so the bound would stay exceeded.
      if (nPeak > options.nMemoryBound) break;  // every later input would fail the same way
    }
    ++report.nInputs;
    // Sampling after a quarter of the run keeps what early inputs allocate once and retain, such
    // as caches, out of the growth figure.
    if (i == nQuarter) nHeapAtQuarter = HeapBusyBytes();
    if ((i + 1 - options.nFirst) % 10000 == 0 || GetTickCount64() >= nNextProgress) {
      printf("fuzz: %s: %llu inputs, %llu failing\n", target.Name().c_str(),
             static_cast<unsigned long long>(report.nInputs),
             static_cast<unsigned long long>(report.nFailures));
      fflush(stdout);
      nNextProgress = GetTickCount64() + kProgressMs;
    }
  }
  // The last input ended with the loop, so a crash in the reporting below must not try to save it.
  g_current.pBytes = nullptr;
  QueryPerformanceCounter(&now);
  report.dSeconds = static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
  report.nPeakCommit = PeakCommit();
  report.nHeapGrowth = HeapBusyBytes() - nHeapAtQuarter;
  report.strCounts = target.Counts();
  return report;
}
