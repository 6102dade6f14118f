// A Flash element of a content page: a child window of the page canvas that hosts the Flash player
// and paints the "Flash动画" placeholder under it. Written for both programs.
#pragma once
#include "platform/flash/CShockwaveFlash.h"
#include "platform/framework/FrameworkWindows.h"

class CKwFlashEditWnd : public CWnd {
  DECLARE_DYNAMIC(CKwFlashEditWnd)

 public:
  static constexpr UINT kPlayerId = 3232;

  CKwFlashEditWnd() = default;
  ~CKwFlashEditWnd() override;

  // The element window over rect of the parent, with its player created inside it and hidden.
  BOOL CreateElement(const RECT& rect, CWnd* pParent, UINT nID);

  CShockwaveFlash m_flash;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
