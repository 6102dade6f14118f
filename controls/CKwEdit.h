// The skinned edit: the system edit's text handling with colours and border from the face, its
// own skinned scroll bars (and a corner stub) for multi-line edits, a formatting rectangle that
// keeps the text off those bars, line breaks flattened when pasting into a single line, Enter
// moving the focus on like a dialog, and WM_KWEDIT_ENDEDIT posted to the parent when editing
// ends.
#pragma once
#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CKwScrollBar;
class CKwStubWnd;

// Ids of an edit's own scroll bars and of the stub between them.
constexpr UINT KW_EDIT_VSCROLL_ID = 11111;
constexpr UINT KW_EDIT_HSCROLL_ID = 11112;
constexpr UINT KW_EDIT_STUB_ID = 11113;
// A requested style with this bit puts the scroll bars on the left.
constexpr DWORD KW_EDIT_LEFTSCROLLBAR = 0x4000;

// Which bars an edit of this style and extended style carries: none unless multi-line.
struct SKwEditBars {
  BOOL bVertical;
  BOOL bHorizontal;
  BOOL bLeft;
};
SKwEditBars EditBarsOf(DWORD style, DWORD exStyle);

// Where the bars and the stub stand in an edit whose window is w x h, with bars cx wide and cy
// high (empty rectangles for the parts it does not have).
void EditBarRects(const SKwEditBars& bars, int w, int h, int cx, int cy, RECT& vertical,
                  RECT& horizontal, RECT& stub);
// The formatting rectangle of a multi-line edit with client rectangle `client`.
RECT EditFormatRect(const SKwEditBars& bars, const RECT& client, int cx, int cy);

// The text of a CF_TEXT block of `size` bytes in the ANSI code page: up to its first NUL, never
// past its end.
CString AnsiBlockText(const char* bytes, SIZE_T size);

// Pasted text for a single line: every line feed and carriage return becomes a space.
CString FlattenLineBreaks(const CString& text);

class CKwEdit : public CEdit {
  DECLARE_DYNAMIC(CKwEdit)

 public:
  CKwEdit();
  ~CKwEdit() override;

  using CEdit::Create;
  // The class name is ignored: an "Edit" window with a static edge and the own scroll bars.
  BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
  // rect may be NULL (an empty rectangle).
  BOOL CreateEdit(const RECT* rect, UINT nID, DWORD dwStyle, LPCWSTR text, CWnd* pParentWnd);

  // The skin pass's entry for an Edit item; on success the edit deletes itself with its window.
  static BOOL SkinDlgItem(CKwEdit* edit, UINT nID, CWnd* dialog);
  // Takes over the item. When a CKwEdit already owns it, that one is brought up to date instead
  // and 0 returned; 0 as well when another object owns it.
  static BOOL AttachEditItem(CWnd* dialog, CKwEdit* edit, UINT nID);

  // Returns the previous face; NULL detaches. With bRedraw the edit repaints at once.
  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face, BOOL bRedraw);
  // The face's control font, when a face is attached.
  virtual void UpdateFont();
  void UpdateFormatRect();
  // The own bars follow the edit's scroll information.
  void SyncScrollBars();

  CKwScrollBar* GetVerticalBar() const { return m_pVertBar; }
  CKwScrollBar* GetHorizontalBar() const { return m_pHorzBar; }

 protected:
  enum BarMode { kCreateBars, kMoveBars };

  void PreSubclassWindow() override;
  void PostNcDestroy() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void CreateOwnScrollBars(BarMode mode);
  void PlaceBar(CKwScrollBar*& bar, BOOL bVertical, const RECT& rect, BarMode mode);
  void FeedBar(CKwScrollBar* bar, int nBar);
  void PostEndEdit();
  void MoveFocusToNextTabItem();
  void SetArrowCursorOverBars(CPoint point);
  LRESULT PasteSingleLine();
  HFONT FaceFont() const;
  COLORREF Color(int slot) const;
  BOOL IsMultiLine() const { return (GetStyle() & ES_MULTILINE) != 0; }

  afx_msg void OnNcPaint();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnSetFace(WPARAM wParam, LPARAM lParam);

  CKwSysCtrlFace* m_pFace = nullptr;
  // From the current face at construction, for an edit without face.
  COLORREF m_crTopLeft;
  COLORREF m_crBottomRight;
  COLORREF m_crGrayTopLeft;
  COLORREF m_crGrayBottomRight;
  COLORREF m_crHighlightText;
  COLORREF m_crText;
  COLORREF m_crGrayText;
  DWORD m_dwRequestedStyle = 0;
  CBrush m_brColor;         // last returned for WM_CTLCOLOR
  CBrush m_brBackground;    // the current face's edit colour at construction
  CRect m_rcWindow;         // the window rectangle at (0, 0), taken at every non-client paint
  BOOL m_bAutoDelete = FALSE;
  CKwScrollBar* m_pVertBar = nullptr;
  CKwScrollBar* m_pHorzBar = nullptr;
  CKwStubWnd* m_pStub = nullptr;
  int m_cxBar;
  int m_cyBar;
  BOOL m_bSelecting = FALSE;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
