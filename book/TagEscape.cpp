#include "book/TagEscape.h"
#include <cwchar>

namespace
{

// Whether a tag of the format ("Name>" or "/Name>") begins at nAt.
bool TagBodyAt(const CString& strText, int nAt, TagNames names)
{
    const int nLength = strText.GetLength();
    if (nAt < nLength && strText[nAt] == L'/')
        ++nAt;
    for (TagNames pName = names; *pName; ++pName)
    {
        const int nName = static_cast<int>(wcslen(*pName));
        if (nAt + nName < nLength && wcsncmp(static_cast<LPCWSTR>(strText) + nAt, *pName, nName) == 0 &&
            strText[nAt + nName] == L'>')
            return true;
    }
    return false;
}

// The number of "&" after the "<" at nOpen when a tag of the format follows them, else -1.
int EscapeDepthAt(const CString& strText, int nOpen, TagNames names)
{
    int nAt = nOpen + 1;
    while (nAt < strText.GetLength() && strText[nAt] == L'&')
        ++nAt;
    return TagBodyAt(strText, nAt, names) ? nAt - nOpen - 1 : -1;
}

} // namespace

CString EscapeTagStarts(const CString& strText, TagNames names)
{
    if (strText.Find(L'<') < 0)
        return strText;
    CString strOut;
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        strOut += strText[i];
        if (strText[i] == L'<' && EscapeDepthAt(strText, i, names) >= 0)
            strOut += L'&';
    }
    return strOut;
}

CString UnescapeTagStarts(const CString& strText, TagNames names)
{
    if (strText.Find(L"<&") < 0)
        return strText;
    CString strOut;
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        strOut += strText[i];
        if (strText[i] == L'<' && EscapeDepthAt(strText, i, names) > 0)
            ++i; // the "&" the writer added
    }
    return strOut;
}
