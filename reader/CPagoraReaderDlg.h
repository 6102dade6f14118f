// The reader's main window: a skinned dialog run modally, maximised, for the whole run. It makes
// and lays out the section tabs, the tool bar and the scroll panel (page area, page-turn window, navigation
// bar), turns pages on the arrow keys wherever the keyboard focus is while it is the active
// window, and takes the book out of the program's own resources on a worker thread while the
// default book is already shown; the book's cover shows before its media files are written.
#pragma once
#include "bookview/CMainWindowFrame.h"
#include "reader/CKwToolBarDlg.h"
#include "reader/CPagoraAreaDlg.h"

#include "book/BookFile.h"

#include <vector>

class CWinThread;

// What the loader hands over to the window: the book and the pictures it could not take in.
struct LoadedBook {
  ReaderBookDocument doc;
  std::vector<UnreadPicture> unread;
};

// "[" + the application name after its last "." + "] - PagoraReader v1.7".
CString ReaderWindowTitle(const CString& strAppName);

// Hot keys of the main window: the arrow keys without modifiers, held while it is active.
constexpr int IDHK_PREVPAGE = 1001;
constexpr int IDHK_NEXTPAGE = 1002;

class CPagoraReaderDlg : public CMainWindowFrame {
 public:
  CPagoraReaderDlg();
  ~CPagoraReaderDlg() override;

  BOOL OnInitDialog() override;

  // Whether a book is still being loaded.
  bool IsLoading() const { return m_pLoader != nullptr; }

  CKwToolBarDlg m_dlgToolBar;
  CPagoraAreaDlg m_dlgArea;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg LRESULT OnCaptionHome(WPARAM, LPARAM);
  afx_msg LRESULT OnCaptionHelp(WPARAM, LPARAM);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnHotKey(UINT nHotKeyId, UINT nKey1, UINT nKey2);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg LRESULT OnEnterMenuLoop(WPARAM, LPARAM);
  afx_msg LRESULT OnExitMenuLoop(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRetakeHotKeys(WPARAM, LPARAM);
  afx_msg LRESULT OnBookLoaded(WPARAM, LPARAM lParam);
  afx_msg LRESULT OnLoaderDone(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  static UINT __cdecl BookLoaderThread(LPVOID pParam);
  void StartBookLoader();
  // Stops a running loader before its next media file, waits for it and drops the book it may
  // have posted.
  void EndBookLoader();
  // What follows the loading on this thread: the new book's cover shown and its lists filled.
  void ShowLoadedBook();
  // Holds the arrow keys while the window is active, not minimised and no menu or move loop of
  // the system runs, releases them otherwise; a key another program still holds is asked for
  // again until it is free or no longer wanted.
  void UpdateHotKeys();
  void ReleaseHotKeys();
  // A menu, move or size loop of the system begins or ends: its arrow keys are its own.
  void EnterSystemLoop();
  void ExitSystemLoop();

  CWinThread* m_pLoader = nullptr;
  HANDLE m_hStopLoader = nullptr;  // set when the window no longer wants the book
  bool m_bActiveWindow = false;    // the last activation state
  bool m_bHotKeys[2] = {};         // left, right registered
  int m_nSystemLoops = 0;          // menu, move and size loops running
};
