// The audio windows inside the real main window: the toolbar's background-music dialog, the
// playlist and the music box refilled by a loaded book and emptied by a new one.
#include <gtest/gtest.h>

#include "author/CPagoraDlg.h"
#include "book/BookFile.h"
#include "book/BookStorage.h"
#include "book/MediaFiles.h"
#include "book/NewBook.h"
#include "book/SongText.h"
#include "resources/author/resource.h"
#include "tests/author/AudioWindowFixture.h"
#include "tests/author/MainWindowFixture.h"

#include <commctrl.h>

namespace {

// Presses OK in the book-type dialog once it shows (from a timer inside its modal loop).
BOOL CALLBACK FindTypeDialog(HWND hWnd, LPARAM lParam) {
  wchar_t szTitle[32] = {};
  ::GetWindowTextW(hWnd, szTitle, 32);
  // Returning TRUE goes on to the thread's next window. A dialog that exists but is not yet shown
  // is passed over, so a later tick finds it.
  if (!::IsWindowVisible(hWnd) || lstrcmpW(szTitle, L"新建文档") != 0) return TRUE;
  *reinterpret_cast<HWND*>(lParam) = hWnd;
  return FALSE;
}

// A timer procedure set without a window: the modal loop's own message dispatch calls it, and nId
// is the id the system gave the timer, which KillTimer needs.
void CALLBACK ConfirmTypeDialog(HWND, UINT, UINT_PTR nId, DWORD) {
  HWND hDialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindTypeDialog, reinterpret_cast<LPARAM>(&hDialog));
  // While the dialog is not up the timer stays alive and the next tick looks again. Once it is
  // found the timer is killed before OK is posted, so OK goes out once.
  if (!hDialog) return;
  ::KillTimer(nullptr, nId);
  ::PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
}

class MainWindowAudio : public MainWindowFixture, public AudioWindowFixture {
 protected:
  // Playlist() and MusicBox() reach their dialogs through main, so they can be used only after
  // this.
  void SetUp() override { OpenMainWindow(); }
  CKwBkAudioDlg& Playlist() { return main->m_dlgToolBar.m_dlgBkAudio; }
  CKwAudioEditDlg& MusicBox() { return main->m_dlgArea.m_dlgMusicBox; }
  AudioItem Item(const wchar_t* name, int nMs) {
    AudioItem item;
    AddAudioFile(item, Wave(name, nMs).c_str());
    return item;
  }

};

TEST_F(MainWindowAudio, TheToolbarShowsItsHiddenMusicDialogAndClosingOnlyHidesItWhilePlayingOn) {
  CKwBkAudioDlg& dlg = Playlist();
  ASSERT_TRUE(::IsWindow(dlg.m_hWnd));
  EXPECT_FALSE(dlg.IsWindowVisible());
  // Not a child but owned: GA_ROOTOWNER follows the owner chain, so it ends at the main window.
  EXPECT_FALSE(dlg.GetStyle() & WS_CHILD);
  EXPECT_EQ(main->m_hWnd, ::GetAncestor(dlg.m_hWnd, GA_ROOTOWNER));
  CRect window;
  dlg.GetWindowRect(&window);
  EXPECT_EQ(CPoint(100, 100), window.TopLeft());

  main->m_dlgToolBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_BKAUDIO, BN_CLICKED), 0);
  EXPECT_TRUE(dlg.IsWindowVisible());
  dlg.AddTracks({Wave(L"song.wav", kLongSongMs).c_str()});
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AUDIO_PLAY, BN_CLICKED), 0);
  ASSERT_TRUE(dlg.IsPlaying());
  dlg.SendMessage(WM_CLOSE);
  // The track plays on during the wait, so the song has to be long enough not to end before the
  // checks below.
  EXPECT_TRUE(PumpUntil("the closed playlist to hide", [&] { return !dlg.IsWindowVisible(); }));
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  EXPECT_TRUE(dlg.IsPlaying());
  // The slider keeps following the track while the window is hidden: to the middle, where the
  // track is put.
  LONGLONG llMiddle = dlg.player.llDuration / 2;
  dlg.player.pSeeking->SetPositions(&llMiddle, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
  // The slider runs from 0 to 100, so half the duration is 50. The track moves on while the test
  // waits, hence "at least" and not "equal".
  ASSERT_TRUE(PumpUntil("the slider to follow the hidden playlist's track",
                        [&] { return dlg.SendDlgItemMessage(IDC_AUDIO_SLIDER, TBM_GETPOS) >= 50; }));
  main->m_dlgToolBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_BKAUDIO, BN_CLICKED), 0);
  EXPECT_TRUE(dlg.IsWindowVisible());
  // The same button starts and stops: this second press ends the playing begun above.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AUDIO_PLAY, BN_CLICKED), 0);
  EXPECT_FALSE(dlg.IsPlaying());
}

TEST_F(MainWindowAudio, ALoadedBookFillsPlaylistAndSongsAndANewBookEmptiesBoth) {
  // The book is built apart from theApp.doc, so what the windows list after LoadBook can only have
  // come from the file.
  BookDocument book;
  NewBook(book, BookType::MusicBox);
  book.arrMusic = {Item(L"one.wav", 100), Item(L"two.wav", 100)};
  BookPage& page = book.sections[SectionId::Content].arrPages[0];
  page.arrAudio = {Item(L"first.wav", 100), Item(L"second.wav", 100), Item(L"third.wav", 100)};
  page.arrAudio[1].lyric.ParseText(L"[00:01.00]la\n");
  // Made last, since the text is taken from the songs as they are now, the second one's lyric line
  // included; the music box is rebuilt from this text.
  page.strExtraInfo = SongListText(page.arrAudio);
  const std::wstring path = folder.File(L"box.efx");
  ASSERT_TRUE(WriteScrambledBookFile(book, path.c_str()));

  ASSERT_EQ(1, LoadBook(theApp.doc, path.c_str()));
  EXPECT_EQ(2, Playlist().lstTracks.GetItemCount());
  EXPECT_EQ(L"two.wav", std::wstring(Playlist().lstTracks.GetItemText(1, 0)));
  EXPECT_EQ(0, Playlist().lstTracks.GetFirstSelectedItem());
  EXPECT_FALSE(Playlist().IsPlaying());
  EXPECT_EQ(3, MusicBox().m_listSongs.GetItemCount());
  EXPECT_EQ(0, MusicBox().m_nCurSong);

  theApp.doc.bModified = 0;  // no save prompt
  ::SetTimer(nullptr, 0, 20, ConfirmTypeDialog);
  // Does not return until the type dialog closes, so the timer has to be running beforehand.
  main->m_dlgArea.NewDocument();
  // Only OK was pressed, so this is the type the dialog offers when nothing is chosen.
  EXPECT_EQ(BookType::Normal, theApp.doc.nBookType);
  EXPECT_EQ(0, Playlist().lstTracks.GetItemCount());
  EXPECT_EQ(0, MusicBox().m_listSongs.GetItemCount());
  EXPECT_EQ(0, MusicBox().m_listLyrics.GetItemCount());
  EXPECT_EQ(-1, MusicBox().m_nCurSong);
  EXPECT_EQ(-1, MusicBox().m_nLoadedSong);
  EXPECT_FALSE(theApp.doc.bModified);
}

}  // namespace
