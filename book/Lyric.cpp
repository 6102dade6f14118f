/*
 * Reads, writes, searches and shifts lyric lines, each a tag, its time and its text. LoadLrc and
 * ParseText collect lines in the order they are read and then sort, since FindLine compares
 * neighbours and relies on ascending times. Tag and time are two forms of one value: ToText writes
 * only the tag, and ParseText works the time out from it again, so a change to one must reach the
 * other.
 */
#include "book/Lyric.h"
#include "book/ImportedText.h"
#include "book/LyricTime.h"
#include "book/StringHelpers.h"
#include <algorithm>

namespace
{
LyricLine MakeLine(const CString& strTag, int nTime, const CString& strText)
{
    LyricLine line;
    line.strTag = strTag;
    line.nTime = nTime;
    line.strText = strText;
    return line;
}

// One lyric line per time tag in front of the text; other bracket groups are header tags.
void AppendLrcLine(const CString& strFileLine, std::vector<LyricLine>& arrLines)
{
    CString strLine = strFileLine;
    strLine.Trim();
    if (strLine.GetLength() < 3)
        return;
    CString strText;
    CStringArray arrTags;
    SplitTimeTags(strLine, strText, arrTags);
    // "[00:12.50][00:40.00]Refrain" gives two lines with the text "Refrain"; "[ti:Song]" gives
    // none.
    for (INT_PTR i = 0; i < arrTags.GetSize(); ++i)
    {
        const CString& strTime = arrTags[i];
        if (IsTimeTag(strTime))
            arrLines.push_back(MakeLine(L"[" + strTime + L"]", TimeTagToMs(strTime), strText));
    }
}

void ShiftTime(LyricLine& line, int nTime)
{
    line.nTime = nTime;
    line.strTag = L"[" + FormatTimeCode(nTime) + L"]";
}
} // namespace

bool CLyric::LoadLrc(const CString& strPath)
{
    // Read as every imported text is (ImportedText.h).
    CString strText;
    if (!ReadImportedTextFile(strPath, strText))
        return false;
    CStringArray arrFileLines;
    SplitTextLines(strText, arrFileLines);
    std::vector<LyricLine> arrRead;
    for (INT_PTR i = 0; i < arrFileLines.GetSize(); ++i)
        AppendLrcLine(arrFileLines[i], arrRead);
    // Swapped in only now that the file has been read; a file without time tags still succeeds and
    // leaves no lines.
    arrLines.swap(arrRead);
    SortByTime();
    return true;
}

void CLyric::ParseText(const CString& strText)
{
    arrLines.clear();
    if (strText.IsEmpty())
        return;
    CStringArray arrParts;
    SplitString(L"\n", strText, arrParts);
    for (INT_PTR i = 0; i < arrParts.GetSize(); ++i)
    {
        const CString& strPart = arrParts[i];
        // Only the first bracket group is taken as the tag here, so brackets within the lyric stay
        // in its text.
        const int nOpen = strPart.Find(L'[');
        const int nClose = strPart.Find(L']');
        if (nOpen == -1 || nClose == -1)
            continue;
        CString strTime = strPart.Mid(nOpen + 1, nClose - nOpen - 1);
        strTime.Trim();
        if (!IsTimeTag(strTime))
            continue;
        arrLines.push_back(MakeLine(strPart.Mid(nOpen, nClose - nOpen + 1), TimeTagToMs(strTime),
                                    strPart.Mid(nClose + 1)));
    }
    SortByTime();
}

CString CLyric::ToText() const
{
    CString strText;
    for (const LyricLine& line : arrLines)
        strText += line.strTag + line.strText + L"\n";
    return strText;
}

CString CLyric::FindLine(int nMs, int& nIndex) const
{
    const int nCount = static_cast<int>(arrLines.size());
    // Both bounds are strict: with lines at 1000, 1000 and 2000 ms, a position of 1500 finds the
    // second line and 2000 finds none.
    for (int i = 0; i + 1 < nCount; ++i)
    {
        if (arrLines[i].nTime < nMs && nMs < arrLines[i + 1].nTime)
        {
            nIndex = i;
            return arrLines[i].strText;
        }
    }
    if (nCount > 0 && arrLines[nCount - 1].nTime < nMs)
    {
        nIndex = nCount - 1;
        return arrLines[nCount - 1].strText;
    }
    return CString();
}

int CLyric::FindLineByTag(const CString& strTag) const
{
    for (size_t i = 0; i < arrLines.size(); ++i)
    {
        if (arrLines[i].strTag == strTag)
            return static_cast<int>(i);
    }
    return 0;
}

BOOL CLyric::InsertLine(const CString& strTime, int& nIndex)
{
    if (!IsTimeTag(strTime))
        return FALSE;
    const CString strTag = L"[" + strTime + L"]";
    arrLines.push_back(MakeLine(strTag, TimeTagToMs(strTime), CString()));
    SortByTime();
    // The sort may have moved the new line, so its place is looked up afterwards.
    nIndex = FindLineByTag(strTag);
    return TRUE;
}

void CLyric::SortByTime()
{
    std::stable_sort(arrLines.begin(), arrLines.end(),
                     [](const LyricLine& a, const LyricLine& b) { return a.nTime < b.nTime; });
}

void CLyric::ShiftLater()
{
    for (LyricLine& line : arrLines)
        ShiftTime(line, line.nTime + 500);
}

void CLyric::ShiftEarlier()
{
    // Times of 100 and 400 both become 0, and a later shift the other way gives both 500. The
    // order still holds, so no sort is needed.
    for (LyricLine& line : arrLines)
        ShiftTime(line, line.nTime <= 500 ? 0 : line.nTime - 500);
}
