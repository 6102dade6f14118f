// The editing tools on real windows: the book type dialog and new books, the toolbar, image and
// Flash elements, catalog links and footers on the canvas. The application object exists (as in
// the program, a global) but is never run.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "author/CKwImageProcess.h"
#include "author/CKwPageBackDlg.h"
#include "author/CKwPageFootWnd.h"
#include "author/CKwTextEditWnd.h"
#include "author/CKwToolBarDlg.h"
#include "author/CPagoraApp.h"
#include "author/CPagoraAreaDlg.h"
#include "author/CPagoraDlg.h"
#include "author/CPagoraTypeDlg.h"
#include "book/BookText.h"
#include "book/NewBook.h"
#include "bookview/CHyperLink.h"
#include "bookview/CKwFlashEditWnd.h"
#include "bookview/CKwNavgDlg.h"
#include "bookview/CKwScrollPanel.h"
#include "bookview/CPagoraAreaShowDlg.h"
#include "controls/CKwSysCtrlFace.h"
#include "resources/author/resource.h"
#include "tests/SamplesDir.h"
#include "tests/author/CanvasFixture.h"
#include "tests/author/MainWindowFixture.h"
#include "tests/author/ModalScript.h"
#include "tests/book/HeldFile.h"
#include "tests/book/ScratchFolder.h"
#include "tests/controls/ComboPixels.h"
#include "tests/controls/Screenshot.h"
#include "tests/platform/imagekit/ForgedPictures.h"
#include "tests/platform/imagekit/MemoryCanvas.h"

CPagoraApp theApp;

namespace {

// Runs `action` on the first window of this thread titled `title` once it shows (from a timer,
// so it runs inside the modal loop that shows it); without a title, on the first dialog.
std::function<void(HWND)> g_dialogAction;
const wchar_t* g_pszDialogTitle = nullptr;

BOOL CALLBACK FindTitled(HWND hWnd, LPARAM lParam) {
  wchar_t szTitle[64] = {}, szClass[16] = {};
  ::GetWindowTextW(hWnd, szTitle, 64);
  ::GetClassNameW(hWnd, szClass, 16);
  const bool bMatch = g_pszDialogTitle ? lstrcmpW(szTitle, g_pszDialogTitle) == 0
                                       : lstrcmpW(szClass, L"#32770") == 0;
  if (::IsWindowVisible(hWnd) && bMatch) {
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK DialogTimer(HWND, UINT, UINT_PTR nId, DWORD) {
  HWND hDialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindTitled, reinterpret_cast<LPARAM>(&hDialog));
  if (!hDialog) return;
  ::KillTimer(nullptr, nId);
  g_dialogAction(hDialog);
}

void WhenDialogShows(const wchar_t* pszTitle, std::function<void(HWND)> action) {
  g_pszDialogTitle = pszTitle;
  g_dialogAction = std::move(action);
  ::SetTimer(nullptr, 0, 20, DialogTimer);
}

// The next file dialog, whatever its title, answered with the path.
void WhenFileDialogShows(const CString& strPath) {
  WhenDialogShows(nullptr, [strPath](HWND hDialog) {
    HWND hName = ::GetDlgItem(hDialog, 0x47C);
    if (!hName) hName = ::GetDlgItem(hDialog, 0x480);
    ::SetWindowTextW(hName, strPath);
    ::PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
  });
}

void PostClick(HWND hButton, bool bDouble = false) {
  const LPARAM pt = MAKELPARAM(10, 10);
  ::PostMessageW(hButton, WM_LBUTTONDOWN, MK_LBUTTON, pt);
  ::PostMessageW(hButton, WM_LBUTTONUP, 0, pt);
  if (!bDouble) return;
  ::PostMessageW(hButton, WM_LBUTTONDBLCLK, MK_LBUTTON, pt);
  ::PostMessageW(hButton, WM_LBUTTONUP, 0, pt);
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// The window as it shows now, saved as a sample.
bool ShootAsShown(HWND hWnd, const wchar_t* pszName) {
  const std::wstring strDir = SamplesDir();
  if (strDir.empty()) return true;
  // Read through the window's own DC: the screen reads black over windows with a region here.
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  HDC hWindowDC = ::GetWindowDC(hWnd);
  HDC hShot = ::CreateCompatibleDC(hWindowDC);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hWindowDC, w, h);
  HGDIOBJ hOld = ::SelectObject(hShot, hBitmap);
  ::BitBlt(hShot, 0, 0, w, h, hWindowDC, 0, 0, SRCCOPY);
  ::SelectObject(hShot, hOld);
  const bool bSaved = SaveBitmapFile(hShot, hBitmap, w, h, strDir + pszName);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hShot);
  ::ReleaseDC(hWnd, hWindowDC);
  return bSaved;
}

// The window painted through, then saved as a sample.
bool Shoot(HWND hWnd, const wchar_t* pszName) {
  ::RedrawWindow(hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  Pump();
  return ShootAsShown(hWnd, pszName);
}

// What a child shows, read through its parent's DC every fourth pixel.
std::vector<COLORREF> ShownPixels(HWND hParent, HWND hChild) {
  RECT rc;
  ::GetWindowRect(hChild, &rc);
  ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
  std::vector<COLORREF> pixels;
  HDC hdc = ::GetDC(hParent);
  for (int y = rc.top; y < rc.bottom; y += 4)
    for (int x = rc.left; x < rc.right; x += 4) pixels.push_back(::GetPixel(hdc, x, y));
  ::ReleaseDC(hParent, hdc);
  return pixels;
}

// The path of a file of that name in the system's temporary folder.
CString TempFilePath(const wchar_t* pszName) {
  wchar_t szDir[MAX_PATH];
  ::GetTempPathW(MAX_PATH, szDir);
  return CString(szDir) + pszName;
}

// A file of these bytes in the system's temporary folder: its path.
CString WriteTempFile(const wchar_t* pszName, const std::vector<BYTE>& bytes) {
  const CString strPath = TempFilePath(pszName);
  ScratchFolder::WriteBytes(static_cast<LPCWSTR>(strPath), bytes);
  return strPath;
}

// A 24-bit bitmap file of one colour, or with `side` columns at the left and right in another.
CString WriteBitmapFile(const wchar_t* pszName, int w, int h, COLORREF cr, int side = 0, COLORREF crSide = 0) {
  const CString strPath = TempFilePath(pszName);
  const int stride = (w * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + stride * h;
  info.biSize = sizeof info;
  info.biWidth = w;
  info.biHeight = h;
  info.biPlanes = 1;
  info.biBitCount = 24;
  std::vector<BYTE> row(stride, 0);
  for (int x = 0; x < w; ++x) {
    const COLORREF colour = x < side || x >= w - side ? crSide : cr;
    row[x * 3] = GetBValue(colour);
    row[x * 3 + 1] = GetGValue(colour);
    row[x * 3 + 2] = GetRValue(colour);
  }
  HANDLE hFile = ::CreateFileW(strPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD n = 0;
  ::WriteFile(hFile, &file, sizeof file, &n, nullptr);
  ::WriteFile(hFile, &info, sizeof info, &n, nullptr);
  for (int y = 0; y < h; ++y) ::WriteFile(hFile, row.data(), stride, &n, nullptr);
  ::CloseHandle(hFile);
  return strPath;
}

class EditingTools : public CanvasFixture {
 protected:
  void SetUp() override {
    theApp.fScale = 1.0f;
    theApp.nLinePitch = 25;
    OpenParent();
  }
  void MakeCanvas(int nBookType) {
    NewBook(theApp.doc, nBookType);
    OpenPanel();
    panel.MoveWindow(0, 0, 1200, 800);
  }
  BookDocument& Doc() { return theApp.doc; }
  std::vector<BookPage>& Pages(int nSection) { return Doc().sections[nSection].arrPages; }
  // Runs `act` with the message boxes it shows answered: their texts.
  static std::vector<std::wstring> MessagesOf(const std::function<void()>& act) {
    ModalScript script;
    script.Run([&] {
      act();
      return INT_PTR(0);
    });
    return script.messages;
  }
  static bool Names(const std::wstring& strText, const CString& strWhat) {
    return strText.find(static_cast<LPCWSTR>(strWhat)) != std::wstring::npos;
  }
};

// The program's temporary folder is a scratch folder while the object lives; Refuse() makes it a
// folder that does not exist, which takes no working copy.
class ScratchTempFolder {
 public:
  ScratchTempFolder() : strSaved_(theApp.strTempDir) { theApp.strTempDir = folder_.Path().c_str(); }
  ~ScratchTempFolder() { theApp.strTempDir = strSaved_; }
  CString Refuse() { return theApp.strTempDir = (folder_.Path() + L"gone\\").c_str(); }

 private:
  CString strSaved_;
  ScratchFolder folder_;
};

// ---- Book type dialog and new books

TEST_F(EditingTools, TypeDialogOkAtOnceGivesNormal) {
  CPagoraTypeDlg dialog(&parent);
  WhenDialogShows(L"新建文档", [](HWND hDialog) {
    EXPECT_EQ(BST_CHECKED, ::SendDlgItemMessageW(hDialog, IDC_TYPE_NORMAL, BM_GETCHECK, 0, 0));
    EXPECT_TRUE(Shoot(hDialog, L"type-dialog.bmp"));
    ::PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(0, dialog.nBookType);
}

TEST_F(EditingTools, TypeDialogDoubleClickTakesTheTypeAtOnce) {
  CPagoraTypeDlg dialog(&parent);
  WhenDialogShows(L"新建文档", [](HWND hDialog) {
    PostClick(::GetDlgItem(hDialog, IDC_TYPE_MUSICBOX), true);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(BookType::MusicBox, dialog.nBookType);
}

TEST_F(EditingTools, TypeDialogPressedTypeStaysAndOneIsPressed) {
  CPagoraTypeDlg dialog(&parent);
  WhenDialogShows(L"新建文档", [](HWND hDialog) {
    // A click on the pressed type, then on others: the clicked one is pressed each time, and
    // the one pressed before lets go (the last is left of a type pressed earlier, so a type left
    // pressed would be the one OK takes).
    PostClick(::GetDlgItem(hDialog, IDC_TYPE_NORMAL));
    PostClick(::GetDlgItem(hDialog, IDC_TYPE_MUSICBOX));
    PostClick(::GetDlgItem(hDialog, IDC_TYPE_ALBUM));
    PostClick(::GetDlgItem(hDialog, IDC_TYPE_ALBUM));
    ::PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(BookType::Album, dialog.nBookType);
  int pressed = 0;
  for (const CKwSelTypeBtn& button : dialog.btnTypes) pressed += button.GetChecked() ? 1 : 0;
  EXPECT_EQ(1, pressed);
}

// The frame repaints the client on every activation change: the type buttons stay as drawn.
TEST_F(EditingTools, TypeDialogButtonsStayDrawnThroughDeactivationAndActivation) {
  CPagoraTypeDlg dialog(&parent);
  WhenDialogShows(L"新建文档", [](HWND hDialog) {
    ::RedrawWindow(hDialog, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    Pump();
    for (int id : {IDC_TYPE_NORMAL, IDC_TYPE_MUSICBOX}) {
      const HWND hButton = ::GetDlgItem(hDialog, id);
      const std::vector<COLORREF> drawn = ShownPixels(hDialog, hButton);
      ::SendMessageW(hDialog, WM_NCACTIVATE, FALSE, 0);
      ::SendMessageW(hDialog, WM_NCACTIVATE, TRUE, 0);
      Pump();
      EXPECT_EQ(drawn, ShownPixels(hDialog, hButton)) << id;
    }
    EXPECT_TRUE(ShootAsShown(hDialog, L"type-dialog-reactivated.bmp"));
    ::PostMessageW(hDialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

// OK is the default button: Enter on a type button takes the pressed type (a Cancel queued
// behind the key shows a dialog that ignored it).
TEST_F(EditingTools, TypeDialogEnterOnATypeButtonIsOk) {
  struct Case {
    int nClicked;  // 0: none, the first type has the focus as the dialog opens
    int nType;
  } cases[] = {{0, BookType::Normal}, {IDC_TYPE_COMIC, BookType::Comic}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nClicked);
    CPagoraTypeDlg dialog(&parent);
    WhenDialogShows(L"新建文档", [&c](HWND hDialog) {
      HWND hKeyTarget = ::GetFocus();
      if (c.nClicked) {
        hKeyTarget = ::GetDlgItem(hDialog, c.nClicked);
        PostClick(hKeyTarget);
      } else {
        EXPECT_EQ(::GetDlgItem(hDialog, IDC_TYPE_NORMAL), hKeyTarget);
      }
      ::PostMessageW(hKeyTarget, WM_KEYDOWN, VK_RETURN, 0x001C0001);
      ::PostMessageW(hKeyTarget, WM_KEYUP, VK_RETURN, 0xC01C0001);
      ::PostMessageW(hDialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(c.nType, dialog.nBookType);
  }
}

TEST_F(EditingTools, NewDocumentMakesTheChosenTypeAndCancelKeepsTheBook) {
  MakeCanvas(BookType::Normal);
  Pages(SectionId::Content)[0].strExtraInfo = L"kept";
  WhenDialogShows(L"新建文档", [](HWND hDialog) { ::PostMessageW(hDialog, WM_COMMAND, IDCANCEL, 0); });
  canvas.NewDocument();
  EXPECT_EQ(BookType::Normal, Doc().nBookType);
  EXPECT_STREQ(L"kept", Pages(SectionId::Content)[0].strExtraInfo);

  Doc().strPath = L"C:\\old.efx";
  WhenDialogShows(L"新建文档", [](HWND hDialog) {
    PostClick(::GetDlgItem(hDialog, IDC_TYPE_ALBUM));
    ::PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
  });
  canvas.NewDocument();
  EXPECT_EQ(BookType::Album, Doc().nBookType);
  EXPECT_TRUE(Doc().strPath.IsEmpty());
  EXPECT_EQ(0, Doc().bModified);
  EXPECT_EQ(SectionId::Cover, canvas.m_nSection);
  EXPECT_EQ(0, canvas.m_nPage);
}

// ---- Toolbar

class ToolBar : public EditingTools {
 protected:
  void SetUp() override {
    EditingTools::SetUp();
    toolbar.Create(IDD_PAGORA_TOOLBAR, &parent);
    toolbar.SetWindowPos(nullptr, 0, 0, 1000, 23, SWP_NOZORDER);
    toolbar.ShowWindow(SW_SHOW);
    theApp.curFormat.nFont = FindOrAddSizedFont(Doc(), 16, FW_NORMAL);
  }
  CRect ToolRect(UINT nId) {
    CRect rc;
    toolbar.GetDlgItem(nId)->GetWindowRect(&rc);
    toolbar.ScreenToClient(&rc);
    return rc;
  }
  bool Visible(UINT nId) { return toolbar.GetDlgItem(nId)->IsWindowVisible() != FALSE; }
  FontItem CurrentFont() { return FontOfIndex(Doc(), theApp.curFormat.nFont); }
  void Click(UINT nId) { toolbar.GetDlgItem(nId)->SendMessage(BM_CLICK); }
  CKwToolBarDlg toolbar;
};

TEST_F(ToolBar, CombosHoldFontsOnceSizesAndEffects) {
  const int nFonts = toolbar.m_cmbFontName.GetCount();
  ASSERT_GT(nFonts, 0);
  CString strPrev, strName;
  for (int i = 0; i < nFonts; ++i) {
    toolbar.m_cmbFontName.GetLBText(i, strName);
    EXPECT_EQ(-1, strName.Find(L'@')) << static_cast<LPCWSTR>(strName);
    EXPECT_NE(strPrev, strName) << static_cast<LPCWSTR>(strName);
    strPrev = strName;
  }
  ASSERT_EQ(14, toolbar.m_cmbFontSize.GetCount());
  toolbar.m_cmbFontSize.GetLBText(0, strName);
  EXPECT_STREQ(L"10", strName);
  toolbar.m_cmbFontSize.GetLBText(13, strName);
  EXPECT_STREQ(L"23", strName);
  ASSERT_EQ(3, toolbar.m_cmbEffect.GetCount());
  toolbar.m_cmbEffect.GetLBText(1, strName);
  EXPECT_STREQ(L"空心", strName);
  EXPECT_EQ(0, toolbar.m_cmbEffect.GetSelection());
}

TEST_F(ToolBar, LayoutShowsTheSectionsToolsInPlace) {
  NewBook(Doc(), BookType::Album);
  toolbar.LayoutToolBar(SectionId::Content);
  EXPECT_EQ(CRect(2, 1, 23, 21), ToolRect(IDC_BTN_BKAUDIO));
  EXPECT_EQ(191, ToolRect(IDC_COMBO_FONTNAME).left);
  EXPECT_EQ(100, ToolRect(IDC_COMBO_FONTNAME).Width());
  EXPECT_EQ(CRect(553, 1, 574, 21), ToolRect(IDC_CHK_MIDDLE));
  EXPECT_TRUE(Visible(IDC_BTN_INSERTIMAGE));
  for (UINT nId : {IDC_BTN_INSERTTEXT, IDC_BTN_INSERTFLASH, IDC_BTN_INDEXEDIT, IDC_BTN_UNDO,
                   IDC_BTN_PAGESETTING})
    EXPECT_FALSE(Visible(nId)) << nId;
  EXPECT_STREQ(L"正文背景", toolbar.m_strBkTitle);

  toolbar.LayoutToolBar(SectionId::Cover);
  EXPECT_FALSE(Visible(IDC_COMBO_FONTSIZE));
  EXPECT_TRUE(Visible(IDC_COMBO_EFFECT));
  EXPECT_STREQ(L"封面背景", toolbar.m_strBkTitle);

  NewBook(Doc(), BookType::MusicBox);
  toolbar.LayoutToolBar(SectionId::Content);
  for (const ToolBarItem& item : kToolBarItems)
    EXPECT_EQ(item.nId == IDC_BTN_BKIMAGE, Visible(item.nId)) << item.nId;
  EXPECT_EQ(2, ToolRect(IDC_BTN_BKIMAGE).left);

  NewBook(Doc(), BookType::Normal);
  toolbar.LayoutToolBar(SectionId::Content);
  EXPECT_TRUE(Shoot(toolbar.m_hWnd, L"editing-toolbar.bmp"));
}

TEST_F(ToolBar, BoldItalicAndUnderlineExcludeEachOther) {
  NewBook(Doc(), BookType::Normal);
  theApp.curFormat.nFont = FindOrAddSizedFont(Doc(), 16, FW_NORMAL);
  toolbar.LayoutToolBar(SectionId::Content);
  Click(IDC_CHK_BOLD);
  EXPECT_EQ(FW_BOLD, CurrentFont().nWeight);
  Click(IDC_CHK_UNDERLINE);
  EXPECT_EQ(FW_NORMAL, CurrentFont().nWeight);
  EXPECT_EQ(1, CurrentFont().bUnderline);
  EXPECT_EQ(0, toolbar.m_chkBold.GetChecked());
  Click(IDC_CHK_BOLD);
  EXPECT_EQ(FW_BOLD, CurrentFont().nWeight);
  EXPECT_EQ(0, CurrentFont().bUnderline);
  EXPECT_EQ(0, toolbar.m_chkUnderline.GetChecked());
  Click(IDC_CHK_ITALIC);
  EXPECT_EQ(1, CurrentFont().bItalic);
  Click(IDC_CHK_UNDERLINE);
  EXPECT_EQ(0, CurrentFont().bItalic);
  EXPECT_EQ(0, toolbar.m_chkItalic.GetChecked());
  // Strike-out changes its own state only.
  const CharItem before = theApp.curFormat;
  const size_t nFonts = Doc().arrFonts.size();
  Click(IDC_CHK_STRIKEOUT);
  EXPECT_EQ(1, toolbar.m_chkStrikeOut.GetChecked());
  EXPECT_EQ(before.nFont, theApp.curFormat.nFont);
  EXPECT_EQ(nFonts, Doc().arrFonts.size());
}

TEST_F(ToolBar, EffectsColourTheNextCharactersAndSizesKeepTheFace) {
  toolbar.m_cmbEffect.SetCurSel(1, TRUE);
  EXPECT_EQ(TextEffect::Hollow, theApp.curFormat.nEffect);
  EXPECT_EQ(0x0000FF00u, ColorOfIndex(Doc(), theApp.curFormat.nColor));
  EXPECT_EQ(0x000000FFu, ColorOfIndex(Doc(), theApp.curFormat.nOutlineColor));
  EXPECT_EQ(0x0000FF00u, toolbar.m_pickTextColor.GetColor());
  EXPECT_EQ(0x000000FFu, toolbar.m_pickOutlineColor.GetColor());
  toolbar.m_cmbEffect.SetCurSel(0, TRUE);
  EXPECT_EQ(0u, ColorOfIndex(Doc(), theApp.curFormat.nColor));
  EXPECT_EQ(0u, ColorOfIndex(Doc(), theApp.curFormat.nOutlineColor));

  toolbar.m_cmbFontSize.SetCurSel(4, TRUE);
  EXPECT_EQ(14, CurrentFont().nSize);
  EXPECT_EQ(14, CurrentFont().nHeight);
  EXPECT_STREQ(DefaultFaceName, CurrentFont().szFaceName);
}

TEST_F(ToolBar, ShowCharFormatReadsDamagedIndicesAsTheFirstEntries) {
  NewBook(Doc(), BookType::Normal);
  FontItem bold;
  InitFontItem(bold);
  bold.nWeight = FW_BOLD;
  bold.nSize = 20;
  CharItem record;
  record.nFont = FindOrAddFont(Doc(), bold);
  record.nEffect = TextEffect::Shadow;
  record.nColor = FindOrAddColor(Doc(), RGB(1, 2, 3));
  record.bCentered = 1;
  toolbar.ShowCharFormat(record);
  CString strText;
  toolbar.m_cmbFontSize.GetText(strText);
  EXPECT_STREQ(L"20", strText);
  EXPECT_EQ(1, toolbar.m_chkBold.GetChecked());
  EXPECT_EQ(1, toolbar.m_chkMiddle.GetChecked());
  EXPECT_EQ(2, toolbar.m_cmbEffect.GetSelection());
  EXPECT_EQ(RGB(1, 2, 3), toolbar.m_pickTextColor.GetColor());

  record.nFont = 999;
  record.nColor = -5;
  record.nEffect = 7;
  toolbar.ShowCharFormat(record);
  toolbar.m_cmbFontSize.GetText(strText);
  CString strFirst;
  strFirst.Format(L"%d", Doc().arrFonts[0].nSize);
  EXPECT_STREQ(strFirst, strText);
  EXPECT_EQ(Doc().arrColors[0], toolbar.m_pickTextColor.GetColor());
  EXPECT_EQ(0, toolbar.m_cmbEffect.GetSelection());
}

TEST_F(ToolBar, SectionBackgroundCopyKeepsTheTargetsImageWhenTheSourceHasNone) {
  BookSection source, target;
  target.imgBack.Load(WriteBitmapFile(L"i30-back.bmp", 8, 8, RGB(9, 9, 9)));
  source.bUseColor = 0;
  source.crColor = RGB(1, 2, 3);
  source.bHasImage = 1;
  source.bStretch = 1;
  source.bShowLines = 0;
  source.arrPages.resize(3);
  CopySectionBackground(source, target);
  EXPECT_EQ(0, target.bUseColor);
  EXPECT_EQ(RGB(1, 2, 3), target.crColor);
  EXPECT_EQ(1, target.bHasImage);
  EXPECT_EQ(1, target.bStretch);
  EXPECT_EQ(0, target.bShowLines);
  EXPECT_EQ(8, target.imgBack.GetWidth());
  EXPECT_TRUE(target.arrPages.empty());
  source.imgBack.Load(WriteBitmapFile(L"i30-back2.bmp", 5, 5, RGB(9, 9, 9)));
  CopySectionBackground(source, target);
  EXPECT_EQ(5, target.imgBack.GetWidth());
}

TEST_F(ToolBar, FormatToolsReadADamagedCurrentFontAsTheFirstFont) {
  NewBook(Doc(), BookType::Normal);
  theApp.curFormat.nFont = 4242;
  Click(IDC_CHK_BOLD);
  const FontItem font = CurrentFont();
  EXPECT_EQ(FW_BOLD, font.nWeight);
  EXPECT_EQ(Doc().arrFonts[0].nSize, font.nSize);
  EXPECT_STREQ(Doc().arrFonts[0].szFaceName, font.szFaceName);
}

// ---- Flash elements, links and footers

TEST_F(EditingTools, FlashElementHidesItsPlayerAndShowsItsPlaceholder) {
  CKwFlashEditWnd element;
  ASSERT_TRUE(element.CreateElement(CRect(100, 100, 400, 300), &parent, 3224));
  EXPECT_EQ(3224, element.GetDlgCtrlID());
  CWnd* pPlayer = element.GetDlgItem(CKwFlashEditWnd::kPlayerId);
  ASSERT_NE(nullptr, pPlayer);
  EXPECT_FALSE(pPlayer->IsWindowVisible());
  element.m_flash.SetMovie(L"C:\\movie.swf");
  element.m_flash.ShowWindow(SW_SHOW);
  EXPECT_STREQ(L"C:\\movie.swf", element.m_flash.GetMovie());
  EXPECT_TRUE(element.m_flash.IsPlaying());
  element.UpdateWindow();
  CClientDC dc(&element);
  EXPECT_EQ(0xFFFFFFu, dc.GetPixel(20, 150));    // white, even under the shown player
  int nDots = 0;  // the dotted frame along the top edge
  for (int x = 0; x < 40; ++x) nDots += dc.GetPixel(x, 0) == 0xADADADu;
  EXPECT_GT(nDots, 5);
  EXPECT_LT(nDots, 35);
  element.m_flash.Stop();
  EXPECT_FALSE(element.m_flash.IsPlaying());
  EXPECT_EQ(CShockwaveFlash::GetClsid().Data1, 0xD27CDB6Eu);
}

class LinkParent : public CWnd {
 public:
  std::vector<WPARAM> pages;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_HYPERLINK_SHOWPAGE) pages.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(EditingTools, LinkCapturesWhileHoveredAndPostsItsClick) {
  LinkParent host;
  host.CreateEx(0, nullptr, L"host", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, parent.m_hWnd, nullptr);
  CHyperLink link;
  ASSERT_TRUE(link.CreateLink(&host, L"1. 第一章", CRect(10, 10, 400, 30), 3));
  EXPECT_EQ(2, link.m_nTargetPage);
  EXPECT_EQ(0, link.m_bFitToText);  // a new static reports no font
  CFont font;
  font.CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
  link.SetLinkFont(&font);
  CRect rc;
  link.GetWindowRect(&rc);
  EXPECT_EQ(390, rc.Width());  // not fitted: it keeps the canvas's rectangle
  link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(link.m_hWnd, ::GetCapture());
  EXPECT_EQ(1, link.m_bHover);
  link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(500, 5));
  EXPECT_EQ(nullptr, ::GetCapture());
  EXPECT_EQ(0, link.m_bHover);
  EXPECT_EQ(HTCLIENT, link.SendMessage(WM_NCHITTEST, 0, 0));

  link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(1, link.m_bActive);
  link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(host.pages.empty());  // posted, not called: showing a page destroys the link
  Pump();
  ASSERT_EQ(1u, host.pages.size());
  EXPECT_EQ(2u, host.pages[0]);
  link.SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(0, link.m_bActive);
}

TEST_F(EditingTools, ContentPagesGetFootersAndTheFirstPaintAddsTheirFont) {
  MakeCanvas(BookType::Normal);
  auto count14 = [this] {
    int n = 0;
    for (const FontItem& f : Doc().arrFonts) n += f.nSize == 14 && f.nWeight == FW_NORMAL;
    return n;
  };
  EXPECT_EQ(0, count14());
  AppendPage(Doc(), Doc().sections[SectionId::Content], BookType::Normal);
  canvas.ShowPage(SectionId::Content, 1);
  ASSERT_NE(nullptr, canvas.m_pFootLeft);
  ASSERT_NE(nullptr, canvas.m_pFootRight);
  EXPECT_STREQ(L"- 2 -", canvas.m_pFootLeft->m_strText);
  EXPECT_STREQ(L"- 2 -", canvas.m_pFootRight->m_strText);
  CRect rc;
  canvas.m_pFootRight->GetWindowRect(&rc);
  canvas.ScreenToClient(&rc);
  const RECT& rcR = Doc().rcRightText;
  EXPECT_EQ(CRect(rcR.left, rcR.bottom, rcR.right, rcR.bottom + Doc().nMarginBottom - 2), rc);
  canvas.m_pFootLeft->UpdateWindow();
  EXPECT_EQ(1, count14());

  canvas.ShowPage(SectionId::Cover, 0);
  EXPECT_EQ(nullptr, canvas.m_pFootLeft);
  EXPECT_EQ(nullptr, canvas.m_pFootRight);
}

TEST_F(EditingTools, SinglePageBooksGetOneFooterAcross) {
  MakeCanvas(BookType::Album);
  canvas.ShowPage(SectionId::Content, 0);
  ASSERT_NE(nullptr, canvas.m_pFootLeft);
  EXPECT_EQ(nullptr, canvas.m_pFootRight);
  CRect rc;
  canvas.m_pFootLeft->GetWindowRect(&rc);
  canvas.ScreenToClient(&rc);
  EXPECT_EQ(Doc().rcLeftText.left, rc.left);
  EXPECT_EQ(Doc().rcRightText.right, rc.right);
  EXPECT_STREQ(L"- 1 -", canvas.m_pFootLeft->m_strText);
}

TEST_F(EditingTools, CatalogLinksShowTheirPagesAndInertOnesDoNothing) {
  MakeCanvas(BookType::Normal);
  for (int i = 0; i < 2; ++i) AppendPage(Doc(), Doc().sections[SectionId::Content], BookType::Normal);
  Pages(SectionId::Catlog)[0].strExtraInfo = L"000306第一章\n000006无页\n000906过头\n";
  canvas.ShowPage(SectionId::Catlog, 0);
  ASSERT_EQ(3u, canvas.m_arrLinks.size());
  CString strText;
  canvas.m_arrLinks[0].pWnd->GetWindowText(strText);
  EXPECT_EQ(0, strText.Find(L"1. 第一章......"));
  EXPECT_TRUE(Shoot(canvas.m_hWnd, L"catalog-links.bmp"));

  // Pages 0 and past the end are inert.
  for (int k : {1, 2}) {
    CHyperLink* pLink = static_cast<CHyperLink*>(canvas.m_arrLinks[k].pWnd);
    pLink->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    pLink->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    Pump();
    EXPECT_EQ(SectionId::Catlog, canvas.m_nSection) << k;
  }
  CHyperLink* pFirst = static_cast<CHyperLink*>(canvas.m_arrLinks[0].pWnd);
  pFirst->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  pFirst->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  Pump();
  EXPECT_EQ(SectionId::Content, canvas.m_nSection);
  EXPECT_EQ(2, canvas.m_nPage);
  EXPECT_TRUE(canvas.m_arrLinks.empty());
}

// ---- Image and Flash elements on the canvas

// Five copies of one picture file.
void FivePictures(CStringArray& files, const wchar_t* pszName, int w, int h, COLORREF cr) {
  const CString strFile = WriteBitmapFile(pszName, w, h, cr);
  for (int i = 0; i < 5; ++i) files.Add(strFile);
}

TEST_F(EditingTools, FiveImagesMakeAnAlbumOfFivePages) {
  CStringArray files;
  FivePictures(files, L"i30-red.bmp", 40, 30, RGB(255, 0, 0));
  MakeCanvas(BookType::Album);
  canvas.ShowPage(SectionId::Content, 0);
  ASSERT_EQ(1u, canvas.m_arrImages.size());
  canvas.InsertImages(0, files);
  ASSERT_EQ(5u, Pages(SectionId::Content).size());
  for (const BookPage& page : Pages(SectionId::Content)) EXPECT_EQ(40, page.arrImage[0].GetWidth());
  EXPECT_EQ(4, canvas.m_nPage);
  EXPECT_EQ(1, Doc().bModified);
  EXPECT_TRUE(Shoot(canvas.m_hWnd, L"album-image.bmp"));
}

TEST_F(EditingTools, PictureStoryTakesTwoImagesAPage) {
  // A wide picture: blue in the middle, red in side columns that a 4 : 3 cut takes away (200 x 100
  // keeps the middle 133 columns).
  const COLORREF blue = RGB(0, 0, 255), red = RGB(255, 0, 0), black = RGB(0, 0, 0);
  const CString strWide = WriteBitmapFile(L"i30-wide.bmp", 200, 100, blue, 30, red);
  CStringArray files;
  for (int i = 0; i < 5; ++i) files.Add(strWide);
  MakeCanvas(BookType::Comic);
  canvas.ShowPage(SectionId::Content, 0);
  ASSERT_EQ(2u, canvas.m_arrImages.size());
  canvas.InsertImages(0, files);
  std::vector<BookPage>& pages = Pages(SectionId::Content);
  ASSERT_EQ(3u, pages.size());
  canvas.ShowPage(SectionId::Content, 0);  // flushes the last page
  const int filled[3][2] = {{1, 1}, {1, 1}, {1, 0}};
  for (int p = 0; p < 3; ++p)
    for (int j = 0; j < 2; ++j)
      EXPECT_EQ(filled[p][j] != 0, pages[p].arrImage[j].IsValid()) << p << "/" << j;
  // Cropped to 4 : 3, resampled to the element and banded in black at the top and the bottom.
  const RECT& rcImage = pages[0].arrImageRect[0];
  const CRasterImage& picture = pages[0].arrImage[0];
  const int w = rcImage.right - rcImage.left, h = rcImage.bottom - rcImage.top;
  ASSERT_EQ(w, picture.GetWidth());
  ASSERT_EQ(h, picture.GetHeight());
  const int band = (h - 254) / 2;  // at scale 1
  ASSERT_GT(band, 0);
  int wrongRows = 0, redPixels = 0;
  for (int y = 0; y < h; ++y) {
    const COLORREF expected = y < band || y >= h - band ? black : blue;
    bool rowRight = true;
    for (int x = 0; x < w; ++x) {
      const COLORREF pixel = picture.GetPixelColor(x, y);
      redPixels += pixel == red ? 1 : 0;
      rowRight = rowRight && pixel == expected;
    }
    wrongRows += rowRight ? 0 : 1;
  }
  EXPECT_EQ(0, redPixels);
  EXPECT_EQ(0, wrongRows);
}

TEST_F(EditingTools, ImageModesTouchOnlyElementsThePageHasAndFailedLoadsKeepThePicture) {
  const CString strFile = WriteBitmapFile(L"i30-green.bmp", 64, 48, RGB(0, 255, 0));
  CStringArray files;
  files.Add(strFile);
  MakeCanvas(BookType::Album);
  canvas.ShowPage(SectionId::Content, 0);
  canvas.InsertImages(2, files);  // an album page has no second element
  EXPECT_FALSE(canvas.m_arrImages[0].image.IsValid());
  canvas.InsertImages(1, files);
  EXPECT_TRUE(canvas.m_arrImages[0].image.IsValid());

  NewBook(Doc(), BookType::Comic);
  canvas.ShowPage(SectionId::Content, 0);
  canvas.InsertImages(2, files);
  ASSERT_TRUE(canvas.m_arrImages[1].image.IsValid());
  const COLORREF crBefore = canvas.m_arrImages[1].image.GetPixelColor(100, 100);
  canvas.m_arrImages[1].LoadImage(L"C:\\no such picture.jpg");
  ASSERT_TRUE(canvas.m_arrImages[1].image.IsValid());
  EXPECT_EQ(crBefore, canvas.m_arrImages[1].image.GetPixelColor(100, 100));
  // The bands are black, the middle keeps the picture.
  EXPECT_EQ(RGB(0, 255, 0), crBefore);
}

// Pictures of the formats the picker lists without a signature or a library, written by
// another program: each inserts into the album's element and shows its quadrants on the page.
TEST_F(EditingTools, PicturesOfEveryPickerFormatInsertAndShow) {
  const struct {
    const wchar_t* pszFile;
    COLORREF crTopLeft, crBottomRight;
  } cases[] = {{L"quadrants-topleft.tga", RGB(255, 0, 0), RGB(255, 255, 0)},
               {L"quadrants-bottomleft.tga", RGB(255, 0, 0), RGB(255, 255, 0)},
               {L"quadrants-24.pcx", RGB(255, 0, 0), RGB(255, 255, 0)},
               {L"quadrants-8.pcx", RGB(255, 0, 0), RGB(255, 255, 0)},
               {L"quadrants.wbmp", RGB(0, 0, 0), RGB(255, 255, 255)}};
  MakeCanvas(BookType::Album);
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    canvas.ShowPage(SectionId::Content, 0);
    CStringArray files;
    files.Add(CString(PICTURE_FIXTURES) + c.pszFile);
    canvas.InsertImages(1, files);
    const CRasterImage& image = canvas.m_arrImages[0].image;
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(16, image.GetWidth());
    const CRect rcShown = FitImageRect(ImagePictureArea(canvas.m_arrImages[0].rect, BookType::Album),
                                       image.GetWidth(), image.GetHeight());
    canvas.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC hdc = ::GetDC(canvas.m_hWnd);
    EXPECT_EQ(c.crTopLeft, ::GetPixel(hdc, rcShown.left + rcShown.Width() / 4,
                                      rcShown.top + rcShown.Height() / 4));
    EXPECT_EQ(c.crBottomRight, ::GetPixel(hdc, rcShown.right - rcShown.Width() / 4,
                                          rcShown.bottom - rcShown.Height() / 4));
    ::ReleaseDC(canvas.m_hWnd, hdc);
  }
  EXPECT_TRUE(Shoot(canvas.m_hWnd, L"album-wbmp.bmp"));
}

// How far the grey levels of the pixels lie from their mean (the standard deviation of green).
double GreyDeviation(const std::vector<int>& levels) {
  double sum = 0, squares = 0;
  for (const int v : levels) {
    sum += v;
    squares += static_cast<double>(v) * v;
  }
  const double mean = sum / levels.size();
  return std::sqrt(std::max(0.0, squares / levels.size() - mean * mean));
}

// A picture larger than its element shows on the page averaged to the size shown, as the e-book
// shows it (ShrinkPixels): one-pixel stripes are an even grey, not the stripes of the pixels one in
// every few that picking keeps. It does whether the picture holds its pixels (taken in) or its
// bytes (read from a book), and at a later paint, which draws the averaged copy the first kept.
TEST_F(EditingTools, APictureShownSmallerShowsWhatTheEbookShows) {
  ImagePixels stripes;
  ASSERT_TRUE(AllocatePixels(stripes, 2400, 1800));
  for (int y = 0; y < stripes.nHeight; ++y)
    for (int x = 0; x < stripes.nWidth; ++x) {
      const BYTE v = x % 2 ? 255 : 0;
      PixelAt(stripes, x, y) = RGBQUAD{v, v, v, 255};
    }
  std::vector<BYTE> gif;
  ASSERT_TRUE(EncodeGif(stripes, gif));
  CRasterImage held, stored;
  ASSERT_TRUE(held.Decode(gif.data(), gif.size(), ImageFormatGif));
  ASSERT_FALSE(held.IsStored());
  ASSERT_TRUE(stored.KeepEncoded(std::vector<BYTE>(gif), ImageFormatGif));
  ASSERT_TRUE(stored.IsStored());
  MakeCanvas(BookType::Album);
  canvas.ShowPage(SectionId::Content, 0);
  CKwImageProcess& element = canvas.m_arrImages[0];
  const CRect rcShown =
      FitImageRect(ImagePictureArea(element.rect, BookType::Album), stripes.nWidth, stripes.nHeight);
  ASSERT_LT(rcShown.Width() * 3, stripes.nWidth);
  ImagePixels ebook;
  ASSERT_TRUE(ShrinkPixels(stripes, rcShown.Width(), rcShown.Height(), ebook));
  std::vector<int> ebookLevels;
  for (const RGBQUAD& px : ebook.arrPixels) ebookLevels.push_back(px.rgbGreen);
  const double fEbookDeviation = GreyDeviation(ebookLevels);
  CRect rcCanvas;
  canvas.GetClientRect(&rcCanvas);
  for (const CRasterImage* pPicture : {&held, &stored}) {
    SCOPED_TRACE(pPicture == &held ? "holding its pixels" : "holding its bytes");
    element.SetPicture(*pPicture);
    const size_t nCacheBefore = CRasterImage::DecodedPictures().Bytes();
    size_t nCacheAfterFirst = 0;
    for (int nPaint = 0; nPaint < 2; ++nPaint) {
      SCOPED_TRACE(nPaint ? "the later paint" : "the first paint");
      MemoryCanvas page(rcCanvas.Width(), rcCanvas.Height(), RGB(255, 0, 255));
      canvas.PaintBook(CDC::FromHandle(page.Dc()), SectionId::Content);
      const size_t nCache = CRasterImage::DecodedPictures().Bytes();
      if (nPaint == 0) {
        // The averaged copy is kept, for the later paint to draw.
        EXPECT_GE(nCache, nCacheBefore + ebook.arrPixels.size() * sizeof(RGBQUAD));
        nCacheAfterFirst = nCache;
      } else {
        EXPECT_EQ(nCacheAfterFirst, nCache);
      }
      std::vector<int> levels;
      int nOff = 0;
      for (int y = 0; y < rcShown.Height(); ++y)
        for (int x = 0; x < rcShown.Width(); ++x) {
          const int nShown = GetGValue(page.Pixel(rcShown.left + x, rcShown.top + y));
          levels.push_back(nShown);
          if (std::abs(nShown - PixelAt(ebook, x, y).rgbGreen) > 2) ++nOff;
        }
      EXPECT_EQ(0, nOff) << "pixels unlike the e-book's of " << levels.size();
      EXPECT_NEAR(fEbookDeviation, GreyDeviation(levels), 1.0);
    }
  }
}

// Pictures that cannot be read, are no pictures, or declare a size beyond the limits are named
// with why (too large, with that size) in one message and take no page; the others fill the pages
// in order. The temporary folder plays no part: a picture is held as its bytes.
TEST_F(EditingTools, PicturesThatCannotBeReadAreNamedAndTakeNoPage) {
  ScratchTempFolder temp;
  temp.Refuse();
  const CString strRed = WriteBitmapFile(L"i30-red-40.bmp", 40, 30, RGB(255, 0, 0));
  const CString strHeld = WriteBitmapFile(L"i30-held.bmp", 50, 30, RGB(0, 0, 255));
  const CString strBlue = WriteBitmapFile(L"i30-blue-41.bmp", 41, 30, RGB(0, 0, 255));
  const CString strText = WriteTempFile(L"i30-no-picture.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  const CString strLarge = WriteTempFile(L"i30-too-large.jpg", MutatedJpeg());
  CStringArray files;
  for (const CString& strFile : {strRed, strHeld, strBlue, strText, strLarge, strRed}) files.Add(strFile);
  MakeCanvas(BookType::Album);
  canvas.ShowPage(SectionId::Content, 0);
  Doc().bModified = 0;
  HeldFile held(strHeld);
  ASSERT_TRUE(held.IsHeld());
  const std::vector<std::wstring> messages = MessagesOf([&] { canvas.InsertImages(0, files); });
  ASSERT_EQ(1u, messages.size());
  EXPECT_TRUE(Names(messages[0], strHeld + L"\n文件无法读取")) << messages[0];
  EXPECT_TRUE(Names(messages[0], strText + L"\n不是可以读取的图片")) << messages[0];
  EXPECT_TRUE(Names(messages[0], strLarge + L"\n图片太大（52171 × 51915 像素），无法读取。")) << messages[0];
  EXPECT_FALSE(Names(messages[0], strRed)) << messages[0];
  const std::vector<BookPage>& pages = Pages(SectionId::Content);
  ASSERT_EQ(3u, pages.size());
  EXPECT_EQ(40, pages[0].arrImage[0].GetWidth());
  EXPECT_EQ(41, pages[1].arrImage[0].GetWidth());
  EXPECT_EQ(40, pages[2].arrImage[0].GetWidth());
  EXPECT_EQ(1, Doc().bModified);
}

// A double-click on an element chooses its picture: one that cannot be read is named with why (a
// picture too large with the size it declares; a JPEG or a GIF without its signature, which the
// e-book could not show, is no picture), and the element keeps the picture it had.
TEST_F(EditingTools, APictureChosenForAnElementThatCannotBeReadIsNamedAndTheElementKeepsItsPicture) {
  const CString strGreen = WriteBitmapFile(L"i30-green-64.bmp", 64, 48, RGB(0, 255, 0));
  const CString strHeld = WriteBitmapFile(L"i30-held-element.bmp", 32, 24, RGB(0, 0, 255));
  const CString strText = WriteTempFile(L"i30-element-text.bmp", {'t', 'e', 'x', 't'});
  const CString strLarge = WriteTempFile(L"i30-element-too-large.jpg", MutatedJpeg());
  const CString strStrayByte = WriteTempFile(L"i30-element-stray-byte.jpg", JpegWithStrayByteAfterItsStart());
  const CString strGif88a = WriteTempFile(L"i30-element-88a.gif", GifOfVersion88a());
  MakeCanvas(BookType::Album);
  canvas.ShowPage(SectionId::Content, 0);
  CKwImageProcess& element = canvas.m_arrImages[0];
  ASSERT_TRUE(element.LoadImage(strGreen));
  Doc().bModified = 0;
  HeldFile held(strHeld);
  const struct {
    CString strFile;
    const wchar_t* pszWhy;
  } cases[] = {{strHeld, L"文件无法读取"},
               {strText, L"不是可以读取的图片"},
               {strLarge, L"图片太大（52171 × 51915 像素），无法读取。"},
               {strStrayByte, L"不是可以读取的图片"},
               {strGif88a, L"不是可以读取的图片"}};
  for (const auto& c : cases) {
    const CString& strFile = c.strFile;
    SCOPED_TRACE(static_cast<LPCWSTR>(strFile));
    ModalScript script;
    script.On(L"打开图像文件", [&](HWND dialog) { ChooseFileName(dialog, static_cast<LPCWSTR>(strFile)); });
    script.Run([&] {
      element.OnDblClick();
      return INT_PTR(0);
    });
    ASSERT_EQ(1u, script.messages.size());
    EXPECT_TRUE(Names(script.messages[0], strFile + L"\n" + c.pszWhy)) << script.messages[0];
    EXPECT_EQ(64, element.image.GetWidth());
    EXPECT_EQ(0, Doc().bModified);
  }
}

TEST_F(EditingTools, FlashCollectionPagesCarryPlayersAndTakeAMovie) {
  MakeCanvas(BookType::FlashCollection);
  canvas.ShowPage(SectionId::Content, 0);
  const size_t nRects = Pages(SectionId::Content)[0].arrFlashRect.size();
  ASSERT_EQ(nRects, canvas.m_arrFlash.size());
  ASSERT_GT(nRects, 0u);
  EXPECT_EQ(3224, canvas.m_arrFlash[0].pWnd->GetDlgCtrlID());
  CKwFlashEditWnd* pFlash = static_cast<CKwFlashEditWnd*>(canvas.m_arrFlash[0].pWnd);
  EXPECT_FALSE(pFlash->m_flash.IsWindowVisible());

  const CString strMovie = WriteBitmapFile(L"i30-movie.swf", 4, 4, 0);
  canvas.InsertFlash(strMovie);
  EXPECT_STREQ(strMovie, pFlash->m_flash.GetMovie());
  EXPECT_TRUE(pFlash->m_flash.IsWindowVisible());
  const FlashItem& item = Pages(SectionId::Content)[0].arrFlash[0];
  EXPECT_GT(item.nSize, 1u);
  EXPECT_FALSE(item.strWorkPath.IsEmpty());

  // The page shown again loads the working copy.
  canvas.ShowPage(SectionId::Content, 0);
  pFlash = static_cast<CKwFlashEditWnd*>(canvas.m_arrFlash[0].pWnd);
  EXPECT_STREQ(item.strWorkPath, pFlash->m_flash.GetMovie());
  EXPECT_TRUE(pFlash->m_flash.IsWindowVisible());
}

// A movie whose bytes cannot be taken in (held open without sharing by another program, or refused
// by the temporary folder) is named with why: the page keeps the movie it had, shown and with its
// working copy, and the book is unchanged.
TEST_F(EditingTools, AMovieThatCannotBeTakenInIsRefusedAndThePageKeepsItsMovie) {
  ScratchTempFolder temp;
  MakeCanvas(BookType::FlashCollection);
  canvas.ShowPage(SectionId::Content, 0);
  const CString strKept = WriteBitmapFile(L"i30-kept.swf", 4, 4, 0);
  canvas.InsertFlash(strKept);
  const FlashItem kept = Pages(SectionId::Content)[0].arrFlash[0];
  ASSERT_GT(kept.nSize, 1u);
  Doc().bModified = 0;
  const CString strRefused = WriteBitmapFile(L"i30-refused.swf", 8, 8, 0);
  CKwFlashEditWnd* pFlash = static_cast<CKwFlashEditWnd*>(canvas.m_arrFlash[0].pWnd);
  for (const bool bHeld : {true, false}) {
    SCOPED_TRACE(bHeld ? "held open without sharing" : "temporary folder refuses");
    std::unique_ptr<HeldFile> held(bHeld ? new HeldFile(strRefused) : nullptr);
    const CString strFolder = bHeld ? CString() : temp.Refuse();
    const std::vector<std::wstring> messages = MessagesOf([&] { canvas.InsertFlash(strRefused); });
    ASSERT_EQ(1u, messages.size());
    EXPECT_TRUE(Names(messages[0], strRefused)) << messages[0];
    EXPECT_TRUE(Names(messages[0], bHeld ? CString(L"文件无法读取") : strFolder)) << messages[0];
    const FlashItem& item = Pages(SectionId::Content)[0].arrFlash[0];
    EXPECT_EQ(kept.nSize, item.nSize);
    EXPECT_STREQ(kept.strWorkPath, item.strWorkPath);
    EXPECT_STREQ(strKept, pFlash->m_flash.GetMovie());
    EXPECT_EQ(0, Doc().bModified);
  }
}

// ---- Text import and the first line

// An ANSI text file of `n` letters a to z over and over.
CString WriteLetters(const wchar_t* pszName, int n, CString& strText) {
  const CString strPath = TempFilePath(pszName);
  std::string bytes;
  strText.Empty();
  for (int i = 0; i < n; ++i) {
    bytes += static_cast<char>('a' + i % 26);
    strText += static_cast<wchar_t>(L'a' + i % 26);
  }
  HANDLE hFile = ::CreateFileW(strPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD nWritten = 0;
  ::WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &nWritten, nullptr);
  ::CloseHandle(hFile);
  return strPath;
}

// The characters of one stored box, its line end left out.
CString BoxText(const BookPage& page, size_t nBox) {
  CString strText;
  for (const CharItem& item : page.arrBoxText[nBox])
    if (item.ch != L'\n') strText += item.ch;
  return strText;
}

TEST_F(EditingTools, ImportedTextRunsThroughBothBoxesAndNewPagesInOrder) {
  CString strText;
  const CString strFile = WriteLetters(L"i30-import-2500.txt", 2500, strText);
  MakeCanvas(BookType::Normal);
  canvas.ShowPage(SectionId::Content, 0);
  ASSERT_EQ(2u, canvas.m_arrTextBoxes.size());
  canvas.ImportTextFile(strFile);
  EXPECT_EQ(1, Doc().bModified);
  const std::vector<BookPage>& pages = Pages(SectionId::Content);
  ASSERT_GT(pages.size(), 1u);
  EXPECT_EQ(static_cast<int>(pages.size()) - 1, canvas.m_nPage);
  canvas.ShowPage(SectionId::Content, 0);  // flushes the last page
  CString strJoined;
  for (const BookPage& page : pages) {
    EXPECT_FALSE(BoxText(page, 0).IsEmpty());
    strJoined += BoxText(page, 0) + BoxText(page, 1);
  }
  EXPECT_STREQ(strText, strJoined);
  EXPECT_TRUE(Shoot(canvas.m_hWnd, L"imported-text.bmp"));
}

TEST_F(EditingTools, ImportFromTheActiveRightBoxLeavesTheLeftBoxAndAFileThatCannotBeReadChangesNothing) {
  CString strText;
  const CString strFile = WriteLetters(L"i30-import-1500.txt", 1500, strText);
  MakeCanvas(BookType::Normal);
  canvas.ShowPage(SectionId::Content, 0);
  CString strHeldText;
  const CString strHeld = WriteLetters(L"i30-import-held.txt", 10, strHeldText);
  HeldFile held(strHeld);
  for (const CString& strUnread : {CString(L"C:\\no such text.txt"), strHeld}) {
    SCOPED_TRACE(static_cast<LPCWSTR>(strUnread));
    const std::vector<std::wstring> messages = MessagesOf([&] { canvas.ImportTextFile(strUnread); });
    ASSERT_EQ(1u, messages.size());
    EXPECT_TRUE(Names(messages[0], strUnread + L"\n文件无法读取")) << messages[0];
    EXPECT_EQ(0, Doc().bModified);
    EXPECT_EQ(1u, Pages(SectionId::Content).size());
  }

  // Text is held as characters: a temporary folder that takes no file plays no part.
  ScratchTempFolder temp;
  temp.Refuse();

  canvas.SetActiveTextBox(canvas.m_arrTextBoxes[1].nId);
  canvas.ImportTextFile(strFile);
  canvas.ShowPage(SectionId::Content, 0);
  const std::vector<BookPage>& pages = Pages(SectionId::Content);
  ASSERT_GE(pages.size(), 2u);
  EXPECT_TRUE(BoxText(pages[0], 0).IsEmpty());
  EXPECT_EQ(0, BoxText(pages[0], 1).Find(L"abcdef"));
  CString strJoined;
  for (const BookPage& page : pages) strJoined += BoxText(page, 0) + BoxText(page, 1);
  EXPECT_STREQ(strText, strJoined);
}

TEST_F(EditingTools, FirstLineTextIsTheFirstBoxsFirstFiftyOneCharacters) {
  CString strText;
  const CString strFile = WriteLetters(L"i30-import-60.txt", 60, strText);
  MakeCanvas(BookType::Normal);
  canvas.ShowPage(SectionId::Content, 0);
  EXPECT_STREQ(L"", canvas.GetFirstLineText());
  canvas.ImportTextFile(strFile);
  EXPECT_STREQ(strText.Left(51), canvas.GetFirstLineText());
  canvas.ShowPage(SectionId::Catlog, 0);  // no text boxes
  EXPECT_STREQ(L"", canvas.GetFirstLineText());
}

// ---- The toolbar's tools on the main window's canvas

class MainWindowTools : public MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ShowNewBooksContentPage());
  }
  CKwToolBarDlg& Tools() { return main->m_dlgToolBar; }
  CKwTextEditWnd& Box(size_t j) { return *static_cast<CKwTextEditWnd*>(Canvas().m_arrTextBoxes[j].pWnd); }
  std::vector<CharItem>& Chars(size_t j) { return Box(j).m_block.chars; }
  CString Text(size_t j) {
    CString strText;
    for (const CharItem& item : Chars(j))
      if (item.ch != L'\n') strText += item.ch;
    return strText;
  }
  void Type(size_t j, const wchar_t* pszText) {
    for (; *pszText; ++pszText) Box(j).SendMessage(WM_CHAR, *pszText, 1);
  }
  void Click(UINT nId) { Tools().GetDlgItem(nId)->SendMessage(BM_CLICK); }
  FontItem FontOf(const CharItem& item) { return FontOfIndex(theApp.doc, item.nFont); }
  COLORREF ColorOf(int nColor) { return ColorOfIndex(theApp.doc, nColor); }

};

TEST_F(MainWindowTools, EffectsColourOnlyTheNextCharactersAndChangeOnlyTheSelectionsEffect) {
  Type(0, L"ab");
  Tools().m_cmbEffect.SetCurSel(1, TRUE);  // "空心"
  Type(0, L"c");
  ASSERT_STREQ(L"abc", Text(0));
  const CharItem& c = Chars(0)[2];
  EXPECT_EQ(TextEffect::Hollow, c.nEffect);
  EXPECT_EQ(0x0000FF00u, ColorOf(c.nColor));
  EXPECT_EQ(0x000000FFu, ColorOf(c.nOutlineColor));
  EXPECT_EQ(TextEffect::Normal, Chars(0)[0].nEffect);
  EXPECT_EQ(::GetFocus(), Box(0).m_hWnd);

  // On a selection only the effect changes.
  const std::vector<CharItem> before = Chars(0);
  Box(0).OnEditSelectAll();
  Tools().m_cmbEffect.SetCurSel(2, TRUE);  // "阴影"
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(TextEffect::Shadow, Chars(0)[i].nEffect) << i;
    EXPECT_EQ(before[i].nColor, Chars(0)[i].nColor) << i;
    EXPECT_EQ(before[i].nOutlineColor, Chars(0)[i].nOutlineColor) << i;
  }
}

TEST_F(MainWindowTools, BoldUnderlineColourAndCentreReachTheSelectionAndStrikeOutChangesNoText) {
  Type(0, L"abc");
  Box(0).OnEditSelectAll();
  Click(IDC_CHK_BOLD);
  EXPECT_EQ(FW_BOLD, FontOf(Chars(0)[1]).nWeight);
  Click(IDC_CHK_UNDERLINE);
  EXPECT_EQ(FW_NORMAL, FontOf(Chars(0)[1]).nWeight);
  EXPECT_EQ(1, FontOf(Chars(0)[1]).bUnderline);
  Click(IDC_CHK_BOLD);
  EXPECT_EQ(FW_BOLD, FontOf(Chars(0)[1]).nWeight);
  EXPECT_EQ(0, FontOf(Chars(0)[1]).bUnderline);

  Tools().m_pickTextColor.SetColor(RGB(200, 0, 0));
  Tools().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEXTCOLOR, BN_CLICKED),
                      reinterpret_cast<LPARAM>(Tools().m_pickTextColor.m_hWnd));
  EXPECT_EQ(RGB(200, 0, 0), ColorOf(Chars(0)[0].nColor));
  Click(IDC_CHK_MIDDLE);
  EXPECT_EQ(1, Chars(0)[0].bCentered);

  const std::vector<CharItem> before = Chars(0);
  Click(IDC_CHK_STRIKEOUT);
  ASSERT_EQ(before.size(), Chars(0).size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].nFont, Chars(0)[i].nFont) << i;
    EXPECT_EQ(before[i].nColor, Chars(0)[i].nColor) << i;
  }
  EXPECT_TRUE(Shoot(main->m_hWnd, L"formatted-page.bmp"));
}

TEST_F(MainWindowTools, ClipboardButtonsWorkOnTheActiveBox) {
  Type(0, L"abc");
  Box(0).OnEditSelectAll();
  Click(IDC_BTN_CUT);
  EXPECT_STREQ(L"", Text(0));
  Click(IDC_BTN_PASTE);
  Click(IDC_BTN_PASTE);
  EXPECT_STREQ(L"abcabc", Text(0));
  EXPECT_EQ(::GetFocus(), Box(0).m_hWnd);

  Box(0).OnEditSelectAll();
  Click(IDC_BTN_COPY);
  EXPECT_STREQ(L"abcabc", Text(0));
  Canvas().SetActiveTextBox(Canvas().m_arrTextBoxes[1].nId);
  Click(IDC_BTN_PASTE);
  EXPECT_STREQ(L"abcabc", Text(1));
  EXPECT_EQ(::GetFocus(), Box(1).m_hWnd);
}

// New replaces the navigation of the old book: a five-page album gives way to a picture story of
// one content page, whose buttons alone are offered, and a page of the old book is never shown.
TEST_F(MainWindowTools, NewShowsOnlyTheNewBooksPagesInTheNavigationBar) {
  NewBook(theApp.doc, BookType::Album);
  BookSection& content = theApp.doc.sections[SectionId::Content];
  while (content.arrPages.size() < 5) AppendPage(theApp.doc, content, BookType::Album);
  Canvas().ShowPage(SectionId::Content, 4);
  main->ShowCoverNavigation();
  CKwNavgDlg& bar = main->m_scrollPanel.navBar;
  ASSERT_TRUE(bar.btnPages[7].IsWindowVisible()) << "cover ... content 5/5, back cover";

  theApp.doc.bModified = 0;
  WhenDialogShows(L"新建文档", [](HWND hDialog) {
    PostClick(::GetDlgItem(hDialog, IDC_TYPE_COMIC));
    ::PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
  });
  Canvas().NewDocument();
  Pump();
  ASSERT_EQ(BookType::Comic, theApp.doc.nBookType);
  // Cover, preface, catalog, content 1/1, back cover.
  for (int k = 0; k < CKwNavgDlg::kPageButtons; ++k)
    EXPECT_EQ(k < 5, bar.btnPages[k].IsWindowVisible() != FALSE) << k;
  EXPECT_STREQ(L"1/1", bar.btnPages[3].strSubLabel);
  EXPECT_TRUE(bar.btnPages[0].GetChecked());
  EXPECT_TRUE(Shoot(bar.m_hWnd, L"navigation-after-new.bmp"));

  // A page the book does not have leaves the shown page and the toolbar as they are.
  const HWND hCoverBox = Canvas().m_arrTextBoxes.at(0).pWnd->m_hWnd;
  Canvas().ShowPage(SectionId::Content, 4);
  EXPECT_EQ(SectionId::Cover, Canvas().m_nSection);
  EXPECT_EQ(0, Canvas().m_nPage);
  EXPECT_TRUE(::IsWindow(hCoverBox));
  EXPECT_TRUE(Canvas().IsWindowVisible());
}

// A button without work of its own on the text (strike-out) still gives the focus back to the box
// it formats: what is typed next goes there.
TEST_F(MainWindowTools, KeysTypedAfterAToolBarButtonReachTheTextBox) {
  Type(0, L"Strike");
  Pump();
  const HWND hStrike = Tools().GetDlgItem(IDC_CHK_STRIKEOUT)->m_hWnd;
  ::SendMessageW(hStrike, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::SendMessageW(hStrike, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  Pump();
  EXPECT_EQ(Box(0).m_hWnd, ::GetFocus());
  for (const wchar_t* p = L"删除"; *p; ++p) ::SendMessageW(::GetFocus(), WM_CHAR, *p, 1);
  EXPECT_STREQ(L"Strike删除", Text(0));
}

// The window of this thread that holds the caret.
HWND CaretWindow() {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  ::GetGUIThreadInfo(::GetCurrentThreadId(), &info);
  return info.hwndCaret;
}

// Shift held down (as GetKeyState reads it) while a key reaches the box.
void KeyWithShift(CWnd& box, UINT nKey) {
  BYTE keys[256];
  ::GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  ::SetKeyboardState(keys);
  box.SendMessage(WM_KEYDOWN, nKey, 1);
  keys[VK_SHIFT] = 0;
  ::SetKeyboardState(keys);
}

// The import button's file dialog takes the focus, and the text goes into a box: the keys go
// there afterwards, with the caret showing, as after the formatting tools.
TEST_F(MainWindowTools, KeysTypedAfterAnImportReachTheTextBox) {
  CString strText;
  const CString strFile = WriteLetters(L"import-then-type.txt", 20, strText);
  WhenFileDialogShows(strFile);
  Click(IDC_BTN_INSERTTEXT);
  Pump();
  ASSERT_STREQ(strText, Text(0));
  EXPECT_EQ(Box(0).m_hWnd, ::GetFocus());
  EXPECT_EQ(Box(0).m_hWnd, CaretWindow());
  for (const wchar_t* p = L"键入"; *p; ++p) ::SendMessageW(::GetFocus(), WM_CHAR, *p, 1);
  EXPECT_NE(-1, Text(0).Find(L"键入"));
}

// Minimised and restored, the main window gives the keys back to the box that had them.
TEST_F(MainWindowTools, KeysTypedAfterMinimiseAndRestoreReachTheBoxThatHadThem) {
  Box(1).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  Box(1).SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  Pump();
  ASSERT_EQ(Box(1).m_hWnd, ::GetFocus());
  main->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  Pump();
  ASSERT_TRUE(main->IsIconic());
  main->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  Pump();
  ASSERT_FALSE(main->IsIconic());
  EXPECT_EQ(Box(1).m_hWnd, ::GetFocus());
  EXPECT_EQ(Box(1).m_hWnd, CaretWindow());
  for (const wchar_t* p = L"xy"; *p; ++p) ::SendMessageW(::GetFocus(), WM_CHAR, *p, 1);
  EXPECT_STREQ(L"xy", Text(1));
}

// Moving the caret shows its format on the toolbar; that showing applies nothing, so a
// selection made with Shift and an arrow leaves the book as it was.
TEST_F(MainWindowTools, SelectingWithShiftAndAnArrowLeavesTheBookUnmodified) {
  Type(0, L"abc");
  Pump();
  const std::vector<CharItem> before = Chars(0);
  theApp.doc.bModified = 0;
  KeyWithShift(Box(0), VK_LEFT);
  KeyWithShift(Box(0), VK_LEFT);
  Pump();
  EXPECT_TRUE(Box(0).m_block.HasSelection());
  EXPECT_EQ(0, theApp.doc.bModified);
  ASSERT_EQ(before.size(), Chars(0).size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].nColor, Chars(0)[i].nColor) << i;
    EXPECT_EQ(before[i].nOutlineColor, Chars(0)[i].nOutlineColor) << i;
  }
}

TEST_F(MainWindowTools, CombosShowTheCaretsFormatAndOpenTheirLists) {
  CKwToolBarDlg& tools = Tools();
  CString strFace;
  tools.m_cmbFontName.GetText(strFace);
  EXPECT_STREQ(FontOfIndex(theApp.doc, theApp.curFormat.nFont).szFaceName, strFace);
  for (NS_KwWinCtrl::CKwComboBox* pCombo : {&tools.m_cmbFontName, &tools.m_cmbFontSize, &tools.m_cmbEffect})
    EXPECT_GT(ComboFieldTextPixels(*pCombo), 10) << pCombo->GetDlgCtrlID();
  // The main window's activation, still on its way, settles before the press.
  Pump();
  tools.m_cmbFontSize.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  Pump();
  EXPECT_TRUE(tools.m_cmbFontSize.IsDropped());
  EXPECT_TRUE(tools.m_cmbFontSize.GetDropDown()->IsWindowVisible());
  tools.m_cmbFontSize.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::ReleaseCapture();
  EXPECT_TRUE(Shoot(tools.m_hWnd, L"editing-toolbar-format.bmp"));
}

}  // namespace
