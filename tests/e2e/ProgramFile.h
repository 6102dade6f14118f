// What a built program file holds, read from the file without running it.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::wstring& path);
// The names of the libraries the program imports, in lower case ("ws2_32.dll"); works for 32-
// and 64-bit programs alike. Empty for a file that is no program.
std::vector<std::string> ImportedLibraries(const std::string& image);
// Whether the bytes hold the text as UTF-16 (as the program's own wide string constants are).
bool HoldsWideText(const std::string& image, const wchar_t* text);
