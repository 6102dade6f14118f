/*
 * Generates short waves, opens them in a real filter graph and checks the position, duration and
 * reopening rules of the player, then the slider and seek arithmetic by itself. The fixture owns
 * one scratch folder and one player; tests write a wave, pass its path to OpenMediaFile or
 * PrepareMediaFile, and drive the interfaces left in the player. Times are in units of 100 ns, so
 * 1 s is 10000000. Playback runs in real time, so tests poll for progress instead of expecting an
 * exact position.
 */
#include "book/MediaPlayer.h"
#include "tests/HangBound.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/WaveFile.h"
#include <gtest/gtest.h>

namespace
{

// Played files are made here; each test gets its own player, released at the end.
class MediaPlayerTest : public ::testing::Test
{
protected:
    MediaPlayerTest() { CoInitialize(nullptr); }
    ~MediaPlayerTest() override
    {
        // The player's COM interfaces have to go before CoUninitialize. The members are destroyed
        // only after this body, which would be too late.
        ReleaseMediaPlayer(player);
        CoUninitialize();
    }

    std::wstring Wave(const std::wstring& name, int nMs)
    {
        const std::wstring path = folder.File(name);
        ScratchFolder::WriteBytes(path, MakeWave(nMs));
        return path;
    }

    LONGLONG Position()
    {
        // Starting at -1 keeps a failed call that writes nothing from looking like progress to
        // WaitForPosition.
        LONGLONG pos = -1;
        EXPECT_EQ(S_OK, player.pSeeking->GetCurrentPosition(&pos));
        return pos;
    }

    // Waits until the playing position has passed llAtLeast; the position then. A graph starts
    // only once its renderer has its first samples, which a busy machine delays for long.
    LONGLONG WaitForPosition(LONGLONG llAtLeast)
    {
        LONGLONG pos = 0;
        // The position is read before the clock is tested, so at least one reading is made. The
        // unsigned subtraction stays right when the tick count wraps. On a timeout the last
        // position is returned, and the caller's comparison fails.
        for (const DWORD start = GetTickCount();
             (pos = Position()) <= llAtLeast && GetTickCount() - start < kHangMs;)
            Sleep(25);
        return pos;
    }

    ScratchFolder folder;
    MediaPlayer player;
};

TEST_F(MediaPlayerTest, ANewPlayerHoldsNothingAndChecksForSeekAndDuration)
{
    EXPECT_EQ(nullptr, player.pGraph);
    // 0x21 is AM_SEEKING_CanSeekAbsolute (0x1) with AM_SEEKING_CanGetDuration (0x20).
    EXPECT_EQ(0x21u, player.dwSeekCaps);
    EXPECT_FALSE(player.bSeekable);
    EXPECT_EQ(0, player.llDuration);
}

TEST_F(MediaPlayerTest, CreateGetsAllFourInterfacesAndReleaseDropsThemKeepingTheFileFacts)
{
    ASSERT_TRUE(CreateMediaPlayer(player));
    EXPECT_NE(nullptr, player.pGraph);
    EXPECT_NE(nullptr, player.pControl);
    EXPECT_NE(nullptr, player.pSeeking);
    EXPECT_NE(nullptr, player.pAudio);
    ASSERT_TRUE(OpenMediaFile(player, Wave(L"a.wav", 1000).c_str()));
    ReleaseMediaPlayer(player);
    EXPECT_EQ(nullptr, player.pGraph);
    EXPECT_EQ(nullptr, player.pControl);
    EXPECT_EQ(nullptr, player.pSeeking);
    EXPECT_EQ(nullptr, player.pAudio);
    EXPECT_TRUE(player.bSeekable);
    // 1000 ms x 10000 = 10000000 units; the tolerance of 100000 is 10 ms.
    EXPECT_NEAR(10000000.0, static_cast<double>(player.llDuration), 100000.0);
    ReleaseMediaPlayer(player); // twice: nothing left to release
}

TEST_F(MediaPlayerTest, AThreeSecondWaveLastsThirtyMillionUnitsAndOpeningMakesTheGraph)
{
    // CreateMediaPlayer is not called first: opening has to build the graph on its own.
    ASSERT_TRUE(OpenMediaFile(player, Wave(L"three.wav", 3000).c_str()));
    EXPECT_NE(nullptr, player.pGraph);
    EXPECT_TRUE(player.bSeekable);
    EXPECT_NEAR(30000000.0, static_cast<double>(player.llDuration), 100000.0);
    EXPECT_EQ(0, Position()); // rendered, not started
}

TEST_F(MediaPlayerTest, RunPauseAndSeekWhilePaused)
{
    ASSERT_TRUE(OpenMediaFile(player, Wave(L"long.wav", 8000).c_str()));
    ASSERT_TRUE(SUCCEEDED(player.pControl->Run()));
    const LONGLONG playing = WaitForPosition(2000000); // 0.2 s
    EXPECT_GT(playing, 2000000);
    ASSERT_TRUE(SUCCEEDED(player.pControl->Pause()));
    const LONGLONG paused = Position();
    Sleep(300);
    EXPECT_EQ(paused, Position()) << "a paused graph stands still";

    // The duration is near 80000000, so 50 percent gives about 40000000, well past the point where
    // playing paused.
    LONGLONG target = MediaSeekTarget(player.llDuration, 50);
    // NoPositioning leaves the stop position alone, so the wave can still run to its end after the
    // seek.
    ASSERT_EQ(S_OK, player.pSeeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr,
                                                   AM_SEEKING_NoPositioning));
    EXPECT_NEAR(static_cast<double>(target), static_cast<double>(Position()), 10000.0);
    ASSERT_TRUE(SUCCEEDED(player.pControl->Run()));
    EXPECT_GT(WaitForPosition(target + 1000000), target + 1000000) << "runs on from the seek";
    player.pControl->Pause();
}

TEST_F(MediaPlayerTest, AFileThatCannotBeRenderedKeepsTheLastDurationAndIsNotPlayed)
{
    ASSERT_TRUE(OpenMediaFile(player, Wave(L"three.wav", 3000).c_str()));
    const LONGLONG duration = player.llDuration;
    const std::wstring junk = folder.File(L"junk.wav");
    // A thousand equal bytes carry no wave header, so the file exists but cannot be rendered.
    ScratchFolder::WriteBytes(junk, std::vector<BYTE>(1000, 0x5A));

    CString open = L"";
    bool reopened = false;
    EXPECT_FALSE(PrepareMediaFile(player, open, junk.c_str(), reopened));
    // The flag tells that an open was tried, not that it succeeded; the return value tells that.
    EXPECT_TRUE(reopened);
    EXPECT_TRUE(open.IsEmpty()) << "nothing remembered, so play is not started";
    EXPECT_EQ(duration, player.llDuration);
    EXPECT_FALSE(PrepareMediaFile(player, open, folder.File(L"missing.wav").c_str(), reopened));
    EXPECT_FALSE(PrepareMediaFile(player, open, L"", reopened)) << "an entry without data";
    EXPECT_EQ(duration, player.llDuration);
}

TEST_F(MediaPlayerTest, APathDifferingOnlyInCaseIsNotReopened)
{
    const std::wstring path = Wave(L"Song.wav", 1000);
    CString open;
    bool reopened = false;
    ASSERT_TRUE(PrepareMediaFile(player, open, path.c_str(), reopened));
    EXPECT_TRUE(reopened);
    IGraphBuilder* const graph = player.pGraph;
    CString upper = path.c_str();
    upper.MakeUpper();
    ASSERT_TRUE(PrepareMediaFile(player, open, upper, reopened));
    EXPECT_FALSE(reopened);
    // The same graph pointer shows that the upper-case path did not rebuild it, and the remembered
    // path keeps its first spelling.
    EXPECT_EQ(graph, player.pGraph);
    EXPECT_EQ(path, static_cast<LPCWSTR>(open));

    ASSERT_TRUE(PrepareMediaFile(player, open, Wave(L"other.wav", 2000).c_str(), reopened));
    EXPECT_TRUE(reopened) << "another file builds a new graph";
    EXPECT_NEAR(20000000.0, static_cast<double>(player.llDuration), 100000.0);
}

// Needs no graph or COM. The slider is a truncated percentage: 29999997 of 30000000 gives 99, not
// 100.
TEST(MediaArithmeticTest, SliderSeekAndEndRules)
{
    struct Case
    {
        LONGLONG position, duration;
        int slider;
        bool ended;
    } cases[] = {
        {0, 30000000, 0, false},
        {15000000, 30000000, 50, false},
        {29999997, 30000000, 99, false},
        {29999998, 30000000, 99, true}, // within two units of the end
        {30000000, 30000000, 100, true},
        {0, 0, 0, true}, // no duration known: the first tick is the end
        {3600000000000LL, 7200000000000LL, 50, false}, // 64-bit products
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.ended, MediaHasEnded(c.position, c.duration)) << c.position;
        // The row with no duration is checked for its end only, since a percentage of zero has no
        // meaning.
        if (!c.ended || c.duration)
        {
            EXPECT_EQ(c.slider, MediaSliderPos(c.position, c.duration)) << c.position;
        }
    }
    // 29999999 / 100 = 299999, and times 100 that is 29999900; multiplying first would keep the
    // lost 99 units.
    EXPECT_EQ(29999900, MediaSeekTarget(29999999, 100)) << "the division comes first";
    EXPECT_EQ(0, MediaSeekTarget(99, 100));
    EXPECT_EQ(150000, MediaSeekTarget(300000, 50));
}

} // namespace
