/*
 * Reads and writes text in two encodings, chosen when the file is opened. Open tests a file for a
 * byte-order mark and switches a marked one to binary mode; the flag it leaves decides whether
 * ReadString skips the mark or decodes the line from bytes. WriteString goes by the saved open
 * flags instead, so Open must come before either call.
 */
#include "book/CStdioFileEx.h"
#include "book/TextConversion.h"
#include <string>
#include <vector>

namespace
{
const WORD kByteOrderMark = 0xFEFF;

// A text-mode line arrives one byte per character: decode those bytes, up to the first NUL, in
// the thread's ANSI code page.
CString DecodeAnsiLine(const CString& strRaw)
{
    // Bytes are gathered before decoding because a two-byte character, such as D6 D0 in code page
    // 936, converts only as a pair.
    std::string bytes;
    for (int i = 0; i < strRaw.GetLength() && (strRaw[i] & 0xFF) != 0; ++i)
        bytes += static_cast<char>(strRaw[i] & 0xFF);
    if (bytes.empty())
        return CString();
    const int nBytes = static_cast<int>(bytes.size());
    const int nChars = MultiByteToWideChar(CP_THREAD_ACP, 0, bytes.data(), nBytes, nullptr, 0);
    std::wstring wide(nChars, L'\0');
    MultiByteToWideChar(CP_THREAD_ACP, 0, bytes.data(), nBytes, &wide[0], nChars);
    return CString(wide.c_str(), nChars);
}

void RemoveLineEnd(CString& strLine)
{
    // At most one line end goes: "ab\r\n" has length 4 and loses two characters from index 2,
    // while "ab\n\n" keeps its first "\n".
    const int n = strLine.GetLength();
    if (n >= 2 && strLine[n - 2] == L'\r' && strLine[n - 1] == L'\n')
        strLine.Delete(n - 2, 2);
    else if (n > 0 && (strLine[n - 1] == L'\r' || strLine[n - 1] == L'\n'))
        strLine.Delete(n - 1, 1);
}
} // namespace

CStdioFileEx::CStdioFileEx() : bIsUnicodeText(FALSE), nOpenFlags(0) {}

CStdioFileEx::~CStdioFileEx() = default;

BOOL CStdioFileEx::Open(LPCWSTR pszFileName, UINT nFlags, CFileException* pError)
{
    bIsUnicodeText = FALSE;
    if ((nFlags & typeText) && !(nFlags & (modeCreate | modeWrite)))
    {
        bIsUnicodeText = IsFileUnicode(pszFileName);
        if (bIsUnicodeText)
            nFlags = (nFlags & ~typeText) | typeBinary;
    }
    // UTF-16 units pass through a text-mode file's line-end translation damaged.
    if (nFlags & modeWriteUtf16)
        nFlags = (nFlags & ~typeText) | typeBinary;
    nOpenFlags = nFlags;
    return CStdioFile::Open(pszFileName, nFlags, pError);
}

BOOL CStdioFileEx::ReadString(CString& strLine)
{
    // The mark is consumed at position 0 so that it does not become the first character of the
    // first line.
    if (bIsUnicodeText && GetPosition() == 0)
    {
        WORD wMark = 0;
        if (Read(&wMark, sizeof wMark) != sizeof wMark)
        {
            strLine.Empty();
            return FALSE;
        }
    }
    const BOOL bGotLine = CStdioFile::ReadString(strLine);
    if (!bIsUnicodeText)
        strLine = DecodeAnsiLine(strLine);
    if (bGotLine)
        RemoveLineEnd(strLine);
    return bGotLine;
}

void CStdioFileEx::WriteString(LPCWSTR pszText)
{
    if (!pszText)
        return;
    if (nOpenFlags & modeWriteUtf16)
    {
        // Later calls find a position past 0 and add no second mark.
        if (GetPosition() == 0)
            Write(&kByteOrderMark, sizeof kByteOrderMark);
        Write(pszText, static_cast<UINT>(wcslen(pszText) * sizeof(wchar_t)));
        return;
    }
    // The converter's own count: one character can take more bytes than its value suggests.
    const int nCapacity = WideToMultiByteSize(pszText, -1);
    if (nCapacity <= 0)
        return;
    std::vector<char> bytes(nCapacity);
    const int nBytes = WideToMultiByte(pszText, -1, nCapacity, bytes.data());
    Write(bytes.data(), static_cast<UINT>(nBytes));
}

BOOL CStdioFileEx::IsFileUnicode(LPCWSTR pszFileName)
{
    CFile file;
    if (!file.Open(pszFileName, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return FALSE;
    try
    {
        WORD wMark = 0;
        // The bytes FF FE read as the WORD 0xFEFF; a one-byte file already fails the size test.
        return file.Read(&wMark, sizeof wMark) == sizeof wMark && wMark == kByteOrderMark;
    }
    catch (CException* e)
    {
        e->Delete();
        return FALSE;
    }
}
