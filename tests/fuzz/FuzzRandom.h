// The harness's random numbers: one stream per seed and iteration, so any input of a run is made
// again from those two numbers alone, on any build.
#pragma once
#include <cstddef>
#include <cstdint>

class FuzzRandom {
 public:
  FuzzRandom(uint64_t seed, uint64_t iteration);

  uint64_t Next();
  // Uniform in [0, n); 0 for n == 0.
  size_t Below(size_t n);
  bool OneIn(size_t n) { return Below(n) == 0; }

 private:
  uint64_t state_;
};
