// Audio playback of both programs: the interfaces of one DirectShow filter graph, held by value in
// every window that plays audio. The owners run, pause, read the position and seek through the
// interfaces themselves; all times are media time in 100-ns units.
#pragma once
#include <windows.h>

// Not <dshow.h>: it brings <windowsx.h>, whose macros clash with the framework's members.
#include <control.h>
#include <strmif.h>

#include "platform/framework/Framework.h"

struct MediaPlayer
{
    IGraphBuilder* pGraph = nullptr;
    IMediaControl* pControl = nullptr;
    IMediaSeeking* pSeeking = nullptr;
    IBasicAudio* pAudio = nullptr;
    // Handed to CheckCapabilities by address, so what a file supports of it is kept for the next.
    DWORD dwSeekCaps = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration;
    bool bSeekable = false;
    LONGLONG llDuration = 0; // of the last file that passed the capability check
};

// A new filter graph with its control, audio and seeking interfaces, in that order; the first
// failure ends it (what was obtained stays). TRUE when all four were had.
bool CreateMediaPlayer(MediaPlayer& player);
// Releases every interface held (ending whatever played); the file facts stay.
void ReleaseMediaPlayer(MediaPlayer& player);
// Waits first while an e-book is writing its media working copies (PendingCopiesGate.h). Renders
// the file into the graph (made first when there is none) without starting it, and reads
// its duration when it can be sought. FALSE when the file could not be rendered: nothing else
// changed, and the owner must not start playing (an empty graph never reaches its end).
bool OpenMediaFile(MediaPlayer& player, const wchar_t* pszPath);

// The owners' step before playing a row: when strPath differs from strOpenPath (ignoring case) the
// player is released, strPath opened and remembered (bReopened set); the same file again resumes
// where it was paused. FALSE when the row's file could not be rendered: nothing is remembered and
// the owner does not play.
bool PrepareMediaFile(MediaPlayer& player, CString& strOpenPath, const CString& strPath,
                      bool& bReopened);

// The slider position (0..100) of a play position, and the seek target of a slider position.
int MediaSliderPos(LONGLONG llPosition, LONGLONG llDuration);
LONGLONG MediaSeekTarget(LONGLONG llDuration, int nSliderPos);
// A play position at or past this is the end of the file.
bool MediaHasEnded(LONGLONG llPosition, LONGLONG llDuration);
