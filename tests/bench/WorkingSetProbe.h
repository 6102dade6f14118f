// The memory an open takes: the book is opened in a process of its own (this program started
// again), so nothing that earlier runs left in the heap counts. The figure is the growth of the
// process's peak working set over its working set before the open; it is set against the pixels
// the open decodes plus the largest media block of the file, which is what an open has to hold.
#pragma once
#include <string>

struct WorkingSetFigures {
  double dPeakGrowthMb = 0;
  double dPixelsMb = 0;
  double dLargestBlockMb = 0;
};

// Opens the book in a child process with `tempDir` as its temporary folder. false when the
// child failed.
bool ProbeWorkingSet(const std::wstring& book, const std::wstring& tempDir,
                     WorkingSetFigures& figures);

// The child's side: argv is "--working-set <book> <temp folder> <result file>".
bool IsWorkingSetChild(int argc, wchar_t** argv);
int RunWorkingSetChild(int argc, wchar_t** argv);
