// The music-box panel on a real window: songs, lyric lines, playback of short WAV files and the
// song text of content page 0.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "book/NewBook.h"
#include "book/SongText.h"
#include "bookview/AudioWindowParts.h"
#include "bookview/CKwAudioEditDlg.h"
#include "controls/CKwEdit.h"
#include "controls/KwMessages.h"
#include "resources/author/resource.h"
#include "tests/author/AudioWindowFixture.h"
#include "tests/author/ModalScript.h"
#include "tests/book/HeldFile.h"


namespace {

using NS_KwWinCtrl::CLogListCtrl;

// An MP3-named file that ends in an ID3v1 tag.
std::vector<BYTE> TaggedMp3(const char* title, const char* artist, const char* album, const char* year,
                            const char* comment) {
  std::vector<BYTE> bytes(400, 0);
  std::vector<BYTE> tag(128, 0);
  memcpy(tag.data(), "TAG", 3);
  auto put = [&tag](size_t at, const char* text, size_t size) { memcpy(tag.data() + at, text, std::min(strlen(text), size)); };
  put(3, title, 30);
  put(33, artist, 30);
  put(63, album, 30);
  put(93, year, 4);
  put(97, comment, 30);
  bytes.insert(bytes.end(), tag.begin(), tag.end());
  return bytes;
}

class AudioEditDlgTest : public ::testing::Test, public AudioWindowFixture {
 protected:
  void SetUp() override {
    NewBook(theApp.doc, BookType::MusicBox);
    theApp.doc.bModified = 0;
    parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 700, nullptr, nullptr);
    ASSERT_TRUE(panel.Create(IDD_KW_AUDIOEDIT, &parent));
    panel.ShowWindow(SW_SHOW);
    // Small frames keep the playing panel's ticks on time under emulation too.
    panel.m_wndAnim.MoveWindow(5, 5, 16, 12);
  }
  void TearDown() override { parent.DestroyWindow(); }

  std::vector<AudioItem>& Songs() { return theApp.doc.sections[SectionId::Content].arrPages[0].arrAudio; }
  void Click(UINT id) { panel.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  std::wstring Cell(CLogListCtrl& list, int row, int column) { return static_cast<LPCWSTR>(list.GetItemText(row, column)); }
  std::vector<std::wstring> Column(CLogListCtrl& list, int column) {
    std::vector<std::wstring> cells;
    for (int i = 0; i < list.GetItemCount(); ++i) cells.push_back(Cell(list, i, column));
    return cells;
  }
  // Selects a song row as a click does: the selection, then the list's notice.
  void PickSong(int row) {
    panel.m_listSongs.ClearSelection();
    panel.m_listSongs.SelectItem(row);
    panel.SendMessage(NS_KwWinCtrl::WM_LOGLIST_SELCHANGED, IDC_AUDIO_LIST, reinterpret_cast<LPARAM>(&panel.m_listSongs));
  }
  void Lines(int song, const wchar_t* text) { Songs()[song].lyric.ParseText(text); }
  // Rebuilds the panel from the page's songs, as after loading (row 0 current).
  void Reload() {
    theApp.doc.sections[SectionId::Content].arrPages[0].strExtraInfo = SongListText(Songs());
    panel.ReadMusicBoxAudio();
  }
  std::wstring ClickForMessage(UINT id) {
    return MessageOf([&] { Click(id); });
  }
  LONGLONG Position() {
    LONGLONG pos = -1;
    panel.m_player.pSeeking->GetCurrentPosition(&pos);
    return pos;
  }
  std::wstring LoadedName() {
    return static_cast<LPCWSTR>(panel.m_strLoadedPath.Mid(panel.m_strLoadedPath.ReverseFind(L'\\') + 1));
  }

  CWnd parent;
  CKwAudioEditDlg panel;
};

TEST_F(AudioEditDlgTest, ListsAndButtonsAreSetUp) {
  EXPECT_EQ((std::vector<std::wstring>{L"", L"标题", L"艺术家", L"年代", L"专集", L"备注"}),
            [&] { std::vector<std::wstring> h; for (int i = 0; i < 6; ++i) h.push_back(static_cast<LPCWSTR>(panel.m_listSongs.GetColumnText(i))); return h; }());
  EXPECT_EQ(3, panel.m_listLyrics.GetColumnCount());
  EXPECT_EQ(NS_KwWinCtrl::kEditorEdit, panel.m_listLyrics.GetColumn(2)->nEditor);
  EXPECT_EQ(NS_KwWinCtrl::kEditorNone, panel.m_listSongs.GetColumn(0)->nEditor);
  EXPECT_EQ(3, panel.m_btnPrev.m_nGlyph);
  EXPECT_EQ(4, panel.m_btnNext.m_nGlyph);
  EXPECT_EQ(kAudioButtonFill, panel.m_btnNext.m_crFill);
  EXPECT_TRUE(panel.m_wndAnim.IsWindowVisible());
  EXPECT_NE(nullptr, panel.m_player.pSeeking);
  // The rows and columns are the page's songs and lines in their order: none is dragged.
  for (const CLogListCtrl* list : {&panel.m_listSongs, &panel.m_listLyrics}) {
    EXPECT_FALSE(list->m_bColumnDrag);
    EXPECT_FALSE(list->m_bItemDrag);
  }
}

// The animation's rectangle reaches under the lists where the dialog's units make them wide: the
// lists and every other control lie in front of it, so none is hidden by a frame.
TEST_F(AudioEditDlgTest, EveryControlLiesInFrontOfTheAnimation) {
  const HWND lowest = ::GetWindow(::GetWindow(panel.m_hWnd, GW_CHILD), GW_HWNDLAST);
  EXPECT_EQ(panel.m_wndAnim.m_hWnd, lowest);
  EXPECT_TRUE(panel.m_wndAnim.GetStyle() & WS_CLIPSIBLINGS);
}

TEST_F(AudioEditDlgTest, SongTitlesComeFromNamesAndTags) {
  const std::wstring tagged = folder.File(L"User\\tagged.MP3");
  ScratchFolder::WriteBytes(tagged, TaggedMp3("Tag Title", "Singer", "Album", "1999", "Note"));
  const std::wstring untitled = folder.File(L"User\\untitled.mp3");
  ScratchFolder::WriteBytes(untitled, TaggedMp3("", "", "", "", ""));
  const std::wstring readOnly = folder.File(L"User\\locked.mp3");
  ScratchFolder::WriteBytes(readOnly, TaggedMp3("Locked", "Someone", "", "", ""));
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
  panel.AddSongs({tagged.c_str(), untitled.c_str(), readOnly.c_str(), Wave(L"noext", 100).c_str(),
                  Wave(L"a.b.wav", 100).c_str()});
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ((std::vector<std::wstring>{L"Tag Title", L"untitled", L"Locked", L"", L"a.b"}), Column(panel.m_listSongs, 1));
  EXPECT_EQ((std::vector<std::wstring>{L"Singer", L"", L"Someone", L"", L""}), Column(panel.m_listSongs, 2));
  EXPECT_EQ(L"1999", std::wstring(Songs()[0].strYear));
  EXPECT_EQ(L"Album", std::wstring(Songs()[0].strAlbum));
  EXPECT_EQ(L"Note", std::wstring(Songs()[0].strComment));
  EXPECT_EQ((std::vector<std::wstring>{L"1", L"2", L"3", L"4", L"5"}), Column(panel.m_listSongs, 0));
  EXPECT_EQ(4, panel.m_listSongs.GetFirstSelectedItem());
  EXPECT_EQ(4, panel.m_nCurSong);
  EXPECT_TRUE(theApp.doc.bModified) << "a close must ask before dropping added songs";
  EXPECT_FALSE(panel.IsPlaying());
}

// A song whose bytes cannot be taken in (the file held open without sharing by another program,
// or the temporary folder gone) is refused, naming the file and why, and not listed: every song
// listed carries its bytes into the next save. A file chosen with it is taken.
TEST_F(AudioEditDlgTest, ASongWhoseBytesCannotBeTakenInIsRefused) {
  panel.AddSongs({Wave(L"kept.wav", 100).c_str()});
  const std::wstring held = Wave(L"held.wav", 100), taken = Wave(L"taken.wav", 100);
  {
    HeldFile holder(held.c_str());
    const std::wstring text = MessageOf([&] { panel.AddSongs({held.c_str(), taken.c_str()}); });
    EXPECT_NE(std::wstring::npos, text.find(held + L"\n文件无法读取")) << text;
    EXPECT_EQ(std::wstring::npos, text.find(taken)) << text;
  }
  const std::wstring refused = Wave(L"refused.wav", 100);
  std::wstring gone;
  const std::wstring text = MessageWithTempFolderGone([&] { panel.AddSongs({refused.c_str()}); }, gone);
  EXPECT_NE(std::wstring::npos, text.find(refused + L"\n临时文件夹中无法存放它的副本：\n" + gone)) << text;

  EXPECT_EQ((std::vector<std::wstring>{L"kept", L"taken"}), Column(panel.m_listSongs, 1));
  ASSERT_EQ(2u, Songs().size());
  for (const AudioItem& song : Songs()) {
    EXPECT_GT(song.nSize, 1u);
    EXPECT_TRUE(ScratchFolder::Exists(static_cast<LPCWSTR>(song.strWorkPath)));
  }
}

TEST_F(AudioEditDlgTest, SongTextRoundTripsWithSurplusAndMissingParts) {
  EXPECT_EQ(L"<PageAudio></PageAudio>", std::wstring(panel.WriteMusicBoxAudio()));
  panel.AddSongs({Wave(L"one.wav", 100).c_str(), Wave(L"two.wav", 100).c_str()});
  Lines(0, L"[00:01.00]first\n");
  const CString text = panel.WriteMusicBoxAudio();
  EXPECT_EQ(0, text.Find(L"<PageAudio><AudioNum>"));

  // Fewer parts than songs: the second keeps what it has.
  std::vector<AudioItem>& songs = Songs();
  songs[1].strTitle = L"kept";
  CString one = L"<PageAudio><AudioNum>";
  WriteAudioItemText(songs[0], one);
  one += L"</AudioNum></PageAudio>";
  songs[0].strTitle = L"changed";
  theApp.doc.sections[SectionId::Content].arrPages[0].strExtraInfo = one;
  panel.ReadMusicBoxAudio();
  EXPECT_EQ((std::vector<std::wstring>{L"one", L"kept"}), Column(panel.m_listSongs, 1));
  EXPECT_EQ(0, panel.m_listSongs.GetFirstSelectedItem());
  EXPECT_EQ((std::vector<std::wstring>{L"[00:01.00]"}), Column(panel.m_listLyrics, 1));
  EXPECT_EQ(-1, panel.m_nLoadedSong);
  EXPECT_NE(nullptr, panel.m_player.pGraph);

  // More parts than songs: the surplus is ignored.
  CString three = text;
  three.Replace(L"</PageAudio>", L"<AudioNum><AudioName>x</AudioName></AudioNum></PageAudio>");
  theApp.doc.sections[SectionId::Content].arrPages[0].strExtraInfo = three;
  panel.ReadMusicBoxAudio();
  EXPECT_EQ(2, panel.m_listSongs.GetItemCount());
  EXPECT_EQ(2u, Songs().size());

  // No song list: both lists empty and no player.
  theApp.doc.sections[SectionId::Content].arrPages[0].strExtraInfo = L"<AudioNum></AudioNum>";
  panel.ReadMusicBoxAudio();
  EXPECT_EQ(0, panel.m_listSongs.GetItemCount());
  EXPECT_EQ(0, panel.m_listLyrics.GetItemCount());
  EXPECT_EQ(nullptr, panel.m_player.pGraph);

  panel.ClearMusicBox();
  EXPECT_TRUE(Songs().empty());
  EXPECT_EQ(-1, panel.m_nCurSong);
}

TEST_F(AudioEditDlgTest, LyricCommandsStampShiftAndDeleteLines) {
  panel.AddSongs({Wave(L"song.wav", 2000).c_str(), Wave(L"other.wav", 100).c_str()});
  theApp.doc.bModified = 0;
  Click(IDC_MUSICBOX_ADDCODE);  // nothing played yet
  EXPECT_EQ((std::vector<std::wstring>{L"[00:00.00]"}), Column(panel.m_listLyrics, 1));
  EXPECT_TRUE(theApp.doc.bModified);

  Lines(0, L"[00:01.00]a\n[00:02.00]b\n[00:03.00]c\n");
  PickSong(0);
  ASSERT_EQ(3, panel.m_listLyrics.GetItemCount());
  EXPECT_EQ(1u, Songs()[1].lyric.arrLines.size()) << "the other song's line was written back";

  // Reset: the line is stamped with the position (0) and the selection moves on; on the last
  // line it stays.
  SelectOnlyRow(panel.m_listLyrics, 2);
  Click(IDC_MUSICBOX_RESETCODE);
  EXPECT_EQ((std::vector<std::wstring>{L"[00:00.00]", L"[00:01.00]", L"[00:02.00]"}), Column(panel.m_listLyrics, 1));
  EXPECT_EQ((std::vector<std::wstring>{L"c", L"a", L"b"}), Column(panel.m_listLyrics, 2));
  EXPECT_EQ(1, panel.m_listLyrics.GetFirstSelectedItem());
  Click(IDC_AUDIO_PLAY);
  Click(IDC_AUDIO_PLAY);
  SelectOnlyRow(panel.m_listLyrics, 2);
  LONGLONG target = 15000000;
  panel.m_player.pSeeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
  Click(IDC_MUSICBOX_RESETCODE);
  EXPECT_EQ(L"[00:01.50]", Cell(panel.m_listLyrics, 2, 1));
  EXPECT_EQ(2, panel.m_listLyrics.GetFirstSelectedItem());

  Click(IDC_MUSICBOX_LATER);
  EXPECT_EQ((std::vector<std::wstring>{L"[00:00.50]", L"[00:01.50]", L"[00:02.00]"}), Column(panel.m_listLyrics, 1));
  Click(IDC_MUSICBOX_EARLIER);
  Click(IDC_MUSICBOX_EARLIER);
  EXPECT_EQ(L"[00:00.00]", Cell(panel.m_listLyrics, 0, 1));

  SelectOnlyRow(panel.m_listLyrics, 0);
  Click(IDC_MUSICBOX_DELLINE);
  EXPECT_EQ(2, panel.m_listLyrics.GetItemCount());
  EXPECT_EQ(2u, Songs()[0].lyric.arrLines.size());
  EXPECT_EQ(0, panel.m_listLyrics.GetFirstSelectedItem());
  panel.m_listLyrics.ClearSelection();
  Click(IDC_MUSICBOX_DELLINE);  // no line: nothing
  EXPECT_EQ(2, panel.m_listLyrics.GetItemCount());

  // A cell edited into something that is no time code is dropped by the next write-back.
  panel.m_listLyrics.SetItemText(0, 1, L"[oops]", 0);
  EXPECT_EQ(0, panel.WriteMusicBoxAudio().Find(L"<PageAudio>"));
  EXPECT_EQ(1u, Songs()[0].lyric.arrLines.size());

  panel.m_listSongs.ClearSelection();
  for (UINT id : {IDC_MUSICBOX_ADDCODE, IDC_MUSICBOX_DELLINE, IDC_MUSICBOX_RESETCODE, IDC_MUSICBOX_LATER,
                  IDC_MUSICBOX_EARLIER, IDC_MUSICBOX_IMPORT})
    EXPECT_EQ(L"请选择歌曲中的一行!", ClickForMessage(id)) << id;
  for (UINT id : {IDC_AUDIO_PLAY, IDC_MUSICBOX_PREV, IDC_MUSICBOX_NEXT, IDC_AUDIO_DELETE})
    EXPECT_EQ(L"请选择一行!", ClickForMessage(id)) << id;
}

// A time code or lyric typed into its cell is a change of the book: close, new and open ask.
TEST_F(AudioEditDlgTest, ACommittedLyricCellMarksTheBookAndACancelledOneDoesNot) {
  panel.AddSongs({Wave(L"song.wav", 100).c_str()});
  Lines(0, L"[00:01.00]old\n");
  Reload();
  // The cells get their places when the list is painted.
  ::RedrawWindow(panel.m_listLyrics.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  for (int column : {1, 2}) {
    for (BOOL bCommit : {FALSE, TRUE}) {
      SCOPED_TRACE(testing::Message() << "column " << column << " commit " << bCommit);
      theApp.doc.bModified = 0;
      ASSERT_TRUE(panel.m_listLyrics.EditItem(0, column));
      ASSERT_NE(nullptr, panel.m_listLyrics.GetEditEditor());
      panel.m_listLyrics.GetEditEditor()->SetWindowText(column == 1 ? L"[00:02.00]" : L"new");
      panel.m_listLyrics.EndReportEdit(bCommit);
      EXPECT_EQ(bCommit, theApp.doc.bModified);
    }
  }
  panel.WriteMusicBoxAudio();
  ASSERT_EQ(1u, Songs()[0].lyric.arrLines.size());
  EXPECT_EQ(L"[00:02.00]", std::wstring(Songs()[0].lyric.arrLines[0].strTag));
  EXPECT_EQ(L"new", std::wstring(Songs()[0].lyric.arrLines[0].strText));
}

// Deleting every song, even the one playing, leaves no current song and no lines: the song
// added next starts without the deleted song's lines, also after the deleted one stops.
TEST_F(AudioEditDlgTest, AnEmptySongListHasNoCurrentSongAndNoLines) {
  panel.AddSongs({Wave(L"gone.wav", 600).c_str()});
  Lines(0, L"[00:00.10]gone\n");
  Reload();
  Click(IDC_AUDIO_PLAY);
  ASSERT_TRUE(panel.IsPlaying());
  Click(IDC_AUDIO_DELETE);
  EXPECT_TRUE(Songs().empty());
  EXPECT_EQ(-1, panel.m_nCurSong);
  EXPECT_EQ(0, panel.m_listLyrics.GetItemCount());
  panel.m_wndAnim.m_bAnimate = FALSE;  // no frames: the ticks keep time under emulation too
  ASSERT_TRUE(PumpUntil("the deleted song to end", [&] { return !panel.IsPlaying(); }));
  EXPECT_EQ(-1, panel.m_nCurSong);
  EXPECT_EQ(0, panel.m_listLyrics.GetItemCount());

  panel.AddSongs({Wave(L"next.wav", 100).c_str()});
  EXPECT_EQ(0, panel.m_listLyrics.GetItemCount());
  panel.WriteMusicBoxAudio();
  ASSERT_EQ(1u, Songs().size());
  EXPECT_TRUE(Songs()[0].lyric.arrLines.empty());
}

TEST_F(AudioEditDlgTest, LinesGoBackOnlyIntoTheSongTheyCameFrom) {
  panel.AddSongs({Wave(L"one.wav", 100).c_str(), Wave(L"two.wav", 100).c_str()});
  Lines(0, L"[00:01.00]one\n");
  Lines(1, L"[00:02.00]two\n");
  Reload();
  EXPECT_EQ((std::vector<std::wstring>{L"one"}), Column(panel.m_listLyrics, 2));
  // The selection moves without a notice; the next command works on the selected song.
  panel.m_listSongs.ClearSelection();
  panel.m_listSongs.SelectItem(1);
  Click(IDC_MUSICBOX_LATER);
  EXPECT_EQ((std::vector<std::wstring>{L"two"}), Column(panel.m_listLyrics, 2));
  EXPECT_EQ(1, panel.m_nCurSong);
  panel.WriteMusicBoxAudio();
  ASSERT_EQ(1u, Songs()[0].lyric.arrLines.size());
  EXPECT_EQ(L"one", std::wstring(Songs()[0].lyric.arrLines[0].strText));
  EXPECT_EQ(L"[00:02.50]", std::wstring(Songs()[1].lyric.arrLines[0].strTag));

  // The current song deleted: its lines belong to no song any more.
  panel.m_listLyrics.SetItemText(0, 2, L"edited", 0);
  theApp.doc.bModified = 0;
  Click(IDC_AUDIO_DELETE);
  EXPECT_TRUE(theApp.doc.bModified);
  EXPECT_EQ(0, panel.m_nCurSong);
  EXPECT_EQ(L"one", std::wstring(Songs()[0].lyric.arrLines[0].strText));
  EXPECT_EQ((std::vector<std::wstring>{L"one"}), Column(panel.m_listLyrics, 2));
}

TEST_F(AudioEditDlgTest, PreviousAndNextAtTheEndsOnlyClearTheSelectionAndDoubleClickOnTheCurrentSongDoesNothing) {
  panel.AddSongs({Wave(L"one.wav", 3000).c_str(), Wave(L"two.wav", 3000).c_str()});
  PickSong(0);
  Click(IDC_MUSICBOX_PREV);
  EXPECT_EQ(-1, panel.m_listSongs.GetFirstSelectedItem());
  EXPECT_FALSE(panel.IsPlaying());
  PickSong(1);
  Click(IDC_MUSICBOX_NEXT);
  EXPECT_EQ(-1, panel.m_listSongs.GetFirstSelectedItem());
  EXPECT_FALSE(panel.IsPlaying());

  PickSong(1);
  panel.m_listSongs.SetFocus();
  EXPECT_EQ(-1, panel.SendMessage(NS_KwWinCtrl::WM_LOGLIST_ITEMDBLCLK, 0, 0));
  EXPECT_FALSE(panel.IsPlaying());
  panel.m_listSongs.ClearSelection();
  panel.m_listSongs.SelectItem(0);
  EXPECT_EQ(0, panel.SendMessage(NS_KwWinCtrl::WM_LOGLIST_ITEMDBLCLK, 0, 0));
  EXPECT_TRUE(panel.IsPlaying());
  EXPECT_EQ(L"one.wav", LoadedName().substr(LoadedName().size() - 7));

  Click(IDC_MUSICBOX_PREV);  // first row: selection cleared, the song plays on
  EXPECT_TRUE(panel.IsPlaying());
  PickSong(0);
  Click(IDC_MUSICBOX_NEXT);
  EXPECT_TRUE(panel.IsPlaying());
  EXPECT_EQ(1, panel.m_nCurSong);
  EXPECT_EQ(L"two.wav", LoadedName().substr(LoadedName().size() - 7));
  Click(IDC_AUDIO_PLAY);
  EXPECT_FALSE(panel.IsPlaying());
  EXPECT_FALSE(panel.m_wndAnim.m_bAnimate);

  // A press that leaves no song selected empties the lyric list.
  panel.m_listSongs.ClearSelection();
  EXPECT_EQ(-1, panel.SendMessage(NS_KwWinCtrl::WM_LOGLIST_ITEMDOWN, 0, 0));
  EXPECT_EQ(-1, panel.m_nCurSong);
}

// Each line shows for a minute and the test puts the position at the second line and at the end,
// so one tick of the playing timer sees each, however busy the machine.
TEST_F(AudioEditDlgTest, PlayingShowsTheLyricAndTheLastSongWrapsToTheFirst) {
  panel.AddSongs({Wave(L"first.wav", kLongSongMs).c_str(), Wave(L"second.wav", 1000).c_str()});
  Lines(0, L"[00:00.20]hello\n[01:00.00]world\n");
  PickSong(0);
  Click(IDC_AUDIO_PLAY);
  ASSERT_TRUE(panel.IsPlaying());
  EXPECT_TRUE(panel.m_wndAnim.m_bAnimate);
  panel.m_wndAnim.m_bAnimate = FALSE;  // no frames: the ticks keep time under emulation too
  EXPECT_EQ(L"标题:first", std::wstring(panel.m_staticTitle.m_strInfo));
  EXPECT_EQ(L"长度:02:00.00", std::wstring(panel.m_staticLength.m_strInfo));
  ASSERT_TRUE(PumpUntil("the first lyric line", [&] { return panel.m_nCurLyric == 0; }));
  DragSlider(panel.m_hWnd, 50);
  ASSERT_TRUE(PumpUntil("the second lyric line", [&] { return panel.m_nCurLyric == 1; }));
  EXPECT_GT(panel.m_wndAnim.m_imgLabel[0].nWidth, 100u) << "the label shows the line";
  DragSlider(panel.m_hWnd, 100);
  ASSERT_TRUE(PumpUntil("the second song", [&] { return panel.m_nCurSong == 1; }))
      << PlayerState(panel.m_player);
  EXPECT_TRUE(panel.IsPlaying());
  EXPECT_EQ(1, panel.m_listSongs.GetFirstSelectedItem());
  ASSERT_TRUE(PumpUntil("the first song again", [&] { return panel.m_nCurSong == 0; }))
      << "after the last song, the first; " << PlayerState(panel.m_player);
  EXPECT_TRUE(panel.IsPlaying());
  EXPECT_EQ(L"first.wav", LoadedName().substr(LoadedName().size() - 9));
  Click(IDC_AUDIO_PLAY);
}

TEST_F(AudioEditDlgTest, ASongThatCannotBeRenderedIsNotPlayedAndADeletedPlayingSongPlaysOn) {
  const std::wstring junk = folder.File(L"User\\junk.wav");
  ScratchFolder::WriteBytes(junk, std::vector<BYTE>(3000, 0x41));
  panel.AddSongs({Wave(L"good.wav", 800).c_str(), Wave(L"last.wav", 3000).c_str(), junk.c_str()});
  PickSong(2);
  Click(IDC_AUDIO_PLAY);
  EXPECT_FALSE(panel.IsPlaying());

  PickSong(0);
  Click(IDC_AUDIO_PLAY);
  ASSERT_TRUE(panel.IsPlaying());
  Click(IDC_AUDIO_DELETE);  // the playing song
  EXPECT_TRUE(panel.IsPlaying());
  EXPECT_EQ(-1, panel.m_nLoadedSong) << "no lyric display for a deleted song";
  // Its end plays the row after the selected one (row 0, "last"): row 1, which cannot be played.
  ASSERT_TRUE(
      PumpUntil("the playing to stop at the unplayable row", [&] { return !panel.IsPlaying(); }));
  EXPECT_EQ(1, panel.m_nCurSong);
}

// Moving the slider puts the loaded song at the same share of its length; a scroll message that
// does not come from the slider leaves it where it is.
TEST_F(AudioEditDlgTest, TheSliderSeeksTheLoadedSongToItsShareOfTheLength) {
  panel.AddSongs({Wave(L"long.wav", 4000).c_str()});
  PickSong(0);
  Click(IDC_AUDIO_PLAY);
  ASSERT_TRUE(panel.IsPlaying());
  Click(IDC_AUDIO_PLAY);  // paused: the position stays where the slider puts it
  ASSERT_FALSE(panel.IsPlaying());
  ASSERT_NEAR(40000000, panel.m_player.llDuration, 100000);
  for (int nPos : {50, 25, 100, 0, 75}) {
    DragSlider(panel.m_hWnd, nPos);
    EXPECT_NEAR(40000000LL * nPos / 100, Position(), 100000) << nPos;
  }
  ::SendDlgItemMessageW(panel.m_hWnd, IDC_AUDIO_SLIDER, TBM_SETPOS, TRUE, 10);
  panel.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
  EXPECT_NEAR(30000000, Position(), 100000);
}

// An imported lyric file replaces the lines of the song it is imported into, shows in the line
// list, survives a switch to another song and back, and is a change of the book.
TEST_F(AudioEditDlgTest, ImportedLyricsReplaceTheSelectedSongsLinesAndStayWithIt) {
  panel.AddSongs({Wave(L"one.wav", 100).c_str(), Wave(L"two.wav", 100).c_str()});
  Lines(0, L"[00:09.00]old\n");
  Lines(1, L"[00:04.00]other\n");
  Reload();  // row 0 current, its line in the list
  const std::wstring lrc = folder.File(L"User\\song.lrc");
  const std::string text = "[00:02.00]second\r\n[00:01.00]first\r\n";
  ScratchFolder::WriteBytes(lrc, std::vector<BYTE>(text.begin(), text.end()));
  // Row 1 selected without the list's notice: the lines go into the selected song.
  panel.m_listSongs.ClearSelection();
  panel.m_listSongs.SelectItem(1);
  theApp.doc.bModified = 0;
  panel.ImportLyrics(lrc.c_str());
  EXPECT_TRUE(theApp.doc.bModified);
  EXPECT_EQ((std::vector<std::wstring>{L"[00:01.00]", L"[00:02.00]"}), Column(panel.m_listLyrics, 1));
  EXPECT_EQ((std::vector<std::wstring>{L"first", L"second"}), Column(panel.m_listLyrics, 2));
  PickSong(0);
  EXPECT_EQ((std::vector<std::wstring>{L"old"}), Column(panel.m_listLyrics, 2));
  PickSong(1);
  EXPECT_EQ((std::vector<std::wstring>{L"first", L"second"}), Column(panel.m_listLyrics, 2));
  panel.WriteMusicBoxAudio();
  ASSERT_EQ(2u, Songs()[1].lyric.arrLines.size());
  EXPECT_EQ(L"second", std::wstring(Songs()[1].lyric.arrLines[1].strText));
  ASSERT_EQ(1u, Songs()[0].lyric.arrLines.size());
  EXPECT_EQ(L"old", std::wstring(Songs()[0].lyric.arrLines[0].strText));
}

// A lyric file that cannot be read is named with why, and the song keeps its lines, the book
// unchanged. The temporary folder plays no part: lines are held as text.
TEST_F(AudioEditDlgTest, ALyricFileThatCannotBeReadIsNamedAndTheSongKeepsItsLines) {
  panel.AddSongs({Wave(L"one.wav", 100).c_str()});
  Lines(0, L"[00:09.00]old\n");
  Reload();
  const std::wstring lrc = folder.File(L"User\\held.lrc");
  const std::string bytes = "[00:01.00]new\r\n";
  ScratchFolder::WriteBytes(lrc, std::vector<BYTE>(bytes.begin(), bytes.end()));
  // The boxes it shows answered: their texts.
  auto import = [&] {
    ModalScript script;
    script.Run([&] {
      panel.ImportLyrics(lrc.c_str());
      return INT_PTR(0);
    });
    return script.messages;
  };
  theApp.doc.bModified = 0;
  {
    HeldFile holder(lrc.c_str());
    const std::vector<std::wstring> messages = import();
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::wstring::npos, messages[0].find(lrc + L"\n文件无法读取")) << messages[0];
  }
  EXPECT_FALSE(theApp.doc.bModified);
  EXPECT_EQ((std::vector<std::wstring>{L"old"}), Column(panel.m_listLyrics, 2));
  ASSERT_EQ(1u, Songs()[0].lyric.arrLines.size());

  const CString strTemp = theApp.strTempDir;
  theApp.strTempDir += L"gone\\";
  EXPECT_TRUE(import().empty());
  theApp.strTempDir = strTemp;
  EXPECT_EQ((std::vector<std::wstring>{L"new"}), Column(panel.m_listLyrics, 2));
  EXPECT_TRUE(theApp.doc.bModified);
}

TEST_F(AudioEditDlgTest, InfoStaticsPaintWhiteOnBlackInAWhiteFrame) {
  panel.m_staticTitle.m_strInfo = L"标题:WWWWWWWW";
  panel.m_staticTitle.DrawInfo();
  CRect rect;
  panel.m_staticTitle.GetClientRect(&rect);
  HDC dc = ::GetDC(panel.m_staticTitle.m_hWnd);
  EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(dc, 0, rect.bottom / 2));
  EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(dc, 1, rect.bottom / 2));
  EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(dc, rect.right - 2, rect.bottom - 2));
  int white = 0;
  for (int x = 4; x < rect.right / 2; ++x)
    for (int y = 4; y < rect.bottom - 3; ++y) white += ::GetPixel(dc, x, y) != RGB(0, 0, 0);
  ::ReleaseDC(panel.m_staticTitle.m_hWnd, dc);
  EXPECT_GT(white, 20) << "the text";
  EXPECT_EQ(static_cast<UINT>(DT_LEFT | DT_WORDBREAK), InfoTextFlags(SS_LEFT));
  EXPECT_EQ(static_cast<UINT>(DT_CENTER | DT_WORDBREAK), InfoTextFlags(SS_CENTER));
  EXPECT_EQ(static_cast<UINT>(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX),
            InfoTextFlags(SS_RIGHT | SS_CENTERIMAGE | SS_NOPREFIX));
  EXPECT_EQ(static_cast<UINT>(DT_LEFT | DT_WORD_ELLIPSIS | DT_END_ELLIPSIS), InfoTextFlags(SS_ENDELLIPSIS));
}

// The panel while a song plays, with the label showing its line, left in the samples folder.
TEST_F(AudioEditDlgTest, ScreenshotOfThePlayingPanel) {
  panel.MoveWindow(0, 0, 1000, 640);
  panel.m_wndAnim.MoveWindow(5, 5, 635, 475);
  panel.AddSongs({Wave(L"shot.wav", kLongSongMs).c_str()});
  Lines(0, L"[00:00.10]月亮代表我的心\n[01:59.00]end\n");
  Reload();
  Click(IDC_AUDIO_PLAY);
  panel.m_wndAnim.m_bAnimate = FALSE;  // one frame is drawn below, once the line shows
  ASSERT_TRUE(PumpUntil("the first lyric line", [&] { return panel.m_nCurLyric == 0; }));
  CKwOpenGLWnd::Playback() = AnimPlayback();
  for (int i = 0; i < 259; ++i) StepAnimPlayback(CKwOpenGLWnd::Playback());
  panel.m_wndAnim.RenderFrame();
  SaveWindowPicture(panel, &panel.m_wndAnim, L"music-box-panel.png");
  Click(IDC_AUDIO_PLAY);
}

}  // namespace
