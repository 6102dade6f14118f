// File contents the text-file tests write: ANSI bytes as given, and UTF-16 behind its mark.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

inline std::vector<BYTE> AnsiBytes(const std::string& text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

// UTF-16 little-endian bytes behind the byte-order mark.
inline std::vector<BYTE> MarkedUtf16(const std::wstring& text)
{
    std::vector<BYTE> bytes = {0xFF, 0xFE};
    for (wchar_t ch : text)
    {
        bytes.push_back(static_cast<BYTE>(ch & 0xFF));
        bytes.push_back(static_cast<BYTE>(ch >> 8));
    }
    return bytes;
}
