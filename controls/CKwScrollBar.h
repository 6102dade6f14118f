// The library's self-drawn scroll bar. It answers the scroll-bar messages (SBM_*) itself, so the
// system's SetScrollInfo, GetScrollInfo, SetScrollPos... with SB_CTL drive it like a system bar;
// it paints arrows, track and thumb from its face and reports the user's actions to its notify
// window with WM_HSCROLL / WM_VSCROLL as a system bar does.
//
// Bars made with Create are windows of the class "KwScrollBar"; any window of that class gets an
// object, also one made from the class name alone. A ScrollBar dialog item taken over by the skin
// pass keeps its class but is served by the object alone.
#pragma once
#include "controls/CKwSysCtrlFace.h"
#include "controls/KwScrollBarRules.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CKwScrollBar : public CScrollBar {
  DECLARE_DYNAMIC(CKwScrollBar)

 public:
  CKwScrollBar();
  ~CKwScrollBar() override;

  // A window of the class "KwScrollBar" (registered on first use), horizontal unless the style
  // has SBS_VERT.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  // Leaves the face first.
  BOOL DestroyWindow() override;

  // The skin pass's entry for a ScrollBar item: the bar takes the current face and the item;
  // on success it deletes itself with the window. FALSE when the item could not be taken.
  static BOOL SkinDlgItem(UINT nID, CKwScrollBar* bar, CWnd* dialog);
  // Takes over a ScrollBar item with its range, page and position; FALSE when a framework object
  // already owns it.
  static BOOL AttachDlgItem(CWnd* dialog, CKwScrollBar* bar, UINT nID);

  // Returns the previous face; NULL detaches. With bRedraw the bar repaints at once.
  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face, BOOL bRedraw);

  int GetScrollPos() const;
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  // FALSE without a window.
  BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);

  // Colours of a bar without face: thumb and arrows in the brush's colour, the track in it
  // lightened by 30 per channel. The brush stays the caller's.
  void SetColorBrush(CBrush* pBrush);
  // Bitmaps (by resource name) drawn on the two arrows when both names are set.
  void SetArrowBitmapNames(LPCWSTR first, LPCWSTR second);
  // Notifications go to the owner, else the parent.
  void SetNotifyWindowFromOwner();

  // The window that receives WM_HSCROLL / WM_VSCROLL; NULL: the owner, else the parent. Layers
  // that paint bars for another window point it at that window.
  HWND m_hWndNotify = nullptr;

  static void RegisterScrollBarClass();
  static LRESULT CALLBACK ScrollBarClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

 protected:
  // Parts of the bar under a point.
  enum Part { kOutside = 0, kFirstArrow = 1, kSecondArrow = 2, kThumb = 3, kElsewhere = 4 };
  // What is repeating while the button is held.
  enum Repeat { kNoRepeat = 0, kRepeatFirstArrow, kRepeatSecondArrow, kRepeatPageUp, kRepeatPageDown };

  void PostNcDestroy() override;

  // Geometry
  int GetExtent() const;
  int GetTrackLength() const;
  void GetArrowRects(CRect& first, CRect& second) const;
  CRect GetThumbRect() const;
  int HitTest(CPoint point) const;
  int Along(CPoint point) const { return m_bHorizontal ? point.x : point.y; }
  CRect PartRect(int part) const;

  // The rules with the window's track
  int PosToThumbOffset(int pos) const;
  int ThumbOffsetToPos(int offset) const;
  void ClampAndSetPos(int pos);
  void StoreRange(int minimum, int maximum, BOOL bRepaint);
  int SetPage(int page);

  void NotifyOwner(UINT code);
  void StartAutoRepeat(int code);
  void StopAutoRepeat();
  BOOL CursorInClient(CPoint& point) const;
  void RepaintNow(const CRect& rect);

  // Painting
  CKwSysCtrlFace* PaintFace() const;
  COLORREF FaceColor(int slot) const;
  void PaintBar(CDC* dc);
  void FillTrack(CDC* dc, const CRect& client);
  void DrawArrows(CDC* dc);
  void DrawArrowFrame(CDC* dc, const CRect& rect, BOOL bPressed);
  void DrawThumb(CDC* dc);
  void FrameColours(BOOL bPressed, COLORREF& topLeft, COLORREF& bottomRight) const;

  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnNcPaint() {}
  afx_msg LRESULT OnGetPos(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetRange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetRange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetScrollInfo(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetScrollInfo(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFace(WPARAM wParam, LPARAM lParam);

  SKwScrollState m_state;        // position, range, page, thumb length, arrow size
  int m_nThumbOffset;            // pixels from the client's start edge
  int m_nLastTrackPos = -1;      // sent with the last SB_THUMBTRACK; -1 none
  CPoint m_ptLastMouse;
  BOOL m_bDragging = FALSE;
  int m_nGrabOffset = 0;
  BOOL m_bThumbPressed = FALSE;
  BOOL m_bHorizontal = TRUE;
  CBrush m_brTrack;
  CBrush m_brThumb;
  CBrush m_brArrow;
  // From the current face at construction, for a bar without face: arrow and thumb frames
  // (top-left, bottom-right), the disabled frame, the outer frame.
  COLORREF m_crTopLeft;
  COLORREF m_crBottomRight;
  COLORREF m_crGrayBorder;
  COLORREF m_crPoint;
  int m_nRepeat = kNoRepeat;
  BOOL m_bFirstDelay = FALSE;
  BOOL m_bFirstArrowPressed = FALSE;
  BOOL m_bSecondArrowPressed = FALSE;
  int m_nHoverPart = kOutside;
  BOOL m_bAutoDelete = FALSE;
  CString m_strArrowBitmap[2];
  UINT_PTR m_nRepeatTimer = static_cast<UINT_PTR>(-1);
  BOOL m_bHoverTimer = FALSE;
  CKwSysCtrlFace* m_pFace = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
