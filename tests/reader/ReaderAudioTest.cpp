// The reader's build of the audio windows on real windows with the program's resources: the
// tool bar's playlist (template 1022) and the music-box panel (template 1031). What both programs
// share is tested with the authoring build; here what the reader's build changes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <GL/gl.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "book/BookFile.h"
#include "book/MediaFiles.h"
#include "book/NewBook.h"
#include "book/PendingCopiesGate.h"
#include "bookview/AudioWindowParts.h"
#include "bookview/CKwAudioEditDlg.h"
#include "bookview/SwapInterval.h"
#include "reader/CKwToolBarDlg.h"
#include "reader/ReaderBookLoader.h"
#include "resources/reader/resource.h"
#include "tests/author/AudioWindowFixture.h"
#include "tests/platform/framework/DialogDriver.h"

namespace {

using NS_KwWinCtrl::CLogListCtrl;

std::vector<std::wstring> Column(CLogListCtrl& list, int nColumn) {
  std::vector<std::wstring> cells;
  for (int i = 0; i < list.GetItemCount(); ++i) cells.push_back(static_cast<LPCWSTR>(list.GetItemText(i, nColumn)));
  return cells;
}

std::wstring ClassOf(HWND hWnd) {
  wchar_t name[64] = {};
  GetClassNameW(hWnd, name, 64);
  return name;
}

std::wstring NameOf(const CString& strPath) { return static_cast<LPCWSTR>(FileNameOfPath(strPath)); }

// Clicking a command button of a window.
void Click(CWnd& wnd, UINT nID) { wnd.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

// Counts the message boxes this thread opens while it lives; each is closed with OK as it comes.
class BoxCounter {
 public:
  BoxCounter() {
    s_nBoxes = 0;
    m_hHook = ::SetWindowsHookExW(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
  }
  ~BoxCounter() { ::UnhookWindowsHookEx(m_hHook); }
  int Count() const { return s_nBoxes; }

 private:
  static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam) {
    const HWND hWnd = reinterpret_cast<HWND>(wParam);
    if (nCode == HCBT_CREATEWND && ClassOf(hWnd) == L"#32770" &&
        !(reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs->style & WS_CHILD)) {
      ++s_nBoxes;
      ::PostMessageW(hWnd, WM_COMMAND, IDOK, 0);
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }
  static inline int s_nBoxes = 0;
  HHOOK m_hHook;
};

class ReaderAudioTest : public ::testing::Test, public AudioWindowFixture {
 protected:
  void SetUp() override {
    theApp.nAudioTempNo = 0;
    parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 700, nullptr, nullptr);
  }
  void TearDown() override { parent.DestroyWindow(); }

  CWnd parent;
};

// Playlist

class ReaderPlaylistTest : public ReaderAudioTest {
 protected:
  void SetUp() override {
    ReaderAudioTest::SetUp();
    ASSERT_TRUE(toolBar.Create(IDD_KWTOOLBAR_DIALOG, &parent));
  }
  void TearDown() override {
    toolBar.DestroyWindow();
    ReaderAudioTest::TearDown();
  }
  CKwBkAudioDlg& Playlist() { return toolBar.Playlist(); }
  std::vector<std::wstring> Rows() { return Column(Playlist().lstTracks, 0); }
  // A book file with two tracks, as the program's book resource would hold it.
  std::wstring BookWithTwoTracks() {
    BookDocument book;
    NewBook(book, BookType::Normal);
    for (const wchar_t* name : {L"one.wav", L"two.wav"}) {
      AudioItem item;
      AddAudioFile(item, Wave(name, 500).c_str());
      book.arrMusic.push_back(item);
    }
    const std::wstring path = folder.File(L"book.efx");
    EXPECT_TRUE(WriteBookFile(book, path.c_str()));
    return path;
  }
  // The book read from the file as the reader's loader does, shown in the playlist.
  void LoadAndFill(const std::wstring& path) {
    ReaderBookDocument doc;
    NewBook(doc);
    LoadBook(doc, path.c_str());
    theApp.doc = std::move(doc);
    Playlist().FillMusicList();
  }

  CKwToolBarDlg toolBar;
};

TEST_F(ReaderPlaylistTest, TheToolBarsHiddenPlaylistHasTheReadersControls) {
  CKwBkAudioDlg& dlg = Playlist();
  ASSERT_NE(nullptr, dlg.GetSafeHwnd());
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(GetAncestor(toolBar.m_hWnd, GA_ROOT), ::GetWindow(dlg.m_hWnd, GW_OWNER));
  CRect rect;
  dlg.GetWindowRect(&rect);
  EXPECT_EQ(CPoint(100, 100), rect.TopLeft());
  EXPECT_EQ(CString(L"背景音乐"), [&] { CString text; dlg.GetWindowText(text); return text; }());
  const struct {
    int nID;
    const wchar_t* pszText;
    bool bVisible;
  } controls[] = {
      {IDC_BKAUDIO_ADD, L"添加", true},   {IDC_AUDIO_DELETE, L"删除", true}, {IDC_AUDIO_LISTPLACE, L"", false},
      {IDC_AUDIO_LIST, nullptr, true},    {IDC_AUDIO_PLAY, L"", true},       {IDC_BKAUDIO_STOP, L"", false},
      {IDC_AUDIO_SLIDER, nullptr, true},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.nID);
    HWND hControl = ::GetDlgItem(dlg.m_hWnd, c.nID);
    ASSERT_NE(nullptr, hControl);
    EXPECT_EQ(c.bVisible, (GetWindowLongW(hControl, GWL_STYLE) & WS_VISIBLE) != 0);
    if (c.pszText) {
      wchar_t text[32] = {};
      ::GetWindowTextW(hControl, text, 32);
      EXPECT_EQ(std::wstring(c.pszText), text);
    }
  }
  EXPECT_EQ(dlg.lstTracks.m_hWnd, ::GetDlgItem(dlg.m_hWnd, 1030));
  EXPECT_EQ(dlg.btnPlay.m_hWnd, ::GetDlgItem(dlg.m_hWnd, 1026));
  EXPECT_EQ(L"msctls_trackbar32", ClassOf(::GetDlgItem(dlg.m_hWnd, 1029)));
  EXPECT_EQ(100, dlg.SendDlgItemMessage(1029, TBM_GETRANGEMAX));
  EXPECT_EQ(std::wstring(L"曲目"), static_cast<LPCWSTR>(dlg.lstTracks.GetColumnText(0)));
  // The list's own cursor (the second of its shared ones) is the 32 x 32 cursor of the reader's
  // resources, loaded with the first list.
  const HCURSOR hListCursor = CLogListCtrl::SharedCursor(1);
  ASSERT_NE(nullptr, hListCursor);
  EXPECT_EQ(::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_LISTCURSOR)), hListCursor);
  ICONINFO info = {};
  ASSERT_TRUE(::GetIconInfo(hListCursor, &info));
  BITMAP mask = {};
  ::GetObjectW(info.hbmMask, sizeof(mask), &mask);
  EXPECT_EQ(32, mask.bmWidth);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
}

TEST_F(ReaderPlaylistTest, TheLoadedListGrowsAndShrinksInMemoryOnlyAndARestartShowsTheBooksOwn) {
  const std::wstring book = BookWithTwoTracks();
  const std::vector<BYTE> stored = ScratchFolder::ReadBytes(book);
  theApp.nAudioTempNo = 0;
  LoadAndFill(book);
  EXPECT_EQ((std::vector<std::wstring>{L"one.wav", L"two.wav"}), Rows());
  EXPECT_EQ(0, Playlist().lstTracks.GetFirstSelectedItem());
  EXPECT_FALSE(Playlist().IsPlaying());

  // The loader took the working-copy numbers 0 and 1: added files go on from 2.
  Playlist().AddTracks({Wave(L"a.mp3", 100).c_str(), Wave(L"b.mp3", 100).c_str(), Wave(L"c.mp3", 100).c_str()});
  EXPECT_EQ((std::vector<std::wstring>{L"one.wav", L"two.wav", L"a.mp3", L"b.mp3", L"c.mp3"}), Rows());
  EXPECT_EQ(4, Playlist().lstTracks.GetFirstSelectedItem());
  ASSERT_EQ(5u, theApp.doc.arrMusic.size());
  EXPECT_EQ(L"KwAudioTemp3_b.mp3", NameOf(theApp.doc.arrMusic[3].strWorkPath));

  // Down to two rows, then row 0 of two, then the only row.
  for (int i = 0; i < 3; ++i) Click(Playlist(), IDC_AUDIO_DELETE);
  EXPECT_EQ((std::vector<std::wstring>{L"one.wav", L"two.wav"}), Rows());
  Playlist().lstTracks.ClearSelection();
  Playlist().lstTracks.SelectItem(0);
  Click(Playlist(), IDC_AUDIO_DELETE);
  EXPECT_EQ((std::vector<std::wstring>{L"two.wav"}), Rows());
  EXPECT_EQ(0, Playlist().lstTracks.GetFirstSelectedItem());
  Click(Playlist(), IDC_AUDIO_DELETE);
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(theApp.doc.arrMusic.empty());
  EXPECT_EQ(-1, Playlist().lstTracks.GetFirstSelectedItem());
  for (UINT nID : {IDC_AUDIO_DELETE, IDC_AUDIO_PLAY})
    EXPECT_EQ(L"请选择一行!", MessageOf([&] { Click(Playlist(), nID); })) << nID;

  // Nothing reached the book: the next start shows its own two tracks.
  EXPECT_EQ(0, theApp.doc.bModified);
  EXPECT_EQ(stored, ScratchFolder::ReadBytes(book));
  LoadAndFill(book);
  EXPECT_EQ((std::vector<std::wstring>{L"one.wav", L"two.wav"}), Rows());
}

TEST_F(ReaderPlaylistTest, AGeneratedWavePlaysAndTheLastTracksEndGoesOnWithRowZero) {
  Playlist().AddTracks({Wave(L"first.wav", 600).c_str(), Wave(L"second.wav", 600).c_str()});
  EXPECT_EQ(nullptr, Playlist().player.pGraph) << "made with the first track played";
  Click(Playlist(), IDC_AUDIO_PLAY);  // the second, just added, is selected
  ASSERT_TRUE(Playlist().IsPlaying());
  EXPECT_EQ(1, Playlist().btnPlay.m_nGlyph);
  EXPECT_EQ(L"KwAudioTemp1_second.wav", NameOf(Playlist().strOpenPath));
  ASSERT_TRUE(PumpUntil("the last track's end to select row 0",
                        [&] { return Playlist().lstTracks.GetFirstSelectedItem() == 0; }));
  EXPECT_TRUE(Playlist().IsPlaying());
  EXPECT_EQ(L"KwAudioTemp0_first.wav", NameOf(Playlist().strOpenPath));
  Playlist().ShowWindow(SW_SHOW);
  Playlist().UpdateWindow();
  Pump(100);
  SaveWindowPicture(Playlist(), nullptr, L"reader-playlist.png");
  Click(Playlist(), IDC_AUDIO_PLAY);
  EXPECT_FALSE(Playlist().IsPlaying());
}

// Music-box panel

class ReaderMusicBoxTest : public ReaderAudioTest {
 protected:
  void SetUp() override {
    ReaderAudioTest::SetUp();
    NewBook(theApp.doc, BookType::MusicBox);
    ASSERT_TRUE(panel.Create(IDD_KW_AUDIOEDIT, &parent));
    panel.ShowWindow(SW_SHOW);
  }
  std::vector<AudioItem>& Songs() { return theApp.doc.sections[SectionId::Content].arrPages[0].arrAudio; }
  // Content page 0 with two songs of nSongMs each, each with its lyric lines, and its song text.
  void TwoSongs(int nSongMs = 3000) {
    const struct {
      const wchar_t* pszFile;
      const wchar_t* pszTitle;
      const wchar_t* pszLines;
    } songs[] = {
        {L"morning.wav", L"清晨", L"[00:00.10]第一句\n[00:00.40]第二句\n"},
        {L"evening.wav", L"黄昏", L"[00:00.20]晚风\n"},
    };
    for (const auto& s : songs) {
      AudioItem item;
      AddAudioFile(item, Wave(s.pszFile, nSongMs).c_str());
      item.strTitle = s.pszTitle;
      item.lyric.ParseText(s.pszLines);
      Songs().push_back(item);
    }
    theApp.doc.sections[SectionId::Content].arrPages[0].strExtraInfo = SongListText(Songs());
  }

  CKwAudioEditDlg panel;
};

TEST_F(ReaderMusicBoxTest, ThePanelHasTheReadersControlsAndItsButtonsPaintTheReadersFill) {
  const struct {
    int nID;
    const wchar_t* pszClass;
  } controls[] = {
      {1025, L"Static"}, {1038, L"Static"},  {1026, L"Button"}, {1042, L"Button"}, {1043, L"Button"},
      {1039, L"Static"}, {1040, L"Static"},  {1041, L"Edit"},   {1029, L"msctls_trackbar32"},
      {1033, L"Button"}, {1024, L"Button"},  {1034, L"Button"}, {1036, L"Button"}, {1035, L"Button"},
      {1037, L"Button"}, {1045, L"Button"},  {1046, L"Button"},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.nID);
    EXPECT_EQ(c.pszClass, ClassOf(::GetDlgItem(panel.m_hWnd, c.nID)));
  }
  EXPECT_EQ(panel.m_listSongs.m_hWnd, ::GetDlgItem(panel.m_hWnd, 1030));
  EXPECT_EQ(panel.m_listLyrics.m_hWnd, ::GetDlgItem(panel.m_hWnd, 1044));

  // The reader's buttons keep the colour of its build, whatever an owner sets.
  for (NS_KwWinCtrl::CPlayButton* button : {&panel.m_btnPlay, &panel.m_btnPrev, &panel.m_btnNext}) {
    button->UpdateWindow();
    CRect rect;
    button->GetClientRect(&rect);
    CClientDC dc(button);
    EXPECT_EQ(0xFFCC9Du, dc.GetPixel(3, rect.Height() / 2));
  }
}

TEST_F(ReaderMusicBoxTest, ReadingShowsContentPageZerosSongsAndTheFirstSongsLyricsAndPlaysThem) {
  TwoSongs(kLongSongMs);  // the second line shows for the rest of the song
  panel.ReadMusicBoxAudio();
  EXPECT_EQ((std::vector<std::wstring>{L"清晨", L"黄昏"}), Column(panel.m_listSongs, 1));
  EXPECT_EQ(0, panel.m_listSongs.GetFirstSelectedItem());
  EXPECT_EQ((std::vector<std::wstring>{L"第一句", L"第二句"}), Column(panel.m_listLyrics, 2));
  EXPECT_FALSE(panel.IsPlaying());

  // Small frames keep the playing panel's ticks on time under emulation; the picture is taken
  // at the full size once the second line shows.
  panel.m_wndAnim.MoveWindow(5, 5, 16, 12);
  Click(panel, IDC_AUDIO_PLAY);
  ASSERT_TRUE(panel.IsPlaying());
  EXPECT_EQ(L"KwAudioTemp0_morning.wav", NameOf(panel.m_strLoadedPath));
  ASSERT_TRUE(PumpUntil("the second lyric line", [&] { return panel.m_nCurLyric == 1; }));
  panel.m_wndAnim.MoveWindow(5, 5, 640, 480);
  Pump(300);
  SaveWindowPicture(panel, &panel.m_wndAnim, L"reader-musicbox.png");
  if (panel.IsPlaying()) Click(panel, IDC_AUDIO_PLAY);
  EXPECT_FALSE(panel.IsPlaying());
}

TEST_F(ReaderMusicBoxTest, WithoutASelectedSongEachPressAsksOnceAndThePlayingTimerNeverAsks) {
  TwoSongs();
  panel.ReadMusicBoxAudio();
  panel.m_wndAnim.MoveWindow(5, 5, 16, 12);
  Click(panel, IDC_AUDIO_PLAY);
  ASSERT_TRUE(panel.IsPlaying());
  // While a song plays (its timer running), each press without a row asks once. (The end of a
  // song selects the next one, so the selection is cleared right before each press.)
  // The playing timer writes the position on each tick.
  for (UINT nID : {IDC_MUSICBOX_PREV, IDC_MUSICBOX_NEXT}) {
    BoxCounter boxes;
    panel.m_listSongs.ClearSelection();
    Click(panel, nID);
    panel.m_strPosition.Empty();
    ASSERT_TRUE(PumpUntil("a tick of the playing timer", [&] { return !panel.m_strPosition.IsEmpty(); }));
    EXPECT_EQ(1, boxes.Count()) << nID;
    EXPECT_TRUE(panel.IsPlaying()) << nID;
  }
  // Both rows go while the first song plays: it plays on, and its end asks for no row.
  for (int i = 0; i < 2; ++i) {
    SelectOnlyRow(panel.m_listSongs, 0);
    Click(panel, IDC_AUDIO_DELETE);
  }
  ASSERT_EQ(0, panel.m_listSongs.GetItemCount());
  BoxCounter boxes;
  // The tick that finds the end does all the end does.
  ASSERT_TRUE(PumpUntil("the song to end or a message box",
                        [&] { return !panel.IsPlaying() || boxes.Count() > 0; }));
  EXPECT_EQ(0, boxes.Count());
  EXPECT_FALSE(panel.IsPlaying());
  Click(panel, IDC_AUDIO_PLAY);
  EXPECT_EQ(1, boxes.Count());
}

TEST_F(ReaderMusicBoxTest, OtherBookTypesLeaveBothListsEmpty) {
  TwoSongs();
  panel.ReadMusicBoxAudio();
  for (int nType : {BookType::Normal, BookType::Album, BookType::Comic, BookType::FlashCollection}) {
    SCOPED_TRACE(nType);
    NewBook(theApp.doc, nType);
    panel.ReadMusicBoxAudio();
    EXPECT_EQ(0, panel.m_listSongs.GetItemCount());
    EXPECT_EQ(0, panel.m_listLyrics.GetItemCount());
  }
}

// Both players

// A window of the test's thread that tells another thread when it has painted.
class PaintProbe {
 public:
  PaintProbe() {
    s_hPainted = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ReaderPaintProbe";
    ::RegisterClassW(&wc);
    m_hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"probe", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40,
                               nullptr, nullptr, wc.hInstance, nullptr);
    ::UpdateWindow(m_hWnd);
    ::ResetEvent(s_hPainted);
  }
  ~PaintProbe() {
    ::DestroyWindow(m_hWnd);
    ::CloseHandle(s_hPainted);
  }
  // On another thread: asks for a paint and waits, at most dwMs, until the window's thread has
  // painted.
  bool PaintedAfterInvalidating(DWORD dwMs) {
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return ::WaitForSingleObject(s_hPainted, dwMs) == WAIT_OBJECT_0;
  }

 private:
  static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return ::DefWindowProcW(hWnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    ::BeginPaint(hWnd, &ps);
    ::EndPaint(hWnd, &ps);
    ::SetEvent(s_hPainted);
    return 0;
  }
  static inline HANDLE s_hPainted = nullptr;
  HWND m_hWnd;
};

// The playlist and the music-box panel, each given one song whose working copy is named.
class ReaderPlayersTest : public ReaderMusicBoxTest {
 protected:
  void SetUp() override {
    ReaderMusicBoxTest::SetUp();
    ASSERT_TRUE(toolBar.Create(IDD_KWTOOLBAR_DIALOG, &parent));
  }
  void TearDown() override {
    toolBar.DestroyWindow();
    ReaderMusicBoxTest::TearDown();
  }

  struct Player {
    const char* name;
    CWnd* pWnd;
    std::function<bool()> isPlaying;
  };
  static constexpr int kPlayers = 2;
  // Player n (0 the playlist, 1 the music box) with the song as its one row.
  Player PlayerWithCopy(int n, const std::wstring& copy) {
    AudioItem song;
    song.strName = L"song.wav";
    song.strTitle = L"song";
    song.strWorkPath = copy.c_str();
    song.nSize = 1000;
    if (n == 0) {
      theApp.doc.arrMusic = {song};
      toolBar.Playlist().FillMusicList();
      return {"playlist", &toolBar.dlgBkAudio, [this] { return toolBar.dlgBkAudio.IsPlaying(); }};
    }
    Songs() = {song};
    theApp.doc.sections[SectionId::Content].arrPages[0].strExtraInfo = SongListText(Songs());
    panel.ReadMusicBoxAudio();
    return {"music box", &panel, [this] { return panel.IsPlaying(); }};
  }
  std::wstring CopyPath(int n) {
    return folder.File(L"Temp\\KwAudioTemp" + std::to_wstring(n) + L".song.wav");
  }

  CKwToolBarDlg toolBar;
};

// A row whose working copy is not there is named when it is played, and nothing plays.
TEST_F(ReaderPlayersTest, PlayingARowWhoseCopyIsNotThereNamesIt) {
  for (int n = 0; n < kPlayers; ++n) {
    const Player player = PlayerWithCopy(n, CopyPath(n));
    SCOPED_TRACE(player.name);
    std::wstring text;
    {
      DialogDriver driver([&](HWND hBox) {
        text = WindowText(::GetDlgItem(hBox, 0xFFFF));
        if (n == 0) SaveWindowPicture(hBox, nullptr, L"reader-missing-copy.png");
        ::PostMessageW(hBox, WM_COMMAND, IDOK, 0);
      });
      Click(*player.pWnd, IDC_AUDIO_PLAY);
    }
    EXPECT_EQ(L"\u65E0\u6CD5\u64AD\u653E\uFF0C\u5A92\u4F53\u6587\u4EF6\u4E0D\u5B58\u5728"
              L"\u6216\u5C1A\u672A\u5199\u5B8C\uFF1A\n" + CopyPath(n), text);
    EXPECT_FALSE(player.isPlaying());
  }
}

// While the e-book writes its copies a player waits for them, its window painting meanwhile,
// and then plays its song without a word. The copy is written only once the window has painted
// during the wait, so a player that does not wait finds no copy.
TEST_F(ReaderPlayersTest, APlayerWaitsPaintingForItsCopyAndThenPlaysIt) {
  const std::wstring wave = Wave(L"song.wav", 3000);
  for (int n = 0; n < kPlayers; ++n) {
    const Player player = PlayerWithCopy(n, CopyPath(n));
    SCOPED_TRACE(player.name);
    PaintProbe probe;
    BoxCounter boxes;
    ClosePendingCopiesGate();
    bool bPainted = false;
    std::thread loader([&] {
      bPainted = probe.PaintedAfterInvalidating(30000);
      ::CopyFileW(wave.c_str(), CopyPath(n).c_str(), FALSE);
      OpenPendingCopiesGate();
    });
    Click(*player.pWnd, IDC_AUDIO_PLAY);
    loader.join();
    EXPECT_TRUE(bPainted) << "the window did not paint while its player waited";
    EXPECT_EQ(0, boxes.Count());
    EXPECT_TRUE(player.isPlaying());
    if (player.isPlaying()) Click(*player.pWnd, IDC_AUDIO_PLAY);
  }
}

// A driver that starts a window without waiting for the retrace: as soon as the window has made
// its context current (its WM_CREATE has returned), the interval is put to 0.
WglSwapIntervalProc g_pfnSetSwapInterval = nullptr;
WglGetSwapIntervalProc g_pfnGetSwapInterval = nullptr;
int g_nIntervalAfterCreate = -1;
LRESULT CALLBACK NoRetraceWaitOnCreate(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPRETSTRUCT* p = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (nCode == HC_ACTION && p->message == WM_CREATE && wglGetCurrentContext()) {
    g_pfnSetSwapInterval(0);
    g_nIntervalAfterCreate = g_pfnGetSwapInterval();
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST_F(ReaderMusicBoxTest, TheAnimationWaitsForTheRetraceWhereTheDriverOffersIt) {
  ASSERT_TRUE(wglMakeCurrent(panel.m_wndAnim.m_hDC, panel.m_wndAnim.m_hRC));
  const char* pszExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  const SwapIntervalProcs procs = FindSwapIntervalProcs(pszExtensions);
  if (!pszExtensions || !std::strstr(pszExtensions, "WGL_EXT_swap_control")) {
    EXPECT_EQ(nullptr, procs.pfnGetSwapInterval);
    return;
  }
  ASSERT_NE(nullptr, procs.pfnGetSwapInterval);
  EXPECT_GE(procs.pfnGetSwapInterval(), 1);
  // Another animation window, on a driver whose windows start with no wait.
  g_pfnSetSwapInterval = procs.pfnSwapInterval;
  g_pfnGetSwapInterval = procs.pfnGetSwapInterval;
  g_nIntervalAfterCreate = -1;
  CKwOpenGLWnd anim;
  const HHOOK hHook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &NoRetraceWaitOnCreate, nullptr,
                                          ::GetCurrentThreadId());
  anim.InitGLView(CRect(0, 0, 16, 12), &panel);
  ::UnhookWindowsHookEx(hHook);
  ASSERT_EQ(0, g_nIntervalAfterCreate) << "the driver took no interval of 0";
  ASSERT_TRUE(wglMakeCurrent(anim.m_hDC, anim.m_hRC));
  EXPECT_EQ(1, procs.pfnGetSwapInterval());
  anim.DestroyWindow();
}

}  // namespace
