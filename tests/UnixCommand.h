// Unix commands run by a test under Wine: a Unix process gives a Windows program no handle to
// wait on, so the command runs in a shell that writes its exit status to a file when it has ended.
#pragma once

#include <windows.h>

#include <string>

// The Unix path of a Windows path, through Wine's own conversion; "" outside Wine.
std::string UnixPath(const std::wstring& path);

std::wstring Utf8ToWide(const std::string& text);

// Starts `command` in /bin/sh, which writes the command's exit status as a line into statusFile (a
// Windows path) once it has ended; false, with the system's error, when it does not start.
bool StartUnixCommand(const std::string& command, const std::wstring& statusFile);

// The number a Unix command wrote as the first line of the file (its exit status, a process id);
// -1 while there is no whole line.
int NumberLineIn(const std::wstring& file);
