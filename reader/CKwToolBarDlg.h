// The reader's tool bar beside the section tabs: background music, system settings and the
// book's author information. A music-box book has neither background music nor settings.
#pragma once
#include "bookview/CKwBkAudioDlg.h"
#include "controls/CKwChildDialog.h"
#include "controls/CKwTransButton.h"

class CKwToolBarDlg : public NS_KwWinCtrl::CKwChildDialog
{
    DECLARE_DYNAMIC(CKwToolBarDlg)

public:
    CKwToolBarDlg();

    BOOL OnInitDialog() override;

    // The playlist: made hidden, owned by the tool bar, when first asked for (the book's tracks
    // or the music button), so the e-book's window shows without it; hiding it keeps it playing.
    CKwBkAudioDlg& Playlist();
    CKwBkAudioDlg dlgBkAudio;
    NS_KwWinCtrl::CKwTransButton btnBkAudio;
    NS_KwWinCtrl::CKwTransButton btnSysSettings;
    NS_KwWinCtrl::CKwTransButton btnAuthor;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnBkAudio();
    afx_msg void OnSysSettings();
    afx_msg void OnAuthor();

    DECLARE_MESSAGE_MAP()
};
