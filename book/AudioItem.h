// An audio file of the book (background music or page audio) with its tag texts and lyrics. The
// audio bytes live in a working copy in the per-instance temporary folder, not in the record.
#pragma once
#include "book/Lyric.h"

struct AudioItem
{
    UINT32 nSize = 0;    // file size in bytes; 0 or 1 means the entry has no data
    CString strWorkPath; // working copy in the per-instance temporary folder
    CString strName;     // file name shown and stored
    CString strTitle;
    CString strArtist;
    CString strYear;
    CString strAlbum;
    CString strComment;
    CLyric lyric;
};
