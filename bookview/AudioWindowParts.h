// What the background-music dialog and the music-box panel share: the play buttons' repaint, the
// selected row and the audio-file dialog.
#pragma once
#include <vector>

#include "controls/CLogButton.h"
#include "controls/CLogListCtrl.h"

#include "book/AudioItem.h"
#include "book/MediaPlayer.h"
#include "book/UntakenFiles.h"
#include "bookview/BookViewHost.h"

// The fill colour of the audio windows' play buttons.
constexpr COLORREF kAudioButtonFill = 0xEBBA6C;
// The timer that follows playback, 10 times a second, in either window.
constexpr UINT_PTR kPlayTimer = 1;
// What either window says when a command needs a row and none is selected.
constexpr wchar_t kSelectRow[] = L"请选择一行!";

// The first selected row; -1 when there is none (or it is out of the list).
int SelectedRow(const NS_KwWinCtrl::CLogListCtrl& list);
// Clears the selection and selects `row` when it is a row of the list.
void SelectOnlyRow(NS_KwWinCtrl::CLogListCtrl& list, int row);

// Sets the glyph and repaints the button (redraw on, invalidated with erasing).
void ShowPlayGlyph(NS_KwWinCtrl::CPlayButton& button, int nGlyph);

// The open-file dialog for audio files, several at once, starting in strFolder (the system's
// choice when empty): the chosen paths in the dialog's order, none on cancel.
std::vector<CString> ChooseAudioFiles(CWnd* pOwner, const CString& strFolder);

// The last path component.
CString FileNameOfPath(const CString& strPath);

// AddAudioFile for a file the user chose; one not taken in joins `untaken`, to be told with the
// others of the same choice.
bool TakeInAudioFile(AudioItem& item, const CString& strPath, std::vector<UntakenFile>& untaken);

// PrepareMediaFile, the step before playing a row. A working copy that is not there, or that the
// e-book has not finished writing within the player's wait, is named to the user, so a play
// button never does nothing in silence. False when the row is not to be played.
bool PrepareTrack(MediaPlayer& player, CString& strOpenPath, const CString& strPath,
                  bool& bReopened);
