// The tagged text of one song that a music-box book keeps in the extra text of its first content
// page: name, tag texts and lyrics of an audio entry (its data travels as a media entry).
#pragma once
#include "book/AudioItem.h"

// Appends "<AudioName>name</AudioName><strTitle>...</strTitle>...<strLyrics>lyrics</strLyrics>";
// a "<" of a value that would start one of these tags or those of the song list ("PageAudio",
// "AudioNum") is escaped (TagEscape.h).
void WriteAudioItemText(const AudioItem& item, CString& strText);

// Fills name, tag texts and lyrics from such a text, pair by pair; the first pair that is missing
// ends the reading and leaves it and the later members as they were. Size and working copy are
// not touched.
void ReadAudioItemText(AudioItem& item, const CString& strText);
