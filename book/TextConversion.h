// Code-page conversions into caller buffers, for text that must leave or enter the program in a
// given multibyte code page (text files, the pinyin table).
#pragma once
#include <windows.h>

// Converts the NUL-terminated `text` into `buffer` (`capacity` bytes, zero-filled first) in
// `codePage` (-1: the process's ANSI code page); characters the code page lacks become "#".
// Returns the bytes produced without the terminator; 0 on failure or a NULL argument.
int WideToMultiByte(const wchar_t* text, int codePage, int capacity, char* buffer);

// Converts the NUL-terminated multibyte `text` of `codePage` into `buffer` (`capacity` UTF-16
// units, terminator included). Returns `buffer`, or NULL when nothing could be converted.
wchar_t* MultiByteToWide(wchar_t* buffer, const char* text, int capacity, int codePage);

// The byte count, terminator included, that WideToMultiByte needs for `text` in `codePage`.
int WideToMultiByteSize(const wchar_t* text, int codePage);
