#pragma once
// A file in the temporary folder holding the given bytes, deleted with the object.

#include <windows.h>

#include <string>
#include <vector>

class TempFile
{
public:
    TempFile(const std::vector<BYTE>& data, const wchar_t* pszName);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const wchar_t* Path() const { return m_strPath.c_str(); }

private:
    std::wstring m_strPath;
};
