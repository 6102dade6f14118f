/*
 * Makes and removes the windows that lie over a shown page. The two builders append each new
 * window with its rectangle to a list the caller keeps, and the destroy functions walk that list
 * to free them. Flash windows go through DestroyFlashWindows, which ends their movies before
 * handing the list to DestroyPageChildWindows. The music-box panel is different: it is only moved,
 * shown or hidden here, and its object belongs to the caller.
 */
#include "bookview/PageChildren.h"

#include "bookview/CHyperLink.h"
#include "bookview/CKwAudioEditDlg.h"
#include "bookview/CKwFlashEditWnd.h"
#include "bookview/CatalogLinkLayout.h"

namespace {
constexpr int kCatalogFontSize = 16;
}  // namespace

void DestroyPageChildWindows(std::vector<SKwPageChild>& children) {
  for (SKwPageChild& child : children) {
    // The window is destroyed while its object still exists, and only then is the object freed.
    // The pointers left in the list dangle until clear() drops them.
    child.pWnd->DestroyWindow();
    delete child.pWnd;
  }
  children.clear();
}

void BuildCatalogLinks(CWnd* pParent, const ProgramPage& page, ProgramDocument& doc,
                       int nLinePitch, std::vector<SKwPageChild>& links) {
  // The font is settled before the layout because its height is one of the layout's inputs.
  const int nFont = FindOrAddSizedFont(doc, kCatalogFontSize, FW_NORMAL);
  const std::vector<CatalogLinkItem> items = LayoutCatalogLinks(
      page.strExtraInfo, doc.rcLeftText, doc.rcRightText, nLinePitch, doc.arrFonts[nFont].nHeight);
  if (items.empty()) return;
  CFont font;
  font.CreateFontIndirect(&doc.arrFonts[nFont].lf);
  for (const CatalogLinkItem& item : items) {
    CHyperLink* pLink = new CHyperLink;
    pLink->CreateLink(pParent, item.strLabel, item.rc, item.nPage);
    pLink->SetLinkFont(&font);
    pLink->ShowWindow(SW_SHOW);
    SKwPageChild child;
    child.rc = item.rc;
    child.pWnd = pLink;
    links.push_back(child);
  }
}

void BuildFlashWindows(CWnd* pParent, const ProgramPage& page, std::vector<SKwPageChild>& flashes,
                       int& nCount) {
  for (size_t j = 0; j < page.arrFlashRect.size(); ++j) {
    const RECT& rc = page.arrFlashRect[j];
    CKwFlashEditWnd* pFlash = new CKwFlashEditWnd;
    // The id follows the running count, not j, so a call that starts with a count of 2 gives its
    // first window id 3226.
    pFlash->CreateElement(rc, pParent, kFlashFirstId + static_cast<UINT>(nCount));
    // Rectangles and movies are matched by index. A rectangle beyond the end of the movie list
    // still gets its window, with an empty movie path and without the call that shows the inner
    // player.
    const CString strMovie = j < page.arrFlash.size() ? page.arrFlash[j].strWorkPath : CString();
    pFlash->m_flash.SetMovie(strMovie);
    if (!strMovie.IsEmpty()) pFlash->m_flash.ShowWindow(SW_SHOW);
    SKwPageChild child;
    child.rc = rc;
    child.pWnd = pFlash;
    flashes.push_back(child);
    pFlash->ShowWindow(SW_SHOW);
    ++nCount;
  }
}

void DestroyFlashWindows(std::vector<SKwPageChild>& flashes, int& nCount) {
  for (SKwPageChild& child : flashes) {
    // The cast holds only for lists filled by BuildFlashWindows; a list of links must not be
    // passed here.
    CKwFlashEditWnd* pFlash = static_cast<CKwFlashEditWnd*>(child.pWnd);
    pFlash->m_flash.Stop();
    pFlash->m_flash.SetMovie(L"");
  }
  DestroyPageChildWindows(flashes);
  nCount = 0;
}

void ShowMusicBoxOverText(CKwAudioEditDlg& panel, const ProgramDocument& doc) {
  if (!panel.m_hWnd) return;
  panel.MoveWindow(doc.rcLeftText.left, doc.rcLeftText.top, doc.rcRightText.right - doc.rcLeftText.left,
                   doc.rcLeftText.bottom - doc.rcLeftText.top, TRUE);
  panel.m_wndAnim.m_bAnimate = TRUE;
  panel.ShowWindow(SW_SHOW);
}

void HideMusicBox(CKwAudioEditDlg& panel) {
  if (!panel.m_hWnd) return;
  panel.m_wndAnim.m_bAnimate = FALSE;
  panel.ShowWindow(SW_HIDE);
}
