// The skinned combo box: a field with a 3-D frame and an arrow button drawn by the combo itself,
// an inner edit for editable combos, the drop-down list that holds the items, a tip for a field
// text too wide to show, type-ahead for drop lists and the process's auto-complete popup for
// editable ones. Towards its parent it behaves as a system combo box: it answers CB_SETCURSEL,
// CB_GETCURSEL, CB_SELECTSTRING and the text messages and sends the CBN_* notifications.
#pragma once
#include <windows.h>

#include "controls/CInComboEdit.h"
#include "controls/CKwDropDownWnd.h"
#include "controls/CKwMatchPronounce.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/CKwTipWnd.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

// The height of a list that fills `space` pixels with whole rows, plus its two border pixels.
int ComboDropHeight(int space, int rowHeight);

// Where the open list goes for a combo window at `window` (screen): under the field, or, when it
// would end below the screen's height, above the combo with its bottom on the combo's top edge
// (`above` set).
RECT ComboListRect(const RECT& window, int fieldHeight, int listHeight, int screenHeight,
                   BOOL& above);

// The highlighted row one step down or up from `highlighted` among `count` rows: never above row
// 0 nor below the last row (-1 in an empty list).
int HighlightStep(int highlighted, int count, BOOL down);

// WM_GETTEXT's copy: at most size - 1 characters and a terminating zero into buffer (nothing for
// size 0); returns the number of characters copied.
int CopyTextToBuffer(const CString& text, WPARAM size, LPWSTR buffer);

class CKwComboBox : public CWnd {
  DECLARE_DYNAMIC(CKwComboBox)

 public:
  static constexpr UINT kEditId = 20032;
  static constexpr UINT_PTR kHoverTimerId = 1;
  static constexpr UINT kHoverPeriodMs = 10;
  // The smallest rectangle height CreateBox gives a combo (field and list together).
  static constexpr int kMinBoxHeight = 40;

  CKwComboBox();
  ~CKwComboBox() override;

  // A combo as a child window of parent with control id 1; rect counts the list's height too.
  BOOL CreateBox(const RECT& rect, CWnd* parent);
  // Builds the parts that are missing (list, edit, tip) for a combo whose window exists; rect is
  // the rectangle field and list cover together.
  BOOL CreateParts(DWORD style, RECT rect);
  // Takes over a dialog's COMBOBOX item with its parts built; when an object already wraps the
  // item, that combo is brought up to date instead and FALSE returned.
  BOOL AttachDlgItem(UINT id, CWnd* dialog);
  // The skin pass's entry; on success the combo deletes itself with its window.
  static BOOL SkinDlgItem(CWnd* dialog, UINT id, CKwComboBox* combo);

  // Returns the new item count, -1 without a list.
  int AddString(const CString& text);
  int DeleteString(int index);
  int GetCount() const;
  void GetLBText(int index, CString& out) const;
  void ResetContent();
  // Selects the item (-1: none); with notify the parent hears CBN_SELCHANGE when the text or
  // the selection changed. Returns the CB_SETCURSEL result.
  int SetCurSel(int index, BOOL notify);
  int GetSelection() const { return m_nCurSel; }

  // The text the combo shows: its edit's in an editable combo, its field's in a drop list.
  void GetText(CString& out) const;
  void SetText(CString text);
  // Puts the text into the edit without starting auto-complete and highlights the item that
  // equals it.
  void SelectMatchingText(CString text);

  void SetDropList(BOOL on);
  // Field, button and list rows get the height; a height below 1 is refused (-1).
  int SetItemHeight(int height);
  void SetFont(HFONT font);
  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face, BOOL redraw);
  CKwSysCtrlFace* GetFace() const { return m_pFace; }
  // Typing into the edit drives the auto-complete popup while this is set.
  void SetAutoComplete(BOOL on) { m_bAutoComplete = on; }
  BOOL GetAutoComplete() const { return m_bAutoComplete; }

  // -1 outside the client, 0 in the field, 1 elsewhere.
  int HitTest(int x, int y) const;
  void TypeAheadSelect(CString text);

  CKwDropDownWnd* GetDropDown() const { return m_pDropDown; }
  CInComboEdit* GetInnerEdit() const { return m_pEdit; }
  CKwTipWnd* GetTipWnd() const { return m_pTipWnd; }
  BOOL IsDropped() const { return m_bDropped; }
  int GetFieldHeight() const { return m_nFieldHeight; }
  int GetDropHeight() const { return m_nDropHeight; }
  int GetDropListState() const { return m_nDropListState; }
  int GetHoverPart() const { return m_nHoverPart; }

  virtual void GetDropDownRect(RECT* out) const;
  virtual void GetButtonRect(RECT* out) const;
  virtual void GetFieldRect(RECT* out) const;
  virtual void DrawFieldText(CDC* dc);
  virtual void DrawButton(CDC* dc, BOOL pressed);
  virtual LRESULT EndDropDownOK(WPARAM index, LPARAM lParam);
  virtual LRESULT EndDropDownCancel(WPARAM wParam, LPARAM lParam);
  virtual void OnFaceChanged(BOOL redraw);

  void ApplyFaceToDropDown();
  void ApplyFaceToEdit();

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void PostNcDestroy() override;

  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnEditChange();
  afx_msg LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCurSel(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelEndOk(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelEndCancel(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAutoComplete(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFaceMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetValue(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetValue(WPARAM wParam, LPARAM lParam);

 private:
  void Notify(UINT code);
  BOOL IsEditable() const { return m_nDropListState == 0; }
  BOOL HasVisibleEdit() const;
  BOOL HasList() const { return m_pDropDown && m_pDropDown->GetSafeHwnd(); }
  // The text WM_GETTEXT and WM_GETTEXTLENGTH report.
  CString ReportedText() const;
  HFONT FieldFont() const;
  void AddNativeItems(HWND item);
  void ResizeToField(UINT extraFlags);
  void FocusEditOrSelf();
  void HideTip();
  void InvalidateField();
  void PlaceEdit();
  // Writes into the inner edit with the popup's busy flag set, so no auto-complete starts.
  void SetEditTextQuietly(const CString& text);
  void SelectWholeEditText();
  void MoveListHighlight(int index);
  void MovePopupHighlight(BOOL down);
  void HidePopupOfThisCombo();
  BOOL OnKeyDownMessage(MSG* pMsg);
  int ItemHeightOfList() const;

  CKwDropDownWnd* m_pDropDown;
  CInComboEdit* m_pEdit;
  CKwTipWnd* m_pTipWnd;
  BOOL m_bDropped = FALSE;
  int m_nHoverPart = -1;
  int m_nFieldHeight;
  int m_nButtonWidth;
  CString m_strField;
  CString m_strPrevious;
  int m_nCurSel = -1;
  int m_nDropHeight = 100;
  COLORREF m_crBack;
  COLORREF m_crText;
  COLORREF m_crTopLeft;
  COLORREF m_crBottomRight;
  CBrush m_brBack;
  int m_nDropListState = 0;
  BOOL m_bAutoDelete = FALSE;
  CFont* m_pFont = nullptr;
  UINT_PTR m_nHoverTimer = 0;
  BOOL m_bAutoComplete = FALSE;
  UINT m_nTextFormat = DT_VCENTER | DT_SINGLELINE;
  HBITMAP m_hArrowBitmaps[4];
  CKwSysCtrlFace* m_pFace = nullptr;
  int m_nDialogValue = 0;
  CKwMatchPronounce m_matcher;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
