// The toolbar's book dialogs on the real main window: the section background, the catalog editor,
// the catalog entry and the image picker, each started by its button and driven by a script; what
// reaches the book and the canvas afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include "author/CKwColorDlg.h"
#include "author/CKwTextEditWnd.h"
#include "author/CPagoraApp.h"
#include "author/CPagoraDlg.h"
#include "book/NewBook.h"
#include "bookview/CatalogText.h"
#include "controls/CKwSysCtrlFace.h"
#include "resources/author/resource.h"
#include "tests/SamplesDir.h"
#include "tests/author/MainWindowFixture.h"
#include "tests/author/ModalScript.h"
#include "tests/controls/Screenshot.h"
#include "tests/platform/framework/TempFolder.h"

CPagoraApp theApp;

namespace {

constexpr int kRedCell = 61;  // 0x0000FF in the palette, no section's default

BOOL CALLBACK MatchId(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<std::pair<int, HWND>*>(param);
  if (::GetDlgCtrlID(window) != found->first) return TRUE;
  found->second = window;
  return FALSE;
}

// A window with that id anywhere below `root` (the palette's cells sit on the palette).
HWND Descendant(HWND root, int id) {
  std::pair<int, HWND> found = {id, nullptr};
  ::EnumChildWindows(root, &MatchId, reinterpret_cast<LPARAM>(&found));
  return found.second;
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// A picture file of one colour.
CString WritePicture(const TempFolder& folder, const wchar_t* name, int w, int h, COLORREF cr) {
  const CString path = folder.Path(name);
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  HBRUSH brush = ::CreateSolidBrush(cr);
  const RECT all = {0, 0, w, h};
  ::FillRect(dc, &all, brush);
  ::DeleteObject(brush);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  EXPECT_TRUE(SaveBitmapFile(screen, bitmap, w, h, path.GetString()));
  ::ReleaseDC(nullptr, screen);
  ::DeleteObject(bitmap);
  return path;
}

class ToolBarDialogs : public MainWindowFixture {
 protected:
  void SetUp() override {
    theApp.strPickerDir.Empty();
    OpenMainWindowOverNewBook();
  }

  BookDocument& Doc() { return theApp.doc; }
  // Shows the page as a click on a tab or a page button would, the toolbar laid out for it.
  void Show(int nSection, int nPage) {
    Canvas().ShowPage(nSection, nPage);
    main->m_dlgToolBar.LayoutToolBar(nSection);
    Doc().bModified = 0;
  }
  // The button's click as the toolbar hears it; returns when its dialog has ended.
  INT_PTR Press(int id, ModalScript& script) {
    CKwToolBarDlg& toolbar = main->m_dlgToolBar;
    EXPECT_TRUE(toolbar.GetDlgItem(id)->IsWindowVisible()) << id;
    return script.Run([&] {
      toolbar.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                          reinterpret_cast<LPARAM>(toolbar.GetDlgItem(id)->m_hWnd));
      return INT_PTR(0);
    });
  }
  COLORREF CanvasPixel(int x, int y) {
    Pump();
    Canvas().UpdateWindow();
    HDC dc = ::GetDC(Canvas().m_hWnd);
    const COLORREF colour = ::GetPixel(dc, x, y);
    ::ReleaseDC(Canvas().m_hWnd, dc);
    return colour;
  }
  // A point of the cover (the right half of the canvas) below its text boxes.
  POINT CoverPoint() {
    RECT rc;
    Canvas().GetClientRect(&rc);
    return {rc.right * 3 / 4, rc.bottom * 3 / 5};
  }
  CString LinkText(size_t k) {
    CString text;
    Canvas().m_arrLinks.at(k).pWnd->GetWindowText(text);
    return text;
  }
  // What the canvas shows once its pending paints are done (nothing is invalidated here).
  void ShootCanvas(const wchar_t* name) {
    Pump();
    ::RedrawWindow(Canvas().m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rc;
    Canvas().GetWindowRect(&rc);
    EXPECT_TRUE(SaveSampleScreenshot(rc, name));
  }

};

TEST_F(ToolBarDialogs, SectionBackgroundRepaintsTheCanvasOnOkAndCancelKeepsTheSection) {
  Show(SectionId::Cover, 0);
  const COLORREF red = kPaletteColors[kRedCell];
  const BookSection before = Doc().sections[SectionId::Cover];
  ModalScript cancel;
  cancel.On(L"封面背景", [](HWND w) {
    SetCheckAndClick(w, IDC_BACK_COLORRADIO, true);
    ::SendMessageW(Descendant(w, kFirstColorCellId + kRedCell), BM_CLICK, 0, 0);
    ClickButton(w, IDCANCEL);
  });
  Press(IDC_BTN_BKIMAGE, cancel);
  EXPECT_EQ(before.crColor, Doc().sections[SectionId::Cover].crColor);
  EXPECT_EQ(0, Doc().bModified);

  ModalScript ok;
  ok.On(L"封面背景", [](HWND w) {
    SetCheckAndClick(w, IDC_BACK_COLORRADIO, true);
    ::SendMessageW(Descendant(w, kFirstColorCellId + kRedCell), BM_CLICK, 0, 0);
    ClickButton(w, IDOK);
  });
  Press(IDC_BTN_BKIMAGE, ok);
  const BookSection& cover = Doc().sections[SectionId::Cover];
  EXPECT_EQ(red, cover.crColor);
  EXPECT_EQ(1, cover.bUseColor);
  EXPECT_EQ(0, cover.bHasImage);
  EXPECT_EQ(1, Doc().bModified);
  const POINT pt = CoverPoint();
  EXPECT_EQ(red, CanvasPixel(pt.x, pt.y));
  ShootCanvas(L"toolbar-cover-background.bmp");
}

TEST_F(ToolBarDialogs, TheBackgroundDialogIsTitledAfterTheShownSection) {
  Show(SectionId::Preface, 0);
  ModalScript script;
  script.On(L"序言背景", [](HWND w) {
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, IDC_BACK_IMAGECHECK)));
    ClickButton(w, IDOK);
  });
  Press(IDC_BTN_BKIMAGE, script);
  EXPECT_EQ(0, Doc().bModified);  // nothing changed
}

TEST_F(ToolBarDialogs, CatalogEditorOkRebuildsTheLinksAndCancelKeepsThem) {
  AppendPage(Doc(), Doc().sections[SectionId::Content], BookType::Normal);
  CatalogTextOf(Doc()) = L"000206Second\n";
  Show(SectionId::Catlog, 0);
  ASSERT_EQ(1u, Canvas().m_arrLinks.size());

  ModalScript cancel;
  cancel.On(L"目录编辑", [](HWND w) {
    ClickButton(w, IDC_INDEX_ADD);
  });
  cancel.On(L"添加目录", [](HWND w) {
    ::SetDlgItemTextW(w, IDC_INDEX_TITLE, L"第一章");
    ::SendDlgItemMessageW(w, IDC_INDEX_PAGE, CB_SETCURSEL, 0, 0);
    ClickButton(w, IDOK);
  });
  cancel.On(L"目录编辑", [](HWND w) { ClickButton(w, IDCANCEL); });
  Press(IDC_BTN_INDEXEDIT, cancel);
  EXPECT_EQ(CString(L"000206Second\n"), CatalogTextOf(Doc()));
  EXPECT_EQ(0, Doc().bModified);
  ASSERT_EQ(1u, Canvas().m_arrLinks.size());

  ModalScript ok;
  ok.On(L"目录编辑", [](HWND w) { ClickButton(w, IDC_INDEX_ADD); });
  ok.On(L"添加目录", [](HWND w) {
    ::SetDlgItemTextW(w, IDC_INDEX_TITLE, L"第一章");
    ::SendDlgItemMessageW(w, IDC_INDEX_PAGE, CB_SETCURSEL, 0, 0);
    ClickButton(w, IDOK);
  });
  ok.On(L"目录编辑", [](HWND w) { ClickButton(w, IDOK); });
  Press(IDC_BTN_INDEXEDIT, ok);
  EXPECT_EQ(CString(L"000106第一章\n000206Second\n"), CatalogTextOf(Doc()));
  EXPECT_EQ(1, Doc().bModified);
  ASSERT_EQ(2u, Canvas().m_arrLinks.size());
  EXPECT_EQ(0, LinkText(0).Find(L"1. 第一章..."));
  EXPECT_EQ(0, LinkText(1).Find(L"2. Second..."));
  EXPECT_EQ(CString(L"2"), LinkText(1).Right(1));
  ShootCanvas(L"toolbar-catalog-links.bmp");
}

TEST_F(ToolBarDialogs, CatalogEntryProposesTheFirstLineOfTheShownPage) {
  AppendPage(Doc(), Doc().sections[SectionId::Content], BookType::Normal);
  CatalogTextOf(Doc()) = L"000105First\n";
  Show(SectionId::Content, 1);
  ASSERT_FALSE(Canvas().m_arrTextBoxes.empty());
  auto* box = static_cast<CKwTextEditWnd*>(Canvas().m_arrTextBoxes[0].pWnd);
  for (wchar_t ch : std::wstring(L"第二章\n正文")) box->SendMessage(WM_CHAR, ch == L'\n' ? VK_RETURN : ch, 1);
  EXPECT_EQ(CString(L"第二章"), Canvas().GetFirstLineText());

  ModalScript cancel;
  cancel.On(L"添加本页目录索引", [](HWND w) {
    EXPECT_EQ(L"第二章", ItemText(w, IDC_INDEX_TITLE));
    ClickButton(w, IDCANCEL);
  });
  Doc().bModified = 0;
  Press(IDC_BTN_INDEXCREATE, cancel);
  EXPECT_EQ(CString(L"000105First\n"), CatalogTextOf(Doc()));
  EXPECT_EQ(0, Doc().bModified);

  ModalScript ok;
  ok.On(L"添加本页目录索引", [](HWND w) { ClickButton(w, IDOK); });
  Press(IDC_BTN_INDEXCREATE, ok);
  EXPECT_EQ(CString(L"000105First\n000206第二章\n"), CatalogTextOf(Doc()));
  EXPECT_EQ(1, Doc().bModified);
}

TEST_F(ToolBarDialogs, PickedPicturesFillTheAlbumsPages) {
  NewBook(Doc(), BookType::Album);
  main->m_dlgToolBar.LayoutToolBar(SectionId::Content);
  TempFolder folder;
  WritePicture(folder, L"a.bmp", 40, 30, RGB(255, 0, 0));
  WritePicture(folder, L"b.bmp", 60, 30, RGB(0, 0, 255));
  theApp.strPickerDir = folder.Path(L"");
  Show(SectionId::Content, 0);

  ModalScript cancel;
  cancel.On(L"选择图片", [](HWND w) { ClickButton(w, IDCANCEL); });
  Press(IDC_BTN_INSERTIMAGE, cancel);
  EXPECT_EQ(1u, Doc().sections[SectionId::Content].arrPages.size());
  EXPECT_EQ(0, Doc().bModified);

  ModalScript ok;
  ok.On(L"选择图片", [](HWND w) {
    auto* list = static_cast<CKwDirListCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(w, IDC_PICK_FILES)));
    WaitForLoader(*list);
    ASSERT_EQ(2, list->GetItemCount());
    for (int i = 0; i < 2; ++i) list->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    ClickButton(w, IDC_PICK_CHOOSE);
  });
  Press(IDC_BTN_INSERTIMAGE, ok);
  const std::vector<BookPage>& pages = Doc().sections[SectionId::Content].arrPages;
  ASSERT_EQ(2u, pages.size());
  EXPECT_EQ(40, pages[0].arrImage[0].GetWidth());
  EXPECT_EQ(60, pages[1].arrImage[0].GetWidth());
  EXPECT_EQ(1, Canvas().m_nPage);
  EXPECT_EQ(1, Doc().bModified);
}

// The window of the calling thread's caret, if it has one.
HWND CaretWindow() {
  GUITHREADINFO info = {sizeof info};
  EXPECT_TRUE(::GetGUIThreadInfo(::GetCurrentThreadId(), &info));
  return info.hwndCaret;
}

// A toolbar dialog leaves the keys on its button (Space opens it again): the text box that had
// them shows no caret, so nothing on the screen says that typing goes into the text.
TEST_F(ToolBarDialogs, AfterADialogTheKeysStayOnItsButtonAndTheTextBoxShowsNoCaret) {
  main->ShowWindow(SW_SHOW);
  Show(SectionId::Content, 0);
  ASSERT_FALSE(Canvas().m_arrTextBoxes.empty());
  CWnd* box = Canvas().m_arrTextBoxes[0].pWnd;
  const struct {
    int nButton;
    const wchar_t* title;
  } cases[] = {{IDC_BTN_INDEXCREATE, L"添加本页目录索引"}, {IDC_BTN_BKIMAGE, L"正文背景"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.nButton);
    box->SetFocus();
    ASSERT_EQ(box->m_hWnd, CaretWindow()) << "the box shows its caret while it has the keys";
    ModalScript cancel;
    cancel.On(c.title, [](HWND w) { ClickButton(w, IDCANCEL); });
    Press(c.nButton, cancel);
    EXPECT_EQ(main->m_dlgToolBar.GetDlgItem(c.nButton)->m_hWnd, ::GetFocus());
    EXPECT_NE(box->m_hWnd, CaretWindow());
    ShootCanvas(L"toolbar-dialog-no-caret.bmp");
  }
}

// Enter and Escape in a panel (after a toolbar dialog ended, say) reach it as its default OK and
// Cancel: no panel of the main window ends (hides) itself.
TEST_F(ToolBarDialogs, NoPanelOfTheMainWindowEndsOnEnterOrEscape) {
  main->ShowWindow(SW_SHOW);
  NewBook(theApp.doc, BookType::MusicBox);
  Show(SectionId::Content, 0);
  Canvas().m_dlgMusicBox.m_wndAnim.m_bAnimate = FALSE;  // no frames: the pumps below end
  Pump();
  CDialog* const panels[] = {&main->m_dlgToolBar, &main->m_dlgIndex, &main->m_scrollPanel.navBar, &Canvas(),
                             &Canvas().m_dlgMusicBox};
  for (CDialog* pPanel : panels) {
    SCOPED_TRACE(testing::Message() << "panel " << pPanel->GetDlgCtrlID());
    ASSERT_TRUE(pPanel->IsWindowVisible());
    for (WPARAM nId : {IDOK, IDCANCEL}) {
      pPanel->SendMessage(WM_COMMAND, nId, 0);
      Pump();
      EXPECT_TRUE(pPanel->IsWindowVisible()) << nId;
    }
  }
  EXPECT_TRUE(main->IsWindowVisible());
}

}  // namespace
