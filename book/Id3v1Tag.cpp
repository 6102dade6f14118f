#include "book/Id3v1Tag.h"
#include "book/StringHelpers.h"
#include <cstring>

namespace
{
const int kBlockSize = 128;

struct FieldSpan
{
    int nOffset;
    int nLength;
};

const FieldSpan kMarkerSpan = {0, 3};
const FieldSpan kTitleSpan = {3, 30};
const FieldSpan kArtistSpan = {33, 30};
const FieldSpan kAlbumSpan = {63, 30};
const FieldSpan kYearSpan = {93, 4};
// The last two comment bytes of ID3v1.1 (zero byte and track number) and the genre are not read.
const FieldSpan kCommentSpan = {97, 28};

// A field ends at its first NUL byte or at its full width.
CString FieldText(const BYTE* pBlock, FieldSpan field)
{
    char szText[31] = {};
    memcpy(szText, pBlock + field.nOffset, field.nLength);
    return AnsiToString(szText);
}

// The last 128 bytes of the file; false when the file is shorter or cannot be read.
bool ReadLastBlock(CFile& file, ULONGLONG nLength, BYTE* pBlock)
{
    if (nLength < kBlockSize)
        return false;
    try
    {
        file.Seek(static_cast<LONGLONG>(nLength - kBlockSize), CFile::begin);
        return file.Read(pBlock, kBlockSize) == kBlockSize;
    }
    catch (CException* e)
    {
        e->Delete();
        return false;
    }
}

ULONGLONG LengthOf(CFile& file)
{
    try
    {
        return file.GetLength();
    }
    catch (CException* e)
    {
        e->Delete();
        return 0;
    }
}
} // namespace

Id3v1Tag::Id3v1Tag() : nFileLength(0) {}

Id3v1Tag::~Id3v1Tag() = default;

BOOL Id3v1Tag::OpenFile(const CString& strPath)
{
    return file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
}

int ReadId3v1Tag(Id3v1Tag& tag)
{
    const ULONGLONG nLength = LengthOf(tag.file);
    tag.nFileLength = static_cast<UINT32>(nLength);
    BYTE block[kBlockSize];
    if (!ReadLastBlock(tag.file, nLength, block) || FieldText(block, kMarkerSpan) != L"TAG")
        return -1;
    tag.strTitle = FieldText(block, kTitleSpan);
    tag.strArtist = FieldText(block, kArtistSpan);
    tag.strAlbum = FieldText(block, kAlbumSpan);
    tag.strYear = FieldText(block, kYearSpan);
    tag.strComment = FieldText(block, kCommentSpan);
    return 0;
}
