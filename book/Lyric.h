// The time-tagged lyrics of an audio entry: lines kept sorted by time.
#pragma once
#include "platform/framework/Framework.h"
#include <vector>

struct LyricLine
{
    CString strTag;  // the time tag as text, "[mm:ss.xx]"
    int nTime = 0;   // milliseconds
    CString strText; // the lyric
};

// A class with a virtual destructor (its entries are destroyed through it); copies copy every line.
class CLyric
{
public:
    CLyric() = default;
    CLyric(const CLyric&) = default;
    CLyric(CLyric&&) = default;
    CLyric& operator=(const CLyric&) = default;
    CLyric& operator=(CLyric&&) = default;
    virtual ~CLyric() = default;

    std::vector<LyricLine> arrLines; // sorted by nTime
};
