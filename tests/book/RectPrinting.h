// RECT comparison and printing for book tests. In the global namespace, where RECT lives, so
// GoogleTest and the standard containers find them.
#pragma once
#include <windows.h>
#include <ostream>

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const RECT& rc)
{
    return os << "(" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << ")";
}

#define EXPECT_RECT(actual, l, t, r, b) EXPECT_EQ((actual), (RECT{l, t, r, b}))
