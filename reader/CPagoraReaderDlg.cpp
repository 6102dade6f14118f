#include "reader/CPagoraReaderDlg.h"

#include <memory>
#include <utility>

#include "author/CaptionToolBarItems.h"
#include "author/ResourceIds.h"
#include "book/TextBoxLayout.h"
#include "platform/framework/AfxThread.h"
#include "reader/CPagoraReaderApp.h"
#include "reader/ReaderBookLoader.h"

namespace {

constexpr UINT kCaptionHome = 0x91C;
constexpr UINT kCaptionHelp = 0x91D;
// The loader's book, posted to the main window (lParam: the document, now the window's).
constexpr UINT kBookLoaded = WM_APP + 0x35;

}  // namespace

CString ReaderWindowTitle(const CString& strAppName) {
  return L"[" + strAppName.Mid(strAppName.ReverseFind(L'.') + 1) + L"] - PagoraReader v1.7";
}

BEGIN_MESSAGE_MAP(CPagoraReaderDlg, CMainWindowFrame)
  ON_WM_CREATE()
  ON_MESSAGE(kCaptionHome, &CPagoraReaderDlg::OnCaptionHome)
  ON_MESSAGE(kCaptionHelp, &CPagoraReaderDlg::OnCaptionHelp)
  ON_WM_HOTKEY()
  ON_MESSAGE(kBookLoaded, &CPagoraReaderDlg::OnBookLoaded)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPagoraReaderDlg::CPagoraReaderDlg() : CMainWindowFrame(IDD_PAGORAREADER_DIALOG) {
  AddCaptionToolBarItem(*this, kCaptionHome, HomePageTip(), L"icon_home");
  AddCaptionToolBarItem(*this, kCaptionHelp, L"About...", L"icon_help");
}

CPagoraReaderDlg::~CPagoraReaderDlg() {
  EndBookLoader();
  DeleteCaptionToolBarBitmaps(*this);
}

int CPagoraReaderDlg::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  if (CMainWindowFrame::OnCreate(lpCreateStruct) == -1) return -1;
  const CPagoraReaderApp& app = GetReaderApp();
  CreateBands(m_dlgToolBar, IDD_KWTOOLBAR_DIALOG, m_dlgArea, app.nCanvasWidth, app.nCanvasHeight);
  return 0;
}

BOOL CPagoraReaderDlg::OnInitDialog() {
  CMainWindowFrame::OnInitDialog();
  InitFrame();
  CPagoraReaderApp& app = GetReaderApp();
  LayoutBookText(app.doc, app.fScale);
  // Titled before it shows: maximising lays out every child, during which the window is seen.
  SetWindowText(ReaderWindowTitle(app.m_pszAppName ? app.m_pszAppName : L""));
  ShowWindow(SW_MAXIMIZE);
  m_dlgArea.ShowCover();
  // A key another program holds already stays its own; the bar's buttons still turn pages.
  ::RegisterHotKey(m_hWnd, IDHK_PREVPAGE, 0, VK_LEFT);
  ::RegisterHotKey(m_hWnd, IDHK_NEXTPAGE, 0, VK_RIGHT);
  m_scrollPanel.navBar.SetStatusText(L"正在装载中...");
  StartBookLoader();
  return TRUE;
}

void CPagoraReaderDlg::StartBookLoader() {
  // The thread object stays until the window has waited for the thread: closing the window
  // during a load waits for the loader instead of leaving it to a destroyed window.
  m_pLoader = AfxBeginThread(&CPagoraReaderDlg::BookLoaderThread, this, THREAD_PRIORITY_NORMAL, 0,
                             CREATE_SUSPENDED);
  if (!m_pLoader) {
    ShowLoadedBook();
    return;
  }
  m_pLoader->m_bAutoDelete = FALSE;
  m_pLoader->ResumeThread();
}

UINT __cdecl CPagoraReaderDlg::BookLoaderThread(LPVOID pParam) {
  // The loader fills a document of its own and hands it over; it touches no window and nothing
  // the window's thread uses.
  const HWND hWnd = static_cast<CPagoraReaderDlg*>(pParam)->m_hWnd;
  CPagoraReaderApp& app = GetReaderApp();
  auto pDoc = std::make_unique<ReaderBookDocument>();
  NewBook(*pDoc);
  ExtractBookResource(::GetModuleHandleW(nullptr), *pDoc, app.m_pszAppName);
  LayoutBookText(*pDoc, app.fScale);
  if (::PostMessageW(hWnd, kBookLoaded, 0, reinterpret_cast<LPARAM>(pDoc.get()))) pDoc.release();
  return 0;
}

LRESULT CPagoraReaderDlg::OnBookLoaded(WPARAM, LPARAM lParam) {
  std::unique_ptr<ReaderBookDocument> pLoaded(reinterpret_cast<ReaderBookDocument*>(lParam));
  EndBookLoader();
  std::swap(GetReaderApp().doc, *pLoaded);
  ShowLoadedBook();
  return 0;
}

void CPagoraReaderDlg::ShowLoadedBook() {
  // Both windows use COM and belong to this thread, so they read the book here, not in the loader.
  m_dlgToolBar.dlgBkAudio.FillMusicList();
  m_dlgArea.m_dlgMusicBox.ReadMusicBoxAudio();
  m_dlgArea.ShowCover();
  m_dlgArea.Invalidate(TRUE);
  m_scrollPanel.navBar.SetStatusText(L"");
}

void CPagoraReaderDlg::EndBookLoader() {
  if (!m_pLoader) return;
  AfxWaitForThread(m_pLoader->m_hThread);
  delete m_pLoader;
  m_pLoader = nullptr;
  MSG msg;
  while (m_hWnd && ::PeekMessageW(&msg, m_hWnd, kBookLoaded, kBookLoaded, PM_REMOVE))
    delete reinterpret_cast<ReaderBookDocument*>(msg.lParam);
}

void CPagoraReaderDlg::OnHotKey(UINT nHotKeyId, UINT, UINT) {
  if (nHotKeyId == IDHK_NEXTPAGE)
    m_scrollPanel.navBar.NextPage();
  else if (nHotKeyId == IDHK_PREVPAGE)
    m_scrollPanel.navBar.PreviousPage();
}

void CPagoraReaderDlg::OnDestroy() {
  EndBookLoader();
  CMainWindowFrame::OnDestroy();
  ::UnregisterHotKey(m_hWnd, IDHK_PREVPAGE);
  ::UnregisterHotKey(m_hWnd, IDHK_NEXTPAGE);
}

LRESULT CPagoraReaderDlg::OnCaptionHome(WPARAM, LPARAM) {
  OpenHomePage();
  return 0;
}

LRESULT CPagoraReaderDlg::OnCaptionHelp(WPARAM, LPARAM) {
  RunAboutBox();
  return 0;
}
