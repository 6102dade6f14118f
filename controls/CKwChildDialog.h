// The base of the dialog panels that live inside another window: no caption, border or skin pass
// of their own; the client area is filled with the panel's background colour, with an optional
// caption band (a centred title over a stretched bitmap) across the top and a body bitmap below.
#pragma once
#include <windows.h>

#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CKwChildDialog : public CDialog {
  DECLARE_DYNCREATE(CKwChildDialog)

 public:
  // The background brush in the current face's dialog colour (a current face is required).
  CKwChildDialog();
  explicit CKwChildDialog(UINT nIDTemplate);
  // Deletes the brush, the font and both bitmaps.
  ~CKwChildDialog() override;

  BOOL OnInitDialog() override;
  // A panel is part of its window and never ends itself: Enter and Escape (the dialog's
  // default OK and Cancel) leave it as it is.
  void OnOK() override {}
  void OnCancel() override {}
  // A copy of the brush becomes the background (the caller keeps its brush) and the panel
  // repaints at once; NULL changes nothing.
  void SetBkBrush(CBrush* pBrush);

  const CRect& GetBandRect() const { return m_rcBand; }

  BOOL m_bCaptionBand = TRUE;
  CFont m_font;                   // the title's font when created, else the face's font 4
  HBITMAP m_hBodyBitmap = nullptr;  // owned
  HBITMAP m_hBandBitmap = nullptr;  // owned

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnPaint();
  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);

  void DrawCaptionBand(CDC* pDC);
  void DrawBody(CDC* pDC);

  CRect m_rcBand;
  CBrush m_brushBack;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
