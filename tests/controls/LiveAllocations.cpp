/*
 * Replaces the program's global allocation operators so that one atomic counter rises with a block
 * handed out and falls with a non-null block given back. The plain, array, nothrow and sized forms
 * funnel into one allocating and one releasing helper, so they cannot count differently, and a
 * failed allocation throws before it is counted.
 */
#include "tests/controls/LiveAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_live{0};

void* Allocate(std::size_t size) {
  // malloc(0) may return null, which would read as exhaustion, so an empty request takes one byte.
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  ++g_live;
  return block;
}

void Release(void* block) {
  if (!block) return;
  --g_live;
  std::free(block);
}

}  // namespace

long LiveAllocations() { return g_live.load(); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
