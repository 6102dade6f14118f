#include "book/MediaFiles.h"
#include "book/BookFile.h"
#include "book/BookHost.h"
#include <algorithm>
#include <new>
#include <vector>

namespace
{
// Long enough for a real file name (the book file stores at most 100 characters of it), short
// enough that folder, prefix and name stay well inside MAX_PATH, and that prefix and name in
// UTF-8 (three bytes a Chinese character) fit the 255 bytes of a file name where Wine keeps the
// temporary folder on a Linux file system.
const int kMaxNameLength = 70;
// An extension longer than this is no extension worth keeping when a name is cut.
const int kMaxKeptExtension = 16;
// A user's file is copied into its working copy in pieces of this size.
const size_t kCopyPiece = 256 * 1024;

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

// The system's error a file operation failed with; a short write is a full disk.
DWORD OsErrorOf(const CFileException& error)
{
    if (error.m_lOsError > 0)
        return static_cast<DWORD>(error.m_lOsError);
    return error.m_cause == CFileException::diskFull ? ERROR_DISK_FULL : 0;
}

// Copies the first nLength bytes of `source` (fewer when it ends before) into `copy` and closes
// it, through `buffer`; throws the file exceptions, `why` saying which side failed.
UINT32 CopyFirst(CFile& source, UINT32 nLength, CFile& copy, std::vector<BYTE>& buffer,
                 UntakenFile& why)
{
    UINT32 nCopied = 0;
    while (nCopied < nLength)
    {
        why.reason = UntakenReason::Unreadable;
        const UINT nPiece = static_cast<UINT>(std::min<size_t>(buffer.size(), nLength - nCopied));
        const UINT nRead = source.Read(buffer.data(), nPiece);
        if (nRead == 0)
            break;
        why.reason = UntakenReason::WorkingCopyRefused;
        copy.Write(buffer.data(), nRead);
        nCopied += nRead;
    }
    why.reason = UntakenReason::WorkingCopyRefused;
    copy.Close();
    return nCopied;
}

// Copies the user's file, as long as it was when opened, into a new working copy at strWorkPath
// and gives its size; an empty file gets no working copy, and an empty path. A file that cannot
// be opened is no empty file: false, with `why` filled and nothing left in the temporary folder,
// when the file cannot be read, has no known length (a pipe, a device), is larger than a book holds, its working copy cannot be made, its
// length changed while it was copied, or its reads ended before that length (a copy of another
// length than the file's is no copy of it, and an empty one would break the promise that an entry
// of 0 bytes has none).
bool TakeInFile(const CString& strPath, CString& strWorkPath, UINT32& nSize, UntakenFile& why)
{
    why = UntakenFile{strPath, UntakenReason::Unreadable, 0};
    CFile source, copy;
    CFileException error;
    if (!source.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &error))
    {
        why.dwError = OsErrorOf(error);
        return false;
    }
    bool bCopyMade = false;
    try
    {
        ULONGLONG nLength = 0;
        if (!KnownLength(source, nLength))
        {
            why.reason = UntakenReason::LengthUnknown;
            why.dwError = GetLastError();
            return false;
        }
        if (nLength == 0)
        {
            nSize = 0;
            strWorkPath.Empty();
            return true;
        }
        if (nLength > kMaxBlockSize)
        {
            why.reason = UntakenReason::TooLargeForBook;
            why.nBytes = nLength;
            return false;
        }
        std::vector<BYTE> buffer(kCopyPiece); // before the copy exists: no allocation fails after
        if (!copy.Open(strWorkPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error))
        {
            why.reason = UntakenReason::WorkingCopyRefused;
            why.dwError = OsErrorOf(error);
            return false;
        }
        bCopyMade = true;
        const UINT32 nCopied = CopyFirst(source, static_cast<UINT32>(nLength), copy, buffer, why);
        why.reason = UntakenReason::Unreadable;
        if (source.GetLength() != nLength)
            why.reason = UntakenReason::ChangedWhileTaken;
        else if (nCopied != nLength)
            why.reason = UntakenReason::ReadShort;
        else
        {
            nSize = nCopied;
            return true;
        }
    }
    catch (CFileException* e)
    {
        why.dwError = OsErrorOf(*e);
        e->Delete();
    }
    if (bCopyMade)
    {
        copy.Abort();
        DeleteFileW(strWorkPath); // a copy begun and not finished
    }
    return false;
}

// Takes the user's file in under a new working-copy name; the item's path and size change only
// when it was taken.
BOOL TakeInNamed(LPCWSTR pszPrefix, TakeNumber pfnTake, const CString& strTail,
                 const CString& strPath, UINT32& nItemSize, CString& strItemPath, UntakenFile* pWhy)
{
    CString strWorkPath = NewWorkingPath(pszPrefix, pfnTake, strTail);
    UINT32 nSize = 0;
    UntakenFile why;
    if (!TakeInFile(strPath, strWorkPath, nSize, why))
    {
        if (pWhy)
            *pWhy = why;
        return FALSE;
    }
    nItemSize = nSize;
    strItemPath = strWorkPath;
    return TRUE;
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

BOOL AddAudioFile(AudioItem& item, const CString& strPath, UntakenFile* pWhy)
{
    const CString strName = strPath.Mid(strPath.ReverseFind(L'\\') + 1);
    if (!TakeInNamed(L"KwAudioTemp%d_", &BookHost::TakeAudioTempNo, WorkingCopyName(strName), strPath,
                     item.nSize, item.strWorkPath, pWhy))
        return FALSE;
    item.strName = strName;
    return TRUE;
}

BOOL AddFlashFile(FlashItem& item, const CString& strPath, UntakenFile* pWhy)
{
    return TakeInNamed(L"KwFlashTemp%d.swf", &BookHost::TakeFlashTempNo, CString(), strPath, item.nSize,
                       item.strWorkPath, pWhy);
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
