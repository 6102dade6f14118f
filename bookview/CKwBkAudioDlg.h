// The background-music dialog: the book's playlist as a one-column list, adding and deleting
// tracks, and playing them one after the other (wrapping to the first) with a position slider.
// It is created hidden and only hidden again when closed; playback goes on meanwhile.
#pragma once
#include <vector>

#include "book/MediaPlayer.h"
#include "controls/CKwDialog.h"
#include "controls/CLogButton.h"
#include "controls/CLogListCtrl.h"

class CKwBkAudioDlg : public NS_KwWinCtrl::CKwDialog {
 public:
  CKwBkAudioDlg();
  ~CKwBkAudioDlg() override;

  BOOL OnInitDialog() override;
  // Shows the window in front of the others with the keys, also when it is shown already but
  // behind them; while a box stands over it, the box comes in front with it and has the keys.
  void ShowInFront();

  // Rebuilds the list from the book's playlist and selects row 0; plays nothing.
  void FillMusicList();
  // Empties the list (a new book has no tracks); plays on what plays.
  void ClearMusicList();
  // Appends the files as tracks (the add command after its file dialog); those that cannot be
  // taken in with their bytes are named in one message and not listed.
  void AddTracks(const std::vector<CString>& paths);
  bool IsPlaying() const { return btnPlay.m_nGlyph == 1; }

  NS_KwWinCtrl::CLogListCtrl lstTracks;
  MediaPlayer player;
  NS_KwWinCtrl::CPlayButton btnPlay;
  NS_KwWinCtrl::CPlayButton btnStop;
  CString strOpenPath;  // working copy last opened in the player

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnPlayPause();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  DECLARE_MESSAGE_MAP()

 private:
  void SetSlider(int nPos);
};
