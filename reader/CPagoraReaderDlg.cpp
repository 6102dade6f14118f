#include "reader/CPagoraReaderDlg.h"

#include <memory>
#include <utility>

#include "book/BookStorage.h"
#include "book/TextBoxLayout.h"
#include "bookview/CaptionToolBarItems.h"
#include "platform/framework/AfxThread.h"
#include "reader/CPagoraReaderApp.h"
#include "reader/ReaderBookLoader.h"
#include "resources/reader/resource.h"

namespace {

constexpr UINT kCaptionHome = 0x91C;
constexpr UINT kCaptionHelp = 0x91D;
// The loader's book, posted to the main window (wParam: the BookResourceLoad; lParam: the
// LoadedBook, now the window's).
constexpr UINT kBookLoaded = WM_APP + 0x35;
// The loader has written the book's media files and ends (lParam: a std::vector<CString> of the
// copies it could not write, now the window's).
constexpr UINT kLoaderDone = WM_APP + 0x36;
// The arrow keys are taken again once the command a menu posted has run: a move or size it
// chose starts a loop of its own that must get the keys.
constexpr UINT kRetakeHotKeys = WM_APP + 0x37;
// Asks again for a key still held elsewhere: another e-book that was active releases its keys
// only once its own thread has seen this one activated, which comes after this one asks.
constexpr UINT_PTR kHotKeyRetryTimer = 0x61;
constexpr UINT kHotKeyRetryMs = 100;

// "无法读取本程序中的书籍，将显示空白书籍。"
const wchar_t kUnreadableBook[] =
    L"\u65E0\u6CD5\u8BFB\u53D6\u672C\u7A0B\u5E8F\u4E2D\u7684\u4E66\u7C4D\uFF0C"
    L"\u5C06\u663E\u793A\u7A7A\u767D\u4E66\u7C4D\u3002";

}  // namespace

CString ReaderWindowTitle(const CString& strAppName) {
  return L"[" + strAppName.Mid(strAppName.ReverseFind(L'.') + 1) + L"] - PagoraReader v1.7";
}

BEGIN_MESSAGE_MAP(CPagoraReaderDlg, CMainWindowFrame)
  ON_WM_CREATE()
  ON_MESSAGE(kCaptionHome, &CPagoraReaderDlg::OnCaptionHome)
  ON_MESSAGE(kCaptionHelp, &CPagoraReaderDlg::OnCaptionHelp)
  ON_WM_ACTIVATE()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_HOTKEY()
  ON_WM_SYSCOMMAND()
  ON_MESSAGE(WM_ENTERMENULOOP, &CPagoraReaderDlg::OnEnterMenuLoop)
  ON_MESSAGE(WM_EXITMENULOOP, &CPagoraReaderDlg::OnExitMenuLoop)
  ON_MESSAGE(kRetakeHotKeys, &CPagoraReaderDlg::OnRetakeHotKeys)
  ON_MESSAGE(kBookLoaded, &CPagoraReaderDlg::OnBookLoaded)
  ON_MESSAGE(kLoaderDone, &CPagoraReaderDlg::OnLoaderDone)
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
  m_scrollPanel.navBar.SetStatusText(L"正在装载中...");
  StartBookLoader();
  return TRUE;
}

void CPagoraReaderDlg::StartBookLoader() {
  // The thread object stays until the window has waited for the thread: closing the window
  // during a load stops the loader before its next media file (a large book has many megabytes
  // of them) and waits for the loader instead of leaving it to a destroyed window.
  m_hStopLoader = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_pLoader = AfxBeginThread(&CPagoraReaderDlg::BookLoaderThread, this, THREAD_PRIORITY_NORMAL, 0,
                             CREATE_SUSPENDED);
  if (!m_pLoader) {
    ShowLoadedBook();
    m_scrollPanel.navBar.SetStatusText(L"");
    return;
  }
  m_pLoader->m_bAutoDelete = FALSE;
  m_pLoader->ResumeThread();
}

UINT __cdecl CPagoraReaderDlg::BookLoaderThread(LPVOID pParam) {
  // The loader fills a document of its own and hands it over as soon as it is read, so the cover
  // shows while the media files are still being written; after that it touches neither the
  // document nor any window.
  const CPagoraReaderDlg* pDlg = static_cast<CPagoraReaderDlg*>(pParam);
  const HWND hWnd = pDlg->m_hWnd;
  CPagoraReaderApp& app = GetReaderApp();
  auto pBook = std::make_unique<LoadedBook>();
  NewBook(pBook->doc);
  auto pUnwritten = std::make_unique<std::vector<CString>>();
  ExtractBookResource(::GetModuleHandleW(nullptr), pBook->doc, app.m_pszAppName,
                      pDlg->m_hStopLoader, &pBook->unread, [&](BookResourceLoad result) {
                        LayoutBookText(pBook->doc, app.fScale);
                        if (::PostMessageW(hWnd, kBookLoaded, static_cast<WPARAM>(result),
                                           reinterpret_cast<LPARAM>(pBook.get())))
                          pBook.release();
                      }, pUnwritten.get());
  if (::PostMessageW(hWnd, kLoaderDone, 0, reinterpret_cast<LPARAM>(pUnwritten.get())))
    pUnwritten.release();
  return 0;
}

LRESULT CPagoraReaderDlg::OnBookLoaded(WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<LoadedBook> pLoaded(reinterpret_cast<LoadedBook*>(lParam));
  const auto result = static_cast<BookResourceLoad>(wParam);
  if (result == BookResourceLoad::Read) std::swap(GetReaderApp().doc, pLoaded->doc);
  // A book that is there but cannot be shown must not pass for an empty one.
  if (result == BookResourceLoad::Unreadable) AfxMessageBox(kUnreadableBook, MB_OK | MB_ICONWARNING);
  ShowLoadedBook();
  // Over its cover: a picture the author put in never goes missing without a word.
  if (!pLoaded->unread.empty())
    AfxMessageBox(UnreadPicturesMessage(pLoaded->unread), MB_OK | MB_ICONWARNING);
  return 0;
}

LRESULT CPagoraReaderDlg::OnLoaderDone(WPARAM, LPARAM lParam) {
  std::unique_ptr<std::vector<CString>> pUnwritten(reinterpret_cast<std::vector<CString>*>(lParam));
  EndBookLoader();
  m_scrollPanel.navBar.SetStatusText(L"");
  // A song or movie that will not play is said, not left to a silent play button.
  if (pUnwritten && !pUnwritten->empty())
    AfxMessageBox(UnwrittenCopiesMessage(*pUnwritten), MB_OK | MB_ICONWARNING);
  return 0;
}

void CPagoraReaderDlg::ShowLoadedBook() {
  // Both windows use COM and belong to this thread, so they read the book here, not in the loader.
  m_dlgToolBar.Playlist().FillMusicList();
  m_dlgArea.PrepareMusicBox();
  m_dlgArea.ShowCover();
  m_dlgArea.Invalidate(TRUE);
}

void CPagoraReaderDlg::EndBookLoader() {
  if (m_hStopLoader) ::SetEvent(m_hStopLoader);
  if (m_pLoader) {
    AfxWaitForThread(m_pLoader->m_hThread);
    delete m_pLoader;
    m_pLoader = nullptr;
  }
  if (m_hStopLoader) ::CloseHandle(m_hStopLoader);
  m_hStopLoader = nullptr;
  MSG msg;
  while (m_hWnd && ::PeekMessageW(&msg, m_hWnd, kBookLoaded, kBookLoaded, PM_REMOVE))
    delete reinterpret_cast<LoadedBook*>(msg.lParam);
}

void CPagoraReaderDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CMainWindowFrame::OnActivate(nState, pWndOther, bMinimized);
  m_bActiveWindow = nState != WA_INACTIVE;
  UpdateHotKeys();
}

void CPagoraReaderDlg::OnSize(UINT nType, int cx, int cy) {
  CMainWindowFrame::OnSize(nType, cx, cy);
  // Minimised it can stay the active window, but its pages cannot be seen turning.
  UpdateHotKeys();
}

void CPagoraReaderDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kHotKeyRetryTimer)
    UpdateHotKeys();
  else
    CMainWindowFrame::OnTimer(nIDEvent);
}

void CPagoraReaderDlg::UpdateHotKeys() {
  // The arrow keys are the e-book's only while it is the window its reader works in: behind
  // another program, or behind its own dialogs, they belong to whoever is active.
  if (!m_bActiveWindow || IsIconic() || m_nSystemLoops > 0) {
    ReleaseHotKeys();
    return;
  }
  static const UINT kKeys[2][2] = {{IDHK_PREVPAGE, VK_LEFT}, {IDHK_NEXTPAGE, VK_RIGHT}};
  for (int i = 0; i < 2; ++i)
    if (!m_bHotKeys[i]) m_bHotKeys[i] = ::RegisterHotKey(m_hWnd, kKeys[i][0], 0, kKeys[i][1]) != FALSE;
  // A key held by another program stays its own for as long as it holds it; the bar's buttons
  // still turn pages.
  if (m_bHotKeys[0] && m_bHotKeys[1])
    KillTimer(kHotKeyRetryTimer);
  else
    SetTimer(kHotKeyRetryTimer, kHotKeyRetryMs, nullptr);
}

void CPagoraReaderDlg::ReleaseHotKeys() {
  KillTimer(kHotKeyRetryTimer);
  ::UnregisterHotKey(m_hWnd, IDHK_PREVPAGE);
  ::UnregisterHotKey(m_hWnd, IDHK_NEXTPAGE);
  m_bHotKeys[0] = m_bHotKeys[1] = false;
}

void CPagoraReaderDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  // These commands run the system's own loop before they return: moving and sizing by the arrow
  // keys (sizing first waits for the key that picks the edge) and the menus.
  const UINT nCommand = nID & 0xFFF0;
  const bool bLoop = nCommand == SC_MOVE || nCommand == SC_SIZE || nCommand == SC_KEYMENU ||
                     nCommand == SC_MOUSEMENU;
  if (bLoop) EnterSystemLoop();
  CMainWindowFrame::OnSysCommand(nID, lParam);
  if (bLoop) ExitSystemLoop();
}

LRESULT CPagoraReaderDlg::OnEnterMenuLoop(WPARAM, LPARAM) {
  EnterSystemLoop();
  return 0;
}

LRESULT CPagoraReaderDlg::OnExitMenuLoop(WPARAM wParam, LPARAM lParam) {
  ExitSystemLoop();
  return CMainWindowFrame::OnExitMenuLoop(wParam, lParam);
}

void CPagoraReaderDlg::EnterSystemLoop() {
  ++m_nSystemLoops;
  ReleaseHotKeys();
}

void CPagoraReaderDlg::ExitSystemLoop() {
  if (m_nSystemLoops > 0) --m_nSystemLoops;
  PostMessage(kRetakeHotKeys);
}

LRESULT CPagoraReaderDlg::OnRetakeHotKeys(WPARAM, LPARAM) {
  UpdateHotKeys();
  return 0;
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
  ReleaseHotKeys();
}

LRESULT CPagoraReaderDlg::OnCaptionHome(WPARAM, LPARAM) {
  OpenHomePage();
  return 0;
}

LRESULT CPagoraReaderDlg::OnCaptionHelp(WPARAM, LPARAM) {
  RunAboutBox();
  return 0;
}
