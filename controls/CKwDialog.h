// The base of every top-level dialog of both programs: the caption and border are painted in the
// skin instead of by the system (caption background, icon, text, close/maximise/minimise boxes,
// an optional caption tool bar, border and bottom band), the client area is filled in the face's
// dialog colour, the controls' tips go through the UI string dictionary, and Enter on a button
// clicks it. A derived dialog asks for the larger skinned frame by setting bFaceCaption in its
// constructor; every other dialog gets the plain frame of the system caption height.
#pragma once
#include <windows.h>

#include "controls/CKwNewMenu.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/CKwToolTipCtrl.h"
#include "controls/SKwCaptionToolBar.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

// Heights of the frame parts a window style gets.
struct KwDialogFrameMetrics {
  int nCaption;  // 28 skinned, SM_CYCAPTION plain, 0 without either caption bit
  int nBand;     // bottom band: 6, 5 or 0
  int nToolBar;  // caption tool-bar strip: 22 skinned, else 0
};
KwDialogFrameMetrics GetDialogFrameMetrics(DWORD style, BOOL bSkinned);
// The client rectangle the dialog's frame leaves of the one the system computed.
void AdjustDialogClientRect(RECT* rect, DWORD style, BOOL bSkinned, int nBorderWidth,
                            const KwDialogFrameMetrics& metrics);
// The region of a window of that size with its four corners rounded off.
HRGN CreateRoundedWindowRegion(int width, int height);

// Called after a dialog's skin pass when set; the system sets none.
using KwAfterSkinProc = void (*)(CWnd* pDialog, CKwSysCtrlFace* pFace);
extern KwAfterSkinProc g_pfnAfterSkinDialog;

class CKwDialog : public CDialog {
  DECLARE_DYNCREATE(CKwDialog)

 public:
  // Caption, border and box images from the current face (which must exist).
  CKwDialog();
  explicit CKwDialog(UINT nIDTemplate);
  // Frees the system menu, the brush, the font and each tool-bar record's tip; leaves the face.
  ~CKwDialog() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // A dialog placed inside another window (WS_CHILD) is a panel of it and never ends itself:
  // Enter and Escape (the default OK and Cancel) end only a top-level dialog.
  void OnOK() override;
  void OnCancel() override;

  // Paints the whole non-client frame into a DC of the whole window.
  virtual void DrawFrame(CDC* pDC);
  // Runs after the client fill of every paint.
  virtual void DrawBackground(CDC* pDC);
  // Repaints the frame when the window exists and the flag is set.
  virtual void RedrawNonClient(BOOL bRedraw);
  // The system menu at the screen point, when there is one.
  virtual void ShowSystemMenu(int x, int y);

  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* pFace, BOOL bRedraw);
  CKwSysCtrlFace* GetFace() const { return m_pFace; }
  // The caption icon (also the window's big and small icon); NULL: no icon.
  void SetDialogIcon(HICON hIcon);

  // Frame geometry of the last paint, window coordinates.
  const CRect& GetCaptionRect() const { return m_rcCaption; }
  const CRect& GetIconRect() const { return m_rcIcon; }
  const CRect& GetCloseRect() const { return m_rcClose; }
  const CRect& GetMaxRect() const { return m_rcMax; }
  const CRect& GetMinRect() const { return m_rcMin; }
  const CRect& GetToolBarRect() const { return m_rcToolBar; }
  const CRect& GetBandRect() const { return m_rcBand; }
  const KwDialogFrameMetrics& GetFrameMetrics() const { return m_metrics; }
  // Pressed flags of the icon, close, maximise and minimise boxes.
  BOOL IsAnyBoxPressed() const;
  HMENU GetSystemMenu() const { return m_hSystemMenu; }
  CKwToolTipCtrl& GetToolTip() { return m_toolTip; }

  CArray<SKwCaptionToolBar, const SKwCaptionToolBar&> m_arrToolBar;
  CFont m_font;                  // the caption font when no face paints the dialog
  BOOL bFaceCaption = FALSE;     // skinned frame; set by a derived constructor
  BOOL m_bRoundCorner = TRUE;

 protected:
  void PreSubclassWindow() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnPaint();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg LRESULT OnNcMouseLeave(WPARAM, LPARAM);
  // The system draws its own caption button while its menu runs: the skin's frame comes back.
  afx_msg LRESULT OnExitMenuLoop(WPARAM, LPARAM);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
  afx_msg LRESULT OnSetFace(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAddCtrlTip(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSysMenuCommand(UINT nID);

  // Paints one box (HTCLOSE, HTMAXBUTTON, HTMINBUTTON) or the caption icon in its current look.
  void DrawCaptionBox(UINT nHitTest);
  void DrawCaptionToolBar(CDC* pDC);

  CKwToolTipCtrl m_toolTip;
  DWORD m_dwStyle = 0;           // the style before the caption bits were taken away
  CKwSysCtrlFace* m_pFace = nullptr;  // not owned
  HICON m_hIcon = nullptr;       // not owned
  HMENU m_hSystemMenu = nullptr;
  CKwNewMenu m_menuBar;
  CRect m_rcGrip;
  int m_nBorderWidth = 0;
  CBrush m_brushBack;
  COLORREF m_crCaptionText[2];   // active, inactive
  COLORREF m_crBorder[2];
  HBITMAP m_hCaption[2];
  // Box images: close, maximise, minimise, restore, caption icon; each normal, pressed, hover,
  // disabled. Not owned.
  HBITMAP m_hBox[5][4] = {};
  BOOL m_bHover[4] = {};         // icon, close, maximise, minimise
  BOOL m_bPressed[4] = {};
  KwDialogFrameMetrics m_metrics = {0, 0, 0};
  CRect m_rcCaption, m_rcIcon, m_rcClose, m_rcMax, m_rcMin, m_rcBand, m_rcToolBar;
  HBITMAP m_hStatusBar = nullptr;
  HBITMAP m_hToolBarStrip[3] = {};
  BOOL m_bActive = FALSE;

  DECLARE_MESSAGE_MAP()

 private:
  BOOL HasCaptionBits() const { return (m_dwStyle & (WS_BORDER | WS_DLGFRAME)) != 0; }
  CKwSysCtrlFace* PaintingFace() const;
  void PaintNonClient();
  void ComputeFrameRects(int width, int height);
  void DrawCaptionText(CDC* pDC);
  void DrawCaptionBoxes(CDC* pDC);
  void DrawBottomBand(CDC* pDC, int width, int height);
  void DrawBorder(CDC* pDC, int width, int height);
  // The image a box shows for its flags; index 0..3 icon, close, maximise, minimise.
  HBITMAP BoxImage(int nBox) const;
  int BoxOfHitTest(UINT nHitTest) const;
  const CRect& BoxRect(int nBox) const;
  void DrawBoxImage(HBITMAP hBitmap, const CRect& rect);
  void CopyRecordImage(const SKwCaptionToolBar& record, int nImage);
  // The first record whose rectangle holds the screen point, or -1.
  int RecordAt(CPoint screenPoint) const;
  BOOL InWindowRect(const CRect& rect, CPoint screenPoint) const;
  void CreateToolBarTips();
  // Shows or hides a record's tip beside its button.
  void ShowRecordTip(int nRecord, BOOL bShow);
  // No box or tool-bar button looks hovered and no tip shows; the frame repaints.
  void ClearCaptionHover();
  // The frame's hit code of a screen point, given the system's.
  UINT HitTest(CPoint point, LRESULT defaultResult) const;
  void SetMenuItemEnabled(HMENU hMenu, UINT nID, BOOL bEnabled);
};

}  // namespace NS_KwWinCtrl
