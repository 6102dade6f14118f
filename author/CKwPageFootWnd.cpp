#include "author/CKwPageFootWnd.h"

#include "author/CPagoraApp.h"

namespace {
constexpr int kFootFontSize = 14;
}  // namespace

IMPLEMENT_DYNAMIC(CKwPageFootWnd, CStatic)

BEGIN_MESSAGE_MAP(CKwPageFootWnd, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CKwPageFootWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  BookDocument& doc = GetPagoraApp().doc;
  // The book's table gains the footer font on the first paint, so it travels with the book.
  const int nFont = FindOrAddSizedFont(doc, kFootFontSize, FW_NORMAL);
  CFont font;
  font.CreateFontIndirect(&doc.arrFonts[nFont].lf);
  CFont* pOldFont = dc.SelectObject(&font);
  CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
  const int nOldMode = dc.SetBkMode(TRANSPARENT);
  dc.DrawText(m_strText, &rc, DT_CENTER);
  dc.SetBkMode(nOldMode);
  dc.SelectObject(pOldBrush);
  dc.SelectObject(pOldFont);
}
