// The skinned push button, check box and radio button: the window is always owner-drawn while the
// object keeps the style it was asked for (its logical style) and draws every state from its
// face. Image-only buttons draw an image list of named state bitmaps instead.
#pragma once
#include <windows.h>

#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

// Style bit of Create: a check box or radio button keeps its window size.
constexpr DWORD KWBS_KEEPSIZE = 0x800000;

// Called at every auto-repeat tick of a held button with the value given to SetRepeatCallback.
using KwRepeatProc = void(CALLBACK*)(DWORD value);

// Style rules, on the style as asked for.
// The logical style: owner-draw items become push buttons, BS_VCENTER without BS_TOP/BS_BOTTOM,
// icon and bitmap buttons widened to all of 0xFF0.
DWORD NormalizeButtonStyle(DWORD style);
// The owner-drawn style the window carries for a logical style.
DWORD OwnerDrawButtonStyle(DWORD logicalStyle);
// The state index of an item state (0 normal, 1 pressed, 2 focus or hover, 3 disabled), plus 4
// for a checked check box or radio button.
int ButtonStateIndex(UINT itemState, BOOL checked);
// Where an image of `size` goes in `bounds` under the alignment bits of the logical style.
RECT AlignImageRect(DWORD logicalStyle, const RECT& bounds, SIZE size);

class CKwButton : public CButton {
  DECLARE_DYNAMIC(CKwButton)

 public:
  CKwButton();
  ~CKwButton() override;

  BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
  using CButton::Create;

  // Takes the dialog's button over: 1 when this object now runs it, 0 when it did not (also when
  // the button already has a CKwButton, which is refreshed in place).
  static int SkinDlgItem(CWnd* pDialog, UINT nID, CKwButton* pButton);

  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face, BOOL redraw);
  CKwSysCtrlFace* GetFace() const { return m_pFace; }
  void SetCheckState(int state, BOOL notify);
  int GetCheck() const;
  // The four-state bitmaps named after `text` (text + "U", "D", ..., else "IDB_BTN" + text + "_U",
  // ...): 1 when an image list was built.
  BOOL LoadImagesByName(LPCWSTR text);
  void SetRepeatCallback(KwRepeatProc callback, DWORD value) {
    m_pfnRepeat = callback;
    m_dwRepeatValue = value;
  }

  DWORD GetLogicalStyle() const { return m_dwStyle; }
  CImageList& GetImageList() { return m_imageList; }
  int GetRepeatCount() const { return m_nRepeatCount; }
  BOOL IsHovering() const { return m_bHover; }

  BOOL IsCheckBox() const;
  BOOL IsRadioButton() const;
  BOOL IsImageOnly() const;
  BOOL IsPushButtonLook() const;
  BOOL IsFlat() const;
  BOOL IsGlyphOnly() const;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  // Timer id of auto-repeat; its period in milliseconds.
  static constexpr UINT_PTR kRepeatTimer = 10;
  static constexpr UINT kRepeatPeriod = 150;

 protected:
  void PostNcDestroy() override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg BOOL OnNcCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg UINT OnGetDlgCode();
  afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFaceMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetValue(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetValue(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Refreshes a button that already is a CKwButton, or subclasses the dialog item: 1 when this
  // object took the item over.
  BOOL SubclassDlgButton(UINT nID, CWnd* pDialog);
  void RefreshInPlace();
  void TakeStyle(DWORD style);
  void SetOwnStyle(DWORD style);
  void UpdateDrawMode();
  void TakeFlat() { m_bFlat = IsFlat(); }
  void SizeToImage();
  SIZE ImageSize(HBITMAP bitmap) const;
  CRect GetImageRect(HBITMAP bitmap, BOOL forImage) const;
  void BuildImageList(LPCWSTR base);
  void DeleteImages();
  void AnnounceAndTranslateCaption(CWnd* pTipOwner);
  void LoadImagesOfCaption(LPCWSTR caption);
  void WalkRadioGroup();
  void StopRepeatTimer();
  // Takes or releases the capture, marking the capture changes that follow as this button's own.
  void MoveOwnCapture(BOOL take);
  void RedrawAsState(UINT itemState);
  BOOL HoverRepaints() const;

  CKwSysCtrlFace* PaintingFace() const;
  COLORREF StateColour(int slot, int copy) const;
  void DrawSkinBackground(CDC* pDC, const RECT& rect, HBITMAP bitmap, HBITMAP pressedBitmap);
  void DrawStateFrame(CDC* pDC, int kind, const RECT& rect);
  void CopyOwnBackground(CDC* pDC, const RECT& rect);
  void DrawButtonText(UINT itemState, int stateIndex, CDC* pDC);
  void DrawPushLook(CDC* pDC, const RECT& item, int index, BOOL checked);
  void DrawGlyphLook(CDC* pDC, const RECT& item, int index, BOOL checked);
  void DrawFocusDots(CDC* pDC, const RECT& area);

  KwRepeatProc m_pfnRepeat = nullptr;
  DWORD m_dwRepeatValue = 0;
  DWORD m_dwStyle = 0;
  BOOL m_bChecked = FALSE;
  BOOL m_bAutoDelete = FALSE;
  BOOL m_bCaption = TRUE;
  BOOL m_bSkinBackground = TRUE;
  CImageList m_imageList;
  int m_nRepeatCount = 0;
  // IDS_COLOR_BTN, BTNSELECT, BTNFOCUS, BTNGRAY, NORMALTEXT, HIGHLIGHTTEXT (pressed and focus),
  // GRAYTEXT of the face current at construction: used while no face is attached.
  COLORREF m_crCopies[8] = {};
  COLORREF m_crFocusDot = 0xDBD0CE;
  BOOL m_bFlat = FALSE;
  BOOL m_bHover = FALSE;
  BOOL m_bKeepSize = FALSE;
  // Set while this button moves the capture itself, so its own capture changes do not make the
  // native button drop a press.
  BOOL m_bOwnCapture = FALSE;
  BOOL m_bOwnStyle = FALSE;  // set while this button writes its window's owner-draw style
  UINT_PTR m_nTimerId = 0;
  DWORD m_dwValue = 0;
  CKwSysCtrlFace* m_pFace = nullptr;
};

}  // namespace NS_KwWinCtrl
