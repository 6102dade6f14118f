/*
 * Reads the performance counter in seconds, where only the difference of two readings is a
 * duration, and reduces samples to best and median.
 */
#include "tests/bench/BenchFigures.h"

#include <windows.h>

#include <algorithm>

double NowSeconds() {
  static const double dTicksPerSecond = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / dTicksPerSecond;
}

RunFigures Summarize(std::vector<double> samples) {
  RunFigures figures;
  if (samples.empty()) return figures;
  std::sort(samples.begin(), samples.end());
  figures.dBest = samples.front();
  const size_t n = samples.size();
  // An even count averages the middle two: 1, 2, 4, 9 gives 3.
  figures.dMedian = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
  return figures;
}
