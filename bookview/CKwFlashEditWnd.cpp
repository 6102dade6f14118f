/*
 * Creates an element window with a hidden Flash player filling it, and paints a white,
 * dotted-framed placeholder with centred text on the element itself.
 */
#include "bookview/CKwFlashEditWnd.h"

namespace {
constexpr DWORD kElementStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
}  // namespace

IMPLEMENT_DYNAMIC(CKwFlashEditWnd, CWnd)

BEGIN_MESSAGE_MAP(CKwFlashEditWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CKwFlashEditWnd::~CKwFlashEditWnd() {
  m_flash.DestroyWindow();
  DestroyWindow();
}

BOOL CKwFlashEditWnd::CreateElement(const RECT& rect, CWnd* pParent, UINT nID) {
  if (!Create(nullptr, nullptr, kElementStyle, rect, pParent, nID)) return FALSE;
  // The player is a child of this window, so its rectangle starts at 0,0: an element from x 100 to
  // 300 gives a player from 0 to 200.
  const CRect rcPlayer(0, 0, rect.right - rect.left, rect.bottom - rect.top);
  m_flash.Create(nullptr, nullptr, kElementStyle, rcPlayer, this, kPlayerId);
  m_flash.ShowWindow(SW_HIDE);
  return TRUE;
}

void CKwFlashEditWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, 0xFFFFFF);
  dc.TextOut(rc.Width() / 2 - 50, rc.Height() / 2 - 5, CString(L"Flash动画"));
  CPen pen(PS_DOT, 1, 0xADADAD);
  CPen* pOldPen = dc.SelectObject(&pen);
  CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(&rc);
  dc.SelectObject(pOldBrush);
  dc.SelectObject(pOldPen);
}
