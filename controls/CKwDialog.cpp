/*
 * Draws a dialog's frame in place of the system's and handles the mouse on it: caption, icon,
 * boxes, a small tool bar in the caption, bottom band and border. The caption bits are taken off
 * the window early, so later decisions read the saved style m_dwStyle. WM_NCPAINT leads to
 * PaintNonClient, where DrawFrame first computes the frame rectangles in window coordinates; hit
 * testing and the mouse handlers then reuse those rectangles. A press on a box or tool-bar record
 * captures the mouse, which brings its release to OnLButtonUp as a client message, and there the
 * command is issued. The face m_pFace supplies bitmaps, colours and fonts when set, with copies
 * taken from the default face as fallback.
 */
#include "controls/CKwDialog.h"

#include <algorithm>

#include "controls/CKwToolTips.h"
#include "controls/CMenuHook.h"
#include "controls/KwDrawing.h"
#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"
#include "controls/SkinDialogControls.h"
#include "controls/StringDictionary.h"
#include "platform/framework/AfxModule.h"

namespace NS_KwWinCtrl {

// Called at the end of skinning in OnInitDialog, when the controls already have their face but the
// title is not yet translated. Null means no call.
KwAfterSkinProc g_pfnAfterSkinDialog = nullptr;

namespace {

// The skinned frame's sizes in pixels, which GetDialogFrameMetrics hands out. The client rectangle
// and the painted rectangles both derive from them, so a change here moves both together.
constexpr int kSkinnedCaption = 28;
constexpr int kSkinnedBand = 6;
constexpr int kSkinnedToolBar = 22;
// The band's height without skin bitmaps; the plain caption takes its height from the system
// instead.
constexpr int kPlainBand = 5;
// Side of the square in the bottom right corner that HitTest reports as the resize corner. It is
// larger than the rectangle DrawBottomBand computes for the grip.
constexpr int kGripSquare = 15;
constexpr int kToolBarButton = 22;
#ifdef PAGORA_READER_BUILD
constexpr UINT kSystemMenuId = 150;
// The window icon of a caption without face bitmaps: (3, top) to (caption - inset, caption - bottom).
constexpr int kPlainIconTop = 4;
// Both insets are subtracted from the caption height, so the icon grows with it: a caption of 23
// pixels gives a right edge at 20 and a bottom edge at 21.
constexpr int kPlainIconRightInset = 3;
constexpr int kPlainIconBottomInset = 2;
// The caption tool-bar strip ends at per-item * items + base.
constexpr int kStripPerItem = 36;
// The sum is an x position in the window, not a width: two records give 36 * 2 + 16 = 88.
constexpr int kStripBase = 16;
#else
constexpr UINT kSystemMenuId = 508;
constexpr int kPlainIconTop = 5;
constexpr int kPlainIconRightInset = 5;
constexpr int kPlainIconBottomInset = 3;
constexpr int kStripPerItem = 23;
constexpr int kStripBase = 42;
#endif

// Boxes by index: the caption icon and the three caption boxes share the flag arrays.
enum { kIconBox = 0, kCloseBox = 1, kMaxBox = 2, kMinBox = 3 };
// Image groups of m_hBox.
enum { kCloseImages = 0, kMaxImages = 1, kMinImages = 2, kRestoreImages = 3, kIconImages = 4 };
// The image's index inside a group, in the same order as the face's bitmap slots: a group that
// starts at slot 20 has its disabled image at 23.
enum { kBoxNormal = 0, kBoxPressed = 1, kBoxHover = 2, kBoxDisabled = 3 };

// Insets of the rounded corners, for the rows 0..4 from each end.
constexpr int kCornerInset[5] = {5, 3, 2, 1, 1};

}  // namespace

// Either of the two style bits is enough for a caption and a band; without both, all three sizes
// are zero. Only the skinned frame has a tool-bar height.
KwDialogFrameMetrics GetDialogFrameMetrics(DWORD style, BOOL bSkinned) {
  if (!(style & (WS_BORDER | WS_DLGFRAME))) return {0, 0, 0};
  if (bSkinned) return {kSkinnedCaption, kSkinnedBand, kSkinnedToolBar};
  return {::GetSystemMetrics(SM_CYCAPTION), kPlainBand, 0};
}

// Expects the client rectangle the default WM_NCCALCSIZE handling left for a window without
// caption bits, and cuts caption and band out of it. Skinned, with a border of 8, (8,8)-(292,192)
// becomes (6,34)-(294,188): top 8 + 28 - 2, bottom 192 + 2 - 6.
void AdjustDialogClientRect(RECT* rect, DWORD style, BOOL bSkinned, int nBorderWidth,
                            const KwDialogFrameMetrics& metrics) {
  const BOOL captionBits = (style & (WS_BORDER | WS_DLGFRAME)) != 0;
  if (bSkinned) {
    // Only a border wider than one pixel has room to give two pixels of it back to the client.
    if (nBorderWidth > 1) {
      rect->left -= 2;
      rect->right += 2;
      rect->bottom += 2;
    }
    if (captionBits) {
      rect->top += metrics.nCaption - 2;
      rect->bottom -= metrics.nBand;
    }
  } else if (captionBits) {
    // The plain frame widens the client whatever the border width. With a band of 5 the bottom
    // moves up by 3.
    rect->left -= 2;
    rect->right += 2;
    rect->top += metrics.nCaption - 2;
    rect->bottom += 2 - metrics.nBand;
  }
}

// Starts from the full-width middle rows and adds five one-pixel rows at each end, each shortened
// by its inset. For a width of 100 the first row covers x = 5 to 94 and the fifth x = 1 to 98. The
// returned region belongs to the caller until it is passed on to SetWindowRgn.
HRGN CreateRoundedWindowRegion(int width, int height) {
  HRGN region = ::CreateRectRgn(0, 5, width, height - 5);
  for (int i = 0; i < 5; ++i) {
    const int t = kCornerInset[i];
    HRGN top = ::CreateRectRgn(t, i, width - t, i + 1);
    HRGN bottom = ::CreateRectRgn(t, height - i - 1, width - t, height - i);
    ::CombineRgn(region, region, top, RGN_OR);
    ::CombineRgn(region, region, bottom, RGN_OR);
    ::DeleteObject(top);
    ::DeleteObject(bottom);
  }
  return region;
}

IMPLEMENT_DYNCREATE(CKwDialog, CDialog)

BEGIN_MESSAGE_MAP(CKwDialog, CDialog)
  ON_WM_PAINT()
  ON_WM_CTLCOLOR()
  ON_WM_NCACTIVATE()
  ON_WM_ACTIVATE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_NCMOUSEMOVE()
  ON_MESSAGE(WM_NCMOUSELEAVE, &CKwDialog::OnNcMouseLeave)
  ON_MESSAGE(WM_EXITMENULOOP, &CKwDialog::OnExitMenuLoop)
  ON_WM_NCCALCSIZE()
  ON_WM_NCHITTEST()
  ON_WM_SIZE()
  ON_WM_CREATE()
  ON_WM_INITMENUPOPUP()
  ON_WM_MEASUREITEM()
  ON_WM_NCRBUTTONDOWN()
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CKwDialog::OnSetFace)
  ON_MESSAGE(WM_KWSKIN_ADDCTRLTIP, &CKwDialog::OnAddCtrlTip)
  ON_COMMAND_RANGE(0xF001, 0xF006, &CKwDialog::OnSysMenuCommand)
END_MESSAGE_MAP()

CKwDialog::CKwDialog() : CKwDialog(0) {}

// Takes copies of the default face's colours and bitmap handles for drawing while no face is set.
// The icon images, group 4 of m_hBox, are not filled here but in OnInitDialog.
CKwDialog::CKwDialog(UINT nIDTemplate) : CDialog(nIDTemplate) {
  CKwSysCtrlFace* face = GetDefaultFace();
  m_brushBack.CreateSolidBrush(face->crColor[IDS_COLOR_DLG]);
  m_crCaptionText[0] = face->crColor[IDS_COLOR_CAPTIONTEXT];
  m_crCaptionText[1] = face->crColor[IDS_COLOR_INACTIVECAPTIONTEXT];
  m_crBorder[0] = face->crColor[IDS_COLOR_ACTIVEBORDER];
  m_crBorder[1] = face->crColor[IDS_COLOR_INACTIVEBORDER];
  m_hCaption[0] = m_hCaption[1] = face->hBitmap[64];
  // First slot of the close, maximise, minimise and restore images, in group order. The minimise
  // group's pressed image, for example, is slot 24 + 1 = 25.
  static const int kFirstSlot[4] = {16, 20, 24, 32};
  for (int group = 0; group < 4; ++group)
    for (int state = 0; state < 4; ++state)
      m_hBox[group][state] = face->hBitmap[kFirstSlot[group] + state];
}

// The bitmaps copied from the face are not deleted, since they are the face's handles. The system
// menu was loaded from resources and is not attached to the window, so it has to be destroyed
// here.
CKwDialog::~CKwDialog() {
  if (::IsMenu(m_hSystemMenu)) ::DestroyMenu(m_hSystemMenu);
  m_brushBack.DeleteObject();
  m_font.DeleteObject();
  // Does nothing after a normal WM_DESTROY, where DefWindowProc has already detached the face and
  // cleared the pointer.
  if (m_pFace) DetachWindowFromFace(m_pFace, this);
  m_pFace = nullptr;
  for (int i = 0; i < m_arrToolBar.GetSize(); ++i) {
    delete m_arrToolBar[i].pToolTips;
    m_arrToolBar[i].pToolTips = nullptr;
  }
}

CKwSysCtrlFace* CKwDialog::PaintingFace() const { return FaceOrCurrent(m_pFace); }

// Runs when the window handle is attached, before the dialog is initialised. The style must be
// saved before the caption bits are cleared: the metrics, the drawing and the hit tests all ask
// m_dwStyle whether there is a caption, and the live style no longer tells.
void CKwDialog::PreSubclassWindow() {
  m_dwStyle = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
  ModifyStyle(WS_CAPTION, 0);
  if (m_dwStyle & WS_THICKFRAME)
    m_nBorderWidth = ::GetSystemMetrics(SM_CXFRAME);
  else if (m_dwStyle & WS_BORDER)
    m_nBorderWidth = ::GetSystemMetrics(SM_CXBORDER);
  else
    m_nBorderWidth = 0;
  m_metrics = GetDialogFrameMetrics(m_dwStyle, bFaceCaption);
  CDialog::PreSubclassWindow();
}

// The order matters: the tip window exists before the controls are skinned because OnAddCtrlTip
// adds tools to it, and the face is settled before it is passed to the controls and the hook.
BOOL CKwDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_toolTip.m_hWnd) m_toolTip.Create(this);
  m_toolTip.SetFace(PaintingFace());
  CKwSysCtrlFace* current = GetDefaultFace();
  if (bFaceCaption) {
    // The icon's four images and the strip's three pieces are loaded only for a skinned caption;
    // without them the drawing methods fall back to the window's icon and plain colours.
    for (int state = 0; state < 4; ++state) m_hBox[kIconImages][state] = current->hBitmap[149 + state];
    m_hStatusBar = current->hBitmap[157];
    for (int i = 0; i < 3; ++i) m_hToolBarStrip[i] = current->hBitmap[163 + i];
  } else {
    m_hStatusBar = nullptr;
    for (HBITMAP& strip : m_hToolBarStrip) strip = nullptr;
  }
  HMENU menuBar = ::GetMenu(m_hWnd);
  if (::IsMenu(menuBar)) m_menuBar.LoadOwnerDrawMenu(menuBar, FALSE);
  // A face set before initialisation is kept; otherwise the dialog joins the current default face.
  if (!m_pFace) ChangeWindowFace(this, m_pFace, current);
  SkinDialogControls(this, m_pFace);
  if (g_pfnAfterSkinDialog) g_pfnAfterSkinDialog(this, m_pFace);
  CString text;
  GetWindowText(text);
  // The title itself is the lookup key. Setting it also repaints the frame through DefWindowProc.
  SetWindowText(TranslateText(text));
  // Both caption bits and the system-menu bit are required. With any of them missing the handle
  // stays null and ShowSystemMenu returns at once.
  if ((m_dwStyle & WS_CAPTION) == WS_CAPTION && (m_dwStyle & WS_SYSMENU))
    m_hSystemMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kSystemMenuId));
  else
    m_hSystemMenu = nullptr;
  // Covers the records present at this moment; a record added to m_arrToolBar later gets no tip
  // window from here.
  CreateToolBarTips();
  return TRUE;
}

// Gives each caption record a tip window of its own. Record rectangles are in window coordinates
// while a tool needs client ones, so the client's offset in the window is subtracted: with the
// client at (3,31), a record at (30,3)-(52,25) becomes (27,-28)-(49,-6).
void CKwDialog::CreateToolBarTips() {
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  ClientToScreen(&client);
  const CPoint clientOrigin(client.left - window.left, client.top - window.top);
  for (int i = 0; i < m_arrToolBar.GetSize(); ++i) {
    SKwCaptionToolBar& record = m_arrToolBar[i];
    record.pToolTips = new CKwToolTips;
    // A tip that could not be created stays in the record without a window; ShowRecordTip tests
    // for that and the destructor still deletes it.
    if (!record.pToolTips->Create(this, TTS_ALWAYSTIP)) continue;
    // The caption lies above the client area, so the tool's rectangle has negative client
    // coordinates; the tip is shown by tracking while the pointer hovers the button.
    CRect rect(record.rect);
    rect.OffsetRect(-clientOrigin.x, -clientOrigin.y);
    record.pToolTips->AddTool(&rect, record.nMessage, record.strTip);
    // The tool is found again by m_hWnd and the record's message number, so uId must equal the id
    // given to AddTool. The flags switch it to tracking, which ShowRecordTip relies on.
    TOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_SUBCLASS | TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = m_hWnd;
    info.uId = record.nMessage;
    info.rect = rect;
    info.lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(record.strTip));
    record.pToolTips->SendMessage(TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info));
  }
}

// Ending a dialog hides it, so Enter in a dialog embedded as a child would make that page vanish
// from its parent. OnCancel keeps Esc from doing the same.
void CKwDialog::OnOK() {
  if (!(GetStyle() & WS_CHILD)) CDialog::OnOK();
}

void CKwDialog::OnCancel() {
  if (!(GetStyle() & WS_CHILD)) CDialog::OnCancel();
}

// Tips see each message first. Enter on a focused button is then turned into a mouse click on that
// button, and the dialog's default button does not get the key.
BOOL CKwDialog::PreTranslateMessage(MSG* pMsg) {
  if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(pMsg);
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_RETURN &&
      pMsg->hwnd != m_hWnd && (::SendMessageW(pMsg->hwnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
    RECT rect;
    ::GetWindowRect(pMsg->hwnd, &rect);
    // The click needs a point inside the button, so its centre is used: a button at
    // (100,200)-(180,224) on the screen gives (140,212), then converted to its client coordinates.
    // Key down becomes the press and key up the release; both are needed for a click.
    POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ::ScreenToClient(pMsg->hwnd, &centre);
    ::SendMessageW(pMsg->hwnd, pMsg->message == WM_KEYDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP,
                   MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

// Returns the face used before. Client area and frame are repainted separately, because
// RedrawWindow without RDW_FRAME does not ask for the frame; with bRedraw FALSE neither is
// painted.
CKwSysCtrlFace* CKwDialog::SetFace(CKwSysCtrlFace* pFace, BOOL bRedraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, pFace);
  if (m_hWnd && bRedraw)
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  RedrawNonClient(bRedraw);
  return previous;
}

// The message carries the redraw flag in wParam and the face pointer in lParam.
LRESULT CKwDialog::OnSetFace(WPARAM wParam, LPARAM lParam) {
  SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam), static_cast<BOOL>(wParam));
  return 1;
}

// m_hIcon is what the frame draws and tests for, while WM_SETICON tells the system. The dialog
// does not destroy the icon, so the caller has to keep it alive as long as it is in use.
void CKwDialog::SetDialogIcon(HICON hIcon) {
  m_hIcon = hIcon;
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
  if (m_hWnd) {
    SendMessage(WM_NCPAINT);
    SendMessage(WM_PAINT);
  }
}

void CKwDialog::RedrawNonClient(BOOL bRedraw) {
  if (m_hWnd && bRedraw) SendMessage(WM_NCPAINT);
}

// The last stop for messages the map does not handle, and the way WM_NCPAINT gets to
// PaintNonClient. At WM_DESTROY the face is detached while the window handle is still valid.
LRESULT CKwDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    if (m_pFace) DetachWindowFromFace(m_pFace, this);
    m_pFace = nullptr;
  } else if (message == WM_MENUCHAR) {
    return CDialog::DefWindowProc(message, wParam, lParam);
  } else if (message == WM_SIZING) {
    InvalidateRect(&m_rcGrip, TRUE);
  }
  // The system never paints this frame: a plain frame would show through the skin.
  LRESULT result = 0;
  if (message != WM_NCPAINT) result = CDialog::DefWindowProc(message, wParam, lParam);
  // Painting comes after the default handling: for WM_SETTEXT the new title is then stored for
  // DrawCaptionText to read, and whatever the default handling drew on the frame is covered.
  if (m_hWnd && (message == WM_SETTEXT || message == WM_NCPAINT || message == WM_NCACTIVATE))
    PaintNonClient();
  return result;
}

// Composes the whole frame in a bitmap and copies it in one step, which avoids flicker. The client
// rectangle is moved into window coordinates, the ones a window DC uses, and excluded from
// clipping so that the copy leaves the client's pixels alone.
void CKwDialog::PaintNonClient() {
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  ClientToScreen(&client);
  client.OffsetRect(-window.left, -window.top);
  const int width = window.Width(), height = window.Height();
  if (width <= 0 || height <= 0) return;
  HDC windowDC = ::GetWindowDC(m_hWnd);
  if (!windowDC) return;
  ::ExcludeClipRect(windowDC, client.left, client.top, client.right, client.bottom);
  CDC memory;
  memory.Attach(::CreateCompatibleDC(windowDC));
  HBITMAP canvas = ::CreateCompatibleBitmap(windowDC, width, height);
  HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), canvas);
  DrawFrame(&memory);
  // A minimised bar has no menu bar; the system still gives its items places there.
  HMENU menuBar = IsIconic() ? nullptr : ::GetMenu(m_hWnd);
  // The menu bar lies in the non-client area too, and since the system does not paint it, its
  // items are drawn here on top of the frame.
  if (::IsMenu(menuBar)) {
    const int count = ::GetMenuItemCount(menuBar);
    for (int i = 0; i < count; ++i)
      CKwNewMenu::DrawMenuBarItem(i, &memory, nullptr, CMenu::FromHandle(menuBar), this);
  }
  ::BitBlt(windowDC, 0, 0, width, height, memory.GetSafeHdc(), 0, 0, SRCCOPY);
  ::SelectObject(memory.GetSafeHdc(), old);
  ::DeleteObject(canvas);
  ::DeleteDC(memory.Detach());
  ::ReleaseDC(m_hWnd, windowDC);
}

// Sets the rectangles that painting and hit testing share, in window coordinates. They stay as
// computed until the next frame painting, so a change to icon, records or metrics shows in the hit
// tests only after a repaint.
void CKwDialog::ComputeFrameRects(int width, int height) {
  // A minimised window is a bar of the system's height, all of it caption: no band, no tool bar.
  const BOOL bIconic = IsIconic();
  const int caption = bIconic ? height - 2 : m_metrics.nCaption;
  m_rcCaption.SetRect(1, 1, width - 1, caption + 1);
  if (!m_hIcon) {
    // Without an icon the rectangle is empty at x = 8, yet its right edge still positions what
    // follows: the tool-bar strip then starts at 10.
    m_rcIcon.SetRect(8, 0, 8, 0);
  } else if (bFaceCaption) {
    // Centres a 20 pixel icon in the caption, which starts at row 1: for a caption of 28, top =
    // (28 - 20) / 2 + 1 = 5.
    const int top = (caption - 20) / 2 + 1;
    m_rcIcon.SetRect(5, top, 25, top + 20);
  } else {
    m_rcIcon.SetRect(3, kPlainIconTop, caption - kPlainIconRightInset, caption - kPlainIconBottomInset);
  }
  // Without a close image the boxes have no size.
  int boxWidth = 0, boxHeight = 0;
  // The close image's size serves for all three boxes, so their images should have equal sizes.
  BitmapSize(m_pFace ? m_pFace->hBitmap[16] : m_hBox[kCloseImages][kBoxNormal], &boxWidth,
             &boxHeight);
  int top = m_rcCaption.top + (caption - boxHeight) / 2;
  if (bFaceCaption && !bIconic) top -= 2;
  const int bottom = top + boxHeight;
  // The boxes are laid out from the right edge leftwards. In a window 300 wide with images 18
  // wide, close covers 278 to 296, maximise 258 to 276 and minimise 239 to 257.
  m_rcClose.SetRect(m_rcCaption.right - 3 - boxWidth, top, m_rcCaption.right - 3, bottom);
  m_rcMax.SetRect(m_rcClose.left - 2 - boxWidth, top, m_rcClose.left - 2, bottom);
  m_rcMin.SetRect(m_rcMax.left - 1 - boxWidth, top, m_rcMax.left - 1, bottom);
  m_rcBand.SetRect(1, height - m_metrics.nBand - 1, width - 1, height - 1);
  const int stripLeft = m_rcIcon.right + 2;
  // Without records the strip has no width, and the title starts 10 pixels after the strip's left
  // edge.
  const INT_PTR records = bIconic ? 0 : m_arrToolBar.GetSize();
  const int stripRight =
      records > 0 ? kStripPerItem * static_cast<int>(records) + kStripBase : stripLeft;
  m_rcToolBar.SetRect(stripLeft, 3, stripRight, m_metrics.nToolBar + 3);
}

// Paints back to front: background, icon, tool bar, title, boxes, band and finally the border. The
// rectangles have to be computed first, as each of these steps reads them.
void CKwDialog::DrawFrame(CDC* pDC) {
  CRect window;
  GetWindowRect(&window);
  const int width = window.Width(), height = window.Height();
  ComputeFrameRects(width, height);
  // A popup with a system menu gets a caption even when its style lacks the caption bits.
  const BOOL hasCaption = (m_dwStyle & WS_CAPTION) == WS_CAPTION ||
                          ((m_dwStyle & WS_POPUP) && (m_dwStyle & WS_SYSMENU));
  if (hasCaption) {
    HBITMAP background = m_pFace ? m_pFace->hBitmap[64] : m_hCaption[0];
    if (!m_bActive) {
      HBITMAP inactive = m_pFace ? m_pFace->hBitmap[65] : m_hCaption[1];
      // The inactive image replaces the active one only when both exist, so a face without it
      // keeps the active background.
      if (inactive && background) background = inactive;
    }
    if (background)
      StretchBitmapToRect(pDC, background, m_rcCaption.left, m_rcCaption.top, m_rcCaption.right,
                          m_rcCaption.bottom);
    if (m_hIcon) {
      if (bFaceCaption) {
        // In a skinned caption m_hIcon only decides whether an icon is shown; the picture comes
        // from the face's icon images.
        if (m_hBox[kIconImages][kBoxNormal])
          DrawTransparentBitmap(pDC, m_hBox[kIconImages][kBoxNormal], m_rcIcon.left, m_rcIcon.top);
      } else {
        ::DrawIconEx(pDC->GetSafeHdc(), m_rcIcon.left, m_rcIcon.top, m_hIcon, m_rcIcon.Width(),
                     m_rcIcon.Height(), 0, nullptr, DI_NORMAL);
      }
    }
    const BOOL bIconic = IsIconic();
    if (bFaceCaption && m_arrToolBar.GetSize() > 0 && !bIconic) DrawCaptionToolBar(pDC);
    DrawCaptionText(pDC);
    if (m_dwStyle & WS_SYSMENU) DrawCaptionBoxes(pDC);
    if (!bIconic) DrawBottomBand(pDC, width, height);
  }
  DrawBorder(pDC, width, height);
}

void CKwDialog::DrawCaptionText(CDC* pDC) {
  // The font comes from the dialog's face, then from m_font if one was created, then from the
  // default face.
  HFONT font = m_pFace ? m_pFace->hFont[4]
                       : (m_font.GetSafeHandle() ? static_cast<HFONT>(m_font.GetSafeHandle())
                                                 : GetDefaultFace()->hFont[4]);
  const COLORREF colour = m_pFace ? m_pFace->crColor[m_bActive ? IDS_COLOR_CAPTIONTEXT
                                                               : IDS_COLOR_INACTIVECAPTIONTEXT]
                                  : m_crCaptionText[m_bActive ? 0 : 1];
  CRect text(bFaceCaption ? m_rcToolBar.right + 10 : m_rcIcon.right, m_rcCaption.top, 0,
             m_rcCaption.bottom);
  // A minimised bar has room for the title only up to its boxes.
  const int boxesLeft = !(m_dwStyle & WS_SYSMENU)                             ? m_rcCaption.right
                        : (m_dwStyle & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) ? m_rcMin.left
                                                                              : m_rcClose.left;
  // In a window 300 wide the caption ends at 299 and the title at 269.
  text.right = IsIconic() ? boxesLeft - 2 : m_rcCaption.right - 30;
  // In a narrow window the right limit can fall left of the start; the text rectangle then becomes
  // empty instead of reversed.
  text.right = std::max(text.right, text.left);
  CString title;
  GetWindowText(title);
  HDC dc = pDC->GetSafeHdc();
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  const COLORREF oldColour = ::SetTextColor(dc, colour);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  ::DrawTextW(dc, title, title.GetLength(), &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  ::SetBkMode(dc, oldMode);
  ::SetTextColor(dc, oldColour);
  ::SelectObject(dc, oldFont);
}

// Draws the boxes in their resting look. Pressed and hover images are put on top by
// DrawCaptionBox, and the next full frame painting removes them again.
void CKwDialog::DrawCaptionBoxes(CDC* pDC) {
  auto image = [this](int group, int state, int slot) {
    return m_pFace ? m_pFace->hBitmap[slot] : m_hBox[group][state];
  };
  auto draw = [pDC](HBITMAP hBitmap, const CRect& rect) {
    if (hBitmap) DrawTransparentBitmap(pDC, hBitmap, rect.left, rect.top);
  };
  draw(image(kCloseImages, kBoxNormal, 16), m_rcClose);
  if (!(m_dwStyle & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) return;
  // If just one of the two boxes is in the style, the other is still drawn, with its disabled
  // image. The restore image takes the place of maximise in a maximised window and of minimise in
  // a minimised one.
  HBITMAP maxImage = IsZoomed() ? image(kRestoreImages, kBoxNormal, 32)
                     : (m_dwStyle & WS_MAXIMIZEBOX) ? image(kMaxImages, kBoxNormal, 20)
                                                    : image(kMaxImages, kBoxDisabled, 23);
  HBITMAP minImage = IsIconic() ? image(kRestoreImages, kBoxNormal, 32)
                     : (m_dwStyle & WS_MINIMIZEBOX) ? image(kMinImages, kBoxNormal, 24)
                                                    : image(kMinImages, kBoxDisabled, 27);
  draw(maxImage, m_rcMax);
  draw(minImage, m_rcMin);
}

void CKwDialog::DrawBottomBand(CDC* pDC, int width, int height) {
  if (bFaceCaption && m_hStatusBar) {
    StretchBitmapToRect(pDC, m_hStatusBar, m_rcBand.left, m_rcBand.top, m_rcBand.right,
                        m_rcBand.bottom);
    if ((m_dwStyle & WS_THICKFRAME) && !IsIconic()) {
      // In a window of 300 by 200 this gives (291,191)-(296,196), enlarged to (290,190)-(297,197).
      m_rcGrip.SetRect(width - 1 - 8, height - 1 - 8, width - 1 - 3, height - 1 - 3);
      m_rcGrip.InflateRect(1, 1);
    }
    return;
  }
  pDC->FillSolidRect(&m_rcBand, GetDefaultFace()->crColor[IDS_COLOR_DLG]);
}

// Runs last so the line lies over the other parts. A border width of 0 means no line at all.
void CKwDialog::DrawBorder(CDC* pDC, int width, int height) {
  if (!m_nBorderWidth) return;
  const COLORREF colour = m_crBorder[m_bActive ? 0 : 1];
  pDC->Draw3dRect(0, 0, width, height, colour, colour);
  if (!m_bRoundCorner) return;
  HDC dc = pDC->GetSafeHdc();
  // Sets the corner pixels with the same insets as CreateRoundedWindowRegion, so the line follows
  // the edge of the clipped window. In the top row of a window 100 wide these are x = 5 and x =
  // 94.
  for (int i = 0; i < 5; ++i) {
    const int t = kCornerInset[i];
    ::SetPixel(dc, t, i, colour);
    ::SetPixel(dc, width - t - 1, i, colour);
    ::SetPixel(dc, t, height - i - 1, colour);
    ::SetPixel(dc, width - t - 1, height - i - 1, colour);
  }
}

// The strip consists of a left piece of 7 pixels, a right piece of 10 and a middle piece stretched
// between them. Records are drawn over the middle in their normal look; hover and pressed images
// come from CopyRecordImage.
void CKwDialog::DrawCaptionToolBar(CDC* pDC) {
  const int height = m_metrics.nToolBar;
  const CRect& strip = m_rcToolBar;
  if (!m_hToolBarStrip[0]) {
    pDC->FillSolidRect(&strip, GetDefaultFace()->crColor[IDS_COLOR_DLG]);
    return;
  }
  StretchBitmapToRect(pDC, m_hToolBarStrip[0], strip.left, 3, strip.left + 7, 3 + height);
  StretchBitmapToRect(pDC, m_hToolBarStrip[1], strip.left + 7, 3, strip.right - 10, 3 + height);
  for (int i = 0; i < m_arrToolBar.GetSize(); ++i) {
    const SKwCaptionToolBar& record = m_arrToolBar[i];
    if (record.hBitmap[0])
      StretchBitmapToRect(pDC, record.hBitmap[0], record.rect.left, 3,
                          record.rect.left + kToolBarButton, 3 + height);
  }
  StretchBitmapToRect(pDC, m_hToolBarStrip[2], strip.right - 10, 3, strip.right, 3 + height);
}

// Draws nothing itself; OnPaint calls it with the paint DC once the client area has been filled.
void CKwDialog::DrawBackground(CDC*) {}

void CKwDialog::OnPaint() {
  CPaintDC dc(this);
  if (m_pFace) {
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_pFace->crColor[IDS_COLOR_DLG]);
  }
  DrawBackground(&dc);
}

// Returns TRUE without the default handling, which would draw a system caption; TRUE also lets the
// window be deactivated. The state is stored before the repaint because the frame reads it.
BOOL CKwDialog::OnNcActivate(BOOL bActive) {
  m_bActive = bActive ? TRUE : FALSE;
  SendMessage(WM_NCPAINT);
  SendMessage(WM_PAINT);
  return TRUE;
}

void CKwDialog::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  // The default handling turns the window rectangle in rgrc[0] into a client rectangle, and the
  // adjustment below starts from that result.
  Default();
  // A minimised window is all frame: its bar is painted whole, with nothing of the client over it.
  if (GetStyle() & WS_MINIMIZE) {
    lpncsp->rgrc[0].right = lpncsp->rgrc[0].left;
    lpncsp->rgrc[0].bottom = lpncsp->rgrc[0].top;
    return;
  }
  AdjustDialogClientRect(&lpncsp->rgrc[0], m_dwStyle, bFaceCaption, m_nBorderWidth, m_metrics);
}

// The default handling goes first; the corrections to a maximised window's place and to the
// window's shape follow.
void CKwDialog::OnSize(UINT nType, int cx, int cy) {
  Default();
  if (!m_hWnd) return;
  if (nType == SIZE_MAXIMIZED) {
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The system may let a maximised window without caption bits cover the taskbar, so it is
    // placed over the work area, enlarged by a dialog frame on each side. A work area of 1920 by
    // 1040 with a frame of 3 gives 1926 by 1046 at (-3,-3).
    work.InflateRect(::GetSystemMetrics(SM_CXDLGFRAME), ::GetSystemMetrics(SM_CYDLGFRAME));
    ::SetWindowPos(m_hWnd, nullptr, work.left, work.top, work.Width(), work.Height(),
                   SWP_NOZORDER);
  }
  if (m_dwStyle & WS_THICKFRAME) {
    InvalidateRect(&m_rcGrip, TRUE);
    CRect corner(cx - 20, cy - 20, cx, cy);
    InvalidateRect(&corner, TRUE);
  }
  if (m_bRoundCorner) {
    CRect window;
    GetWindowRect(&window);
    // A region has a fixed size, so each resize needs a new one. The system owns it after this
    // call, and it must not be deleted here.
    SetWindowRgn(CreateRoundedWindowRegion(window.Width(), window.Height()), TRUE);
  }
}

void CKwDialog::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CDialog::OnActivate(nState, pWndOther, bMinimized);
  // A window that opened over this one (a box its own caption button ran) takes the pointer
  // without a move over this caption: what hovered there goes now.
  if (nState == WA_INACTIVE) ClearCaptionHover();
  // Here a window made active before its program has the foreground is told by WM_NCACTIVATE that
  // it is inactive, and nothing tells it again when the foreground follows: the activation itself
  // says what the caption shows.
  const BOOL bActive = nState != WA_INACTIVE;
  // OnNcActivate may have stored the same state already, and then the frame needs no second
  // painting.
  if (bActive == m_bActive) return;
  m_bActive = bActive;
  RedrawNonClient(TRUE);
}

int CKwDialog::OnCreate(LPCREATESTRUCTW) { return Default() == -1 ? -1 : 0; }

// Chooses the brush behind each kind of control. The dialog's own brush remains its property and
// must outlive the painting; the base class's result is returned for trees, edits and list boxes.
HBRUSH CKwDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH standard = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  HBRUSH own = static_cast<HBRUSH>(m_brushBack.GetSafeHandle());
  if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CTreeCtrl))) return standard;
  switch (nCtlColor) {
    case CTLCOLOR_MSGBOX:
      pDC->SetBkMode(TRANSPARENT);
      return own;
    case CTLCOLOR_EDIT:
      return standard;
    case CTLCOLOR_LISTBOX:
      pDC->SetBkMode(TRANSPARENT);
      return standard;
    case CTLCOLOR_BTN:
    case CTLCOLOR_DLG:
    case 7:
      return own;
    case CTLCOLOR_STATIC: {
      // A read-only or disabled edit asks with the static code, so edits are sorted out here as
      // well and keep the standard brush.
      if (!pWnd || pWnd->IsKindOf(RUNTIME_CLASS(CEdit))) return standard;
      CKwSysCtrlFace* face = PaintingFace();
      pDC->SetBkMode(TRANSPARENT);
      pDC->SetBkColor(face->crColor[IDS_COLOR_DLG]);
      pDC->SetTextColor(face->crColor[pWnd->IsWindowEnabled() ? IDS_COLOR_EDIT_TEXT
                                                              : IDS_COLOR_EDIT_GRAYTEXT]);
      return own;
    }
    default:
      return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CListBox)) ? standard : own;
  }
}

// Looks up a tip for a control under its text plus a suffix: for the text "Save" the key is
// "Save_TIP". Returns 0 when the tip was added, 1 when an argument is missing and 2 when the
// lookup gives the key back unchanged, which counts as no tip.
LRESULT CKwDialog::OnAddCtrlTip(WPARAM wParam, LPARAM lParam) {
  auto* text = reinterpret_cast<const CString*>(wParam);
  auto* control = reinterpret_cast<CWnd*>(lParam);
  if (!text || !control) return 1;
  CString key(*text);
  key += L"_TIP";
  const CString tip = TranslateText(key);
  if (tip == key) return 2;
  m_toolTip.AddTool(control, tip);
  return 0;
}

void CKwDialog::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL) {
  Default();
  CKwNewMenu::InitPopupMenu(pPopupMenu, this);
}

void CKwDialog::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  // Menu items are measured here because the dialog owns the owner-drawn menus; a menu item this
  // call does not accept goes on to the base class like the controls do.
  if (lpMeasureItemStruct->CtlType == ODT_MENU && MeasureMenuItemOfWindow(lpMeasureItemStruct, this))
    return;
  CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

// ---- Caption boxes and tool bar ----

BOOL CKwDialog::InWindowRect(const CRect& rect, CPoint screenPoint) const {
  CRect window;
  ::GetWindowRect(m_hWnd, &window);
  // Frame rectangles are relative to the window and mouse points to the screen. With the window at
  // (200,100), a box at (278,4)-(296,22) is tested as (478,104)-(496,122).
  CRect onScreen(rect);
  onScreen.OffsetRect(window.left, window.top);
  return onScreen.PtInRect(screenPoint);
}

// Returns the index of the first record under the point, or -1.
int CKwDialog::RecordAt(CPoint screenPoint) const {
  if (::IsIconic(m_hWnd)) return -1;  // a minimised bar shows no tool bar
  // The caption boxes are drawn over the tool bar (a narrow window puts records under them):
  // where a box shows, the box is hit.
  const UINT box = HitTest(screenPoint, HTNOWHERE);
  // HTNOWHERE was passed in as the default result, so one of these codes can only come from the
  // box rectangles themselves.
  if (box == HTCLOSE || box == HTMAXBUTTON || box == HTMINBUTTON) return -1;
  for (int i = 0; i < m_arrToolBar.GetSize(); ++i)
    if (InWindowRect(CRect(m_arrToolBar[i].rect), screenPoint)) return i;
  return -1;
}

BOOL CKwDialog::IsAnyBoxPressed() const {
  return m_bPressed[0] || m_bPressed[1] || m_bPressed[2] || m_bPressed[3];
}

LRESULT CKwDialog::OnNcHitTest(CPoint point) { return HitTest(point, Default()); }

// The tests run from the smallest parts to the largest, since icon and boxes lie inside the
// caption and would otherwise be reported as HTCAPTION. A box drawn disabled fails its style test
// and so counts as caption. A point that matches nothing keeps the default result.
UINT CKwDialog::HitTest(CPoint point, LRESULT defaultResult) const {
  if (::GetKeyState(VK_RBUTTON) < 0) return HTNOWHERE;
  if (m_hIcon && InWindowRect(m_rcIcon, point) && HasCaptionBits()) return HTKWCAPTIONICON;
  if (InWindowRect(m_rcClose, point) && HasCaptionBits()) return HTCLOSE;
  if (InWindowRect(m_rcMax, point) && (m_dwStyle & WS_MAXIMIZEBOX)) return HTMAXBUTTON;
  if (InWindowRect(m_rcMin, point) && (m_dwStyle & WS_MINIMIZEBOX)) return HTMINBUTTON;
  if ((m_dwStyle & WS_THICKFRAME) && !::IsIconic(m_hWnd)) {
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    CRect grip(window.right - kGripSquare, window.bottom - kGripSquare, window.right,
               window.bottom);
    if (grip.PtInRect(point)) return HTBOTTOMRIGHT;
  }
  if (InWindowRect(m_rcCaption, point) && HasCaptionBits()) return HTCAPTION;
  return static_cast<UINT>(defaultResult);
}

// Maps a hit code to the index shared by m_bPressed, m_bHover and BoxRect; -1 stands for
// everything that is not a box.
int CKwDialog::BoxOfHitTest(UINT nHitTest) const {
  switch (nHitTest) {
    case HTKWCAPTIONICON: return kIconBox;
    case HTCLOSE: return kCloseBox;
    case HTMAXBUTTON: return kMaxBox;
    case HTMINBUTTON: return kMinBox;
    default: return -1;
  }
}

const CRect& CKwDialog::BoxRect(int nBox) const {
  switch (nBox) {
    case kIconBox: return m_rcIcon;
    case kCloseBox: return m_rcClose;
    case kMaxBox: return m_rcMax;
    default: return m_rcMin;
  }
}

HBITMAP CKwDialog::BoxImage(int nBox) const {
  int group = kIconImages;
  if (nBox == kCloseBox) group = kCloseImages;
  if (nBox == kMaxBox) group = IsZoomed() ? kRestoreImages : kMaxImages;
  if (nBox == kMinBox) group = kMinImages;
  // Pressed wins over hover when both flags are set.
  const int state = m_bPressed[nBox] ? kBoxPressed : m_bHover[nBox] ? kBoxHover : kBoxNormal;
  return m_hBox[group][state];
}

// Paints straight onto the window, in window coordinates, without rebuilding the frame. Where
// there is no image the rectangle is inverted, so the state still shows until the next frame
// painting.
void CKwDialog::DrawBoxImage(HBITMAP hBitmap, const CRect& rect) {
  CWindowDC dc(this);
  if (hBitmap)
    DrawTransparentBitmap(&dc, hBitmap, rect.left, rect.top);
  else
    ::InvertRect(dc.GetSafeHdc(), &rect);
}

void CKwDialog::DrawCaptionBox(UINT nHitTest) {
  const int box = BoxOfHitTest(nHitTest);
  if (box >= 0) DrawBoxImage(BoxImage(box), BoxRect(box));
}

// Puts a record's image directly on the window: the callers use 0 for normal, 1 for pressed and 2
// for hover. The image is copied unscaled, and a missing one leaves the strip as it is.
void CKwDialog::CopyRecordImage(const SKwCaptionToolBar& record, int nImage) {
  HBITMAP image = record.hBitmap[nImage];
  if (!image) return;
  CWindowDC dc(this);
  HDC memory = ::CreateCompatibleDC(dc.GetSafeHdc());
  HGDIOBJ old = ::SelectObject(memory, image);
  const CRect rect(record.rect);
  ::BitBlt(dc.GetSafeHdc(), rect.left, rect.top, rect.Width(), rect.Height(), memory, 0, 0,
           SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
}

void CKwDialog::ShowRecordTip(int nRecord, BOOL bShow) {
  SKwCaptionToolBar& record = m_arrToolBar[nRecord];
  if (!record.pToolTips || !record.pToolTips->m_hWnd) return;
  TOOLINFOW info = {};
  info.cbSize = sizeof(info);
  info.hwnd = m_hWnd;
  info.uId = record.nMessage;
  // The position is set before the tip is activated, so it appears in the right place. It goes in
  // screen coordinates: a window at (200,100) and a record with left 30 and bottom 25 give
  // (230,127).
  if (bShow) {
    CRect window;
    GetWindowRect(&window);
    record.pToolTips->SendMessage(TTM_TRACKPOSITION, 0,
                                  MAKELPARAM(window.left + record.rect.left,
                                             window.top + record.rect.bottom + 2));
  }
  record.pToolTips->SendMessage(TTM_TRACKACTIVATE, bShow, reinterpret_cast<LPARAM>(&info));
}

void CKwDialog::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // Here a press activates its window only in the default handling, which most presses on the
  // frame skip (a maximised window's caption, its boxes, icon and tool bar).
  const HWND hTop = ::GetAncestor(m_hWnd, GA_ROOT);
  if (::GetForegroundWindow() != hTop) ::SetForegroundWindow(hTop);
#ifdef PAGORA_READER_BUILD
  // The reader's caption icon is its system-menu button: the menu opens under it at once.
  if (InWindowRect(m_rcIcon, point)) {
    CRect window;
    GetWindowRect(&window);
    ShowSystemMenu(window.left + ::GetSystemMetrics(SM_CXFRAME),
                   window.top + ::GetSystemMetrics(SM_CYCAPTION) - 3);
    return;
  }
#else
  if (InWindowRect(m_rcIcon, point)) nHitTest = HTKWCAPTIONICON;
#endif
  // Records are tested before the hit code, because a record lies inside the caption and a press
  // on it would otherwise start a window move.
  const int record = RecordAt(point);
  if (record >= 0) {
    // With the mouse captured the release arrives in OnLButtonUp even when the pointer has left
    // the frame; without capture the pressed state could stay set.
    SetCapture();
    m_arrToolBar[record].bPressed = TRUE;
    CopyRecordImage(m_arrToolBar[record], 1);
    return;
  }
  if (nHitTest == HTCAPTION) {
    PostMessage(WM_NCACTIVATE, TRUE);
    // A maximised dialog stays where it is.
    if (!IsZoomed()) Default();
    return;
  }
  const int box = BoxOfHitTest(nHitTest);
  if (box < 0) {
    Default();
    return;
  }
  // Leaves exactly one box pressed. The flags must be set before the box is drawn, since BoxImage
  // chooses the image by them.
  for (int i = 0; i < 4; ++i) m_bPressed[i] = (i == box);
  SetCapture();
  DrawCaptionBox(nHitTest);
}

// Resets the flags, hides the tips of hovered records and repaints the frame, which wipes out
// hover images drawn directly on the window.
void CKwDialog::ClearCaptionHover() {
  for (BOOL& hover : m_bHover) hover = FALSE;
  for (int i = 0; i < m_arrToolBar.GetSize(); ++i) {
    if (m_arrToolBar[i].bHover) ShowRecordTip(i, FALSE);
    m_arrToolBar[i].bHover = FALSE;
  }
  SendMessage(WM_NCPAINT);
}

LRESULT CKwDialog::OnNcMouseLeave(WPARAM, LPARAM) {
  // A held button keeps its pressed look until it is let go.
  BOOL bRecordPressed = FALSE;
  for (int i = 0; i < m_arrToolBar.GetSize(); ++i) bRecordPressed |= m_arrToolBar[i].bPressed;
  if (!bRecordPressed && !IsAnyBoxPressed()) ClearCaptionHover();
  return 0;
}

LRESULT CKwDialog::OnExitMenuLoop(WPARAM, LPARAM) {
  // The menu-bar items are painted together with the frame, so the frame is redrawn once menu mode
  // has ended.
  RedrawNonClient(TRUE);
  return 0;
}

void CKwDialog::OnNcMouseMove(UINT nHitTest, CPoint point) {
  // The pointer can leave the frame for the client area or another window without a move over
  // the frame that would clear the hover.
  TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE | TME_NONCLIENT, m_hWnd, 0};
  ::TrackMouseEvent(&track);
  // All hover states go before the one under the pointer is set, so at most one record or box is
  // shown hovered. Leave tracking ends once it has reported, which is why it is requested again
  // with each move.
  ClearCaptionHover();
  if (InWindowRect(m_rcIcon, point)) nHitTest = HTKWCAPTIONICON;
  const int record = RecordAt(point);
  if (record >= 0) {
    m_arrToolBar[record].bHover = TRUE;
    CopyRecordImage(m_arrToolBar[record], 2);
    ShowRecordTip(record, TRUE);
    return;
  }
  switch (nHitTest) {
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
      m_bHover[BoxOfHitTest(nHitTest)] = TRUE;
      DrawCaptionBox(nHitTest);
      break;
    case HTKWCAPTIONICON:
      // The icon keeps its normal look while hovered.
      SendMessage(WM_NCPAINT);
      break;
    default:
      break;
  }
  Default();
}

// Completes a press begun in OnNcLButtonDown. The point is in client coordinates, negative above
// the client area, and is converted to the screen because the hit tests expect that.
void CKwDialog::OnLButtonUp(UINT, CPoint point) {
  CPoint screen(point);
  ClientToScreen(&screen);
  for (int i = 0; i < m_arrToolBar.GetSize(); ++i) {
    SKwCaptionToolBar& record = m_arrToolBar[i];
    if (!record.bPressed) continue;
    // The flags and the image are settled before the record's message is sent, since its handler
    // may run a dialog of its own; nothing touches the record afterwards.
    record.bPressed = FALSE;
    record.bHover = InWindowRect(CRect(record.rect), screen);
    CopyRecordImage(record, record.bHover ? 2 : 0);
    ::ReleaseCapture();
    SendMessage(record.nMessage);
    return;
  }
  if (IsAnyBoxPressed()) {
    ::ReleaseCapture();
    const UINT hit = HitTest(screen, CDialog::DefWindowProc(WM_NCHITTEST, 0,
                                                            MAKELPARAM(screen.x, screen.y)));
    const int box = BoxOfHitTest(hit);
    // A box acts only when the release is on the box that was pressed. Released anywhere else, the
    // press is dropped: all flags are cleared and the frame is repainted.
    if (box >= 0 && m_bPressed[box]) {
      m_bPressed[box] = FALSE;
      DrawCaptionBox(hit);
      switch (hit) {
        case HTKWCAPTIONICON:
          SendMessage(WM_KWDLG_CAPTIONICON);
          break;
        case HTCLOSE:
          // Posted, not sent, so this handler finishes before the window can be destroyed.
          PostMessage(WM_CLOSE);
          break;
        case HTMAXBUTTON:
          SendMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE);
          break;
        default:
          SendMessage(WM_SYSCOMMAND, IsIconic() ? SC_RESTORE : SC_MINIMIZE);
          break;
      }
      Default();
      return;
    }
    for (BOOL& pressed : m_bPressed) pressed = FALSE;
    SendMessage(WM_NCPAINT);
  }
  Default();
}

void CKwDialog::OnNcRButtonDown(UINT nHitTest, CPoint point) {
  // Only the caption opens the menu; a right press on other parts of the frame ends here without
  // default handling.
  if (nHitTest == HTCAPTION) ShowSystemMenu(point.x, point.y);
}

void CKwDialog::SetMenuItemEnabled(HMENU hMenu, UINT nID, BOOL bEnabled) {
  ::EnableMenuItem(hMenu, nID, MF_BYCOMMAND | (bEnabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
}

// Shows the first submenu of m_hSystemMenu at a screen position, using an owner-drawn wrapper that
// lives only for this call. A choice returns as a command to OnSysMenuCommand.
void CKwDialog::ShowSystemMenu(int x, int y) {
  if (!::IsMenu(m_hSystemMenu)) return;
  CKwNewMenu menu;
  if (!menu.LoadOwnerDrawMenu(m_hSystemMenu, TRUE)) return;
  HMENU popup = ::GetSubMenu(m_hSystemMenu, 0);
  CKwNewMenu* popupMenu = NewMenuFromHandle(popup);
  if (popupMenu) {
    const BOOL zoomed = IsZoomed(), iconic = IsIconic();
    // Items are enabled to suit the window's state before the menu opens. In a maximised window
    // with both boxes, 0xF003 and 0xF006 can be chosen while 0xF001, 0xF002 and 0xF004 are grey.
    SetMenuItemEnabled(popup, 0xF003, (m_dwStyle & WS_MINIMIZEBOX) && !iconic);
    SetMenuItemEnabled(popup, 0xF004, (m_dwStyle & WS_MAXIMIZEBOX) && !zoomed);
    SetMenuItemEnabled(popup, 0xF006, zoomed || iconic);
    SetMenuItemEnabled(popup, 0xF001, !(zoomed || iconic) && (m_dwStyle & WS_THICKFRAME));
    SetMenuItemEnabled(popup, 0xF002, !(zoomed || iconic));
    const BOOL installed = InstallMenuHook();
    CKwNewMenu::InitPopupMenu(popupMenu, this);
    popupMenu->TrackPopupMenu(TPM_RIGHTBUTTON, x, y, this);
    // The hook is removed only if this call installed it.
    if (installed) RemoveMenuHook();
  }
  // m_hSystemMenu belongs to the dialog, which destroys it in its destructor, so the local wrapper
  // has to let go of it before it goes out of scope.
  menu.DetachOwnerDrawMenu();
}

// The message map admits only 0xF001 to 0xF006, which keeps the index within 0 to 5. The table
// must stay in the order of the ids: 0xF003 reads entry 2, SC_MINIMIZE.
void CKwDialog::OnSysMenuCommand(UINT nID) {
  static const UINT kCommands[6] = {SC_SIZE, SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE,
                                    SC_RESTORE};
  SendMessage(WM_SYSCOMMAND, kCommands[nID - 0xF001]);
}

}  // namespace NS_KwWinCtrl
