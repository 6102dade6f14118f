/*
 * Loads the application's four settings into the dialog's controls and, on OK, stores them in the
 * application and the registry. The flip slider counts steps of two seconds, so its values pass
 * through FlipTimeToPosition and PositionToFlipTime, while the line slider's position is the level
 * itself. Moving a slider changes only its label; the application's values stay as they were until
 * OnClickedOK.
 */
#include "reader/CKwSysSettingsDlg.h"

#include "reader/CPagoraReaderApp.h"
#include "reader/ReaderSettings.h"
#include "resources/reader/resource.h"

#include <commctrl.h>

// The division drops the remainder, so from 6 up an even number of seconds comes back one lower:
// 10 gives position 2, and position 2 gives 9.
int FlipTimeToPosition(int nSeconds) { return (nSeconds - 5) / 2; }

int PositionToFlipTime(int nPosition) { return 2 * nPosition + 5; }

SettingsForBookType GetSettingsForBookType(int nBookType)
{
    switch (nBookType)
    {
    case BookType::Normal: return {L"文本", false, true};
    case BookType::Album: return {L"相册", true, false};
    case BookType::Comic: return {L"连环画", true, false};
    case BookType::FlashCollection: return {L"Flash合集", false, false};
    // Any type not listed above gets this caption too, with both groups disabled.
    default: return {L"音乐盒", false, false};
    }
}

IMPLEMENT_DYNAMIC(CKwSysSettingsDlg, NS_KwWinCtrl::CKwDialog)

BEGIN_MESSAGE_MAP(CKwSysSettingsDlg, NS_KwWinCtrl::CKwDialog)
    ON_BN_CLICKED(IDOK, &CKwSysSettingsDlg::OnClickedOK)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_SLIDER_FLIPTIME, &CKwSysSettingsDlg::OnReleasedCaptureFlipTime)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_SLIDER_LINELEVEL, &CKwSysSettingsDlg::OnReleasedCaptureLineLevel)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CKwSysSettingsDlg::CKwSysSettingsDlg(CWnd* pParent) : CKwDialog(IDD_SYSSETTINGS_DIALOG)
{
    // The base constructor is given no parent, so it is set here, before DoModal looks it up to
    // choose the dialog's owner.
    m_pParentWnd = pParent;
}

BOOL CKwSysSettingsDlg::OnInitDialog()
{
    CKwDialog::OnInitDialog();
    const CPagoraReaderApp& app = GetReaderApp();
    CheckDlgButton(IDC_CHECK_AUTOFLIP, app.iAutoFlip);
    CheckDlgButton(IDC_CHECK_SHOWLINE, app.iShowLine);

    // Positions 1 to 20 stand for 7 to 45 seconds. The trackbar holds a position within its range:
    // 60 stored seconds ask for position 27 and get 20.
    SendDlgItemMessage(IDC_SLIDER_FLIPTIME, TBM_SETRANGE, TRUE, MAKELPARAM(1, 20));
    SendDlgItemMessage(IDC_SLIDER_FLIPTIME, TBM_SETPOS, TRUE, FlipTimeToPosition(app.iAutoFlipTime));
    SendDlgItemMessage(IDC_SLIDER_LINELEVEL, TBM_SETRANGE, TRUE, MAKELPARAM(1, 20));
    SendDlgItemMessage(IDC_SLIDER_LINELEVEL, TBM_SETPOS, TRUE, app.iShowLineWordNum);
    // The stored values, even where the trackbar had to clamp them.
    ShowFlipTime(app.iAutoFlipTime);
    ShowLineLevel(app.iShowLineWordNum);

    const SettingsForBookType offer = GetSettingsForBookType(app.doc.nBookType);
    SetDlgItemText(IDC_STATIC_BOOKTYPE, offer.pszCaption);
    // A disabled control still holds its stored value, which OnClickedOK reads back with the rest.
    for (int nID : {IDC_CHECK_AUTOFLIP, IDC_SLIDER_FLIPTIME})
        GetDlgItem(nID)->EnableWindow(offer.bFlip);
    for (int nID : {IDC_CHECK_SHOWLINE, IDC_SLIDER_LINELEVEL})
        GetDlgItem(nID)->EnableWindow(offer.bLine);
    return TRUE;
}

int CKwSysSettingsDlg::GetTrackbarPos(int nID)
{
    return static_cast<int>(SendDlgItemMessage(nID, TBM_GETPOS, 0, 0));
}

void CKwSysSettingsDlg::ShowFlipTime(int nSeconds)
{
    CString strText;
    strText.Format(L"%d秒", nSeconds);
    SetDlgItemText(IDC_STATIC_FLIPTIME, strText);
}

void CKwSysSettingsDlg::ShowLineLevel(int nLevel)
{
    CString strText;
    strText.Format(L"%d级", nLevel);
    SetDlgItemText(IDC_STATIC_LINELEVEL, strText);
}

void CKwSysSettingsDlg::FollowFlipTime()
{
    // The text is worked out afresh from the position, so it makes no difference if both the
    // release and the scroll message report the same move.
    ShowFlipTime(PositionToFlipTime(GetTrackbarPos(IDC_SLIDER_FLIPTIME)));
    Invalidate();
}

void CKwSysSettingsDlg::FollowLineLevel()
{
    ShowLineLevel(GetTrackbarPos(IDC_SLIDER_LINELEVEL));
    Invalidate();
}

void CKwSysSettingsDlg::OnReleasedCaptureFlipTime(NMHDR*, LRESULT* pResult)
{
    FollowFlipTime();
    *pResult = 0;
}

void CKwSysSettingsDlg::OnReleasedCaptureLineLevel(NMHDR*, LRESULT* pResult)
{
    FollowLineLevel();
    *pResult = 0;
}

void CKwSysSettingsDlg::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    // A drag reports every step; the label changes when the move has ended.
    if (nSBCode == TB_THUMBTRACK || !pScrollBar) return;
    // Both trackbars report through this one handler, so the control's ID picks the label to
    // renew.
    switch (pScrollBar->GetDlgCtrlID())
    {
    case IDC_SLIDER_FLIPTIME: FollowFlipTime(); break;
    case IDC_SLIDER_LINELEVEL: FollowLineLevel(); break;
    default: break;
    }
}

void CKwSysSettingsDlg::OnClickedOK()
{
    CPagoraReaderApp& app = GetReaderApp();
    app.iAutoFlip = IsDlgButtonChecked(IDC_CHECK_AUTOFLIP) ? 1 : 0;
    app.iShowLine = IsDlgButtonChecked(IDC_CHECK_SHOWLINE) ? 1 : 0;
    // The trackbar decides what is stored, not the label, so a time between two steps settles on
    // one: 10 seconds becomes 9.
    app.iAutoFlipTime = PositionToFlipTime(GetTrackbarPos(IDC_SLIDER_FLIPTIME));
    app.iShowLineWordNum = GetTrackbarPos(IDC_SLIDER_LINELEVEL);
    WriteReaderSetting(L"iAutoFlip", app.iAutoFlip);
    WriteReaderSetting(L"iAutoFlipTime", app.iAutoFlipTime);
    WriteReaderSetting(L"iShowLine", app.iShowLine);
    WriteReaderSetting(L"iShowLineWordNum", app.iShowLineWordNum);
    // Named as CDialog's own, so an OnOK in CKwDialog would be passed over; it ends the modal loop
    // with IDOK.
    CDialog::OnOK();
}
