/*
 * Small helpers for audio windows: row selection, play-button repaint, choosing files and the
 * checks around adding or playing one. Failures to add are collected for the caller to report
 * together, while a failure to prepare playback is told at once.
 */
#include "bookview/AudioWindowParts.h"

#include "book/MediaFiles.h"
#include "book/PendingCopiesGate.h"

using NS_KwWinCtrl::CLogListCtrl;

int SelectedRow(const CLogListCtrl& list) {
  const int row = list.GetFirstSelectedItem();
  return row >= 0 && row < list.GetItemCount() ? row : -1;
}

void SelectOnlyRow(CLogListCtrl& list, int row) {
  list.ClearSelection();
  if (row >= 0 && row < list.GetItemCount()) list.SelectItem(row);
}

void ShowPlayGlyph(NS_KwWinCtrl::CPlayButton& button, int nGlyph) {
  // Stored before the window test, so a button not yet created already holds its glyph.
  button.m_nGlyph = nGlyph;
  if (!button.m_hWnd) return;
  button.SendMessage(WM_SETREDRAW, TRUE, 0);
  button.Invalidate(TRUE);
}

std::vector<CString> ChooseAudioFiles(CWnd* pOwner, const CString& strFolder) {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                     L"Audio Files(*.mp3,*.wma,*.wav,*.mid)|*.mp3;*.wma;*.wav;*.mid||", pOwner);
  // The dialog gets a pointer into strFolder, which must stay unchanged until DoModal returns.
  if (!strFolder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = strFolder;
  std::vector<CString> paths;
  if (dialog.DoModal() != IDOK) return paths;
  for (POSITION pos = dialog.GetStartPosition(); pos;) paths.push_back(dialog.GetNextPathName(pos));
  return paths;
}

CString FileNameOfPath(const CString& strPath) {
  // Without a backslash ReverseFind gives -1, so Mid starts at 0 and returns the whole text.
  return strPath.Mid(strPath.ReverseFind(L'\\') + 1);
}

bool TakeInAudioFile(AudioItem& item, const CString& strPath, std::vector<UntakenFile>& untaken) {
  UntakenFile why;
  if (AddAudioFile(item, strPath, &why)) return true;
  untaken.push_back(why);
  return false;
}

bool PrepareTrack(MediaPlayer& player, CString& strOpenPath, const CString& strPath,
                  bool& bReopened) {
  if (PrepareMediaFile(player, strOpenPath, strPath, bReopened)) return true;
  // A row stored without data has nothing to play; one whose copy is missing must say so.
  const bool bMissing = !strPath.IsEmpty() && (!WaitForPendingCopies(0) ||
                                               GetFileAttributesW(strPath) == INVALID_FILE_ATTRIBUTES);
  // A copy still being written counts as missing even if its file already exists.
  if (bMissing)
    AfxMessageBox(L"无法播放，媒体文件不存在或尚未写完：\n" + strPath, MB_OK | MB_ICONWARNING);
  return false;
}
