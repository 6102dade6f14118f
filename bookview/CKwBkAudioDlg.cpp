/*
 * Keeps the list rows and the book's arrMusic in step by index, so a row number picks the track to
 * play or delete. Playback starts from the selected row: OnPlayPause has PrepareTrack ready its
 * working copy, runs the player and starts a timer. Each tick moves the slider, and at the end of
 * a track it selects the next row and goes through OnPlayPause twice, to stop and to start again.
 * The glyph of btnPlay is the playing state that IsPlaying reads.
 */
#include "bookview/CKwBkAudioDlg.h"

#include <commctrl.h>

#include "book/UntakenFiles.h"
#include "bookview/AudioWindowParts.h"
#include "bookview/DialogListSetup.h"
#include "bookview/ResourceIds.h"
#include "platform/framework/OwnedWindows.h"

BEGIN_MESSAGE_MAP(CKwBkAudioDlg, CKwDialog)
  ON_BN_CLICKED(IDC_BKAUDIO_ADD, &CKwBkAudioDlg::OnAdd)
  ON_BN_CLICKED(IDC_AUDIO_DELETE, &CKwBkAudioDlg::OnDelete)
  ON_BN_CLICKED(IDC_AUDIO_PLAY, &CKwBkAudioDlg::OnPlayPause)
  ON_WM_TIMER()
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CKwBkAudioDlg::CKwBkAudioDlg() : CKwDialog(IDD_KW_BKAUDIO) {
  btnPlay.m_crFill = kAudioButtonFill;
  btnStop.m_crFill = kAudioButtonFill;
}

CKwBkAudioDlg::~CKwBkAudioDlg() { ReleaseMediaPlayer(player); }

void CKwBkAudioDlg::DoDataExchange(CDataExchange* pDX) {
  CKwDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_AUDIO_PLAY, btnPlay);
  DDX_Control(pDX, IDC_BKAUDIO_STOP, btnStop);
}

BOOL CKwBkAudioDlg::OnInitDialog() {
  CKwDialog::OnInitDialog();
  CreateDialogList(lstTracks, this, IDC_AUDIO_LISTPLACE, IDC_AUDIO_LIST);
  lstTracks.m_bRowNumbers = FALSE;
  CRect rect;
  lstTracks.GetClientRect(&rect);
  lstTracks.InsertColumn(0, L"曲目", rect.Width() - 20, 0);
  lstTracks.RecalcLayout();
  ShowPlayGlyph(btnPlay, 0);
  ShowPlayGlyph(btnStop, 2);
  btnStop.ShowWindow(SW_HIDE);
  SendDlgItemMessage(IDC_AUDIO_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  SetSlider(static_cast<int>(SendDlgItemMessage(IDC_AUDIO_SLIDER, TBM_GETPOS, 0, 0)));
  // The reader's player is made with the first track it opens: DirectShow's start-up would hold
  // up the window of every e-book, and most have no background music.
#ifndef PAGORA_READER_BUILD
  CreateMediaPlayer(player);
#endif
  // No control takes the focus yet: that would activate the hidden playlist, and the reader makes
  // it after its own window shows. Shown, it gives its first control the focus all the same.
  return FALSE;
}

void CKwBkAudioDlg::SetSlider(int nPos) {
  SendDlgItemMessage(IDC_AUDIO_SLIDER, TBM_SETPOS, TRUE, nPos);
}

void CKwBkAudioDlg::FillMusicList() {
  lstTracks.DeleteAllItems();
  for (const AudioItem& item : ProgramBook().arrMusic) lstTracks.InsertItem(lstTracks.GetItemCount(), item.strName, 0, FALSE);
  SelectOnlyRow(lstTracks, 0);
  lstTracks.RecalcLayout();
  lstTracks.Invalidate();
}

void CKwBkAudioDlg::ClearMusicList() {
  lstTracks.DeleteAllItems();
  // The layout is only recalculated once the list has a window, so the call is also possible
  // before the dialog is created.
  if (lstTracks.m_hWnd) lstTracks.RecalcLayout();
}

void CKwBkAudioDlg::OnAdd() {
  AddTracks(ChooseAudioFiles(this, ProgramBackgroundMusicFolder()));
}

void CKwBkAudioDlg::AddTracks(const std::vector<CString>& paths) {
  std::vector<UntakenFile> untaken;
  for (const CString& path : paths) {
    AudioItem item;
    // A file that is not taken in is skipped before the list or the playlist changes, so row n
    // stays track n.
    if (!TakeInAudioFile(item, path, untaken)) continue;
    const int row = lstTracks.InsertItem(lstTracks.GetItemCount(), FileNameOfPath(path), 0, TRUE);
    ProgramBook().arrMusic.push_back(item);
    ProgramMarkBookModified();
    SelectOnlyRow(lstTracks, row);
  }
  TellUntakenFiles(untaken);
}

void CKwBkAudioDlg::OnDelete() {
  const int row = SelectedRow(lstTracks);
  if (row < 0) {
    AfxMessageBox(kSelectRow);
    return;
  }
  lstTracks.DeleteItem(row);
  std::vector<AudioItem>& music = ProgramBook().arrMusic;
  // The bound check keeps erase inside the playlist should the list hold more rows than it. The
  // player is not touched, so a deleted track that is playing goes on.
  if (row < static_cast<int>(music.size())) music.erase(music.begin() + row);
  ProgramMarkBookModified();
  // Deleting row 3 selects row 2; deleting row 0 selects the new row 0.
  SelectOnlyRow(lstTracks, row > 0 ? row - 1 : 0);
  lstTracks.Invalidate();
}

void CKwBkAudioDlg::OnPlayPause() {
  if (IsPlaying()) {
    if (player.pControl) player.pControl->Pause();
    ShowPlayGlyph(btnPlay, 0);
    KillTimer(kPlayTimer);
    return;
  }
  const int row = SelectedRow(lstTracks);
  if (row < 0 || row >= static_cast<int>(ProgramBook().arrMusic.size())) {
    AfxMessageBox(kSelectRow);
    return;
  }
  bool reopened = false;
  if (!PrepareTrack(player, strOpenPath, ProgramBook().arrMusic[row].strWorkPath, reopened)) return;
  if (!player.pControl) return;
  player.pControl->Run();
  // Glyph 1 is set only after Run, so any early return above leaves the dialog in its paused
  // state.
  ShowPlayGlyph(btnPlay, 1);
  SetTimer(kPlayTimer, 100, nullptr);
}

void CKwBkAudioDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kPlayTimer) {
    CKwDialog::OnTimer(nIDEvent);
    return;
  }
  if (!IsPlaying() || !player.pSeeking) return;
  LONGLONG pos = 0;
  if (FAILED(player.pSeeking->GetCurrentPosition(&pos))) return;
  if (!MediaHasEnded(pos, player.llDuration)) {
    SetSlider(MediaSliderPos(pos, player.llDuration));
    return;
  }
  // The order matters: this first call still sees the playing glyph, so it pauses and stops the
  // timer, and the call at the end starts the newly selected row. With three tracks, row 0 leads
  // to row 1 and row 2 wraps to row 0.
  OnPlayPause();
  const int row = SelectedRow(lstTracks);
  SelectOnlyRow(lstTracks, row >= 0 && row + 1 < lstTracks.GetItemCount() ? row + 1 : 0);
  // PrepareTrack then gets no last-opened path, even when a list of one track wraps to the same
  // row.
  strOpenPath.Empty();
  OnPlayPause();
}

void CKwBkAudioDlg::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (!pScrollBar || pScrollBar->m_hWnd != ::GetDlgItem(m_hWnd, IDC_AUDIO_SLIDER)) return;
  if (!player.pGraph || !player.pSeeking) return;
  const int pos = static_cast<int>(SendDlgItemMessage(IDC_AUDIO_SLIDER, TBM_GETPOS, 0, 0));
  LONGLONG target = MediaSeekTarget(player.llDuration, pos);
  // Only the current position is set; the stop position stays as it is. Seeking works while paused
  // too, as the playing state is not asked.
  player.pSeeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

void CKwBkAudioDlg::ShowInFront() {
  // Showing a window that shows already neither raises nor activates it.
  ShowWindow(SW_SHOW);
  AfxBringToFront(m_hWnd);
  // Hidden, it kept no control with the keys: they go to its first one, as when it first showed.
  if (::GetActiveWindow() == m_hWnd && !::IsChild(m_hWnd, ::GetFocus()))
    GotoDlgCtrl(CWnd::FromHandle(::GetNextDlgTabItem(m_hWnd, nullptr, FALSE)));
}
