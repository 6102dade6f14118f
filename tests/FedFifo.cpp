#include "tests/FedFifo.h"

#include <windows.h>

#include "tests/BoundedWait.h"
#include "tests/UnixCommand.h"

FedFifo::FedFifo(const std::wstring& path, size_t nBytes)
    : unixPath_(UnixPath(path)), writerPid_(path + L".writer-pid"), writerStatus_(path + L".writer-status") {
  const std::string pid = UnixPath(writerPid_);
  if (unixPath_.empty() || pid.empty()) return;
  // The writer opens the pipe for reading too, which does not wait for a reader: every program
  // that opens the pipe, a file dialog looking at it as well as the one taking it in, finds a
  // writer there, and none ends the writing by closing it. The writer then waits on a full pipe;
  // its process id lets the end stop it there.
  started_ = StartUnixCommand("mkfifo '" + unixPath_ + "' && { head -c " + std::to_string(nBytes) +
                                  " /dev/zero 1<>'" + unixPath_ + "' & echo $! > '" + pid + "'; wait; }",
                              writerStatus_);
}

FedFifo::~FedFifo() {
  if (!started_) return;
  const std::wstring endStatus = writerStatus_ + L".end";
  const std::string pid = UnixPath(writerPid_);
  if (StartUnixCommand("kill $(cat '" + pid + "') 2>/dev/null; rm -f '" + unixPath_ + "' '" + pid + "'", endStatus)) {
    EXPECT_TRUE(BoundedWait("the pipe's writer to end", [&] {
      return NumberLineIn(writerStatus_) >= 0 && NumberLineIn(endStatus) >= 0;
    }));
  }
  ::DeleteFileW(writerStatus_.c_str());
  ::DeleteFileW(endStatus.c_str());
}

bool FedFifo::Made() const {
  // A command that ended wrote no process id that will come: the pipe or its writer failed.
  return started_ && BoundedWait("the pipe made and its writer started",
                                 [&] { return NumberLineIn(writerPid_) > 0 || NumberLineIn(writerStatus_) >= 0; }) &&
         NumberLineIn(writerPid_) > 0;
}

std::wstring FedFifo::PathThroughZ() const {
  std::wstring path = L"Z:" + Utf8ToWide(unixPath_);
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}
