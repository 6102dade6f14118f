#include "book/SongText.h"
#include "book/TagEscape.h"

namespace
{
struct SongField
{
    LPCWSTR pszOpen;
    LPCWSTR pszClose;
    CString AudioItem::*pMember;
};

// In the order they are written and read; the lyrics pair follows them.
const SongField kFields[] = {
    {L"<AudioName>", L"</AudioName>", &AudioItem::strName},
    {L"<strTitle>", L"</strTitle>", &AudioItem::strTitle},
    {L"<strArtist>", L"</strArtist>", &AudioItem::strArtist},
    {L"<strYear>", L"</strYear>", &AudioItem::strYear},
    {L"<strAlbum>", L"</strAlbum>", &AudioItem::strAlbum},
    {L"<strComment>", L"</strComment>", &AudioItem::strComment},
};
const LPCWSTR kLyricsOpen = L"<strLyrics>";
const LPCWSTR kLyricsClose = L"</strLyrics>";

// The song's elements and those of the song list around the songs.
const wchar_t* const kSongTags[] = {L"AudioName", L"strTitle",  L"strArtist", L"strYear",
                                    L"strAlbum",  L"strComment", L"strLyrics", L"AudioNum",
                                    L"PageAudio", nullptr};

CString Tagged(LPCWSTR pszOpen, const CString& strValue, LPCWSTR pszClose)
{
    return pszOpen + EscapeTagStarts(strValue, kSongTags) + pszClose;
}

// The text between the first open tag and the first close tag anywhere in the text.
bool FindValue(const CString& strText, LPCWSTR pszOpen, LPCWSTR pszClose, CString& strValue)
{
    const int nOpen = strText.Find(pszOpen);
    const int nClose = strText.Find(pszClose);
    if (nOpen == -1 || nClose == -1)
        return false;
    const int nStart = nOpen + static_cast<int>(wcslen(pszOpen));
    strValue = UnescapeTagStarts(strText.Mid(nStart, nClose - nStart), kSongTags);
    return true;
}
} // namespace

void WriteAudioItemText(const AudioItem& item, CString& strText)
{
    for (const SongField& field : kFields)
        strText += Tagged(field.pszOpen, item.*field.pMember, field.pszClose);
    strText += Tagged(kLyricsOpen, item.lyric.ToText(), kLyricsClose);
}

void ReadAudioItemText(AudioItem& item, const CString& strText)
{
    CString strValue;
    for (const SongField& field : kFields)
    {
        if (!FindValue(strText, field.pszOpen, field.pszClose, strValue))
            return;
        item.*field.pMember = strValue;
    }
    if (FindValue(strText, kLyricsOpen, kLyricsClose, strValue))
        item.lyric.ParseText(strValue);
}
