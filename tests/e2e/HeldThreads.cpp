#include "tests/e2e/HeldThreads.h"

#include <algorithm>
#include <cstring>

namespace {

// How long the debug thread may take to end the debugging before the program is ended.
const DWORD kStopMs = 10000;

template <class T>
bool ReadFrom(HANDLE process, ULONG_PTR address, T& value) {
  SIZE_T read = 0;
  return ::ReadProcessMemory(process, reinterpret_cast<LPCVOID>(address), &value, sizeof value, &read) &&
         read == sizeof value;
}

// The name a module loaded in the process exports itself under, lower case, and how far its image
// reaches; empty when its headers cannot be read.
std::string ModuleName(HANDLE process, ULONG_PTR base, ULONG_PTR& end) {
  IMAGE_DOS_HEADER dos;
  IMAGE_NT_HEADERS nt;
  if (!ReadFrom(process, base, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE ||
      !ReadFrom(process, base + dos.e_lfanew, nt) || nt.Signature != IMAGE_NT_SIGNATURE)
    return {};
  end = base + nt.OptionalHeader.SizeOfImage;
  const IMAGE_DATA_DIRECTORY& exports = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  IMAGE_EXPORT_DIRECTORY directory;
  char name[64] = {};
  if (!exports.VirtualAddress || !ReadFrom(process, base + exports.VirtualAddress, directory) ||
      !ReadFrom(process, base + directory.Name, name))
    return {};
  name[sizeof name - 1] = 0;
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return static_cast<char>(::tolower(c)); });
  return lower;
}

// The C runtime's own thread start: the program's threads begin there, the system's elsewhere.
bool IsRuntime(const std::string& name) { return name == "msvcrt.dll" || name == "ucrtbase.dll"; }

template <class Function>
Function NtdllFunction(const char* name) {
  const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), name);
  // Copied, not cast: the pointer is stored in a variable of the function's exact type.
  Function function = nullptr;
  static_assert(sizeof(function) == sizeof(found), "function pointers of one size");
  std::memcpy(&function, &found, sizeof(function));
  return function;
}

// Makes the calling thread the debugger of the process as the system's own attach does, but
// without the thread that attach then starts in the program to raise the debugger's first
// breakpoint. Under Wine that thread is made by the program's first thread, from wherever the
// attach stopped it; stopped inside the C library's allocator (while it paints, say), it waits for
// the allocator's lock it holds itself: the program is frozen for good and the attach never
// returns. Attaching this way runs nothing in the program. Returns 0, or what refused the attach.
LONG AttachWithoutBreakIn(DWORD processId) {
  const auto connect = NtdllFunction<LONG(NTAPI*)()>("DbgUiConnectToDbg");
  const auto debugObject = NtdllFunction<HANDLE(NTAPI*)()>("DbgUiGetThreadDebugObject");
  const auto debugProcess = NtdllFunction<LONG(NTAPI*)(HANDLE, HANDLE)>("NtDebugActiveProcess");
  if (!connect || !debugObject || !debugProcess) return ERROR_PROC_NOT_FOUND;
  LONG status = connect();
  if (status) return status;
  const HANDLE process = ::OpenProcess(
      PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_SUSPEND_RESUME | PROCESS_QUERY_INFORMATION, FALSE, processId);
  if (!process) return static_cast<LONG>(::GetLastError());
  status = debugProcess(process, debugObject());
  ::CloseHandle(process);
  return status;
}

}  // namespace

HeldThreads::HeldThreads(DWORD processId, size_t count) : wantedCount_(count), processId_(processId) {
  attached_ = Begin();
}

HeldThreads::HeldThreads(const std::wstring& program, size_t count) : wantedCount_(count), program_(program) {
  attached_ = Begin();
}

HeldThreads::~HeldThreads() {
  Release();
  StopDebugging();
  if (process_.hThread) ::CloseHandle(process_.hThread);
  if (process_.hProcess) ::CloseHandle(process_.hProcess);
  for (HANDLE event : {begun_, finished_})
    if (event) ::CloseHandle(event);
  ::DeleteCriticalSection(&lock_);
}

bool HeldThreads::Begin() {
  ::InitializeCriticalSection(&lock_);
  begun_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  finished_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Debug events go to the thread that became the debugger, which must wait for them all along.
  if (begun_ && finished_) thread_ = ::CreateThread(nullptr, 0, &HeldThreads::DebugThread, this, 0, nullptr);
  if (!thread_) {
    failure_ = "no debug thread: error " + std::to_string(::GetLastError());
    return false;
  }
  // Armed once the system has told of the threads and modules already there.
  const HANDLE waits[] = {begun_, finished_};
  const DWORD bound = HangBound::Left(kHangMs);
  const DWORD waited = ::WaitForMultipleObjects(2, waits, FALSE, bound);
  if (waited == WAIT_OBJECT_0) return true;
  StopDebugging();
  EndProgram();
  if (waited == WAIT_TIMEOUT)
    failure_ = "the system did not tell the debugger of the program: " +
               HangBound::RanOut("the debugger's news of the program", bound);
  else if (attachError_)
    failure_ = "the system refused the debugger: error " + std::to_string(attachError_);
  else
    failure_ = "the debugging ended before the system had told the debugger of the program";
  failure_ += "; the program was ended";
  return false;
}

void HeldThreads::StopDebugging() {
  if (!thread_) return;
  ::InterlockedExchange(&stop_, 1);
  // The debug thread polls for the stop; one that does not come back is stuck in a call into the
  // system that waits on the program. Ending the program ends most such waits (not one for work the
  // program took and never finished), and nothing of a test may wait without a bound: a thread
  // that still does not come back is ended too.
  if (::WaitForSingleObject(thread_, kStopMs) == WAIT_TIMEOUT) {
    EndProgram();
    if (::WaitForSingleObject(thread_, kStopMs) == WAIT_TIMEOUT) ::TerminateThread(thread_, 1);
  }
  ::CloseHandle(thread_);
  thread_ = nullptr;
}

void HeldThreads::EndProgram() {
  HANDLE process = process_.hProcess;
  if (!process) process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId_);
  if (!process) return;
  if (::TerminateProcess(process, 1)) ::WaitForSingleObject(process, kStopMs);
  if (process != process_.hProcess) ::CloseHandle(process);
}

DWORD WINAPI HeldThreads::DebugThread(LPVOID self) {
  static_cast<HeldThreads*>(self)->Debug();
  return 0;
}

void HeldThreads::Debug() {
  bool debugging = false;
  if (program_.empty()) {
    attachError_ = static_cast<DWORD>(AttachWithoutBreakIn(processId_));
    debugging = attachError_ == 0;
  } else {
    STARTUPINFOW si = {sizeof si};
    std::wstring commandLine = L"\"" + program_ + L"\"";
    debugging = ::CreateProcessW(program_.c_str(), &commandLine[0], nullptr, nullptr, FALSE,
                                 DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr, &si, &process_) != FALSE;
    if (!debugging) attachError_ = ::GetLastError();
    processId_ = process_.dwProcessId;
  }
  if (debugging) {
    ::DebugSetProcessKillOnExit(FALSE);
    for (bool going = true; going && !stop_;) {
      // What an attach tells of the threads and modules already there is all queued before the
      // attach returns, and the program stays stopped until each is answered: the first wait that
      // finds nothing more has seen it all.
      const bool telling = program_.empty() && !armed_;
      DEBUG_EVENT event;
      if (!::WaitForDebugEvent(&event, telling ? 0 : 50)) {
        if (telling) Arm();
        continue;
      }
      DWORD continueStatus = DBG_CONTINUE;
      going = Handle(event, continueStatus);
      ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continueStatus);
    }
    ::DebugActiveProcessStop(processId_);
  }
  ::SetEvent(finished_);
}

bool HeldThreads::Handle(const DEBUG_EVENT& event, DWORD& continueStatus) {
  switch (event.dwDebugEventCode) {
    case CREATE_PROCESS_DEBUG_EVENT:
      debuggee_ = event.u.CreateProcessInfo.hProcess;
      if (event.u.CreateProcessInfo.hFile) ::CloseHandle(event.u.CreateProcessInfo.hFile);
      break;
    case LOAD_DLL_DEBUG_EVENT: {
      if (event.u.LoadDll.hFile) ::CloseHandle(event.u.LoadDll.hFile);
      const auto base = reinterpret_cast<ULONG_PTR>(event.u.LoadDll.lpBaseOfDll);
      ULONG_PTR end = base;
      if (debuggee_ && IsRuntime(ModuleName(debuggee_, base, end))) runtime_.push_back({base, end});
      break;
    }
    case CREATE_THREAD_DEBUG_EVENT: {
      if (!armed_ || !StartsInRuntime(reinterpret_cast<LPVOID>(event.u.CreateThread.lpStartAddress))) break;
      HANDLE thread = nullptr;
      // Suspended while the event stops it: it has run nothing of its own yet.
      if (!::DuplicateHandle(::GetCurrentProcess(), event.u.CreateThread.hThread, ::GetCurrentProcess(),
                             &thread, THREAD_SUSPEND_RESUME, FALSE, 0) ||
          ::SuspendThread(thread) == static_cast<DWORD>(-1)) {
        if (thread) ::CloseHandle(thread);
        break;
      }
      ::EnterCriticalSection(&lock_);
      held_.push_back(thread);
      heldIds_.push_back(event.dwThreadId);
      const bool all = heldIds_.size() >= wantedCount_;
      ::LeaveCriticalSection(&lock_);
      if (all) return false;
      break;
    }
    case EXCEPTION_DEBUG_EVENT:
      // A program started under the debugger stops at a breakpoint once its loader has told of it.
      if (!armed_ && !program_.empty() &&
          event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT) {
        Arm();
      } else {
        continueStatus = DBG_EXCEPTION_NOT_HANDLED;
      }
      break;
    case EXIT_PROCESS_DEBUG_EVENT:
      return false;
    default:
      break;
  }
  return true;
}

void HeldThreads::Arm() {
  armed_ = true;
  ::SetEvent(begun_);
}

bool HeldThreads::StartsInRuntime(LPVOID start) const {
  const auto address = reinterpret_cast<ULONG_PTR>(start);
  return std::any_of(runtime_.begin(), runtime_.end(),
                     [&](const Module& m) { return address >= m.begin && address < m.end; });
}

bool HeldThreads::WaitUntilHeld(DWORD timeoutMs) {
  if (!attached_) return false;
  const DWORD bound = HangBound::Left(timeoutMs);
  ::WaitForSingleObject(finished_, bound);
  ::EnterCriticalSection(&lock_);
  const bool all = heldIds_.size() >= wantedCount_;
  ::LeaveCriticalSection(&lock_);
  if (!all) HangBound::RanOut("the program's threads to be held", bound);
  return all;
}

std::vector<DWORD> HeldThreads::HeldIds() const {
  ::EnterCriticalSection(&lock_);
  std::vector<DWORD> ids = heldIds_;
  ::LeaveCriticalSection(&lock_);
  return ids;
}

void HeldThreads::Release() {
  ::EnterCriticalSection(&lock_);
  for (HANDLE thread : held_) {
    ::ResumeThread(thread);
    ::CloseHandle(thread);
  }
  held_.clear();
  ::LeaveCriticalSection(&lock_);
}
