#include "tests/fuzz/FuzzRandom.h"

FuzzRandom::FuzzRandom(uint64_t seed, uint64_t iteration)
    : state_(seed * 0x9E3779B97F4A7C15ull ^ (iteration + 0x632BE59BD9B4E019ull)) {
  Next();
}

// splitmix64: the same numbers on every compiler and word size.
uint64_t FuzzRandom::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

size_t FuzzRandom::Below(size_t n) {
  return n == 0 ? 0 : static_cast<size_t>(Next() % n);
}
