/*
 * Replaces the global allocation functions with malloc and free plus a shared countdown:
 * FailNthAllocation arms it, Allocate takes it down and throws when it runs out, and
 * StopFailingAllocations disarms it and reports.
 */
#include "tests/AllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_nCountdown{0};
std::atomic<bool> g_bFailed{false};

void* Allocate(std::size_t size) {
  // fetch_sub gives the value before the step, so with 3 armed two allocations pass and the one
  // that sees 1 fails. Racing threads may take the count below 0, which counts as disarmed.
  if (g_nCountdown.load(std::memory_order_relaxed) > 0 && g_nCountdown.fetch_sub(1) == 1) {
    g_bFailed = true;
    throw std::bad_alloc();
  }
  // malloc(0) may give null, but operator new owes a pointer for size 0 too.
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  return block;
}

void* AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void FailNthAllocation(long nNth) {
  g_bFailed = false;
  g_nCountdown = nNth > 0 ? nNth : 0;
}

bool StopFailingAllocations() {
  g_nCountdown = 0;
  return g_bFailed.exchange(false);
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
