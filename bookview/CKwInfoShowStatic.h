// A static of the music-box panel that paints its own text (not its window text) in white on
// black inside a white frame.
#pragma once
#include "platform/framework/FrameworkWindows.h"

class CKwInfoShowStatic : public CStatic {
  DECLARE_DYNAMIC(CKwInfoShowStatic)

 public:
  CKwInfoShowStatic() = default;
  ~CKwInfoShowStatic() override = default;

  // Paints m_strInfo now, through the window's DC.
  void DrawInfo();

  CString m_strInfo;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()
};

// The DrawText flags of a static's style: its alignment, centring, prefix and ellipsis bits, and
// word breaks when none of those asks for one line.
UINT InfoTextFlags(DWORD dwStyle);
