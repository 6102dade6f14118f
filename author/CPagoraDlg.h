// The main window of the authoring program: a skinned dialog run modally, maximised, for the whole
// run. It creates and lays out the section tabs, the editing toolbar and the scroll panel (which
// holds the page canvas, the page-turn window and the navigation bar), offers the document
// commands on its caption tool bar and caption-icon menu (the canvas does the work), keeps the
// title, asks before closing a modified book and carries the window property instances count.
#pragma once
#include "author/CKwToolBarDlg.h"
#include "author/CPagoraAreaDlg.h"
#include "bookview/CMainWindowFrame.h"

// The window title for a book path: "[<file name>] - Pagora v1.7", "[Untitled] - ..." without one.
CString BookWindowTitle(const CString& strPath);

class CPagoraDlg : public CMainWindowFrame {
 public:
  CPagoraDlg();
  ~CPagoraDlg() override;

  BOOL OnInitDialog() override;

  void UpdateTitle();
  // The navigation bar's status text (the book workers call it through the application).
  void SetStatusText(const CString& strText);
  // After a book was loaded: the cover is shown, its tab pressed and the page buttons set.
  void RefreshViews();
  // The text caret loaded this format: the editing toolbar's tools show it.
  void ShowCharFormat(const CharItem& format);
  // The cover's tab pressed, the others released, the page buttons of the first group.
  void ShowCoverNavigation();
  // A book worker is about to end (called on its thread): its outcome is told from this window.
  void PostBookJobEnded();

  CKwToolBarDlg m_dlgToolBar;
  CPagoraAreaDlg m_dlgArea;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg LRESULT OnCaptionNew(WPARAM, LPARAM);
  afx_msg LRESULT OnCaptionOpen(WPARAM, LPARAM);
  afx_msg LRESULT OnCaptionSave(WPARAM, LPARAM);
  afx_msg LRESULT OnCaptionSaveAs(WPARAM, LPARAM);
  afx_msg LRESULT OnCaptionPublish(WPARAM, LPARAM);
  afx_msg LRESULT OnCaptionHome(WPARAM, LPARAM);
  afx_msg LRESULT OnCaptionHelp(WPARAM, LPARAM);
  afx_msg LRESULT OnCaptionAuthor(WPARAM, LPARAM);
  afx_msg LRESULT OnCaptionIcon(WPARAM, LPARAM);
  afx_msg LRESULT OnBookJobEnded(WPARAM, LPARAM);
  afx_msg void OnFileNew();
  afx_msg void OnFileOpen();
  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();
  afx_msg void OnFilePublish();
  afx_msg void OnHomePage();
  afx_msg void OnHelpFile();
  afx_msg void OnExit();
  afx_msg void OnAuthorInfo();
  DECLARE_MESSAGE_MAP()

 private:
  void AddCaptionItem(UINT nMessage, const CString& strTip, LPCWSTR pszBitmap);

  // The window that had the keys when the main window was minimised.
  HWND m_hWndKeys = nullptr;
};
