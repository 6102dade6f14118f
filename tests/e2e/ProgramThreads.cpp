/*
 * Reports the processor time and backtrace of each thread of another process as text. The
 * constructor records a starting point for the user-interface thread, and Describe() measures
 * against it, so the object has to be made before the wait it is to explain. Describe() sets up
 * the symbol handler, lists the threads, then stops them one at a time in StackOf and names the
 * addresses through NameOf. What cannot be read becomes part of the text instead of ending the
 * report.
 */
#include "tests/e2e/ProgramThreads.h"

#include <dbghelp.h>
#include <tlhelp32.h>

#include <cstdio>
#include <vector>

namespace {

// Bounds each backtrace, so that a walk which finds no end still stops.
constexpr size_t kMostFrames = 40;

// User and kernel time of the thread so far, in 100 ns units; 0 when it cannot be read.
ULONGLONG ProcessorTime(DWORD threadId) {
  const HANDLE thread = ::OpenThread(THREAD_QUERY_INFORMATION, FALSE, threadId);
  if (!thread) return 0;
  FILETIME created, ended, kernel, user;
  ULONGLONG total = 0;
  // Each FILETIME comes in two 32-bit halves, which are joined before kernel and user time are
  // added. The creation and exit times go unused, but the call requires them.
  if (::GetThreadTimes(thread, &created, &ended, &kernel, &user))
    total = (ULONGLONG{kernel.dwHighDateTime} << 32 | kernel.dwLowDateTime) +
            (ULONGLONG{user.dwHighDateTime} << 32 | user.dwLowDateTime);
  ::CloseHandle(thread);
  return total;
}

std::string Seconds(ULONGLONG hundredNs) {
  char text[32];
  // A second has 1e7 units of 100 ns, so 15000000 becomes "1.5 s".
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(hundredNs) / 1e7);
  return text;
}

std::vector<DWORD> ThreadIds(DWORD processId) {
  std::vector<DWORD> ids;
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  THREADENTRY32 entry = {};
  // Thread32First fails unless dwSize is set beforehand.
  entry.dwSize = sizeof entry;
  // A thread snapshot covers the whole system whatever process id it is given, hence the filter by
  // owner.
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == processId) ids.push_back(entry.th32ThreadID);
  ::CloseHandle(snapshot);
  return ids;
}

// The return addresses of the thread, innermost first, read while it is stopped; the reason
// instead when it could not be stopped.
std::vector<DWORD64> StackOf(HANDLE process, DWORD threadId, std::string& failure) {
  std::vector<DWORD64> frames;
  const HANDLE thread =
      ::OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, threadId);
  if (!thread) {
    failure = "cannot be opened: error " + std::to_string(::GetLastError());
    return frames;
  }
  // SuspendThread returns the previous suspend count, or -1 on failure. Once it succeeds, both
  // outcomes below must reach ResumeThread, or the other program stays frozen.
  if (::SuspendThread(thread) == static_cast<DWORD>(-1)) {
    failure = "cannot be stopped: error " + std::to_string(::GetLastError());
    ::CloseHandle(thread);
    return frames;
  }
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_FULL;
  if (::GetThreadContext(thread, &context)) {
    // The walk starts from the thread's own instruction, stack and frame registers, whose names
    // and machine type depend on the architecture this is built for.
    STACKFRAME64 frame = {};
#if defined(_M_X64) || defined(__x86_64__)
    const DWORD machine = IMAGE_FILE_MACHINE_AMD64;
    frame.AddrPC.Offset = context.Rip;
    frame.AddrStack.Offset = context.Rsp;
    frame.AddrFrame.Offset = context.Rbp;
#else
    const DWORD machine = IMAGE_FILE_MACHINE_I386;
    frame.AddrPC.Offset = context.Eip;
    frame.AddrStack.Offset = context.Esp;
    frame.AddrFrame.Offset = context.Ebp;
#endif
    frame.AddrPC.Mode = frame.AddrStack.Mode = frame.AddrFrame.Mode = AddrModeFlat;
    // Ends at the frame limit, when the walk fails, or at a zero address.
    while (frames.size() < kMostFrames &&
           ::StackWalk64(machine, process, thread, &frame, &context, nullptr, ::SymFunctionTableAccess64,
                         ::SymGetModuleBase64, nullptr) &&
           frame.AddrPC.Offset)
      frames.push_back(frame.AddrPC.Offset);
  } else {
    // The error is read before ResumeThread and CloseHandle, which could replace it.
    failure = "has no context: error " + std::to_string(::GetLastError());
  }
  ::ResumeThread(thread);
  ::CloseHandle(thread);
  return frames;
}

// "module!function+0xoffset", as much of it as the symbols name.
std::string NameOf(HANDLE process, DWORD64 address) {
  char text[64];
  IMAGEHLP_MODULE64 module = {};
  module.SizeOfStruct = sizeof module;
  std::string name = ::SymGetModuleInfo64(process, address, &module) ? module.ModuleName : "?";
  // SYMBOL_INFO ends in a name array of one character; the 256 extra bytes give the name room to
  // run on past the structure.
  alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + 256] = {};
  auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
  symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
  symbol->MaxNameLen = 256;
  DWORD64 offset = 0;
  // A known function gives "module!function+0x1a"; otherwise the module is followed by the
  // absolute address.
  if (::SymFromAddr(process, address, &offset, symbol)) {
    std::snprintf(text, sizeof text, "+0x%llx", static_cast<unsigned long long>(offset));
    return name + "!" + symbol->Name + text;
  }
  std::snprintf(text, sizeof text, " 0x%llx", static_cast<unsigned long long>(address));
  return name + text;
}

}  // namespace

ProgramThreads::ProgramThreads(DWORD processId, DWORD uiThreadId)
    : processId_(processId),
      uiThreadId_(uiThreadId),
      uiTimeBefore_(ProcessorTime(uiThreadId)),
      tickBefore_(::GetTickCount()) {}

std::string ProgramThreads::Describe() const {
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
  // ms.
  const DWORD elapsed = ::GetTickCount() - tickBefore_;
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId_);
  if (!process) return "the program's threads cannot be read: error " + std::to_string(::GetLastError());
  ::SymSetOptions(::SymGetOptions() | SYMOPT_UNDNAME);
  // Has to come before StackOf and NameOf, which look up modules and symbols under this process
  // handle. TRUE loads the modules the process has at this moment. If it fails, the report goes on
  // with what it can name.
  const bool symbols = ::SymInitialize(process, nullptr, TRUE) != FALSE;
  std::vector<DWORD> ids = ThreadIds(processId_);
  // The user-interface thread first: it is the one a wait on a window waits on.
  for (size_t i = 1; i < ids.size(); ++i)
    if (ids[i] == uiThreadId_) std::swap(ids[0], ids[i]);
  std::string text = "the program's threads:";
  for (DWORD id : ids) {
    const ULONGLONG used = ProcessorTime(id);
    text += "\n thread " + std::to_string(id) + ": " + Seconds(used) + " of processor time";
    // ProcessorTime gives 0 when the thread cannot be read, so the comparison keeps the difference
    // from wrapping. Elapsed milliseconds are widened before being scaled to 100 ns units: 2500 ms
    // becomes 25000000, shown as "2.5 s".
    if (id == uiThreadId_)
      text += " (user-interface thread; " + Seconds(used > uiTimeBefore_ ? used - uiTimeBefore_ : 0) +
              " of it in the last " +
              Seconds(ULONGLONG{elapsed} * 10000) + ")";
    std::string failure;
    const std::vector<DWORD64> frames = StackOf(process, id, failure);
    if (!failure.empty()) text += ", " + failure;
    for (size_t f = 0; f < frames.size(); ++f)
      text += "\n  #" + std::to_string(f) + " " + NameOf(process, frames[f]);
  }
  if (symbols) ::SymCleanup(process);
  ::CloseHandle(process);
  return text;
}
