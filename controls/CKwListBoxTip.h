// The popup a skinned list box lays exactly over an item whose text is cut off, showing the whole
// text in one line. While shown it holds the mouse capture and hides as soon as the pointer
// leaves the item, a key is pressed or a button clicked, passing that input on to the window
// underneath, so the list box keeps working as if the tip were not there.
#pragma once
#include <windows.h>

#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CKwListBoxTip : public CWnd {
 public:
  static constexpr const wchar_t* kClassName = L"KwListBoxTip";

  // The first live tip registers the class "KwListBoxTip" (a failure throws the framework's
  // resource exception); the last one to go unregisters it.
  CKwListBoxTip();
  ~CKwListBoxTip() override;

  // A hidden, empty popup owned by the list box.
  virtual BOOL Create(CWnd* pOwner);
  // Shows the text over the item (screen coordinates), in the selected look or not. Ignored
  // without a window, for an empty rectangle or text, while the tip shows, or while no window of
  // the program has the focus.
  void Show(LPCWSTR text, BOOL selected, const RECT& item);
  // Releases the capture and hides the tip.
  void Hide();
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CWnd* m_pOwner = nullptr;
  // The item as last shown: x, y (-1, -1), width and height + 1.
  RECT m_rcItemBox = {-1, -1, 0, 0};
  // The item's area in the tip's client coordinates: the pointer may move there.
  RECT m_rcTrack = {0, 0, 0, 0};
  COLORREF m_crSelectBack;
  COLORREF m_crBack;

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnNcPaint();
  afx_msg void OnPaint();

 private:
  // The window under a screen point (the owner in place of the tip) and the point in its client
  // coordinates when the point lies in its client area.
  CWnd* TargetAt(POINT screen, BOOL& inClient, POINT& client) const;
  void PaintText(CDC* dc);

  CString m_strText;
  BOOL m_bSelected = FALSE;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
