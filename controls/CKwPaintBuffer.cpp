/*
 * Holds a memory DC and bitmap for one paint pass, drawn into through GetDC and blitted by
 * CopyToTarget.
 */
#include "controls/CKwPaintBuffer.h"

namespace NS_KwWinCtrl {

CKwPaintBuffer::CKwPaintBuffer(CDC* target, int width, int height)
    : m_pTarget(target), m_nWidth(width > 0 ? width : 1), m_nHeight(height > 0 ? height : 1) {
  m_dc.CreateCompatibleDC(target);
  if (m_bitmap.CreateCompatibleBitmap(target, m_nWidth, m_nHeight))
    m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
}

CKwPaintBuffer::~CKwPaintBuffer() {
  // The bitmap has to leave the DC before either is deleted.
  if (m_pOldBitmap) m_dc.SelectObject(m_pOldBitmap);
  m_dc.DeleteDC();
}

void CKwPaintBuffer::CopyToTarget() {
  m_pTarget->BitBlt(0, 0, m_nWidth, m_nHeight, &m_dc, 0, 0, SRCCOPY);
}

}  // namespace NS_KwWinCtrl
