/*
 * Converts time tags to milliseconds and back, and takes the tags off a lyric line. IsTimeTag
 * checks the form alone, TimeTagToMs does the arithmetic, and both public format functions reduce
 * their unit to seconds and hundredths for one shared formatter.
 */
#include "book/LyricTime.h"
#include <cwchar>

namespace
{
bool IsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

double NumberOf(const CString& strText)
{
    return wcstod(strText, nullptr);
}

CString FormatMinutesSeconds(LONGLONG nSeconds, LONGLONG nHundredths)
{
    // 3725 seconds become 125 and print as 02:05.
    nSeconds %= 3600;
    CString strText;
    strText.Format(L"%02d:%02d.%02d", static_cast<int>(nSeconds / 60),
                   static_cast<int>(nSeconds % 60), static_cast<int>(nHundredths));
    return strText;
}
} // namespace

// Seconds above 59 pass: "00:75.00" is a time tag and reads as 75000 ms.
BOOL IsTimeTag(const CString& strText)
{
    if (strText.GetLength() != 8)
        return FALSE;
    static const int kDigitAt[] = {0, 1, 3, 4, 6, 7};
    for (int i : kDigitAt)
    {
        if (!IsDigit(strText[i]))
            return FALSE;
    }
    return strText[2] == L':' && strText[5] == L'.';
}

int TimeTagToMs(const CString& strText)
{
    CString strTag = strText;
    strTag.Trim();
    if (strTag.IsEmpty() || !IsDigit(strTag[0]))
        return 0;
    const int nColon = strTag.Find(L':');
    if (nColon < 1)
        return 0;
    const double fMinutes = NumberOf(strTag.Left(nColon));
    const CString strRest = strTag.Mid(nColon + 1);
    const int nDot = strRest.Find(L'.');
    if (nDot < 1)
        return 0;
    const double fSeconds = NumberOf(strRest.Left(nDot));
    const double fHundredths = NumberOf(strRest.Mid(nDot + 1, 2));
    // "01:02.50" gives (60 + 2) * 1000 + 50 * 10 = 62500.
    return static_cast<int>((fMinutes * 60 + fSeconds) * 1000 + fHundredths * 10);
}

void SplitTimeTags(const CString& strLine, CString& strText, CStringArray& arrTags)
{
    CString strRest = strLine;
    int nOpen = strRest.Find(L'[');
    int nClose = strRest.Find(L']');
    while (nOpen != -1 && nClose != -1)
    {
        arrTags.Add(strRest.Mid(nOpen + 1, nClose - nOpen - 1)); // empty when ']' comes first
        // Each pass drops everything up to the first ']', so the loop ends.
        strRest = strRest.Mid(nClose + 1);
        strText = strRest;
        nOpen = strRest.Find(L'[');
        nClose = strRest.Find(L']');
    }
}

CString FormatTimeCode(LONGLONG nMs)
{
    return FormatMinutesSeconds(nMs / 1000, nMs % 1000 / 10);
}

CString FormatMediaTime(LONGLONG nPosition)
{
    // 625000000 units are 62 seconds and 50 hundredths: 01:02.50.
    return FormatMinutesSeconds(nPosition / 10000000, nPosition / 10000 % 1000 / 10);
}
