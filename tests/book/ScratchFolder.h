// A private folder for one test's files, removed with everything in it when the test ends, and
// whole-file reads and writes for checking what landed on disk.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder, with a trailing backslash.
  const std::wstring& Path() const { return path_; }
  std::wstring File(const std::wstring& name) const { return path_ + name; }

  static void WriteBytes(const std::wstring& path, const std::vector<BYTE>& bytes);
  // Sets the file's end at nBytes, making the file when it does not exist; it may be open
  // elsewhere for reading and writing. Growing it adds zeros, sparse where Wine keeps them, so a
  // file of gigabytes costs no disk. False when it could not be set (GetLastError says why).
  static bool SetFileLength(const std::wstring& path, ULONGLONG nBytes);
  // The whole file; empty when it does not exist.
  static std::vector<BYTE> ReadBytes(const std::wstring& path);
  static bool Exists(const std::wstring& path);
  // Every file below the folder (relative names), to show that nothing was written elsewhere.
  std::vector<std::wstring> ListFiles() const;

 private:
  std::wstring path_;
};
