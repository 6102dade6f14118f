/*
 * Paints a dialog panel in three layers that must run in order: the background colour, the caption
 * band, the body bitmap. OnPaint drives them, and the band step leaves its rectangle in m_rcBand,
 * whose bottom edge is where the body step begins. The background comes from m_brushBack, which
 * the constructor makes and SetBkBrush replaces.
 */
#include "controls/CKwChildDialog.h"

#include "controls/CKwSysCtrlFace.h"
#include "controls/KwDrawing.h"

namespace NS_KwWinCtrl {

namespace {

constexpr int kBandHeight = 23;
constexpr COLORREF kTitleColour = 0xAD6939;

}  // namespace

IMPLEMENT_DYNCREATE(CKwChildDialog, CDialog)

BEGIN_MESSAGE_MAP(CKwChildDialog, CDialog)
  ON_WM_PAINT()
  ON_WM_CREATE()
END_MESSAGE_MAP()

CKwChildDialog::CKwChildDialog() : CKwChildDialog(0) {}

// The band rectangle starts empty, so a panel that never draws a band has its body start at y 0.
CKwChildDialog::CKwChildDialog(UINT nIDTemplate) : CDialog(nIDTemplate), m_rcBand(0, 0, 0, 0) {
  m_brushBack.CreateSolidBrush(GetDefaultFace()->crColor[IDS_COLOR_DLG]);
}

CKwChildDialog::~CKwChildDialog() {
  m_brushBack.DeleteObject();
  m_font.DeleteObject();
  if (m_hBandBitmap) ::DeleteObject(m_hBandBitmap);
  if (m_hBodyBitmap) ::DeleteObject(m_hBodyBitmap);
}

void CKwChildDialog::PreSubclassWindow() {
  ModifyStyle(WS_CAPTION | WS_THICKFRAME, WS_CHILD);
  CDialog::PreSubclassWindow();
}

BOOL CKwChildDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

int CKwChildDialog::OnCreate(LPCREATESTRUCTW) { return Default() == -1 ? -1 : 0; }

void CKwChildDialog::SetBkBrush(CBrush* pBrush) {
  if (!pBrush || !pBrush->GetSafeHandle()) return;
  LOGBRUSH logBrush = {};
  // The present brush is deleted only once the new one has been read, so a failed call keeps the
  // old background.
  if (!pBrush->GetLogBrush(&logBrush)) return;
  m_brushBack.DeleteObject();
  m_brushBack.CreateBrushIndirect(&logBrush);
  if (m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

void CKwChildDialog::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  LOGBRUSH logBrush = {};
  const COLORREF fill = m_brushBack.GetSafeHandle() && m_brushBack.GetLogBrush(&logBrush)
                            ? logBrush.lbColor
                            : GetDefaultFace()->crColor[IDS_COLOR_DLG];
  dc.FillSolidRect(&client, fill);
  DrawCaptionBand(&dc);
  DrawBody(&dc);
}

void CKwChildDialog::DrawCaptionBand(CDC* pDC) {
  if (!m_bCaptionBand) return;
  CRect client;
  GetClientRect(&client);
  m_rcBand.SetRect(0, 0, client.Width(), kBandHeight);
  if (m_hBandBitmap)
    DrawNinePieceBitmap(pDC, m_hBandBitmap, m_rcBand.left, m_rcBand.top, m_rcBand.right,
                        m_rcBand.bottom);
  HFONT font = m_font.GetSafeHandle() ? static_cast<HFONT>(m_font.GetSafeHandle())
                                      : GetDefaultFace()->hFont[4];
  CString title;
  GetWindowText(title);
  HDC dc = pDC->GetSafeHdc();
  // Font, colour and mode are put back afterwards, so m_font is not left selected in the DC.
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  const COLORREF oldColour = ::SetTextColor(dc, kTitleColour);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  CRect text(m_rcBand);
  ::DrawTextW(dc, title, title.GetLength(), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  ::SetBkMode(dc, oldMode);
  ::SetTextColor(dc, oldColour);
  ::SelectObject(dc, oldFont);
}

void CKwChildDialog::DrawBody(CDC* pDC) {
  if (!m_hBodyBitmap) return;
  CRect client;
  GetClientRect(&client);
  // The last two values are the right and bottom edges, not a size: a client 200 high with a band
  // gets its body from y 23 to 200.
  DrawNinePieceBitmap(pDC, m_hBodyBitmap, 0, m_rcBand.bottom, client.Width(), client.Height());
}

}  // namespace NS_KwWinCtrl
