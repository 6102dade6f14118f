// The background-music dialog on a real (hidden) window, playing short WAV files.
#include <gtest/gtest.h>

#include "bookview/AudioWindowParts.h"
#include "bookview/CKwBkAudioDlg.h"
#include "resources/author/resource.h"
#include "tests/author/AudioWindowFixture.h"
#include "tests/book/HeldFile.h"

#include <commctrl.h>

namespace {

class BkAudioDlgTest : public ::testing::Test, public AudioWindowFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(dlg.Create(IDD_KW_BKAUDIO, nullptr)); }
  void TearDown() override { dlg.DestroyWindow(); }

  std::vector<AudioItem>& Music() { return theApp.doc.arrMusic; }
  void Click(UINT id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  std::vector<std::wstring> Rows() {
    std::vector<std::wstring> rows;
    for (int i = 0; i < dlg.lstTracks.GetItemCount(); ++i) rows.push_back(static_cast<LPCWSTR>(dlg.lstTracks.GetItemText(i, 0)));
    return rows;
  }
  std::wstring OpenName() { return static_cast<LPCWSTR>(dlg.strOpenPath.Mid(dlg.strOpenPath.ReverseFind(L'\\') + 1)); }
  LONGLONG Position() {
    LONGLONG pos = -1;
    dlg.player.pSeeking->GetCurrentPosition(&pos);
    return pos;
  }
  // Clicks a button whose command shows a message box; the box's text.
  std::wstring ClickForMessage(UINT id) {
    return MessageOf([&] { Click(id); });
  }

  CKwBkAudioDlg dlg;
};

TEST_F(BkAudioDlgTest, TemplateHidesTheStopButtonAndShowsTheTrackColumn) {
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(kAudioButtonFill, dlg.btnPlay.m_crFill);
  EXPECT_EQ(0, dlg.btnPlay.m_nGlyph);
  EXPECT_EQ(2, dlg.btnStop.m_nGlyph);
  EXPECT_FALSE(dlg.btnStop.IsWindowVisible());
  ASSERT_EQ(1, dlg.lstTracks.GetColumnCount());
  EXPECT_EQ(L"曲目", std::wstring(dlg.lstTracks.GetColumnText(0)));
  EXPECT_EQ(100, dlg.SendDlgItemMessage(IDC_AUDIO_SLIDER, TBM_GETRANGEMAX));
  EXPECT_NE(nullptr, dlg.player.pGraph);
  // The rows are the book's tracks in their order: neither rows nor columns are dragged.
  EXPECT_FALSE(dlg.lstTracks.m_bItemDrag);
  EXPECT_FALSE(dlg.lstTracks.m_bColumnDrag);
}

TEST_F(BkAudioDlgTest, AddsAppendInOrderSelectingTheLastAndDeletesSelectTheRowBefore) {
  dlg.AddTracks({Wave(L"a.wav", 500).c_str(), Wave(L"b.wav", 500).c_str(), Wave(L"c.wav", 500).c_str()});
  EXPECT_EQ((std::vector<std::wstring>{L"a.wav", L"b.wav", L"c.wav"}), Rows());
  ASSERT_EQ(3u, Music().size());
  EXPECT_EQ(L"c.wav", std::wstring(Music()[2].strName));
  EXPECT_EQ(2, dlg.lstTracks.GetFirstSelectedItem());
  EXPECT_TRUE(theApp.doc.bModified) << "a close must ask before dropping added tracks";

  theApp.doc.bModified = 0;
  dlg.lstTracks.ClearSelection();
  dlg.lstTracks.SelectItem(0);
  Click(IDC_AUDIO_DELETE);
  EXPECT_EQ((std::vector<std::wstring>{L"b.wav", L"c.wav"}), Rows());
  EXPECT_EQ(L"b.wav", std::wstring(Music()[0].strName));
  EXPECT_EQ(0, dlg.lstTracks.GetFirstSelectedItem());
  EXPECT_TRUE(theApp.doc.bModified);

  Click(IDC_AUDIO_DELETE);  // row 0 again
  Click(IDC_AUDIO_DELETE);  // the only row
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Music().empty());
  EXPECT_EQ(-1, dlg.lstTracks.GetFirstSelectedItem());
  EXPECT_EQ(L"请选择一行!", ClickForMessage(IDC_AUDIO_DELETE));
  EXPECT_EQ(L"请选择一行!", ClickForMessage(IDC_AUDIO_PLAY));
  EXPECT_FALSE(dlg.IsPlaying());
}

// A track whose bytes cannot be taken in (the file held open without sharing by another program,
// or the temporary folder gone) is refused, naming the file and why, and not listed: every track
// listed carries its bytes into the next save. A file chosen with it is taken.
TEST_F(BkAudioDlgTest, ATrackWhoseBytesCannotBeTakenInIsRefused) {
  dlg.AddTracks({Wave(L"kept.wav", 500).c_str()});
  const std::wstring held = Wave(L"held.wav", 500), taken = Wave(L"taken.wav", 500);
  {
    HeldFile holder(held.c_str());
    const std::wstring text = MessageOf([&] { dlg.AddTracks({held.c_str(), taken.c_str()}); });
    EXPECT_NE(std::wstring::npos, text.find(held + L"\n文件无法读取")) << text;
    EXPECT_EQ(std::wstring::npos, text.find(taken)) << text;
  }
  const std::wstring refused = Wave(L"refused.wav", 500);
  std::wstring gone;
  const std::wstring text = MessageWithTempFolderGone([&] { dlg.AddTracks({refused.c_str()}); }, gone);
  EXPECT_NE(std::wstring::npos, text.find(refused + L"\n临时文件夹中无法存放它的副本：\n" + gone)) << text;

  EXPECT_EQ((std::vector<std::wstring>{L"kept.wav", L"taken.wav"}), Rows());
  ASSERT_EQ(2u, Music().size());
  for (const AudioItem& track : Music()) {
    EXPECT_GT(track.nSize, 1u);
    EXPECT_TRUE(ScratchFolder::Exists(static_cast<LPCWSTR>(track.strWorkPath)));
  }
}

TEST_F(BkAudioDlgTest, FillMusicListSelectsRowZeroWithoutPlaying) {
  AudioItem one, two;
  one.strName = L"one.mp3";
  two.strName = L"two.wav";
  Music() = {one, two};
  dlg.FillMusicList();
  EXPECT_EQ((std::vector<std::wstring>{L"one.mp3", L"two.wav"}), Rows());
  EXPECT_EQ(0, dlg.lstTracks.GetFirstSelectedItem());
  EXPECT_FALSE(dlg.IsPlaying());
  Music().clear();
  dlg.FillMusicList();
  EXPECT_TRUE(Rows().empty());
}

TEST_F(BkAudioDlgTest, PauseResumesTheSameFileAndTheSliderSeeksWhilePaused) {
  dlg.AddTracks({Wave(L"long.wav", kLongSongMs).c_str()});
  Click(IDC_AUDIO_PLAY);
  ASSERT_TRUE(dlg.IsPlaying());
  EXPECT_EQ(1, dlg.btnPlay.m_nGlyph);
  const LONGLONG llHalf = kLongSongMs * 5000LL;
  EXPECT_NEAR(2.0 * llHalf, static_cast<double>(dlg.player.llDuration), 100000.0);
  ASSERT_TRUE(PumpUntil("the track to pass 0.2 s", [&] { return Position() > 2000000; }));
  Click(IDC_AUDIO_PLAY);
  EXPECT_FALSE(dlg.IsPlaying());
  EXPECT_EQ(0, dlg.btnPlay.m_nGlyph);

  IGraphBuilder* const graph = dlg.player.pGraph;
  DragSlider(dlg.m_hWnd, 50);
  EXPECT_NEAR(static_cast<double>(llHalf), static_cast<double>(Position()), 10000.0);
  Click(IDC_AUDIO_PLAY);
  EXPECT_EQ(graph, dlg.player.pGraph) << "the paused file is not reopened";
  ASSERT_TRUE(PumpUntil("the track to pass the middle by 0.1 s", [&] { return Position() > llHalf + 1000000; }));
  ASSERT_TRUE(PumpUntil("the slider to pass the middle",
                        [&] { return dlg.SendDlgItemMessage(IDC_AUDIO_SLIDER, TBM_GETPOS) > 50; }));
  Click(IDC_AUDIO_PLAY);
}

// Each end comes where the test puts the position: the slider at the end.
TEST_F(BkAudioDlgTest, TheEndOfTheLastTrackWrapsToRowZeroAndADeletedTrackPlaysOn) {
  dlg.AddTracks({Wave(L"first.wav", kLongSongMs).c_str(), Wave(L"second.wav", kLongSongMs).c_str()});
  Click(IDC_AUDIO_PLAY);  // the second is selected
  ASSERT_TRUE(dlg.IsPlaying());
  EXPECT_EQ(L"second.wav", OpenName().substr(OpenName().size() - 10));
  DragSlider(dlg.m_hWnd, 100);
  ASSERT_TRUE(PumpUntil("the last track's end to select row 0",
                        [&] { return dlg.lstTracks.GetFirstSelectedItem() == 0; }));
  EXPECT_TRUE(dlg.IsPlaying());
  EXPECT_EQ(L"first.wav", OpenName().substr(OpenName().size() - 9));

  // The playing track is deleted: it plays to its end, then the row after the selected one.
  Click(IDC_AUDIO_DELETE);
  EXPECT_TRUE(dlg.IsPlaying());
  ASSERT_EQ(1u, Music().size());
  EXPECT_EQ(L"first.wav", OpenName().substr(OpenName().size() - 9));
  DragSlider(dlg.m_hWnd, 100);
  ASSERT_TRUE(PumpUntil("the next track to open",
                        [&] { return OpenName().find(L"second.wav") != std::wstring::npos; }));
  EXPECT_TRUE(dlg.IsPlaying());

  // One track: its end opens the same file again from the start.
  DragSlider(dlg.m_hWnd, 100);
  ASSERT_TRUE(PumpUntil("the track to start again", [&] { return Position() < dlg.player.llDuration / 2; }));
  EXPECT_TRUE(dlg.IsPlaying());
  EXPECT_EQ(0, dlg.lstTracks.GetFirstSelectedItem());
  Click(IDC_AUDIO_PLAY);
}

TEST_F(BkAudioDlgTest, WithEveryRowDeletedTheEndOfThePlayingTrackStops) {
  dlg.AddTracks({Wave(L"only.wav", 500).c_str()});
  Click(IDC_AUDIO_PLAY);
  ASSERT_TRUE(dlg.IsPlaying());
  Click(IDC_AUDIO_DELETE);
  // The track's end finds no row to go on with.
  EXPECT_EQ(L"请选择一行!",
            MessageOf([&] { PumpUntil("the track to end", [&] { return !dlg.IsPlaying(); }); }));
  EXPECT_FALSE(dlg.IsPlaying());
}

TEST_F(BkAudioDlgTest, ATrackThatCannotBeRenderedIsNotPlayed) {
  const std::wstring junk = folder.File(L"User\\junk.mp3");
  ScratchFolder::WriteBytes(junk, std::vector<BYTE>(2000, 0x33));
  dlg.AddTracks({Wave(L"good.wav", 3000).c_str(), junk.c_str()});
  Click(IDC_AUDIO_PLAY);  // the junk row
  EXPECT_FALSE(dlg.IsPlaying()) << "else the end test hops through the list every tick";
  EXPECT_TRUE(dlg.strOpenPath.IsEmpty());
  dlg.lstTracks.ClearSelection();
  dlg.lstTracks.SelectItem(0);
  Click(IDC_AUDIO_PLAY);
  EXPECT_TRUE(dlg.IsPlaying());
  Click(IDC_AUDIO_PLAY);
}

}  // namespace
