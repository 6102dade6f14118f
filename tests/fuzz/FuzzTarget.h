// A reader of outside input under the mutation harness: its seed corpus, made at run time by the
// project's own writers, and one run over an input with the target's checks (GoogleTest
// expectations; any failure marks the input as failing).
#pragma once
#include "tests/fuzz/FuzzSeed.h"

#include <string>
#include <vector>

class FuzzTarget {
 public:
  virtual ~FuzzTarget() = default;
  virtual std::string Name() const = 0;
  // Called once before the first input.
  virtual std::vector<FuzzSeed> MakeSeeds() = 0;
  virtual void Run(const std::vector<BYTE>& input) = 0;
  // What the target counted (inputs accepted, refused, saved again), for the run's report.
  virtual std::string Counts() const { return std::string(); }
  // The time an input may hold the program in a long run (FuzzRunOptions::dwHeldBoundMs); 0:
  // only the run's time bound, past which the process ends as hung.
  virtual DWORD HeldBoundMs() const { return 0; }
  // The costly checks (saving again, encoding again) on every input instead of every eighth.
  void CheckEveryInput() { nCheckEvery_ = 1; }

 protected:
  bool TimeForCostlyCheck(size_t nCount) const { return nCount % nCheckEvery_ == 0; }

 private:
  size_t nCheckEvery_ = 8;
};
