// The background of one section ("背景"): a colour from the embedded palette, an image tiled or
// stretched, or for the inner sections both, with a scaled preview of one page. The dialog edits
// its own copies of the fields; the caller copies them back on OK.
#pragma once
#include "author/CKwColorDlg.h"
#include "book/BookDocument.h"
#include "controls/CKwComboBox.h"
#include "controls/CKwDialog.h"

class CKwPageBackDlg : public NS_KwWinCtrl::CKwDialog, public KwColorPaletteOwner {
 public:
  explicit CKwPageBackDlg(CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;

  // The section's background fields into the dialog, and back.
  void SetBackground(const BookSection& section);
  void GetBackground(BookSection& section) const;
  // "浏览..." loaded an image during this run.
  BOOL ImageLoaded() const { return m_bImageLoaded; }

  // KwColorPaletteOwner
  void SetCurrentColor(COLORREF color) override { crColor = color; }
  void InvalidatePreview() override;

  int nSection = 0;
  CString strCaption;
  int bUseColor = 1;
  COLORREF crColor = RGB(234, 246, 255);
  int bHasImage = 0;
  CRasterImage imgBack;
  int nImageMode = 0;
  int bShowLines = 1;
  CKwColorDlg palette;
  RECT rcPreview = {0, 0, 0, 0};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg void OnImageRadio();
  afx_msg void OnColorRadio();
  afx_msg void OnImageCheck();
  afx_msg void OnLinesCheck();
  afx_msg void OnModeChange();
  afx_msg void OnBrowse();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL IsInnerSection() const;
  void DrawImage(CDC& dc, const RECT& rcArea) const;
  void Fill(CDC& dc, const RECT& rcArea) const;

  NS_KwWinCtrl::CKwComboBox m_cboMode;
  BOOL m_bImageLoaded = FALSE;
};

// Copies the background part of a section description: use-colour flag, colour, image (only
// when the source has one), has-image flag, stretch flag, show-lines flag.
void CopySectionBackground(const BookSection& source, BookSection& target);

// The editing toolbar's section background command: the dialog on a copy of the section's
// background, copied back on OK. A change marks the book modified (else a close would drop it
// unasked). Returns the dialog's result.
INT_PTR EditSectionBackground(BookDocument& doc, int nSection, const CString& strCaption,
                              CWnd* pParent);
