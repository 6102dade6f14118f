// What drive C: holds, to show that a program wrote nothing outside the folders it may write:
// every folder by name and every file by name, size and time of the last write.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

class DriveListing {
 public:
  // Lists drive C: now. Left out, because tests running beside this one write there: the
  // tests' scratch folders (%TEMP%\pagora-test-*) and the programs' per-instance temporary
  // folders (Temp<n> in the "Pagora" folder of the common application data, with that folder).
  static DriveListing Take();

  // Entries added, removed or changed since `before`, one line each ("+ path", "- path",
  // "* path").
  std::vector<std::wstring> ChangesSince(const DriveListing& before) const;
  size_t Size() const { return entries_.size(); }

 private:
  void Collect(const std::wstring& folder);
  bool Excluded(const std::wstring& path, bool isFolder) const;

  std::wstring scratchPrefix_;    // "<temp>\pagora-test-", lower case
  std::wstring instanceParent_;   // "<common application data>\pagora", lower case
  std::map<std::wstring, std::wstring> entries_;  // path -> size and write time ("" for folders)
};
