#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/ProgramDriver.h"
#include "tests/e2e/ProgramThreads.h"

namespace {

// busy_program.exe started with the arguments, ended when this goes.
class FixtureProgram {
 public:
  explicit FixtureProgram(const std::wstring& arguments) {
    const std::wstring path = std::wstring(PAGORA_E2E_FIXTURE_DIR) + L"\\busy_program.exe";
    std::wstring commandLine = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW si = {sizeof si};
    started_ = ::CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &si, &pi_) != FALSE;
  }
  ~FixtureProgram() {
    if (!started_) return;
    ::TerminateProcess(pi_.hProcess, 1);
    ::WaitForSingleObject(pi_.hProcess, kHangMs);
    ::CloseHandle(pi_.hThread);
    ::CloseHandle(pi_.hProcess);
  }
  FixtureProgram(const FixtureProgram&) = delete;
  FixtureProgram& operator=(const FixtureProgram&) = delete;

  bool Started() const { return started_; }
  const PROCESS_INFORMATION& Process() const { return pi_; }

 private:
  bool started_ = false;
  PROCESS_INFORMATION pi_ = {};
};

// The lines of the backtrace of the thread the description names first.
std::string FirstBacktrace(const std::string& description) {
  const size_t first = description.find("\n  #");
  if (first == std::string::npos) return {};
  return description.substr(first, description.find("\n thread", first) - first);
}

struct HeldCase {
  const wchar_t* arguments;
  const char* state;
};

// A wait on a program that reaches its bound says why: the user-interface thread either worked
// (here in the system's drawing code) or waited (here on an event nobody sets), and its backtrace
// goes from where it stands back into the program's own code, through the system's frames (those
// of the program show as its module and address when it carries no symbols).
TEST(ProgramThreads, BacktraceOfTheProgramsThreadReachesItsOwnCode) {
  const HeldCase cases[] = {{L"", "working"}, {L"wait", "waiting"}};
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.state);
    FixtureProgram program(c.arguments);
    ASSERT_TRUE(program.Started());
    const DWORD threadId = program.Process().dwThreadId;
    const ProgramThreads threads(program.Process().dwProcessId, threadId);
    // Seen in its state: the thread has started its own code, as its first backtrace shows.
    std::string description;
    ASSERT_TRUE(ProgramDriver::WaitUntil("the thread's backtrace in the program's code", [&] {
      description = threads.Describe();
      return FirstBacktrace(description).find(" busy_program") != std::string::npos;
    })) << description;
    EXPECT_NE(std::string::npos, description.find("thread " + std::to_string(threadId) + ":")) << description;
    EXPECT_NE(std::string::npos, description.find("user-interface thread")) << description;
  }
}

}  // namespace
