/*
 * Runs the program around one modal main dialog and answers the book model's calls while it is up.
 * InitInstance sets up the libraries, the folders, the host and an empty book before the dialog
 * opens, since the dialog works on that shared state. ExitInstance takes these apart once no
 * worker uses them. The free functions at the end let other modules reach the book, the canvas and
 * the folders through the one application object.
 */
#include "author/CPagoraApp.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
// GDI+ needs min/max of its own before its header.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include "author/CPagoraDlg.h"
#include "book/BookStorage.h"
#include "book/InstanceFolder.h"
#include "book/NewBook.h"
#include "book/ScaledUnits.h"
#include "book/TextBoxLayout.h"
#include "bookview/BookViewHost.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/WindowScrollInfo.h"
#include "platform/framework/COleControlHost.h"

namespace {

CharItem InitialFormat() {
  CharItem item;
  item.ch = L'\n';
  item.rcBox = {0, 0, 16, 16};
  return item;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPagoraApp, CWinApp)
  ON_COMMAND(ID_HELP, &CPagoraApp::OnHelp)
END_MESSAGE_MAP()

CPagoraApp::CPagoraApp() : curFormat(InitialFormat()) {
  // The scale, canvas and line pitch follow from the screen height alone and have no initial
  // values in the class, so they are set here, before a book or window needs them.
  const ScreenGeometry geometry = ComputeScreenGeometry(::GetSystemMetrics(SM_CYSCREEN));
  fScale = geometry.fScale;
  nCanvasWidth = geometry.nCanvasWidth;
  nCanvasHeight = geometry.nCanvasHeight;
  nLinePitch = geometry.nLinePitch;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
}

CPagoraApp::~CPagoraApp() {
  if (gdiplusToken) Gdiplus::GdiplusShutdown(gdiplusToken);
}

BOOL CPagoraApp::InitInstance() {
  // The number names this instance's own temporary folder: 2 gives "Temp2" under the common data
  // folder.
  const int nInstance = CountRunningInstances();
  INITCOMMONCONTROLSEX icc = {sizeof icc, 0xFF};
  ::InitCommonControlsEx(&icc);
  CWinApp::InitInstance();
  AfxEnableControlContainer();
  SetRegistryKey(L"Pagora v1.7");
  ::CoInitialize(nullptr);
  AfxOleInit();
  NS_KwWinCtrl::InitSkinFaces();
  NS_KwWinCtrl::InstallScrollApiHooks();

  wchar_t szPath[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
  strExeDir = szPath;
  // Keeps the last backslash, so file names can be appended directly: "C:\Apps\Pagora.exe" has it
  // at index 7, and Left(8) gives "C:\Apps\".
  strExeDir = strExeDir.Left(strExeDir.ReverseFind(L'\\') + 1);
  strBkImagesDir = strExeDir + L"BkImages\\";
  strBkAudioDir = strExeDir + L"BkAudio\\";
  strMusicSampleDir = strExeDir + L"MusicSample\\";

  wchar_t szCommon[MAX_PATH + 1] = L"";
  ::SHGetSpecialFolderPathW(nullptr, szCommon, CSIDL_COMMON_APPDATA, FALSE);
  const CString strRoot = CString(szCommon) + L"\\Pagora\\";
  ::CreateDirectoryW(strRoot, nullptr);
  strTempDir.Format(L"%sTemp%d\\", static_cast<LPCWSTR>(strRoot), nInstance);
  ::CreateDirectoryW(strTempDir, nullptr);
  DeleteLeftoversOfEndedInstances(strRoot, nInstance);

  // The book reaches the program through this host, so it is registered before the first book is
  // made.
  SetBookHost(this);
  NewBook(doc, BookType::Normal);

  CPagoraDlg dlg;
  m_pMainWnd = &dlg;
  pMainDlg = &dlg;
  dlg.DoModal();
  // The dialog is a local object, so both pointers are cleared before it goes; host calls made
  // during shutdown then find null and skip the window.
  pMainDlg = nullptr;
  m_pMainWnd = nullptr;
  // DoModal has already run the message loop; FALSE makes the framework go straight to
  // ExitInstance.
  return FALSE;
}

int CPagoraApp::ExitInstance() {
  // A worker still writing reads the temporary folder's working copies and reports to the host.
  GiveUpBookWaits();
  WaitForBookJob();
  ::CoUninitialize();
  NS_KwWinCtrl::RemoveScrollApiHooks();
  // The book's photos refer to a private copy of its file in the temporary folder, which goes
  // with the last of them.
  doc = BookDocument();
  DeleteFolderFiles(strTempDir);
  // Workers report to the host, so it is withdrawn only after the wait above.
  SetBookHost(nullptr);
  return CWinApp::ExitInstance();
}

void CPagoraApp::OnHelp() {
  ::ShellExecuteW(nullptr, L"open", strExeDir + L"Pagora.chm", nullptr, nullptr, SW_SHOWNORMAL);
}

void CPagoraApp::SetStatusText(const CString& strText) {
  if (pMainDlg) pMainDlg->SetStatusText(strText);
}

void CPagoraApp::ShowMessage(const CString& strText) { AfxMessageBox(strText, MB_OK | MB_ICONWARNING); }

void CPagoraApp::BookJobEnded() {
  if (pMainDlg) pMainDlg->PostBookJobEnded();
}

void CPagoraApp::RefreshViews() {
  // The text is laid out even without a main window, and before the views show it.
  LayoutBookText(doc, fScale);
  if (pMainDlg) pMainDlg->RefreshViews();
}

void CPagoraApp::BuildCharItems(std::vector<FontItem>& arrFonts, std::vector<CharItem>& items,
                                const CString& strText, int nSize, int bCentered, int nWeight) {
  MeasureCharItems(arrFonts, items, strText, nSize, bCentered, nWeight);
}

CPagoraApp& GetPagoraApp() { return *static_cast<CPagoraApp*>(AfxGetApp()); }

BookDocument& ProgramBook() { return GetPagoraApp().doc; }
void ProgramMarkBookModified() { GetPagoraApp().doc.bModified = 1; }
CMainWindowFrame* ProgramMainWindow() { return GetPagoraApp().pMainDlg; }

// Needs the main dialog to exist: pMainDlg is used untested here and in ProgramShowPage.
PagePosition ProgramShownPage() {
  const CPagoraAreaDlg& canvas = GetPagoraApp().pMainDlg->m_dlgArea;
  return {canvas.m_nSection, canvas.m_nPage};
}

void ProgramShowPage(int nSection, int nPage) {
  GetPagoraApp().pMainDlg->m_dlgArea.ShowPage(nSection, nPage);
}

// The canvas must be the page area dialog. Its current page index is painted within nSection,
// without the text boxes' contents.
void ProgramPaintBook(CDialog& canvas, CDC* pTarget, int nSection) {
  static_cast<CPagoraAreaDlg&>(canvas).PaintBook(pTarget, nSection);
}

CString ProgramBackgroundMusicFolder() { return GetPagoraApp().strBkAudioDir; }
CString ProgramSongSampleFolder() { return GetPagoraApp().strMusicSampleDir; }
