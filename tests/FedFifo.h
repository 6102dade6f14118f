// A Unix named pipe (FIFO) that another program feeds, as a user may pick one for a file: made in
// a folder, with a Unix writer that writes its bytes into the pipe as they are read. Destroyed, it
// ends the writer, read or not, and removes the pipe, so no test waits on it for ever.
#pragma once

#include <cstddef>
#include <string>

class FedFifo {
 public:
  // path: where the pipe goes, a Windows path.
  FedFifo(const std::wstring& path, size_t nBytes);
  ~FedFifo();
  FedFifo(const FedFifo&) = delete;
  FedFifo& operator=(const FedFifo&) = delete;

  // Whether the pipe was made and its writer started, waited for (bounded).
  bool Made() const;
  // The pipe's path through the drive of the whole Unix file system (Z:).
  std::wstring PathThroughZ() const;

 private:
  std::string unixPath_;
  std::wstring writerPid_, writerStatus_;
  bool started_ = false;
};
