/*
 * Runs the music-box panel: a song list, the lyric lines of one song, and a media player followed
 * by a 100 ms timer. Song rows are indexes into the first content page's arrAudio, so list and
 * vector must change together. m_nCurSong names the song whose lines the lyric list holds,
 * m_nLoadedSong the one in the player, and the two can differ. To change the current song, call
 * SwitchSong while m_nCurSong still holds the old row, then set it: SaveLyricList refuses lines
 * for any other row.
 */
#include "bookview/CKwAudioEditDlg.h"

#include <commctrl.h>

#include <algorithm>

#include "book/Id3v1Tag.h"
#include "book/LyricTime.h"
#include "book/UntakenFiles.h"
#include "book/SongText.h"
#include "book/StringHelpers.h"
#include "bookview/AudioWindowParts.h"
#include "bookview/DialogListSetup.h"
#include "bookview/ResourceIds.h"
#include "controls/KwMessages.h"

using NS_KwWinCtrl::CLogListCtrl;

namespace {

const wchar_t kSelectSong[] = L"请选择歌曲中的一行!";
const wchar_t kPageAudioStart[] = L"<PageAudio>";
const wchar_t kPageAudioEnd[] = L"</PageAudio>";

CString RowNumber(int row) {
  CString text;
  text.Format(L"%d", row + 1);
  return text;
}

// Columns of a list: heading and width; the editable ones get the edit box.
struct ListColumn {
  const wchar_t* heading;
  int width;
  bool editable;
};

template <size_t N>
void InsertColumns(CLogListCtrl& list, const ListColumn (&columns)[N]) {
  for (size_t i = 0; i < N; ++i) {
    list.InsertColumn(static_cast<int>(i), columns[i].heading, columns[i].width, 0);
    // The column must be inserted before its editor can be set.
    if (columns[i].editable) list.GetColumn(static_cast<int>(i))->nEditor = NS_KwWinCtrl::kEditorEdit;
  }
}

}  // namespace

// The cell order must match kSongColumns in OnInitDialog; column 0 holds the row number, counted
// from 1.
void FillSongCells(CLogListCtrl& list, int row, const AudioItem& item) {
  list.SetItemText(row, 0, RowNumber(row), 0);
  const CString* cells[5] = {&item.strTitle, &item.strArtist, &item.strYear, &item.strAlbum, &item.strComment};
  for (int i = 0; i < 5; ++i) list.SetItemText(row, i + 1, *cells[i], 0);
}

void ReadSongTags(AudioItem& item, const CString& strPath) {
  const CString name = FileNameOfPath(strPath);
  const int dot = name.ReverseFind(L'.');
  // The file name stands in for a missing title: a.b.mp3 gives a.b, and a name without a dot gives
  // an empty title.
  item.strTitle = dot >= 0 ? name.Left(dot) : CString();
  // Files other than mp3 stop here, with artist, year, album and comment untouched.
  if (dot < 0 || name.Mid(dot + 1).CompareNoCase(L"mp3") != 0) return;
  // Read-only: a read-only song keeps its tag, and a song open in the player can be read too.
  Id3v1Tag tag;
  if (tag.OpenFile(strPath)) {
    ReadId3v1Tag(tag);
    tag.file.Close();
  }
  // An empty tag title keeps the name taken from the file, while the other four fields are copied
  // even when empty.
  if (!tag.strTitle.IsEmpty()) item.strTitle = tag.strTitle;
  item.strArtist = tag.strArtist;
  item.strYear = tag.strYear;
  item.strAlbum = tag.strAlbum;
  item.strComment = tag.strComment;
}

// ReadSongListText pairs blocks with songs by position alone, so the blocks must follow the
// vector's order.
CString SongListText(const std::vector<AudioItem>& songs) {
  CString text = kPageAudioStart;
  for (const AudioItem& song : songs) {
    text += L"<AudioNum>";
    WriteAudioItemText(song, text);
    text += L"</AudioNum>";
  }
  return text + kPageAudioEnd;
}

// Fills songs already in the vector and adds none: with 3 songs and 5 blocks the last 2 blocks are
// ignored, with 5 songs and 3 blocks the last 2 songs stay as they were. FALSE means a PageAudio
// mark is missing; a list without blocks still gives TRUE.
BOOL ReadSongListText(std::vector<AudioItem>& songs, const CString& strText) {
  const int start = strText.Find(kPageAudioStart);
  const int end = strText.Find(kPageAudioEnd);
  if (start < 0 || end < 0) return FALSE;
  const int first = start + static_cast<int>(wcslen(kPageAudioStart));
  // An end mark that comes too early yields empty text instead of a negative length.
  const CString inner = end > first ? strText.Mid(first, end - first) : CString();
  CStringArray parts;
  ExtractBetween(parts, L"<AudioNum>", L"</AudioNum>", inner);
  for (INT_PTR j = 0; j < parts.GetSize() && j < static_cast<INT_PTR>(songs.size()); ++j)
    ReadAudioItemText(songs[static_cast<size_t>(j)], parts[j]);
  return TRUE;
}

IMPLEMENT_DYNAMIC(CKwAudioEditDlg, CKwDialog)

BEGIN_MESSAGE_MAP(CKwAudioEditDlg, CKwDialog)
  ON_WM_TIMER()
  ON_WM_HSCROLL()
  ON_WM_SIZE()
  ON_BN_CLICKED(IDC_AUDIO_PLAY, &CKwAudioEditDlg::OnPlayPause)
  ON_BN_CLICKED(IDC_MUSICBOX_PREV, &CKwAudioEditDlg::OnPrevSong)
  ON_BN_CLICKED(IDC_MUSICBOX_NEXT, &CKwAudioEditDlg::OnNextSong)
  ON_BN_CLICKED(IDC_MUSICBOX_ADD, &CKwAudioEditDlg::OnAddMusic)
  ON_BN_CLICKED(IDC_AUDIO_DELETE, &CKwAudioEditDlg::OnDeleteMusic)
  ON_BN_CLICKED(IDC_MUSICBOX_IMPORT, &CKwAudioEditDlg::OnImportLyrics)
  ON_BN_CLICKED(IDC_MUSICBOX_ADDCODE, &CKwAudioEditDlg::OnAddTimeCode)
  ON_BN_CLICKED(IDC_MUSICBOX_DELLINE, &CKwAudioEditDlg::OnDeleteLyric)
  ON_BN_CLICKED(IDC_MUSICBOX_RESETCODE, &CKwAudioEditDlg::OnResetTimeCode)
  ON_BN_CLICKED(IDC_MUSICBOX_LATER, &CKwAudioEditDlg::OnShiftLater)
  ON_BN_CLICKED(IDC_MUSICBOX_EARLIER, &CKwAudioEditDlg::OnShiftEarlier)
  ON_MESSAGE(NS_KwWinCtrl::WM_LOGLIST_SELCHANGED, &CKwAudioEditDlg::OnSongSelChanged)
  ON_MESSAGE(NS_KwWinCtrl::WM_LOGLIST_KEYDOWN, &CKwAudioEditDlg::OnSongSelChanged)
  ON_MESSAGE(NS_KwWinCtrl::WM_LOGLIST_ITEMDBLCLK, &CKwAudioEditDlg::OnSongDblClk)
  ON_MESSAGE(NS_KwWinCtrl::WM_LOGLIST_ITEMDOWN, &CKwAudioEditDlg::OnSongItemDown)
  ON_MESSAGE(NS_KwWinCtrl::WM_LOGLIST_EDITCELL, &CKwAudioEditDlg::OnCellEdit)
END_MESSAGE_MAP()

CKwAudioEditDlg::CKwAudioEditDlg() : CKwDialog(IDD_KW_AUDIOEDIT) {
  for (NS_KwWinCtrl::CPlayButton* button : {&m_btnPlay, &m_btnPrev, &m_btnNext}) {
#ifndef PAGORA_READER_BUILD
    button->m_crFill = kAudioButtonFill;  // the reader's buttons keep its own colours
#endif
    button->m_nGlyph = 0;
  }
}

CKwAudioEditDlg::~CKwAudioEditDlg() { ReleaseMediaPlayer(m_player); }

void CKwAudioEditDlg::DoDataExchange(CDataExchange* pDX) {
  CKwDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_AUDIO_PLAY, m_btnPlay);
  DDX_Control(pDX, IDC_MUSICBOX_PREV, m_btnPrev);
  DDX_Control(pDX, IDC_MUSICBOX_NEXT, m_btnNext);
  DDX_Control(pDX, IDC_MUSICBOX_TITLE, m_staticTitle);
  DDX_Control(pDX, IDC_MUSICBOX_LENGTH, m_staticLength);
  DDX_Text(pDX, IDC_MUSICBOX_POSITION, m_strPosition);
}

BOOL CKwAudioEditDlg::OnInitDialog() {
  CKwDialog::OnInitDialog();
  m_wndAnim.InitGLView(CRect(5, 5, 640, 480), this);
  m_wndAnim.ShowWindow(SW_SHOW);

  static const ListColumn kSongColumns[] = {{L"", 20, false},     {L"标题", 180, true}, {L"艺术家", 100, true},
                                            {L"年代", 60, true},  {L"专集", 60, true},  {L"备注", 100, true}};
  // SaveLyricList and FillLyricList address the time code as column 1 and the words as column 2,
  // so a change of order here must be made there too.
  static const ListColumn kLyricColumns[] = {{L"", 20, false}, {L"时码", 80, true}, {L"歌词", 200, true}};
  CreateDialogList(m_listSongs, this, IDC_AUDIO_LISTPLACE, IDC_AUDIO_LIST);
  InsertColumns(m_listSongs, kSongColumns);
  CreateDialogList(m_listLyrics, this, IDC_MUSICBOX_LYRICPLACE, IDC_MUSICBOX_LYRICS);
  InsertColumns(m_listLyrics, kLyricColumns);

  GetToolTip().SetToolText(&m_btnPlay, L"播放");
  // Glyph 0 stands for play, 1 for pause, 3 for previous and 4 for next, in step with the tooltips
  // set beside them.
  ShowPlayGlyph(m_btnPlay, 0);
  GetToolTip().SetToolText(&m_btnPrev, L"上一曲");
  ShowPlayGlyph(m_btnPrev, 3);
  GetToolTip().SetToolText(&m_btnNext, L"下一曲");
  ShowPlayGlyph(m_btnNext, 4);

  SendDlgItemMessage(IDC_AUDIO_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  SetSlider(static_cast<int>(SendDlgItemMessage(IDC_AUDIO_SLIDER, TBM_GETPOS, 0, 0)));

  m_fontInfo.CreateFont(-17, 0, 0, 0, FW_THIN, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"华文楷体");
  for (int id : {IDC_MUSICBOX_TITLE, IDC_MUSICBOX_LENGTH, IDC_MUSICBOX_POSITION})
    SendDlgItemMessage(id, WM_SETFONT, reinterpret_cast<WPARAM>(m_fontInfo.m_hObject), FALSE);
  CreateMediaPlayer(m_player);
  // The lists are made after the animation and would lie under it where the two meet: every
  // control of the panel stays in front of the picture.
  m_wndAnim.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

// Points into the book itself, not at a copy; null while the content has no page.
std::vector<AudioItem>* CKwAudioEditDlg::Songs() const {
  auto& pages = ProgramBook().sections[SectionId::Content].arrPages;
  return pages.empty() ? nullptr : &pages[0].arrAudio;
}

// The pointer goes stale when the vector grows or shrinks, so fetch it again after adding or
// deleting songs. Row -1 or a row past the end gives null, which the commands use as their test
// for no song.
AudioItem* CKwAudioEditDlg::Song(int row) const {
  std::vector<AudioItem>* songs = Songs();
  if (!songs || row < 0 || row >= static_cast<int>(songs->size())) return nullptr;
  return &(*songs)[static_cast<size_t>(row)];
}

void CKwAudioEditDlg::SetSlider(int nPos) { SendDlgItemMessage(IDC_AUDIO_SLIDER, TBM_SETPOS, TRUE, nPos); }

// Gives -1 after the box too, so a command without a selection ends there and has to be given
// again. While a box is up, further calls return -1 without a notice.
int CKwAudioEditDlg::SelectedSongOrAsk(LPCWSTR pszAsk) {
  const int row = SelectedRow(m_listSongs);
  if (row >= 0 || m_bAsking) return row;
  // The box's loop runs the playing timer and the other buttons: none of them may pile
  // another box on this one.
  m_bAsking = true;
  AfxMessageBox(pszAsk);
  m_bAsking = false;
  return -1;
}

int CKwAudioEditDlg::CurrentSongOrAsk() {
  const int row = SelectedSongOrAsk(kSelectSong);
  // The lyric list always shows the current song: a selection made without a notice becomes
  // current first, so the list is never written into another song.
  if (row >= 0 && row != m_nCurSong) {
    SwitchSong(m_nCurSong, row);
    m_nCurSong = row;
  }
  return row;
}

// Leaves m_strLoadedPath and m_nLoadedSong set, so the track stays loaded for the next PlayRow.
void CKwAudioEditDlg::Pause() {
  if (m_player.pControl) m_player.pControl->Pause();
  GetToolTip().SetToolText(&m_btnPlay, L"播放");
  ShowPlayGlyph(m_btnPlay, 0);
  m_wndAnim.m_bAnimate = FALSE;
  KillTimer(kPlayTimer);
}

void CKwAudioEditDlg::OnPlayPause() {
  if (IsPlaying()) {
    Pause();
    m_wndAnim.SetTitleText(L"");
    return;
  }
  PlayRow(SelectedSongOrAsk(kSelectRow));
}

void CKwAudioEditDlg::PlayRow(int row) {
  AudioItem* song = Song(row);
  if (!song) return;
  m_nCurSong = row;
  bool reopened = false;
  const bool ready = PrepareTrack(m_player, m_strLoadedPath, song->strWorkPath, reopened);
  // If the track cannot be made ready, no song counts as loaded and the timer looks up no lyric.
  m_nLoadedSong = ready ? row : -1;
  if (reopened) {
    m_staticTitle.m_strInfo = L"标题:" + song->strTitle;
    m_staticTitle.DrawInfo();
    m_staticLength.m_strInfo = L"长度:" + FormatMediaTime(m_player.llDuration);
    m_staticLength.DrawInfo();
    // No line counts as shown, so the next tick that finds one puts it up.
    m_nCurLyric = -1;
  }
  if (!ready || !m_player.pControl) return;
  m_player.pControl->Run();
  GetToolTip().SetToolText(&m_btnPlay, L"暂停");
  ShowPlayGlyph(m_btnPlay, 1);
  m_wndAnim.m_bAnimate = TRUE;
  SetTimer(kPlayTimer, 100, nullptr);
}

void CKwAudioEditDlg::OnPrevSong() { StepSong(-1); }

void CKwAudioEditDlg::OnNextSong() { StepSong(1); }

void CKwAudioEditDlg::StepSong(int nDelta) {
  const int row = SelectedSongOrAsk(kSelectRow);
  if (row < 0) return;
  m_listSongs.ClearSelection();
  const int target = row + nDelta;
  // A step past either end returns before Pause, so a playing song goes on.
  if (target < 0 || target >= m_listSongs.GetItemCount()) return;
  m_nCurLyric = -1;
  Pause();
  PlayAfterSwitch(target);
}

// Makes `row` current and selected and plays it from its start; a row without a song stays
// out of it.
void CKwAudioEditDlg::PlayAfterSwitch(int row) {
  if (!Song(row)) return;
  // SwitchSong needs the old m_nCurSong to save its lines. The new row is made current before it
  // is selected, so a selection message finds nothing left to do in OnSongSelChanged.
  SwitchSong(m_nCurSong, row);
  m_nCurSong = row;
  SelectOnlyRow(m_listSongs, row);
  // With the path forgotten, even the song already in the player counts as not loaded and starts
  // over.
  m_strLoadedPath.Empty();
  m_nLoadedSong = -1;
  PlayRow(row);
}

void CKwAudioEditDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kPlayTimer) {
    CKwDialog::OnTimer(nIDEvent);
    return;
  }
  // While a box asks for a row the song may end, but nothing changes under the box.
  if (!IsPlaying() || !m_player.pSeeking || m_bAsking) return;
  LONGLONG pos = 0;
  if (FAILED(m_player.pSeeking->GetCurrentPosition(&pos))) return;
  m_strPosition = FormatMediaTime(pos);
  UpdateData(FALSE);
  if (!MediaHasEnded(pos, m_player.llDuration)) {
    SetSlider(MediaSliderPos(pos, m_player.llDuration));
    // Lyrics follow the loaded song, not the selected one, which may differ during play.
    if (AudioItem* playing = Song(m_nLoadedSong)) {
      int index = -1;
      // Positions are in units of 100 ns, so dividing by 10000 gives milliseconds: 125000000 is
      // 12.5 s, or 12500.
      const CString text = playing->lyric.FindLine(static_cast<int>(pos / 10000), index);
      if (index != m_nCurLyric) {
        m_nCurLyric = index;
        m_wndAnim.SetTitleText(text);
      }
    }
    return;
  }
  m_nCurLyric = -1;
  // IsPlaying was true above, so this takes the pausing branch, which also clears the lyric title.
  OnPlayPause();
  const int row = SelectedRow(m_listSongs);
  // The next song follows the selection and wraps round: of 3 songs, row 0 leads to 1 and row 2
  // back to 0. No selection also leads to 0, and a list of one song repeats it.
  const int next = row >= 0 && row + 1 < m_listSongs.GetItemCount() ? row + 1 : 0;
  m_listSongs.ClearSelection();
  PlayAfterSwitch(next);
}

void CKwAudioEditDlg::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (!pScrollBar || pScrollBar->m_hWnd != ::GetDlgItem(m_hWnd, IDC_AUDIO_SLIDER)) return;
  if (!m_player.pGraph || !m_player.pSeeking) return;
  const int pos = static_cast<int>(SendDlgItemMessage(IDC_AUDIO_SLIDER, TBM_GETPOS, 0, 0));
  LONGLONG target = MediaSeekTarget(m_player.llDuration, pos);
  // Moves the play position alone; AM_SEEKING_NoPositioning leaves the stop time as it was.
  m_player.pSeeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

void CKwAudioEditDlg::OnSize(UINT nType, int cx, int cy) {
  CKwDialog::OnSize(nType, cx, cy);
  for (CLogListCtrl* list : {&m_listSongs, &m_listLyrics}) {
    // WM_SIZE can arrive while the dialog is being created, before the lists exist.
    if (!list->m_hWnd) continue;
    CRect rect;
    list->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // Only the width follows the dialog, up to 5 pixels from its right edge: cx 700 and left 20
    // give 675.
    list->MoveWindow(rect.left, rect.top, cx - 5 - rect.left, rect.Height(), TRUE);
  }
}

void CKwAudioEditDlg::OnAddMusic() {
  CString folder;
  if (m_bFirstAdd) {
    // Cleared before the file box opens, so cancelling the box uses up the sample folder as well.
    m_bFirstAdd = FALSE;
    folder = ProgramSongSampleFolder();
  }
  AddSongs(ChooseAudioFiles(this, folder));
}

// The item must be the vector's element for the list's next row, or rows and songs fall out of
// step.
void CKwAudioEditDlg::AppendSongRow(const AudioItem& item) {
  const int row = m_listSongs.GetItemCount();
  m_listSongs.InsertItem(row, RowNumber(row), 0, FALSE);
  FillSongCells(m_listSongs, row, item);
}

void CKwAudioEditDlg::AddSongs(const std::vector<CString>& paths) {
  std::vector<AudioItem>* songs = Songs();
  if (!songs) return;
  std::vector<UntakenFile> untaken;
  for (const CString& path : paths) {
    AudioItem item;
    // A file that is not taken in is skipped and the rest go on; the user is told once, after the
    // loop.
    if (!TakeInAudioFile(item, path, untaken)) continue;
    ReadSongTags(item, path);
    songs->push_back(item);
    ProgramMarkBookModified();
    AppendSongRow(item);
    const int row = m_listSongs.GetItemCount() - 1;
    SelectOnlyRow(m_listSongs, row);
    // Each new song becomes current in turn, which first saves the lines of the one before it.
    SwitchSong(m_nCurSong, row);
    m_nCurSong = row;
  }
  m_listSongs.RecalcLayout();
  m_listSongs.Invalidate();
  TellUntakenFiles(untaken);
}

void CKwAudioEditDlg::OnDeleteMusic() {
  const int row = SelectedSongOrAsk(kSelectRow);
  std::vector<AudioItem>* songs = Songs();
  if (row < 0 || !songs) return;
  m_listSongs.DeleteItem(row);
  if (row < static_cast<int>(songs->size())) songs->erase(songs->begin() + row);
  ProgramMarkBookModified();
  m_listSongs.ClearSelection();
  // The rows below the deleted one have moved up, so the numbers in column 0 are written again.
  for (int i = 0; i < m_listSongs.GetItemCount(); ++i) m_listSongs.SetItemText(i, 0, RowNumber(i), 0);
  for (int* index : {&m_nCurSong, &m_nLoadedSong}) {
    // Deleting row 2 turns index 4 into 3, while 2 itself becomes -1. With -1 the SwitchSong below
    // has no old song to save to, so the deleted song's lines end up in no other song.
    if (*index > row)
      --*index;
    else if (*index == row)
      *index = -1;
  }
  m_listSongs.Invalidate();
  if (m_listSongs.GetItemCount() == 0) {
    // No song left: none is current and no lines are shown for one.
    m_nCurSong = -1;
    m_listLyrics.DeleteAllItems();
    m_listLyrics.Invalidate();
    return;
  }
  // The row above takes over, or the new first row when the first was deleted.
  const int next = row < 1 ? 0 : row - 1;
  SelectOnlyRow(m_listSongs, next);
  SwitchSong(m_nCurSong, next);
  m_nCurSong = next;
}

void CKwAudioEditDlg::OnImportLyrics() {
  // Without a song the file box does not open. ImportLyrics looks the song up again once the box
  // has closed.
  if (CurrentSongOrAsk() < 0) return;
  CFileDialog dialog(TRUE, L"lrc", L"*.lrc", OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                     L"歌词文件(*.lrc)|*.lrc||", nullptr);
  dialog.m_ofn.lpstrTitle = L"打开歌词文件...";
  if (dialog.DoModal() == IDOK) ImportLyrics(dialog.GetPathName());
}

void CKwAudioEditDlg::ImportLyrics(const CString& strPath) {
  const int row = CurrentSongOrAsk();
  AudioItem* song = Song(row);
  if (!song) return;
  if (!song->lyric.LoadLrc(strPath)) {
    TellUntakenFiles({UnreadFile(strPath)});
    return;
  }
  ProgramMarkBookModified();
  // The list is refilled but not saved first, since saving would put its old lines back over the
  // loaded ones.
  FillLyricList(row);
}

void CKwAudioEditDlg::OnAddTimeCode() {
  const int row = CurrentSongOrAsk();
  AudioItem* song = Song(row);
  if (!song) return;
  // Cells edited in the list go into the song first; the refill below would drop them otherwise.
  SaveLyricList(row);
  if (!m_player.pSeeking) return;
  LONGLONG pos = 0;
  m_player.pSeeking->GetCurrentPosition(&pos);
  int index = 0;
  if (!song->lyric.InsertLine(FormatMediaTime(pos), index)) return;
  ProgramMarkBookModified();
  FillLyricList(row);
  SelectOnlyRow(m_listLyrics, index);
}

void CKwAudioEditDlg::OnDeleteLyric() {
  const int row = CurrentSongOrAsk();
  if (!Song(row)) return;
  const int line = SelectedRow(m_listLyrics);
  if (line < 0) return;
  m_listLyrics.DeleteItem(line);
  // The list is the source here: the song is parsed again from the remaining rows, and the refill
  // renumbers them.
  SaveLyricList(row);
  ProgramMarkBookModified();
  FillLyricList(row);
  SelectOnlyRow(m_listLyrics, std::max(line - 1, 0));
}

void CKwAudioEditDlg::OnResetTimeCode() {
  const int row = CurrentSongOrAsk();
  AudioItem* song = Song(row);
  if (!song) return;
  const int line = SelectedRow(m_listLyrics);
  if (!m_player.pSeeking) return;
  LONGLONG pos = 0;
  m_player.pSeeking->GetCurrentPosition(&pos);
  if (line < 0) return;
  const CString tag = L"[" + FormatMediaTime(pos) + L"]";
  m_listLyrics.SetItemText(line, 1, tag, 0);
  SaveLyricList(row);
  // Sorting has to follow the save, which reads the list in its old order. The line may move, so
  // it is found again below by its new code.
  song->lyric.SortByTime();
  ProgramMarkBookModified();
  FillLyricList(row);
  const int index = song->lyric.FindLineByTag(tag);
  m_listLyrics.EnsureVisible(index);
  // The selection moves on to the line after the stamped one, so repeated presses during play
  // stamp line after line. The last line keeps the selection.
  SelectOnlyRow(m_listLyrics, index + 1 < m_listLyrics.GetItemCount() ? index + 1 : index);
}

void CKwAudioEditDlg::OnShiftLater() { ShiftLyrics(true); }

void CKwAudioEditDlg::OnShiftEarlier() { ShiftLyrics(false); }

void CKwAudioEditDlg::ShiftLyrics(bool bLater) {
  const int row = CurrentSongOrAsk();
  AudioItem* song = Song(row);
  if (!song) return;
  if (bLater)
    song->lyric.ShiftLater();
  else
    song->lyric.ShiftEarlier();
  ProgramMarkBookModified();
  // The shift changes the song's stored lines, and the list shows the new codes only after this
  // refill.
  FillLyricList(row);
}

// Serves clicks and keys alike. A row that is already current is left alone, and a lost selection
// is dealt with in OnSongItemDown.
LRESULT CKwAudioEditDlg::OnSongSelChanged(WPARAM, LPARAM) {
  const int row = SelectedRow(m_listSongs);
  if (row >= 0 && row != m_nCurSong) {
    SwitchSong(m_nCurSong, row);
    m_nCurSong = row;
  }
  return 0;
}

LRESULT CKwAudioEditDlg::OnSongDblClk(WPARAM, LPARAM) {
  if (::GetFocus() != m_listSongs.m_hWnd) return 0;
  const int row = SelectedRow(m_listSongs);
  if (row < 0 || row == m_nCurSong) return -1;
  SwitchSong(m_nCurSong, row);
  m_nCurSong = row;
  // Pausing first makes the toggle in OnPlayPause start the new song instead of stopping the old
  // one.
  Pause();
  OnPlayPause();
  return 0;
}

LRESULT CKwAudioEditDlg::OnSongItemDown(WPARAM, LPARAM) {
  if (::GetFocus() != m_listSongs.m_hWnd || SelectedRow(m_listSongs) >= 0) return 0;
  SwitchSong(m_nCurSong, -1);  // the lines go back into their song before the list empties
  m_listLyrics.DeleteAllItems();
  m_listLyrics.Invalidate();
  m_nCurSong = -1;
  return -1;
}

LRESULT CKwAudioEditDlg::OnCellEdit(WPARAM wParam, LPARAM lParam) {
  // A time code or lyric typed into its cell changes the book like every other lyric command.
  constexpr WPARAM kCommitted = 3;
  // Both lists can send this message; the address of the lyric list's edit info picks out its own.
  if (wParam == kCommitted && lParam == reinterpret_cast<LPARAM>(&m_listLyrics.GetEditInfo()))
    ProgramMarkBookModified();
  return 0;
}

// An open cell edit is ended before the rows are read. Either index may be -1: as nOld it saves
// nothing, as nNew it just empties the lyric list. Setting m_nCurSong is left to the caller, after
// this returns.
void CKwAudioEditDlg::SwitchSong(int nOld, int nNew) {
  if (m_listLyrics.m_nViewMode == NS_KwWinCtrl::kViewReport)
    m_listLyrics.EndReportEdit(TRUE);
  else
    m_listLyrics.EndGridEdit(TRUE);
  if (nOld < m_listSongs.GetItemCount()) SaveLyricList(nOld);
  if (nNew < m_listSongs.GetItemCount()) FillLyricList(nNew);
}

void CKwAudioEditDlg::SaveLyricList(int row) {
  AudioItem* song = Song(row);
  // Only the song the list was filled from takes its lines.
  if (!song || row != m_nCurSong) return;
  CString text;
  // Each row becomes one line of LRC text, code and words joined: [00:12.50] and la give
  // [00:12.50]la.
  for (int i = 0; i < m_listLyrics.GetItemCount(); ++i)
    text += m_listLyrics.GetItemText(i, 1) + m_listLyrics.GetItemText(i, 2) + L"\n";
  song->lyric.ParseText(text);
}

void CKwAudioEditDlg::FillLyricList(int row) {
  // Emptying comes first, so a row without a song leaves an empty list. Edits not yet saved are
  // lost here, so call SaveLyricList before this where they matter.
  m_listLyrics.DeleteAllItems();
  if (const AudioItem* song = Song(row)) {
    const std::vector<LyricLine>& lines = song->lyric.arrLines;
    for (size_t i = 0; i < lines.size(); ++i) {
      const int line = static_cast<int>(i);
      m_listLyrics.InsertItem(line, RowNumber(line), 1, FALSE);
      m_listLyrics.SetItemText(line, 1, lines[i].strTag, 0);
      m_listLyrics.SetItemText(line, 2, lines[i].strText, 0);
    }
  }
  m_listLyrics.RecalcLayout();
  m_listLyrics.Invalidate();
}

// Loads the panel from the book. The songs must already be in the first content page, whose
// strExtraInfo only supplies their texts.
void CKwAudioEditDlg::ReadMusicBoxAudio() {
  ReleaseMediaPlayer(m_player);
  m_listSongs.DeleteAllItems();
  m_listLyrics.DeleteAllItems();
  m_listSongs.Invalidate();
  m_listLyrics.Invalidate();
  auto& pages = ProgramBook().sections[SectionId::Content].arrPages;
  if (pages.empty() || !ReadSongListText(pages[0].arrAudio, pages[0].strExtraInfo)) return;
  for (const AudioItem& song : pages[0].arrAudio) AppendSongRow(song);
  m_listSongs.RecalcLayout();
  // The player that held this track was released above, so the remembered path must go with it.
  m_strLoadedPath.Empty();
  m_nCurSong = -1;
  if (m_listSongs.GetItemCount() > 0) {
    SelectOnlyRow(m_listSongs, 0);
    m_nCurSong = 0;
    // No SwitchSong here: the lyric list was emptied above and holds nothing to save.
    FillLyricList(0);
  }
  m_nLoadedSong = -1;
  CreateMediaPlayer(m_player);
}

#ifndef PAGORA_READER_BUILD
// The reader never writes its book: its panel keeps edits in memory only.
CString CKwAudioEditDlg::WriteMusicBoxAudio() {
  // Edited lines may exist only in the list, so they go into the song before the text is built.
  // Without a content page the result is a PageAudio pair with nothing inside.
  SaveLyricList(m_nCurSong);
  std::vector<AudioItem>* songs = Songs();
  return songs ? SongListText(*songs) : SongListText({});
}

void CKwAudioEditDlg::ClearMusicBox() {
  m_listSongs.DeleteAllItems();
  m_listLyrics.DeleteAllItems();
  m_listSongs.Invalidate();
  m_listLyrics.Invalidate();
  if (std::vector<AudioItem>* songs = Songs()) songs->clear();
  // With both indexes at -1, a later save or timer tick finds no song to work on.
  m_nCurSong = -1;
  m_nLoadedSong = -1;
}
#endif
