#include "book/MediaFiles.h"
#include "book/BookHost.h"
#include <new>

namespace
{
// Long enough for a real file name (the book file stores at most 100 characters of it), short
// enough that folder, prefix and name stay well inside MAX_PATH, and that prefix and name in
// UTF-8 (three bytes a Chinese character) fit the 255 bytes of a file name where Wine keeps the
// temporary folder on a Linux file system.
const int kMaxNameLength = 70;
// An extension longer than this is no extension worth keeping when a name is cut.
const int kMaxKeptExtension = 16;

bool IsReservedInName(wchar_t ch)
{
    return ch < 0x20 || wcschr(L"<>:\"/\\|?*", ch) != nullptr;
}

bool IsSurrogate(wchar_t ch)
{
    return ch >= 0xD800 && ch <= 0xDFFF;
}

// Whether a high and a low surrogate stand at i and i + 1.
bool IsSurrogatePair(const CString& str, int i)
{
    return str[i] >= 0xD800 && str[i] <= 0xDBFF && i + 1 < str.GetLength() && str[i + 1] >= 0xDC00 &&
           str[i + 1] <= 0xDFFF;
}

CString LastPathComponent(const CString& strPath)
{
    int nCut = -1;
    for (int i = 0; i < strPath.GetLength(); ++i)
    {
        if (strPath[i] == L'\\' || strPath[i] == L'/')
            nCut = i;
    }
    return strPath.Mid(nCut + 1);
}

// Cuts before nLength without splitting a surrogate pair.
CString CutAt(const CString& strText, int nLength)
{
    if (nLength > 0 && IS_HIGH_SURROGATE(strText[nLength - 1]))
        --nLength;
    return strText.Left(nLength);
}

CString BoundLength(const CString& strName)
{
    if (strName.GetLength() <= kMaxNameLength)
        return strName;
    const int nDot = strName.ReverseFind(L'.');
    const int nExtension = nDot == -1 ? 0 : strName.GetLength() - nDot;
    if (nExtension == 0 || nExtension > kMaxKeptExtension)
        return CutAt(strName, kMaxNameLength);
    return CutAt(strName, kMaxNameLength - nExtension) + strName.Mid(nDot);
}

typedef int (BookHost::*TakeNumber)();

// A new working-copy path in the temporary folder: the numbered prefix, then the name's tail as
// plain text (a "%" in it is never a format).
CString NewWorkingPath(LPCWSTR pszPrefix, TakeNumber pfnTake, const CString& strTail)
{
    BookHost& host = GetBookHost();
    CString strPrefix;
    strPrefix.Format(pszPrefix, (host.*pfnTake)());
    return host.GetTempDir() + strPrefix + strTail;
}

// Size of the user's file (its low 32 bits, as the book file stores it); 0 when it cannot be
// opened.
UINT32 FileSizeOf(const CString& strPath)
{
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return 0;
    try
    {
        return static_cast<UINT32>(file.GetLength());
    }
    catch (CException* e)
    {
        e->Delete();
        return 0;
    }
}

// The size of the working copy made of the user's file; 0 when either step failed, so the item
// never claims data that its working copy lacks.
UINT32 TakeInFile(const CString& strPath, const CString& strWorkPath)
{
    const UINT32 nSize = FileSizeOf(strPath);
    if (nSize == 0)
        return 0;
    if (!CopyFileW(strPath, strWorkPath, FALSE))
    {
        DeleteFileW(strWorkPath);  // a copy begun and not finished
        return 0;
    }
    return nSize;
}

// Exactly nSize bytes of the file in a new buffer; runs on the save worker thread, so nothing
// escapes it as an exception.
BOOL ReadWholeFile(const CString& strPath, UINT32 nSize, int& nOutSize, BYTE*& pOutData)
{
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return FALSE;
    BYTE* pData = new (std::nothrow) BYTE[nSize];
    if (!pData)
        return FALSE;
    try
    {
        if (file.Read(pData, nSize) == nSize)
        {
            nOutSize = static_cast<int>(nSize);
            pOutData = pData;
            return TRUE;
        }
    }
    catch (CException* e)
    {
        e->Delete();
    }
    delete[] pData;
    return FALSE;
}

// A half-written working copy is removed, so it can never pass for the whole file.
BOOL FillNewFile(const CString& strPath, const WorkingCopyFiller& fill)
{
    CFile file;
    if (!file.Open(strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return FALSE;
    try
    {
        if (fill(file))
        {
            file.Close();
            return TRUE;
        }
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {
        file.Abort();
        DeleteFileW(strPath);
        throw;
    }
    file.Abort();
    DeleteFileW(strPath);
    return FALSE;
}

WorkingCopyFiller WholeBlock(const BYTE* pData, int nSize)
{
    return [pData, nSize](CFile& file) {
        file.Write(pData, static_cast<UINT>(nSize));
        return TRUE;
    };
}

bool HasData(UINT32 nSize, const CString& strWorkPath)
{
    return static_cast<int>(nSize) >= 2 && !strWorkPath.IsEmpty();
}
// The item's path and size for book-file data: a new working-copy name, none without data.
void NameWorkingCopy(LPCWSTR pszPrefix, TakeNumber pfnTake, const CString& strTail, int nSize,
                     UINT32& nItemSize, CString& strItemPath)
{
    nItemSize = 0;
    strItemPath.Empty();
    if (nSize <= 0)
        return; // an entry stored without data has no working copy
    strItemPath = NewWorkingPath(pszPrefix, pfnTake, strTail);
    nItemSize = static_cast<UINT32>(nSize);
}

// Makes the working copy the item was named; one that cannot be made leaves it without data.
// Named first, so nothing allocates once the file exists.
BOOL StoreWorkingCopy(const WorkingCopyFiller& fill, UINT32& nItemSize, CString& strItemPath)
{
    if (strItemPath.IsEmpty() || FillNewFile(strItemPath, fill))
        return TRUE;
    nItemSize = 0;
    strItemPath.Empty();
    return FALSE;
}
} // namespace

CString WorkingCopyName(const CString& strName)
{
    const CString strBounded = BoundLength(LastPathComponent(strName));
    CString strSafe;
    for (int i = 0; i < strBounded.GetLength(); ++i)
    {
        const wchar_t ch = strBounded[i];
        if (ch == L'.' && !strSafe.IsEmpty() && strSafe[strSafe.GetLength() - 1] == L'.')
            continue; // no ".." anywhere, whatever the name is joined to
        if (IsSurrogatePair(strBounded, i))
        {
            strSafe += ch;
            strSafe += strBounded[++i];
            continue;
        }
        // Half a pair is no character: a file system that stores names as UTF-8 (Wine's) takes
        // no name holding one.
        strSafe += IsReservedInName(ch) || IsSurrogate(ch) ? L'_' : ch;
    }
    // A prefix may end in a dot; and Windows drops trailing dots and spaces, which would make two
    // names one file.
    strSafe.Trim(L". ");
    return strSafe.IsEmpty() ? CString(L"_") : strSafe;
}

BOOL AddAudioFile(AudioItem& item, const CString& strPath)
{
    item.strName = strPath.Mid(strPath.ReverseFind(L'\\') + 1);
    item.strWorkPath = NewWorkingPath(L"KwAudioTemp%d_", &BookHost::TakeAudioTempNo,
                                      WorkingCopyName(item.strName));
    item.nSize = TakeInFile(strPath, item.strWorkPath);
    return item.nSize != 0 || FileSizeOf(strPath) == 0;
}

void AddFlashFile(FlashItem& item, const CString& strPath)
{
    item.strWorkPath = NewWorkingPath(L"KwFlashTemp%d.swf", &BookHost::TakeFlashTempNo, CString());
    item.nSize = TakeInFile(strPath, item.strWorkPath);
}

BOOL ReadAudioBlob(const AudioItem& item, int& nSize, BYTE*& pData)
{
    if (!HasData(item.nSize, item.strWorkPath))
        return FALSE;
    // Read through a fixed-name copy; a failed copy must not leave the previous song's bytes in
    // it to be read instead.
    const CString strCopy = GetBookHost().GetTempDir() + L"KwAudioTemp.mp3";
    if (!CopyFileW(item.strWorkPath, strCopy, FALSE))
        return FALSE;
    return ReadWholeFile(strCopy, item.nSize, nSize, pData);
}

BOOL ReadFlashBlob(const FlashItem& item, int& nSize, BYTE*& pData)
{
    if (!HasData(item.nSize, item.strWorkPath))
        return FALSE;
    return ReadWholeFile(item.strWorkPath, item.nSize, nSize, pData);
}

BOOL WriteAudioTempFile(const BYTE* pData, int nSize, const CString& strName, AudioItem& item)
{
    return WriteAudioTempFile(pData ? nSize : 0, WholeBlock(pData, nSize), strName, item);
}

BOOL WriteFlashTempFile(FlashItem& item, int nSize, const BYTE* pData)
{
    return WriteFlashTempFile(item, pData ? nSize : 0, WholeBlock(pData, nSize));
}

void NameAudioTempFile(int nSize, const CString& strName, AudioItem& item)
{
    item.strName = strName;
    NameWorkingCopy(L"KwAudioTemp%d.", &BookHost::TakeAudioTempNo, WorkingCopyName(strName), nSize,
                    item.nSize, item.strWorkPath);
}

void NameFlashTempFile(FlashItem& item, int nSize)
{
    NameWorkingCopy(L"KwFlashTemp%d.swf", &BookHost::TakeFlashTempNo, CString(), nSize, item.nSize,
                    item.strWorkPath);
}

BOOL WriteAudioTempFile(int nSize, const WorkingCopyFiller& fill, const CString& strName,
                        AudioItem& item)
{
    NameAudioTempFile(nSize, strName, item);
    return StoreWorkingCopy(fill, item.nSize, item.strWorkPath);
}

BOOL WriteFlashTempFile(FlashItem& item, int nSize, const WorkingCopyFiller& fill)
{
    NameFlashTempFile(item, nSize);
    return StoreWorkingCopy(fill, item.nSize, item.strWorkPath);
}
