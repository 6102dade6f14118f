// Audio files for playback tests: a PCM WAV of a given length (a quiet tone, 8 kHz mono 16-bit).
#pragma once
#include <windows.h>
#include <vector>

std::vector<BYTE> MakeWave(int nMilliseconds);
