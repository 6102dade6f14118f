// Characters of known sizes for layout tests: the layout only moves rectangles, so a text of
// 10-pixel characters (line ends 12) gives positions that can be written down.
#pragma once
#include "book/CharItem.h"
#include "book/TextBoxLayout.h"
#include <string>
#include <vector>

inline CharItem Sized(wchar_t ch, int nWidth, int nHeight = 16)
{
    CharItem item;
    item.ch = ch;
    item.rcBox = RECT{0, 0, ch == L'\n' ? LineEndCharWidth : nWidth, nHeight};
    return item;
}

inline std::vector<CharItem> TextOf(const std::wstring& text, int nWidth = 10)
{
    std::vector<CharItem> chars;
    for (wchar_t ch : text)
        chars.push_back(Sized(ch, nWidth));
    return chars;
}

inline std::wstring CharsOf(const std::vector<CharItem>& chars)
{
    std::wstring text;
    for (const CharItem& item : chars)
        text += item.ch;
    return text;
}
