// The reader's settings dialog: automatic page flip with its interval and the reading line with
// its level, for the book types they apply to. It keeps nothing of its own: it shows the
// application's four settings and its OK writes them back, to the members (the page area's
// timers read them at every tick) and to the registry.
#pragma once
#include "controls/CKwDialog.h"

// The interval's trackbar position: (seconds - 5) / 2, toward zero; and back, 2 * position + 5.
int FlipTimeToPosition(int nSeconds);
int PositionToFlipTime(int nPosition);

// What the dialog offers for a book type: the group's caption and which of the two groups of
// controls (flip check and interval; line check and level) are enabled.
struct SettingsForBookType
{
    const wchar_t* pszCaption;
    bool bFlip;
    bool bLine;
};
SettingsForBookType GetSettingsForBookType(int nBookType);

class CKwSysSettingsDlg : public NS_KwWinCtrl::CKwDialog
{
    DECLARE_DYNAMIC(CKwSysSettingsDlg)

public:
    explicit CKwSysSettingsDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnClickedOK();
    afx_msg void OnReleasedCaptureFlipTime(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnReleasedCaptureLineLevel(NMHDR* pNMHDR, LRESULT* pResult);
    // The skinned trackbars report the end of a move (release, keys) only by WM_HSCROLL: the
    // labels follow those reports too.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    int GetTrackbarPos(int nID);
    void ShowFlipTime(int nSeconds);
    void ShowLineLevel(int nLevel);
    // The label from the trackbar's position, repainted.
    void FollowFlipTime();
    void FollowLineLevel();

    DECLARE_MESSAGE_MAP()
};
