// The ID3v1 tag at the end of an audio file: title, artist, album, year and comment, as ANSI text.
#pragma once
#include "platform/framework/Framework.h"

class Id3v1Tag
{
public:
    Id3v1Tag();
    ~Id3v1Tag();
    Id3v1Tag(const Id3v1Tag&) = delete;
    Id3v1Tag& operator=(const Id3v1Tag&) = delete;

    // Opens `file` on the audio file for reading only: the user's file may be read-only, or open
    // in the player.
    BOOL OpenFile(const CString& strPath);

    CString GetTitle() const { return strTitle; }
    CString GetArtist() const { return strArtist; }
    CString GetAlbum() const { return strAlbum; }
    CString GetYear() const { return strYear; }
    CString GetComment() const { return strComment; }

    CFile file;            // opened and closed by the caller
    UINT32 nFileLength;    // set by ReadId3v1Tag
    CString strTitle;
    CString strArtist;
    CString strAlbum;
    CString strYear;
    CString strComment;
};

// Reads the tag through the opened tag.file: 0 when the file ends in an ID3v1 block and the five
// strings were filled, -1 otherwise (the strings keep their values).
int ReadId3v1Tag(Id3v1Tag& tag);
