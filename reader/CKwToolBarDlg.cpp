/*
 * Sets up the tool bar's three skinned buttons and answers their clicks. DoDataExchange must have
 * bound the buttons to their controls before OnInitDialog places them and gives them bitmaps and
 * tips. The settings and author dialogs are built for each click and run modally, while the
 * playlist is a single modeless window that is kept between clicks.
 */
#include "reader/CKwToolBarDlg.h"

#include "controls/CKwSysCtrlFace.h"
#include "reader/CKwAuthorDlg.h"
#include "reader/CKwSysSettingsDlg.h"
#include "reader/CPagoraReaderApp.h"
#include "resources/reader/resource.h"

namespace {

// Asks the application's document at each click, so the answer follows the book open at that
// moment.
bool IsMusicBox() { return GetReaderApp().doc.nBookType == BookType::MusicBox; }

}  // namespace

IMPLEMENT_DYNAMIC(CKwToolBarDlg, NS_KwWinCtrl::CKwChildDialog)

BEGIN_MESSAGE_MAP(CKwToolBarDlg, NS_KwWinCtrl::CKwChildDialog)
    ON_BN_CLICKED(IDC_BTN_BKAUDIO, &CKwToolBarDlg::OnBkAudio)
    ON_BN_CLICKED(IDC_BTN_SYSSETTINGS, &CKwToolBarDlg::OnSysSettings)
    ON_BN_CLICKED(IDC_BTN_AUTHOR, &CKwToolBarDlg::OnAuthor)
END_MESSAGE_MAP()

CKwToolBarDlg::CKwToolBarDlg() : CKwChildDialog(IDD_KWTOOLBAR_DIALOG) {}

void CKwToolBarDlg::DoDataExchange(CDataExchange* pDX)
{
    CKwChildDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BTN_BKAUDIO, btnBkAudio);
    DDX_Control(pDX, IDC_BTN_SYSSETTINGS, btnSysSettings);
    DDX_Control(pDX, IDC_BTN_AUTHOR, btnAuthor);
}

BOOL CKwToolBarDlg::OnInitDialog()
{
    CKwChildDialog::OnInitDialog();
    // Frees the bitmap left by an earlier initialisation, so creating the window again does not
    // leak a GDI handle.
    if (m_hBandBitmap) ::DeleteObject(m_hBandBitmap);
    m_hBandBitmap = NS_KwWinCtrl::LoadSkinBitmap(L"ChildDialogCaption");

    struct ButtonSpec
    {
        NS_KwWinCtrl::CKwTransButton& button;
        const wchar_t* pszBitmap;
        const wchar_t* pszTip;
    };
    const ButtonSpec buttons[] = {
        {btnBkAudio, L"btnBkAudio", L"背景音乐..."},
        {btnSysSettings, L"btnSysSettings", L"系统设置..."},
        {btnAuthor, L"btnAuthor", L"电子书制作者信息..."},
    };
    // The buttons stand edge to edge, 21 pixels wide, at x = 5, 26 and 47.
    int x = 5;
    for (const ButtonSpec& spec : buttons)
    {
        HBITMAP hStates[4];
        NS_KwWinCtrl::LoadButtonBitmaps(spec.pszBitmap, hStates);
        spec.button.m_hBitmapU = hStates[0];
        spec.button.m_hBitmapF = hStates[1];
        spec.button.m_hBitmapD = hStates[2];
        spec.button.m_hBitmapX = hStates[3];
        spec.button.SetToolTipText(spec.pszTip);
        spec.button.SetWindowPos(nullptr, x, 1, 21, 20, SWP_NOZORDER | SWP_NOACTIVATE);
        spec.button.ShowWindow(SW_SHOW);
        x += 21;
    }
    return TRUE;
}

CKwBkAudioDlg& CKwToolBarDlg::Playlist()
{
    // The window handle tells whether the playlist exists: if its window has been destroyed, the
    // next call creates it again.
    if (!dlgBkAudio.GetSafeHwnd())
    {
        dlgBkAudio.Create(IDD_KW_BKAUDIO, this);
        dlgBkAudio.SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return dlgBkAudio;
}

void CKwToolBarDlg::OnBkAudio()
{
    if (IsMusicBox()) return;
    Playlist().ShowInFront();
}

void CKwToolBarDlg::OnSysSettings()
{
    if (IsMusicBox()) return;
    CKwSysSettingsDlg dlg(this);
    dlg.DoModal();
}

void CKwToolBarDlg::OnAuthor()
{
    // No music-box test here: the author information opens for every book type.
    CKwAuthorDlg dlg(this);
    dlg.DoModal();
}
