// The page-number footer under a content page: a static that paints its text ("- 1 -") centred
// in the book's size-14 font.
#pragma once
#include "platform/framework/FrameworkWindows.h"

class CKwPageFootWnd : public CStatic {
  DECLARE_DYNAMIC(CKwPageFootWnd)

 public:
  CKwPageFootWnd() = default;

  CString m_strText;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
