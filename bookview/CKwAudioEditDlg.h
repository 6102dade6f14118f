// The music-box panel: the songs of a music-box book (the audio entries of its first content
// page) with their tags, the timed lyric lines of the current song, playing the songs one after
// the other and stamping lines with the play position, beside the animation that shows the line
// being sung. It keeps no song data of its own: both lists are views of content page 0.
#pragma once
#include <vector>

#include "book/AudioItem.h"
#include "book/MediaPlayer.h"
#include "bookview/CKwInfoShowStatic.h"
#include "bookview/CKwOpenGLWnd.h"
#include "controls/CKwDialog.h"
#include "controls/CLogButton.h"
#include "controls/CLogListCtrl.h"

class CKwAudioEditDlg : public NS_KwWinCtrl::CKwDialog {
  DECLARE_DYNAMIC(CKwAudioEditDlg)

 public:
  CKwAudioEditDlg();
  ~CKwAudioEditDlg() override;

  BOOL OnInitDialog() override;

  // Rebuilds the panel from content page 0 after a book has been read; plays nothing.
  void ReadMusicBoxAudio();
#ifndef PAGORA_READER_BUILD
  // Writes the lyric list back and gives the song text for content page 0's extra text.
  CString WriteMusicBoxAudio();
  // After a new book: both lists and the page's songs emptied; the player is left alone.
  void ClearMusicBox();
#endif
  // Appends the files as songs (the add command after its file dialog); those that cannot be
  // taken in with their bytes are named in one message and not listed.
  void AddSongs(const std::vector<CString>& paths);
  // Replaces the selected song's lines by those of an .lrc file (the import command after its
  // file dialog); a file that cannot be read is named with why, and changes nothing.
  void ImportLyrics(const CString& strPath);
  bool IsPlaying() const { return m_btnPlay.m_nGlyph == 1; }

  CKwOpenGLWnd m_wndAnim;
  NS_KwWinCtrl::CLogListCtrl m_listSongs;
  MediaPlayer m_player;
  NS_KwWinCtrl::CPlayButton m_btnPlay;
  NS_KwWinCtrl::CPlayButton m_btnPrev;
  NS_KwWinCtrl::CPlayButton m_btnNext;
  NS_KwWinCtrl::CLogListCtrl m_listLyrics;
  CKwInfoShowStatic m_staticTitle;
  CKwInfoShowStatic m_staticLength;
  CString m_strPosition;
  CFont m_fontInfo;
  int m_nCurLyric = -1;
  CString m_strLoadedPath;
  int m_nLoadedSong = -1;
  int m_nCurSong = -1;
  BOOL m_bFirstAdd = TRUE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPlayPause();
  afx_msg void OnPrevSong();
  afx_msg void OnNextSong();
  afx_msg void OnAddMusic();
  afx_msg void OnDeleteMusic();
  afx_msg void OnImportLyrics();
  afx_msg void OnAddTimeCode();
  afx_msg void OnDeleteLyric();
  afx_msg void OnResetTimeCode();
  afx_msg void OnShiftLater();
  afx_msg void OnShiftEarlier();
  afx_msg LRESULT OnSongSelChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSongDblClk(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSongItemDown(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCellEdit(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Content page 0's songs; null when the book has no content page.
  std::vector<AudioItem>* Songs() const;
  // The song of that row, or null.
  AudioItem* Song(int row) const;
  // The selected song row; without one the box of the command and -1. One box at a time: a
  // command that asks while a box is up gets -1 without another.
  int SelectedSongOrAsk(LPCWSTR pszAsk);
  // The selected song made current (its lines shown); without one the box and -1.
  int CurrentSongOrAsk();
  void Pause();
  // Plays that row's song from where its file stands; asks nothing (a row without a song plays
  // nothing).
  void PlayRow(int row);
  void StepSong(int nDelta);
  void PlayAfterSwitch(int row);
  void SwitchSong(int nOld, int nNew);
  void SaveLyricList(int row);
  void FillLyricList(int row);
  void AppendSongRow(const AudioItem& item);
  void ShiftLyrics(bool bLater);
  void SetSlider(int nPos);

  bool m_bAsking = false;  // a box of SelectedSongOrAsk is up
};

// The song list's rows over the songs: the song's title, artist, year, album and comment.
void FillSongCells(NS_KwWinCtrl::CLogListCtrl& list, int row, const AudioItem& item);
// The title and tag texts a new song gets from its file: the name without its extension, and
// for an ".mp3" file (any case) the ID3v1 tag read read-only (an empty tag title keeps the name).
void ReadSongTags(AudioItem& item, const CString& strPath);
// The text of the page's songs between "<PageAudio>" and "</PageAudio>".
CString SongListText(const std::vector<AudioItem>& songs);
// Fills the songs from such a text, part by part; FALSE when the text has no song list.
BOOL ReadSongListText(std::vector<AudioItem>& songs, const CString& strText);
