/*
 * Sets up what the reader needs, runs the main window as a modal dialog and takes the set-up down
 * again. The constructor fixes the screen sizes, starts GDI+ and registers the book host;
 * InitInstance then prepares folders, skin and settings and a new book before the dialog opens.
 * The Program functions at the end give other code the book and the page area. Those that go
 * through pMainDlg need the dialog to be running.
 */
#include "reader/CPagoraReaderApp.h"

#include "book/InstanceFolder.h"
#include "book/ScaledUnits.h"
#include "bookview/BookViewHost.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/WindowScrollInfo.h"
#include "reader/CPagoraReaderDlg.h"
#include "reader/ReaderBookLoader.h"
#include "reader/ReaderSettings.h"
#include "resources/reader/resource.h"

#include <commctrl.h>
#include <gdiplus.h>
#include <shlobj.h>

BEGIN_MESSAGE_MAP(CPagoraReaderApp, CWinApp)
    ON_COMMAND(ID_HELP, &CPagoraReaderApp::OnHelp)
END_MESSAGE_MAP()

CPagoraReaderApp::CPagoraReaderApp()
{
    const ScreenGeometry screen = ComputeScreenGeometry(GetSystemMetrics(SM_CYSCREEN));
    fScale = screen.fScale;
    nCanvasWidth = screen.nCanvasWidth;
    nCanvasHeight = screen.nCanvasHeight;
    nLinePitch = screen.nLinePitch;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    SetBookHost(this);
}

CPagoraReaderApp::~CPagoraReaderApp()
{
    // Taken back first, so that no pointer to a destroyed host stays registered.
    SetBookHost(nullptr);
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

void CPagoraReaderApp::SetUpFolders(int nInstance)
{
    wchar_t szPath[MAX_PATH + 1] = {};
    // The buffer is zeroed and one longer than the size passed, so the text is terminated even if
    // the path is cut off.
    GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    strExeDir = szPath;
    // Keeps the last backslash: "C:\Books\Reader.exe" becomes "C:\Books\".
    strExeDir = strExeDir.Left(strExeDir.ReverseFind(L'\\') + 1);

    wchar_t szCommon[MAX_PATH + 1] = {};
    SHGetSpecialFolderPathW(nullptr, szCommon, CSIDL_COMMON_APPDATA, FALSE);
    const CString strRoot = CString(szCommon) + L"\\Pagora\\";
    // CreateDirectoryW makes one level only, so this folder must come before Temp<n> inside it. If
    // it already exists, the call fails and changes nothing.
    CreateDirectoryW(strRoot, nullptr);
    CString strTemp;
    strTemp.Format(L"Temp%d\\", nInstance);
    strTempDir = strRoot + strTemp;
    CreateDirectoryW(strTempDir, nullptr);
    DeleteLeftoversOfEndedInstances(strRoot, nInstance);
}

BOOL CPagoraReaderApp::InitInstance()
{
    const int nInstance = CountRunningInstances();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), 0xFF};
    InitCommonControlsEx(&icc);
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    SetRegistryKey(L"PagoraReader v1.7");
    CoInitialize(nullptr);
    NS_KwWinCtrl::InitSkinFaces();
    NS_KwWinCtrl::InstallScrollApiHooks();
    SetUpFolders(nInstance);

    iAutoFlip = ReadReaderSetting(L"iAutoFlip", 0);
    iAutoFlipTime = ReadReaderSetting(L"iAutoFlipTime", 15);
    iShowLine = ReadReaderSetting(L"iShowLine", 0);
    iShowLineWordNum = ReadReaderSetting(L"iShowLineWordNum", 3);

    NewBook(doc);
    CPagoraReaderDlg dlg;
    m_pMainWnd = &dlg;
    // Must be set before DoModal: the dialog's OnInitDialog calls ShowCover, which does nothing
    // while this is null.
    pMainDlg = &dlg;
    dlg.DoModal();
    pMainDlg = nullptr;
    m_pMainWnd = nullptr;
    // FALSE skips the application's message loop, as DoModal has already run one. Leaving here
    // destroys dlg, which waits for its loader thread, before ExitInstance deletes the temporary
    // files.
    return FALSE;
}

int CPagoraReaderApp::ExitInstance()
{
    CoUninitialize();
    NS_KwWinCtrl::RemoveScrollApiHooks();
    DeleteFolderFiles(strTempDir);
    return CWinApp::ExitInstance();
}

void CPagoraReaderApp::OnHelp()
{
    // The reader has no help file.
}

void CPagoraReaderApp::ShowMessage(const CString& strText)
{
    AfxMessageBox(strText, MB_OK | MB_ICONWARNING);
}

void CPagoraReaderApp::BuildCharItems(std::vector<FontItem>& arrFonts, std::vector<CharItem>& items,
                                      const CString& strText, int nSize, int bCentered, int nWeight)
{
    MeasureCharItems(arrFonts, items, strText, nSize, bCentered, nWeight, LineEndWidth::Measured);
}

CPagoraReaderApp& GetReaderApp()
{
    // An unchecked cast: the application object must be a CPagoraReaderApp.
    return *static_cast<CPagoraReaderApp*>(AfxGetApp());
}

ReaderBookDocument& ProgramBook() { return GetReaderApp().doc; }
// The reader never writes its book.
void ProgramMarkBookModified() {}
CMainWindowFrame* ProgramMainWindow() { return GetReaderApp().pMainDlg; }

PagePosition ProgramShownPage() {
  const CPagoraAreaDlg& canvas = GetReaderApp().pMainDlg->m_dlgArea;
  return {canvas.m_nSection, canvas.m_nPage};
}

// A page that does not exist leaves the shown one in place, and the caller is not told.
void ProgramShowPage(int nSection, int nPage) {
  GetReaderApp().pMainDlg->m_dlgArea.ShowPage(nSection, nPage);
}

void ProgramPaintBook(CDialog& canvas, CDC* pTarget, int nSection) {
  // Also unchecked: the canvas passed in has to be the reader's page area.
  static_cast<CPagoraAreaDlg&>(canvas).PaintBook(pTarget, nSection);
}

// The reader has no folders of its own: its add commands start where the system chooses.
CString ProgramBackgroundMusicFolder() { return CString(); }
CString ProgramSongSampleFolder() { return CString(); }
