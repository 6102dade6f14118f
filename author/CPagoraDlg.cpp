/*
 * Turns the main window's messages and menu commands into calls on the canvas, m_dlgArea, which
 * does the document work. A command can arrive as a caption tool bar message or as a menu id, and
 * both routes end in the same canvas call. Start-up runs in order: the constructor adds the
 * caption items, OnCreate makes the child bands, and OnInitDialog shows the cover and clears the
 * modified flag. The title and the page buttons are derived from the application's shared
 * document, so they are rebuilt after that changes. Closing goes through OnClose, which may
 * refuse.
 */
#include "author/CPagoraDlg.h"

#include <shellapi.h>

#include "author/CPagoraApp.h"
#include "book/BookStorage.h"
#include "book/InstanceFolder.h"
#include "book/PageNavigation.h"
#include "bookview/CaptionToolBarItems.h"
#include "controls/CKwNewMenu.h"
#include "controls/KwMessages.h"
#include "resources/author/resource.h"

namespace {

// Each kCaption value is both the number given to AddCaptionItem and the window message that the
// map below routes, so the two uses have to stay the same.
constexpr UINT kCaptionNew = 0x8003;
constexpr UINT kCaptionOpen = 0x915;
constexpr UINT kCaptionSave = 0x916;
constexpr UINT kCaptionSaveAs = 0x917;
constexpr UINT kCaptionPublish = 0x918;
constexpr UINT kCaptionHome = 0x91C;
constexpr UINT kCaptionHelp = 0x91D;
constexpr UINT kCaptionAuthor = 0x91B;
constexpr UINT kBookJobEnded = WM_APP + 0x129;

void OpenHelpFile() {
  ::ShellExecuteW(nullptr, L"open", GetPagoraApp().strExeDir + L"Pagora.chm", nullptr, nullptr,
                  SW_SHOWNORMAL);
}

}  // namespace

CString BookWindowTitle(const CString& strPath) {
  // A path ending in \trip.abc gives "[trip.abc] - Pagora v1.7". Without a backslash ReverseFind
  // returns -1, so Mid starts at 0 and keeps the whole text.
  if (strPath.IsEmpty()) return L"[Untitled] - Pagora v1.7";
  return L"[" + strPath.Mid(strPath.ReverseFind(L'\\') + 1) + L"] - Pagora v1.7";
}

BEGIN_MESSAGE_MAP(CPagoraDlg, CMainWindowFrame)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SYSCOMMAND()
  ON_MESSAGE(kCaptionNew, &CPagoraDlg::OnCaptionNew)
  ON_MESSAGE(kCaptionOpen, &CPagoraDlg::OnCaptionOpen)
  ON_MESSAGE(kCaptionSave, &CPagoraDlg::OnCaptionSave)
  ON_MESSAGE(kCaptionSaveAs, &CPagoraDlg::OnCaptionSaveAs)
  ON_MESSAGE(kCaptionPublish, &CPagoraDlg::OnCaptionPublish)
  ON_MESSAGE(kCaptionHome, &CPagoraDlg::OnCaptionHome)
  ON_MESSAGE(kCaptionHelp, &CPagoraDlg::OnCaptionHelp)
  ON_MESSAGE(kCaptionAuthor, &CPagoraDlg::OnCaptionAuthor)
  ON_MESSAGE(NS_KwWinCtrl::WM_KWDLG_CAPTIONICON, &CPagoraDlg::OnCaptionIcon)
  ON_MESSAGE(kBookJobEnded, &CPagoraDlg::OnBookJobEnded)
  ON_COMMAND(ID_FILE_NEW_OLD, &CPagoraDlg::OnFileNew)
  ON_COMMAND(ID_MENU_NEW, &CPagoraDlg::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN_OLD, &CPagoraDlg::OnFileOpen)
  ON_COMMAND(ID_MENU_OPEN, &CPagoraDlg::OnFileOpen)
  ON_COMMAND(ID_FILE_SAVE_OLD, &CPagoraDlg::OnFileSave)
  ON_COMMAND(ID_MENU_SAVE, &CPagoraDlg::OnFileSave)
  ON_COMMAND(ID_FILE_SAVEAS_OLD, &CPagoraDlg::OnFileSaveAs)
  ON_COMMAND(ID_MENU_SAVEAS, &CPagoraDlg::OnFileSaveAs)
  ON_COMMAND(ID_FILE_PUBLISH_OLD, &CPagoraDlg::OnFilePublish)
  ON_COMMAND(ID_MENU_PUBLISH, &CPagoraDlg::OnFilePublish)
  ON_COMMAND(ID_HOMEPAGE_OLD, &CPagoraDlg::OnHomePage)
  ON_COMMAND(ID_MENU_HOMEPAGE, &CPagoraDlg::OnHomePage)
  ON_COMMAND(ID_HELPFILE_OLD, &CPagoraDlg::OnHelpFile)
  ON_COMMAND(ID_MENU_HELP, &CPagoraDlg::OnHelpFile)
  ON_COMMAND(ID_MENU_EXIT, &CPagoraDlg::OnExit)
  ON_COMMAND(ID_AUTHOR_OLD, &CPagoraDlg::OnAuthorInfo)
  ON_COMMAND(ID_MENU_AUTHOR, &CPagoraDlg::OnAuthorInfo)
END_MESSAGE_MAP()

CPagoraDlg::CPagoraDlg() : CMainWindowFrame(IDD_PAGORA_DIALOG) {
  AddCaptionItem(kCaptionNew, L"新建", L"icon_new");
  AddCaptionItem(kCaptionOpen, L"打开...", L"icon_open");
  AddCaptionItem(kCaptionSave, L"保存", L"icon_save");
  AddCaptionItem(kCaptionSaveAs, L"另存为...", L"icon_saveas");
  AddCaptionItem(kCaptionPublish, L"另存为e书...", L"icon_savease");
  AddCaptionItem(kCaptionAuthor, L"文档制作者信息...", L"icon_author");
  AddCaptionItem(kCaptionHome, HomePageTip(), L"icon_home");
  AddCaptionItem(kCaptionHelp, L"帮助", L"icon_help");
}

CPagoraDlg::~CPagoraDlg() { DeleteCaptionToolBarBitmaps(*this); }

void CPagoraDlg::AddCaptionItem(UINT nMessage, const CString& strTip, LPCWSTR pszBitmap) {
  AddCaptionToolBarItem(*this, nMessage, strTip, pszBitmap);
}

int CPagoraDlg::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  // Returning -1 from WM_CREATE makes Windows abandon the window, so no bands are built on a
  // failed frame.
  if (CMainWindowFrame::OnCreate(lpCreateStruct) == -1) return -1;
  const CPagoraApp& app = GetPagoraApp();
  CreateBands(m_dlgToolBar, IDD_PAGORA_TOOLBAR, m_dlgArea, app.nCanvasWidth, app.nCanvasHeight);
  // The tool bar is created by CreateBands, so its layout for the cover can only follow that call.
  m_dlgToolBar.LayoutToolBar(SectionId::Cover);
  ::SetPropW(m_hWnd, kInstanceMarkName, reinterpret_cast<HANDLE>(1));
  return 0;
}

BOOL CPagoraDlg::OnInitDialog() {
  CMainWindowFrame::OnInitDialog();
  InitFrame();
  ::SetMenu(m_hWnd, nullptr);
  ShowWindow(SW_SHOWMAXIMIZED);
  UpdateTitle();
  m_dlgIndex.btnCover.SetCheck(1, TRUE);
  m_dlgIndex.OnCover();
  ShowCoverNavigation();
  // Cleared last, so that nothing the set-up above did to the document makes an untouched book
  // count as modified.
  GetPagoraApp().doc.bModified = 0;
  return TRUE;
}

void CPagoraDlg::UpdateTitle() { SetWindowText(BookWindowTitle(GetPagoraApp().doc.strPath)); }

void CPagoraDlg::SetStatusText(const CString& strText) { m_scrollPanel.navBar.SetStatusText(strText); }

void CPagoraDlg::RefreshViews() {
  m_dlgArea.ShowPage(SectionId::Cover, 0);
  m_dlgToolBar.m_dlgBkAudio.FillMusicList();
  m_dlgArea.m_dlgMusicBox.ReadMusicBoxAudio();
  ShowCoverNavigation();
}

// Posting returns at once, so the worker does not wait for the window, and the outcome is told on
// the window's own thread.
void CPagoraDlg::PostBookJobEnded() { PostMessage(kBookJobEnded); }

LRESULT CPagoraDlg::OnBookJobEnded(WPARAM, LPARAM) {
  TellEndedBookJob();
  // The title is read again from the document's path, in case the job that ended gave the book
  // another file.
  UpdateTitle();
  return 0;
}

void CPagoraDlg::ShowCoverNavigation() {
  m_dlgIndex.SetSectionTabs(SectionId::Cover);
  const int nPages =
      static_cast<int>(GetPagoraApp().doc.sections[SectionId::Content].arrPages.size());
  // The buttons start at the first group, and the number of content pages sets where they end.
  m_scrollPanel.navBar.SetPageButtons(0, LastPageNumber(nPages));
}

// The caret loaded a format: the toolbar, once created, shows it.
void CPagoraDlg::ShowCharFormat(const CharItem& format) {
  // The handle is null until the tool bar is created, and IsWindow turns that down, so an early
  // format is dropped.
  if (::IsWindow(m_dlgToolBar.m_hWnd)) m_dlgToolBar.ShowCharFormat(format);
}

void CPagoraDlg::OnDestroy() {
  // The handle stays valid while WM_DESTROY is handled, so the property set in OnCreate can still
  // be removed after the base call; Windows expects it gone before the window is.
  CMainWindowFrame::OnDestroy();
  ::RemovePropW(m_hWnd, kInstanceMarkName);
}

void CPagoraDlg::OnClose() {
  // The book is closed only when its changes are saved or given up, and no save is cut off; a
  // publish waiting for another program is not waited for.
  if (CloseWaitsForBox()) return;
  // This comes before the question because QuerySaveChanges waits for a running save or publish to
  // end; the other way round, a publish waiting for another program would hold up the close.
  GiveUpBookWaits();
  if (!m_dlgArea.QuerySaveChanges()) return;
  CMainWindowFrame::OnClose();
}

void CPagoraDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  // Minimised, the window gives up the keys; restored, the dialog would hand them to its first
  // control (the cover's tab), which never had them: the window that had them gets them back.
  if ((nID & 0xFFF0) == SC_MINIMIZE) {
    // The low four bits of the command are used by Windows itself, hence the mask above. The focus
    // has to be read before the base call, which minimises the window and so takes the focus away.
    // Focus outside this window's children is remembered as null.
    const HWND hFocus = ::GetFocus();
    m_hWndKeys = ::IsChild(m_hWnd, hFocus) ? hFocus : nullptr;
  }
  // Comparing the state before and after the base call picks out a real restore, whichever command
  // caused it. IsChild is false for null and for a window destroyed meanwhile, so the focus then
  // stays where the dialog put it.
  const BOOL bWasIconic = IsIconic();
  CMainWindowFrame::OnSysCommand(nID, lParam);
  if (bWasIconic && !IsIconic() && ::IsChild(m_hWnd, m_hWndKeys)) ::SetFocus(m_hWndKeys);
}

LRESULT CPagoraDlg::OnCaptionNew(WPARAM, LPARAM) {
  OnFileNew();
  return 0;
}

LRESULT CPagoraDlg::OnCaptionOpen(WPARAM, LPARAM) {
  m_dlgArea.OpenDocument();
  return 0;
}

LRESULT CPagoraDlg::OnCaptionSave(WPARAM, LPARAM) {
  m_dlgArea.SaveDocument();
  return 0;
}

LRESULT CPagoraDlg::OnCaptionSaveAs(WPARAM, LPARAM) {
  m_dlgArea.SaveDocumentAs();
  return 0;
}

LRESULT CPagoraDlg::OnCaptionPublish(WPARAM, LPARAM) {
  m_dlgArea.PublishDocument();
  return 0;
}

LRESULT CPagoraDlg::OnCaptionHome(WPARAM, LPARAM) {
  OpenHomePage();
  return 0;
}

LRESULT CPagoraDlg::OnCaptionHelp(WPARAM, LPARAM) {
  OpenHelpFile();
  return 0;
}

void CPagoraDlg::OnFileNew() { m_dlgArea.NewDocument(); }
void CPagoraDlg::OnFileOpen() { m_dlgArea.OpenDocument(); }
void CPagoraDlg::OnFileSave() { m_dlgArea.SaveDocument(); }
void CPagoraDlg::OnFileSaveAs() { m_dlgArea.SaveDocumentAs(); }
void CPagoraDlg::OnFilePublish() { m_dlgArea.PublishDocument(); }
void CPagoraDlg::OnHomePage() { OpenHomePage(); }
void CPagoraDlg::OnHelpFile() { OpenHelpFile(); }

LRESULT CPagoraDlg::OnCaptionAuthor(WPARAM, LPARAM) {
  m_dlgArea.EditAuthorInfo();
  return 0;
}

void CPagoraDlg::OnAuthorInfo() { m_dlgArea.EditAuthorInfo(); }
// Exit takes the route of the system menu's Close, through OnSysCommand, instead of ending the
// dialog directly.
void CPagoraDlg::OnExit() { SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }

LRESULT CPagoraDlg::OnCaptionIcon(WPARAM, LPARAM) {
  // The order is that of the menu's items, top to bottom. The count of nine is repeated in the
  // array and the loops below, so they change together.
  static const UINT kIcons[] = {174, 180, 176, 179, 177, 183, 172, 171, 170};
  const HMENU hMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_PAGORA_MENU));
  if (!hMenu) return 0;
  NS_KwWinCtrl::CKwNewMenu ownerDrawn;
  ownerDrawn.LoadOwnerDrawMenu(hMenu, TRUE);
  const HMENU hPopup = ::GetSubMenu(hMenu, 0);
  HICON hIcons[9];
  for (int i = 0; i < 9; ++i)
    hIcons[i] = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIcons[i]));
  // Icons go, in order, to the items the owner-drawn menu knows.
  int nNextIcon = 0;
  for (int i = 0; i < ::GetMenuItemCount(hPopup) && nNextIcon < 9; ++i) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
    ::GetMenuItemInfoW(hPopup, static_cast<UINT>(i), TRUE, &info);
    // Separators and items the owner-drawn menu does not know use up no icon: for item, separator,
    // item, the two items get icons 0 and 1.
    if (info.fType & MFT_SEPARATOR) continue;
    NS_KwWinCtrl::CNewMenuItem* pItem = ownerDrawn.FindMenuItem(info.wID);
    if (!pItem) continue;
    // An image list the item already had is freed before it is replaced; deleting null does
    // nothing.
    delete pItem->pImageList;
    pItem->pImageList = new CImageList;
    // The list starts empty with 16 by 16 images and grows by ten. The index -1 in the next call
    // appends the icon as its first image.
    pItem->pImageList->Create(16, 16, 0xFF, 0, 10);
    ::ImageList_ReplaceIcon(pItem->pImageList->GetSafeHandle(), -1, hIcons[nNextIcon++]);
  }
  if (NS_KwWinCtrl::CKwNewMenu* pPopup = NS_KwWinCtrl::NewMenuFromHandle(hPopup)) {
    NS_KwWinCtrl::CKwNewMenu::InitPopupMenu(pPopup, this);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // The icon rectangle is relative to the window, so the window's origin is added to get screen
    // coordinates: a window at (100, 50) with an icon whose left is 4 and bottom 22 opens the menu
    // at (104, 72). The call returns only when the menu has closed, so the clean-up can follow it.
    pPopup->TrackPopupMenu(0, rcWindow.left + GetIconRect().left,
                           rcWindow.top + GetIconRect().bottom, this);
  }
  // Detached while the menu handle is still valid, before DestroyMenu ends it.
  ownerDrawn.DetachOwnerDrawMenu();
  ::DestroyMenu(hMenu);
  for (HICON hIcon : hIcons) ::DestroyIcon(hIcon);
  return 0;
}
