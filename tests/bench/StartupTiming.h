// How long a program takes to show its window, from the moment it is started.
#pragma once
#include <string>

// Seconds from starting the program to the first visible top-level window of its process; the
// program is then closed (ended when it does not close within seconds). Negative when it showed
// no window within a minute.
double TimeToWindow(const std::wstring& program);
