// The editable text box of the page canvas: a transparent child window of the canvas holding one
// text block, turning mouse, keys, clipboard and its context menu into the block's operations. It
// draws its dotted frame and its characters, shows a 1-pixel caret shaped by the current format
// while it has the keys, and tells the canvas when it becomes the active box. The canvas owns the
// object.
#pragma once
#include <vector>

#include "author/SKwTextBlock.h"
#include "author/TextBoxRequest.h"
#include "platform/framework/FrameworkWindows.h"

class CKwTextEditWnd : public CWnd {
  DECLARE_DYNAMIC(CKwTextEditWnd)

 public:
  CKwTextEditWnd();
  ~CKwTextEditWnd() override;

  void SetTextBox(int nStyle, const std::vector<CharItem>& text, int nSection, int nPageIndex);
  // The caret to the last character (the canvas, after showing a page).
  void MoveCaretToEnd();
  // Shows or hides the caret, only while the box has the focus.
  void ShowEditCaret(BOOL bShow);
  // The frame and the characters at the box's place on the canvas's page.
  void PaintOnCanvas(HDC hdc) const;

  // Converts ANSI text (at most `nMaxBytes`, ending at the first zero byte) into `strOut`;
  // returns the number of wide characters with the terminator.
  static int MultiByteToString(const char* pszText, size_t nMaxBytes, CString& strOut);

  afx_msg void OnEditCut();
  afx_msg void OnEditCopy();
  afx_msg void OnEditPaste();
  afx_msg void OnEditDelete();
  afx_msg void OnEditSelectAll();

  int m_bActive = 0;
  int m_nBoxId = 0;
  int m_bFramed = 0;
  SKwTextBlock m_block;
  POINT m_ptCaret = {0, 0};
  int m_bMouseDown = 0;
  int m_nStyle = 0;
  int m_nSection = 0;
  int m_nPageIndex = 0;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  // Characters arrive here rather than through the message map.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnPaint();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

 private:
  void OnChar(UINT nChar);
  // A caret movement: with Shift the selection grows from the old caret point to the new one,
  // without it the selection goes.
  void MoveCaret(void (SKwTextBlock::*pfnMove)(POINT&));
  void PostToCanvas(TextBoxRequest request);
  bool HasFocus() const { return ::GetFocus() == m_hWnd; }
  void CopySelection();
};
