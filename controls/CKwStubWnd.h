// The small filler over the corner between a vertical and a horizontal skinned scroll bar,
// painted in the face's window colour. Its creators size it and own it.
#pragma once
#include "controls/CKwSysFaceWnd.h"

namespace NS_KwWinCtrl {

class CKwStubWnd : public CKwSysFaceWnd {
 public:
  CKwStubWnd() = default;
  ~CKwStubWnd() override = default;

  // The framework's default child class when no class is given, WS_CLIPSIBLINGS added, 20 x 20
  // at the rectangle's top-left corner.
  BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

 protected:
  afx_msg void OnPaint();

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
