/*
 * Writes the bytes in binary mode to a path from TempPath, replacing a file of that name; objects
 * alive together need different names.
 */
#include "tests/platform/imagekit/TempFile.h"

#include "tests/platform/imagekit/TestPictures.h"

#include <cstdio>

TempFile::TempFile(const std::vector<BYTE>& data, const wchar_t* pszName) : m_strPath(TempPath(pszName))
{
    FILE* f = _wfopen(m_strPath.c_str(), L"wb");
    if (f) {
        fwrite(data.data(), 1, data.size(), f);
        fclose(f);
    }
}

TempFile::~TempFile()
{
    DeleteFileW(m_strPath.c_str());
}
