#include "tests/bench/EbookSession.h"

#include "tests/bench/BenchFigures.h"
#include "tests/e2e/ReaderDriver.h"

#include <psapi.h>

namespace {

// The navigation bar's status text, which says "正在装载中..." while the book loads.
constexpr int kStatusText = 1005;
// A 32-bit e-book of hundreds of megabytes under an emulator takes minutes to load.
constexpr DWORD kLoadBoundMs = 600000;
constexpr DWORD kAnswerBoundMs = 60000;

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }
std::wstring NameOf(const std::wstring& path) { return path.substr(path.rfind(L'\\') + 1); }

}  // namespace

EbookSession::EbookSession(const std::wstring& program)
    : ProgramDriver(NameOf(program), FolderOf(program)) {}

EbookSession::~EbookSession() {
  if (!Main()) return;
  Post(WM_SYSCOMMAND, SC_CLOSE, 0);
  DWORD dwExit = 0;
  Program().WaitForExit(kAnswerBoundMs, &dwExit);
}

double EbookSession::StartToCover() {
  const double t0 = NowSeconds();
  if (!StartAndFind([](DWORD processId) { return TopWindow(processId, nullptr, nullptr); }) ||
      !WaitForEmptyText(kStatusText, kLoadBoundMs))
    return -1;
  return NowSeconds() - t0;
}

double EbookSession::TurnTenPages() const {
  HWND button = Child(ReaderDriver::kNextTen);
  if (!button) return -1;
  // The click is sent, not posted: it returns once the turn it starts has been played, and the
  // Settle covers whatever the turn posted to itself.
  const double t0 = NowSeconds();
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, kAnswerBoundMs, &result) ||
      !Settle())
    return -1;
  return NowSeconds() - t0;
}

double EbookSession::PeakWorkingSetMb() {
  HANDLE process =
      ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, Program().ProcessId());
  if (!process) return -1;
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  const bool bRead = ::GetProcessMemoryInfo(process, &counters, sizeof(counters)) != 0;
  ::CloseHandle(process);
  return bRead ? counters.PeakWorkingSetSize / kMb : -1;
}
