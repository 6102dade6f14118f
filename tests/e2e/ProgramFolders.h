// Where the programs keep their temporary files: one "Temp<n>" folder per running instance below
// "Pagora" in the common application data folder, and the shared temporary book file
// "PagoraTemp.efx" beside the common documents folder, which a reader writes while it loads.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

// A shell folder (CSIDL_...), without a trailing backslash.
std::wstring SpecialFolder(int csidl);
// "...\Pagora" in the common application data folder, without a trailing backslash.
std::wstring ProgramDataFolder();
// Instance folder n, with a trailing backslash.
std::wstring InstanceFolder(int n);
std::wstring TempBookFile();
// The files of every instance folder, with their last write times.
std::map<std::wstring, ULONGLONG> InstanceFolderFiles();
// How many files of the instance folders hold bytes written since InstanceFolderFiles() gave
// `before`.
size_t FilledSince(const std::map<std::wstring, ULONGLONG>& before);
// The names of the files directly in a folder (given with its trailing backslash).
std::vector<std::wstring> FilesIn(const std::wstring& folder);
// The folder of a path, with its trailing backslash.
std::wstring FolderOf(const std::wstring& path);
