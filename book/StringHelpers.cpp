#include "book/StringHelpers.h"
#include <vector>

void SplitString(const CString& strDelimiter, const CString& strText, CStringArray& arrOut)
{
    const int nDelim = strDelimiter.GetLength();
    if (nDelim == 0)
        return; // every position would match and the walk below would never advance
    int p = strText.Find(strDelimiter);
    if (p != -1)
    {
        arrOut.Add(strText.Left(p));
        for (;;)
        {
            const int s = p + nDelim;
            const int q = strText.Find(strDelimiter, s);
            if (q == -1)
            {
                arrOut.Add(strText.Right(strText.GetLength() - s));
                break;
            }
            arrOut.Add(strText.Mid(s, q - s));
            p = q;
        }
    }
    // A text that ends with the delimiter leaves an empty last piece; the book text relies on
    // that trailing delimiter, so the empty piece is not a real entry.
    const INT_PTR n = arrOut.GetSize();
    if (n > 0 && arrOut[n - 1].IsEmpty())
        arrOut.RemoveAt(n - 1);
}

void ExtractBetween(CStringArray& arrOut, const CString& strStartTag, const CString& strEndTag,
                    const CString& strText)
{
    const int nStart = strStartTag.GetLength();
    const int nEnd = strEndTag.GetLength();
    if (nEnd == 0)
        return; // the walk advances past each end tag; an empty one would never move it
    int s = strText.Find(strStartTag);
    int e = strText.Find(strEndTag);
    while (s != -1 && e != -1)
    {
        // A negative count (end tag before the start tag's end) gives an empty piece.
        arrOut.Add(strText.Mid(s + nStart, e - s - nStart));
        const int p = e + nEnd;
        s = strText.Find(strStartTag, p);
        e = strText.Find(strEndTag, p);
    }
}

int MultiByteToString(const char* pszText, CString& strOut)
{
    strOut.Empty();
    if (!pszText)
        return 0;
    const int nChars = MultiByteToWideChar(CP_ACP, 0, pszText, -1, nullptr, 0);
    if (nChars <= 0)
        return 0;
    std::vector<wchar_t> buffer(nChars);
    MultiByteToWideChar(CP_ACP, 0, pszText, -1, buffer.data(), nChars);
    strOut = buffer.data();
    return nChars;
}

CString AnsiToString(const char* pszText)
{
    CString str;
    MultiByteToString(pszText, str);
    return str;
}
