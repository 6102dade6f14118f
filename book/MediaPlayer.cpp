#include "book/MediaPlayer.h"

#include <uuids.h>

#include "book/PendingCopiesGate.h"

namespace {

// However large the e-book's media, its copies come from memory: a minute is more than enough,
// and a player must not wait for good on a copy that never comes (its window paints meanwhile).
constexpr DWORD kPendingCopiesWaitMs = 60000;

template <class T>
void ReleaseInterface(T*& p)
{
    if (p)
    {
        p->Release();
        p = nullptr;
    }
}

} // namespace

bool CreateMediaPlayer(MediaPlayer& player)
{
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&player.pGraph))))
        return false;
    if (FAILED(player.pGraph->QueryInterface(IID_IMediaControl,
                                             reinterpret_cast<void**>(&player.pControl))))
        return false;
    if (FAILED(player.pGraph->QueryInterface(IID_IBasicAudio,
                                             reinterpret_cast<void**>(&player.pAudio))))
        return false;
    return SUCCEEDED(player.pGraph->QueryInterface(IID_IMediaSeeking,
                                                   reinterpret_cast<void**>(&player.pSeeking)));
}

void ReleaseMediaPlayer(MediaPlayer& player)
{
    ReleaseInterface(player.pControl);
    ReleaseInterface(player.pSeeking);
    ReleaseInterface(player.pGraph);
    ReleaseInterface(player.pAudio);
}

bool OpenMediaFile(MediaPlayer& player, const wchar_t* pszPath)
{
    // An e-book's copies are written in moments after its cover shows; a file still being
    // written is never rendered.
    if (!WaitForPendingCopies(kPendingCopiesWaitMs))
        return false;
    if (!player.pGraph)
        CreateMediaPlayer(player);
    if (!player.pGraph || FAILED(player.pGraph->RenderFile(pszPath, nullptr)))
        return false;
    if (!player.pSeeking)
        return true;
    player.bSeekable = player.pSeeking->CheckCapabilities(&player.dwSeekCaps) == S_OK;
    if (!player.bSeekable)
        return true;
    player.pSeeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    player.pSeeking->GetDuration(&player.llDuration);
    return true;
}

bool PrepareMediaFile(MediaPlayer& player, CString& strOpenPath, const CString& strPath,
                      bool& bReopened)
{
    bReopened = false;
    if (strPath.IsEmpty())
        return false; // an entry without data has no working copy to play
    if (strPath.CompareNoCase(strOpenPath) == 0)
        return true;
    ReleaseMediaPlayer(player);
    bReopened = true;
    if (!OpenMediaFile(player, strPath))
    {
        strOpenPath.Empty();
        return false;
    }
    strOpenPath = strPath;
    return true;
}

int MediaSliderPos(LONGLONG llPosition, LONGLONG llDuration)
{
    return llDuration ? static_cast<int>(llPosition * 100 / llDuration) : 0;
}

LONGLONG MediaSeekTarget(LONGLONG llDuration, int nSliderPos)
{
    return (llDuration / 100) * nSliderPos;
}

bool MediaHasEnded(LONGLONG llPosition, LONGLONG llDuration)
{
    return !(llPosition < llDuration - 2);
}
