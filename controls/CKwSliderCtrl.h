// The library's self-drawn trackbar. It keeps its own range, position, line and page sizes,
// draws channel, tick marks and thumb from its face, moves the thumb by mouse and keyboard and
// reports to its notify window with posted WM_HSCROLL / WM_VSCROLL carrying TB_* codes. Every
// message it does not answer goes on to the window underneath (for a skinned dialog item, the
// native trackbar, whose own state it neither reads nor draws).
#pragma once
#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

// Position arithmetic along a channel from `start` to `end` (pixels). With `reversed` the stored
// position is the mirror of the logical one (minimum + maximum - logical).

// The position at a coordinate: the minimum at or before the start, the maximum at or after the
// end, in proportion (truncated) between.
int SliderPosFromCoord(int minimum, int maximum, BOOL reversed, int start, int end, int coord);
// The pixel of a position: the start at or below the minimum, end - 1 at or above the maximum,
// in proportion (rounded half away from zero) between.
int SliderPixelFromPos(int minimum, int maximum, BOOL reversed, int start, int end, int value);
// A click at position `pos` lies within 2 % of the range from `current`.
BOOL SliderClickIsNear(int pos, int current, int minimum, int maximum);

class CKwSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CKwSliderCtrl)

 public:
  CKwSliderCtrl();
  ~CKwSliderCtrl() override;

  // The skin pass's entry: takes over the trackbar item. When an object already wraps the item,
  // that slider is set up for the dialog instead (hand cursor, current face, notify window) and 0
  // is returned.
  BOOL SkinDlgItem(UINT nID, CWnd* dialog);

  // Sets the logical position (clamped to the range); repaints the old and new thumb at once.
  // Sends nothing.
  void SetPos(int nPos);
  int GetPos() const;
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  // Returns the previous face; NULL detaches. With bRedraw the slider repaints at once.
  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face, BOOL bRedraw);

  // The thumb as it is drawn (empty while the position lies outside the range).
  virtual void GetThumbRect(RECT* rect);
  virtual int PosFromPoint(int x, int y);
  virtual void DrawSlider(CDC* dc);
  virtual void Draw(CDC* dc, const RECT* inner);
  virtual void DrawTicks(CDC* dc, RECT strip);

  // Set by the skin pass: the slider deletes itself with its window, and reports to this window.
  BOOL m_bAutoDelete = FALSE;
  CWnd* m_pNotifyWnd = nullptr;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  void PostNcDestroy() override;

  CKwSysCtrlFace* PaintFace() const;
  HBITMAP ThumbBitmap(int state) const;
  int PixelFromPos(int value) const;
  void Notify(UINT code, int pos);

  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnGetPos(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetRangeMin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetRangeMax(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetRange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetRangeMin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetRangeMax(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetPageSize(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetPageSize(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetLineSize(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetLineSize(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetThumbRect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFace(WPARAM wParam, LPARAM lParam);

  CRect m_rcChannel;              // laid out at every paint
  BOOL m_bReversed = FALSE;
  int m_nTickCount = 11;
  int m_nMax = 10;
  int m_nMin = 0;
  int m_nLineSize = 1;
  int m_nPageSize = 2;
  int m_nPos = 0;                 // stored form
  int m_nThumbLength = 7;         // without a thumb bitmap
  BOOL m_bVertical = FALSE;
  BOOL m_bOrientationPending = TRUE;
  int m_nChannelInset = 1;
  int m_nHalfThumb = 0;
  CRect m_rcLastThumb;
  UINT m_nDragInterval = 40;      // ms between two accepted mouse moves
  // From the current face at construction, for a slider without face.
  COLORREF m_crBack;
  COLORREF m_crChannel;
  COLORREF m_crChannelLight;
  COLORREF m_crChannelDark;
  BOOL m_bPressed = FALSE;
  BOOL m_bDrawTicks = TRUE;
  CKwSysCtrlFace* m_pFace = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
