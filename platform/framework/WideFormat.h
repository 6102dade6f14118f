// printf-style formatting into UTF-16 with the wide-string rules the program code is written
// for: in a wide format "%s" and "%c" take wide text, "%hs"/"%S" and "%hc"/"%C" narrow text (in
// the thread's ANSI code page). The C99 formatter of the compiler's runtime reads "%s" as narrow,
// so the framework does its own parsing and leaves only floating-point digits to the runtime.
#pragma once
#include <cstdarg>
#include <string>

// Appends `format` with `args` substituted to `out`. Supported: flags "-+ #0", width and
// precision (digits or "*"), sizes h hh l ll L w I I32 I64 z t j q, conversions
// d i u o x X c C s S p e E f F g G a A and "%%". "%n" is refused (written as nothing).
void AppendWideFormat(std::wstring& out, const wchar_t* format, va_list args);
