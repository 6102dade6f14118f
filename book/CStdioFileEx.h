// A line-oriented text file that reads UTF-16 files carrying a byte-order mark as well as files in
// the thread's ANSI code page, and writes either form.
#pragma once
#include "platform/framework/Framework.h"

class CStdioFileEx : public CStdioFile
{
public:
    // Open flag of this class: WriteString writes UTF-16, with a byte-order mark at the start.
    enum : UINT
    {
        modeWriteUtf16 = 0x20000
    };

    CStdioFileEx();
    ~CStdioFileEx() override;

    // A text-mode open for reading first looks for the byte-order mark; a marked file is then
    // read in binary mode as UTF-16. Any other open is never tested and reads as ANSI text.
    BOOL Open(LPCWSTR pszFileName, UINT nFlags, CFileException* pError = nullptr) override;
    // The next line without its line end; FALSE (and an empty string) at the end of the file.
    BOOL ReadString(CString& strLine) override;
    using CStdioFile::ReadString;
    // Writes the text without adding a line end: UTF-16 under modeWriteUtf16, else the process's
    // ANSI code page ("#" for characters it lacks).
    void WriteString(LPCWSTR pszText) override;

    // TRUE when the file can be opened and begins with the UTF-16 little-endian byte-order mark.
    static BOOL IsFileUnicode(LPCWSTR pszFileName);

    BOOL bIsUnicodeText; // set by Open
    UINT nOpenFlags;     // the flags handed on to CStdioFile::Open
};
