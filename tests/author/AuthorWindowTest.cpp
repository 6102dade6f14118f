// The scroll panel and the page canvas on real windows: the application object exists (as in the
// program, a global) but is never run; the test gives it a book and a parent window.
#include <gtest/gtest.h>

#include <algorithm>

#include "author/CPagoraApp.h"
#include "author/CPagoraAreaDlg.h"
#include "book/NewBook.h"
#include "bookview/CKwScrollPanel.h"
#include "bookview/CPagoraAreaShowDlg.h"
#include "controls/CKwSysCtrlFace.h"
#include "tests/author/CanvasFixture.h"

CPagoraApp theApp;

namespace {

class AuthorWindows : public CanvasFixture {
 protected:
  void SetUp() override {
    OpenParent();
    OpenPanel();
  }
  CRect WindowInPanel(CWnd& wnd) {
    CRect rc;
    wnd.GetWindowRect(&rc);
    panel.ScreenToClient(&rc);
    return rc;
  }
  // Marks each content page with its original number, so moves show.
  void NumberContentPages(int n) {
    while (static_cast<int>(Content().size()) < n)
      AppendPage(theApp.doc, theApp.doc.sections[SectionId::Content], BookType::Normal);
    for (int i = 0; i < n; ++i) Content()[i].strExtraInfo.Format(L"p%d", i);
  }
  CString Marks() {
    CString marks;
    for (const BookPage& page : Content()) marks += page.strExtraInfo;
    return marks;
  }

};

TEST_F(AuthorWindows, PanelShowsBarsOnlyWhenSmallerAndScrollsByItsOwnBarsOnly) {
  panel.MoveWindow(0, 0, 1200, 800);
  EXPECT_FALSE(panel.pHorzBar->IsWindowVisible());
  EXPECT_FALSE(panel.pVertBar->IsWindowVisible());
  EXPECT_EQ((1200 - 960) / 2, WindowInPanel(canvas).left);
  EXPECT_EQ(640, WindowInPanel(panel.navBar).top);
  EXPECT_FALSE(panel.imgBackground.IsValid());  // no "d:\AlbumBg.jpg" here

  panel.MoveWindow(0, 0, 500, 400);
  EXPECT_TRUE(panel.pHorzBar->IsWindowVisible());
  EXPECT_TRUE(panel.pVertBar->IsWindowVisible());
  EXPECT_EQ(0, WindowInPanel(canvas).left);

  panel.SendMessage(WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(panel.pHorzBar->m_hWnd));
  EXPECT_EQ(10, panel.nScrollX);
  EXPECT_EQ(-10, WindowInPanel(canvas).left);
  EXPECT_EQ(-10, WindowInPanel(panel.navBar).left);
  EXPECT_EQ(10, panel.pHorzBar->GetScrollPos());
  // A page is the height the horizontal bar leaves less one, up to where the navigation bar's
  // bottom meets the view's.
  panel.SendMessage(WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(panel.pVertBar->m_hWnd));
  const int nViewHeight = 400 - panel.cyHScroll;
  const int nPageY = std::min(nViewHeight - 1, 640 + 46 - nViewHeight);
  EXPECT_EQ(nPageY, panel.nScrollY);
  EXPECT_EQ(640 - nPageY, WindowInPanel(panel.navBar).top);

  // Another bar, or none: the positions stay.
  panel.SendMessage(WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(panel.pVertBar->m_hWnd));
  panel.SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
  panel.SendMessage(WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(panel.pHorzBar->m_hWnd));
  EXPECT_EQ(10, panel.nScrollX);
  EXPECT_EQ(nPageY, panel.nScrollY);

  panel.MoveWindow(0, 0, 0, 0);  // minimised: an empty page, no negative one
  SCROLLINFO si = {sizeof si, SIF_PAGE};
  ::GetScrollInfo(panel.pVertBar->m_hWnd, SB_CTL, &si);
  EXPECT_EQ(0u, si.nPage);
}

TEST_F(AuthorWindows, ShowPageOfAPageThatDoesNotExistKeepsThePosition) {
  NumberContentPages(2);
  canvas.ShowPage(SectionId::Content, 1);
  EXPECT_EQ(SectionId::Content, canvas.m_nSection);
  EXPECT_EQ(1, canvas.m_nPage);
  canvas.ShowPage(SectionId::Content, 2);
  canvas.ShowPage(SectionId::Count, 0);
  canvas.ShowPage(SectionId::Preface, -1);
  EXPECT_EQ(SectionId::Content, canvas.m_nSection);
  EXPECT_EQ(1, canvas.m_nPage);
}

TEST_F(AuthorWindows, AddPageInsertsAfterTheShownPageOrAppends) {
  NumberContentPages(3);
  canvas.ShowPage(SectionId::Content, 0);
  canvas.AddPage();
  EXPECT_EQ(L"p0p1p2", Marks());
  EXPECT_EQ(4u, Content().size());
  EXPECT_EQ(L"", Content()[1].strExtraInfo);
  EXPECT_EQ(1, canvas.m_nPage);
  canvas.ShowPage(SectionId::Content, 3);
  canvas.AddPage();
  EXPECT_EQ(5u, Content().size());
  EXPECT_EQ(L"p2", Content()[3].strExtraInfo);
  EXPECT_EQ(4, canvas.m_nPage);
}

TEST_F(AuthorWindows, DeletePageShowsThePageBeforeOrTheOneTakingItsPlace) {
  NumberContentPages(5);
  canvas.ShowPage(SectionId::Content, 3);
  canvas.DeletePage();
  EXPECT_EQ(L"p0p1p2p4", Marks());
  EXPECT_EQ(2, canvas.m_nPage);

  theApp.doc.bModified = 1;
  canvas.ShowPage(SectionId::Content, 0);
  canvas.DeletePage();
  EXPECT_EQ(L"p1p2p4", Marks());
  EXPECT_EQ(SectionId::Content, canvas.m_nSection);
  EXPECT_EQ(0, canvas.m_nPage);

  NumberContentPages(1);
  Content().resize(1);
  canvas.DeletePage();  // the last content page stays
  EXPECT_EQ(1u, Content().size());
}

}  // namespace
