// An off-screen copy of a window's client area: painters draw into it and copy it to the screen
// in one step, so a control never shows half of a repaint.
#pragma once
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"

namespace NS_KwWinCtrl {

class CKwPaintBuffer {
 public:
  // A buffer of width x height pixels compatible with `target` (at least 1 x 1).
  CKwPaintBuffer(CDC* target, int width, int height);
  ~CKwPaintBuffer();
  CKwPaintBuffer(const CKwPaintBuffer&) = delete;
  CKwPaintBuffer& operator=(const CKwPaintBuffer&) = delete;

  CDC* GetDC() { return &m_dc; }
  // The whole buffer to the target's (0, 0).
  void CopyToTarget();

 private:
  CDC* m_pTarget;
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
  int m_nWidth;
  int m_nHeight;
};

}  // namespace NS_KwWinCtrl
