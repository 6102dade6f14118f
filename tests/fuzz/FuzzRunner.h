// Runs a target over mutated inputs. Input i of a run is made from the run's seed and i alone
// (FuzzRandom), so any input is made again from those two numbers. Each input must finish within
// the time bound and leave the process's commit within the memory bound; a crash, a hang, an
// escaped exception or a failed check of the target saves the input, named after the target,
// seed and iteration, in the failure folder. A crash or a hang ends the process (exit code 3) once
// the input is saved.
#pragma once
#include "tests/fuzz/FuzzTarget.h"

#include <cstdint>
#include <string>

struct FuzzRunOptions {
  uint64_t nFirst = 0;  // the first iteration (a saved input is made again from its own)
  uint64_t nIterations = 1000;
  uint64_t nSeed = 1;
  std::wstring failureDir;       // with a trailing backslash; "" saves nothing
  DWORD dwTimeBoundMs = 20000;
  // An input run longer than this fails its checks and the run goes on; 0: none.
  DWORD dwHeldBoundMs = 0;
  SIZE_T nMemoryBound = 1024u * 1024 * 1024;
};

struct FuzzRunReport {
  uint64_t nInputs = 0;
  uint64_t nFailures = 0;
  double dSeconds = 0;
  double dSlowestSeconds = 0;
  uint64_t nSlowestIteration = 0;
  SIZE_T nPeakCommit = 0;
  // Busy bytes of the process's heaps after the last input minus after the first quarter of them.
  long long nHeapGrowth = 0;
  std::string strCounts;

  std::string Describe(const std::string& strTarget) const;
};

FuzzRunReport RunFuzzTarget(FuzzTarget& target, const FuzzRunOptions& options);

// The input of one iteration, as the run makes it (for reproducing a saved failure).
std::vector<BYTE> MakeFuzzInput(const std::vector<FuzzSeed>& seeds, uint64_t nSeed,
                                uint64_t nIteration);

// Busy bytes in every heap of the process.
long long HeapBusyBytes();
// The process's commit now.
SIZE_T CommittedBytes();
