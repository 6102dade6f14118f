// The skinned static: plain text, text with a 3-D border, 3-D frames, an etched separator or a
// group box, all painted from the face without erasing, so the dialog's background shows through.
// It keeps its own copy of its text (shown through the UI string dictionary where it is taken)
// and answers the text messages from that copy; the system static is never told.
#pragma once
#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

// The kind of a static style: the style with its bits 0xF0 replaced by what it is drawn as:
// 0x10 etched separator ((style & 0x12) == 0x12), 0x40 3-D frame ((style & 0x09) == 0x09), 0x20
// 3-D frame or group box ((style & 0x07) == 0x07, also BS_GROUPBOX), 0x00 text.
DWORD StaticKindOf(DWORD style);

// The polyline of a group-box frame with 2-pixel cut corners inside rect: from the caption's left
// end x1 round the box to its right end x2 at height y.
void GroupBoxFramePoints(const RECT& rect, int y, int x1, int x2, POINT points[10]);

// The caption span of a group box of caption width w in rect (alignment by the kind's low bits).
void GroupBoxCaptionSpan(const RECT& rect, DWORD kind, int w, int& x1, int& x2);

class CKwStatic : public CStatic {
  DECLARE_DYNAMIC(CKwStatic)

 public:
  CKwStatic();
  ~CKwStatic() override;

  using CStatic::Create;
  // The class name is ignored: a "Static" window showing the text through the dictionary.
  BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

  // The skin pass's first step for a Static or group-box item. When the item already belongs to
  // an object, only that object's text is translated and 0 returned.
  static BOOL SkinDlgItem(CWnd* dialog, CKwStatic* pStatic, CWnd* item);
  // The second step: the dialog value, the translated text and, for a group box, a window region
  // of the frame band alone. Returns 1.
  static BOOL SkinGroupBox(CWnd* dialog, CKwStatic* pStatic);

  // Returns the previous face; NULL detaches. With bRedraw the static repaints at once.
  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face, BOOL bRedraw);
  // Sets the window's rectangle again (its parent's client coordinates).
  void RefreshWindowPos();

  // The static stands for a group box; set before SkinDlgItem.
  BOOL m_bGroupBox = FALSE;

 protected:
  void PreSubclassWindow() override;
  void PostNcDestroy() override;

  BOOL CreateStatic(LPCWSTR text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void AskForToolTip(CWnd* dialog, CWnd* control);
  COLORREF Color(int slot) const;
  HFONT TextFont() const;
  void DrawStaticText(CDC* dc);
  void DrawGroupBox(CDC* dc, const CRect& rect);

  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg BOOL OnNcCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFace(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetValue(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetValue(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);

  DWORD m_dwKind = 0;          // 0 until the static is set up
  BOOL m_bAutoDelete = FALSE;
  BOOL m_bHasText = FALSE;
  BOOL m_bBorder = FALSE;
  DWORD m_dwValue = 0;         // the dialog value
  CString m_strText;
  // From the current face at construction, for a static without face.
  COLORREF m_crDialog;
  COLORREF m_crStaticTopLeft;
  COLORREF m_crStaticBottomRight;
  COLORREF m_crEditTopLeft;
  COLORREF m_crEditBottomRight;
  COLORREF m_crSeparator1;
  COLORREF m_crSeparator2;
  CFont m_font;
  CKwSysCtrlFace* m_pFace = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
