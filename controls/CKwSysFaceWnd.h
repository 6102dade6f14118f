// The base of the library's own windows that are neither dialogs nor standard controls (the
// scroll-bar corner filler, the IP-address control): a face it paints with, WM_KWSKIN_SETFACE,
// and the owner-drawn menus of the windows that show them.
#pragma once
#include <windows.h>

#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CKwSysFaceWnd : public CWnd {
  DECLARE_DYNCREATE(CKwSysFaceWnd)

 public:
  CKwSysFaceWnd() = default;
  // Leaves the face's window list.
  ~CKwSysFaceWnd() override;

  // Moves the window to another face's list (NULL: the current face paints it), repaints when
  // the window exists and `redraw` is set, and tells OnFaceChanged. Returns the previous face.
  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face, BOOL redraw);
  // The face of its own, NULL when the current face paints it.
  CKwSysCtrlFace* GetFace() const { return m_pFace; }

  // Fills the client rectangle with the face's window colour.
  virtual void DrawBackground(CDC* pDC);
  // Runs at the end of every SetFace.
  virtual void OnFaceChanged(BOOL redraw);

 protected:
  // The face to paint with: its own, else the current one.
  CKwSysCtrlFace* PaintingFace() const;

  // Owner-drawn menus shown for this window: popups are prepared, items measured.
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg LRESULT OnSetFace(WPARAM wParam, LPARAM lParam);

  CKwSysCtrlFace* m_pFace = nullptr;  // not owned

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
