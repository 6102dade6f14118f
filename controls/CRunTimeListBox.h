// The one auto-complete popup of the process: while the user types into an editable combo box
// that asks for it, the popup lists the combo's items that match the typed text (prefix or
// pinyin) in a translucent top-most window under the combo, and hands a clicked entry back to the
// combo with WM_KWCOMBO_SELENDOK and WM_KWCOMBO_AUTOCOMPLETE {3, 0, 0}.
#pragma once
#include <windows.h>

#include "controls/CKwMatchPronounce.h"
#include "controls/CKwScrollBar.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

// One listed item: its text as stored and its index in the owner combo.
struct _tag_RTLBContent {
  CString strText;
  int nData = 0;
};

// Where the popup for `entries` entries goes under a combo at `owner` (screen), moved above the
// combo when it would end below the screen's height. The window is placed one pixel lower.
RECT AutoCompletePopupRect(const RECT& owner, int entries, int screenHeight);

class CRunTimeListBox : public CWnd {
  DECLARE_DYNCREATE(CRunTimeListBox)

 public:
  static constexpr int kRowHeight = 18;
  static constexpr int kVisibleRows = 8;
  static constexpr UINT kScrollBarId = 1112;
  // Opacity of the popup (of 255).
  static constexpr BYTE kOpacity = 220;

  // Makes the popup's window, hidden; from now on it is the process's popup.
  CRunTimeListBox();
  ~CRunTimeListBox() override;

  // The process's popup; NULL until the first editable combo makes it.
  static CRunTimeListBox* GetRunTimeListBox();

  void SetOwner(HWND combo);
  HWND ClearOwner();
  HWND GetOwnerCombo() const { return m_hOwner; }
  void ClearEntries();
  // Lists the owner combo's items that match the typed text; returns their number.
  int FillMatches(CString typed);
  void Show(BOOL show);
  void ScrollIntoView(int entry);
  // -10 outside the client, -1 on the visible scroll bar, else the entry under the point (0 when
  // no row holds it).
  int HitTest(int x, int y);
  int GetEntryCount() const { return static_cast<int>(m_arrEntries.GetSize()); }
  const _tag_RTLBContent& GetEntry(int index) const { return m_arrEntries[index]; }

  // Set while text is written into a combo's edit on the popup's behalf: no auto-complete starts.
  BOOL m_bBusy = FALSE;
  int m_nHighlight = 0;
  int m_nTopEntry = 0;

 protected:
  void PostNcDestroy() override;

  afx_msg void OnPaint();
  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

 private:
  void Hide();
  CRect EntryRect(int entry) const;
  BOOL BarVisible() const;
  void PlaceScrollBar();
  void DrawEntries(CDC* dc, const CRect& client);

  CString m_strClassName;
  HWND m_hOwner = nullptr;
  CKwScrollBar m_wndScrollBar;
  CArray<_tag_RTLBContent, const _tag_RTLBContent&> m_arrEntries;
  CKwMatchPronounce m_matcher;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
