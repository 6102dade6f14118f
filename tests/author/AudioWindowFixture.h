// Shared by the audio windows' tests: the application object with a book and a scratch temporary
// folder, WAV files to play, and a message pump that waits (bounded) for a condition.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "author/CPagoraApp.h"
#include "tests/book/ScratchFolder.h"

// The program's application object, as in the program a global; never run.
extern CPagoraApp theApp;

class AudioWindowFixture {
 public:
  AudioWindowFixture();
  ~AudioWindowFixture();

  // A WAV of the given length in the user folder.
  std::wstring Wave(const std::wstring& name, int nMs);
  // Pumps messages until `done` holds; false when it did not within the time.
  static bool PumpUntil(const std::function<bool()>& done, int nMs = 8000);
  // Pumps messages for a while (timers run).
  static void Pump(int nMs);

  ScratchFolder folder;

 private:
  ULONG_PTR gdiplusToken_ = 0;
};
