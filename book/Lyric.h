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

    // Replaces the lines by those of an .lrc file (read as ImportedText.h says), sorted; a file
    // that cannot be read leaves the lines as they were: false.
    bool LoadLrc(const CString& strPath);
    // Replaces the lines by those of a lyric text as ToText writes it, sorted.
    void ParseText(const CString& strText);
    // Tag, text and "\n" of every line.
    CString ToText() const;
    // The text of the line playing at nMs, whose index goes to nIndex; "" (nIndex untouched)
    // before the first line and at the exact start of a later one.
    CString FindLine(int nMs, int& nIndex) const;
    // Index of the first line with exactly this tag; 0 when there is none.
    int FindLineByTag(const CString& strTag) const;
    // Adds an empty line at the time "mm:ss.xx" and gives its index; FALSE for any other text.
    BOOL InsertLine(const CString& strTime, int& nIndex);
    // Ascending by time; lines of equal time keep their order.
    void SortByTime();
    // Every line 500 ms later / earlier (not below 0), with its tag rewritten.
    void ShiftLater();
    void ShiftEarlier();

    std::vector<LyricLine> arrLines; // sorted by nTime
};
