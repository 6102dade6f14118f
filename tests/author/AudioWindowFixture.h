// Shared by the audio windows' tests: the application object with a book and a scratch temporary
// folder, WAV files to play, and a message pump that waits (bounded) for a condition.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "book/MediaPlayer.h"
#include "bookview/CKwOpenGLWnd.h"
#include "tests/HangBound.h"
#include "tests/book/ScratchFolder.h"
// The audio windows are built into both programs; the tests run each build with its own
// application object.
#ifdef PAGORA_READER_BUILD
#include "reader/CPagoraReaderApp.h"
using AudioTestApp = CPagoraReaderApp;
#else
#include "author/CPagoraApp.h"
using AudioTestApp = CPagoraApp;
#endif

// The program's application object, as in the program a global; never run.
extern AudioTestApp theApp;

class AudioWindowFixture {
 public:
  AudioWindowFixture();
  ~AudioWindowFixture();

  // A song that plays for two minutes: what a playing window shows for a stretch of it (a lyric
  // line, the slider past a mark) is seen by one tick of its timer, however busy the machine.
  // Its end comes when a test puts the position there (DragSlider to 100), not by waiting.
  static constexpr int kLongSongMs = 120000;

  // A WAV of the given length in the user folder.
  std::wstring Wave(const std::wstring& name, int nMs);
  // Pumps messages until `done` holds; a failure names `what` was awaited and how long. `done` is
  // asked after each message, so a state that one message sets and a later one ends is seen
  // however long the queue stays full (a frame timer whose handler takes longer than its period
  // keeps it full on a busy machine).
  static ::testing::AssertionResult PumpUntil(const char* what, const std::function<bool()>& done,
                                              DWORD nMs = kHangMs);
  // Moves the slider of the window `hWindow` (its control IDC_AUDIO_SLIDER) to nPos (0..100) as a
  // user drags it: the window seeks its loaded song there. At 100 the song is at its end, which
  // the window's next tick finds.
  static void DragSlider(HWND hWindow, int nPos);
  // Where the player stands, for a wait that failed: its position, the file's duration and the
  // graph's state.
  static std::string PlayerState(const MediaPlayer& player);
  // Pumps messages for a while (timers run).
  static void Pump(DWORD nMs);
  // Runs `act`, which shows a message box: the box's text (it is closed with OK).
  static std::wstring MessageOf(const std::function<void()>& act);
  // Runs `add`, which adds an audio file while the program's temporary folder (set to `gone`, a
  // folder that does not exist) cannot take its working copy: the message it shows.
  static std::wstring MessageWithTempFolderGone(const std::function<void()>& add, std::wstring& gone);

  // The animation's last frame: 32-bit BGRA rows, bottom row first.
  static std::vector<BYTE> AnimationFrame(CKwOpenGLWnd& anim, SIZE& size);
  // A picture of the window as it shows on the screen, the animation's frame put in its place
  // (a screen copy does not see OpenGL's drawing), saved as PNG in the samples folder when set.
  static void SaveWindowPicture(HWND hWindow, CKwOpenGLWnd* pAnim, const std::wstring& name);

  ScratchFolder folder;

 private:
  ULONG_PTR gdiplusToken_ = 0;
};
