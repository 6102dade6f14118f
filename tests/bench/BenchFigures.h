// Wall-clock time of runs and what the table shows of several: the best (the cost without the
// machine's other load) and the median.
#pragma once
#include <vector>

// Bytes in a megabyte, the unit of the memory figures.
constexpr double kMb = 1024.0 * 1024.0;

double NowSeconds();

struct RunFigures {
  double dBest = 0;
  double dMedian = 0;
};

RunFigures Summarize(std::vector<double> samples);

// Calls `run` `count` times; each call returns the seconds it measured itself, so that setting up
// and cleaning up a run stay outside the figure.
template <typename Run>
RunFigures TimeRuns(int count, Run run) {
  std::vector<double> samples;
  for (int i = 0; i < count; ++i) samples.push_back(run());
  return Summarize(samples);
}
