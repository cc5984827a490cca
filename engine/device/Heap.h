#pragma once

#include <cstdint>

/// The allocator behind `new`.
namespace pulselane::Heap {

/// What the allocator holds, in bytes. Large blocks are mapped one by one; all the others share the pools.
struct Usage {
  std::int64_t PoolSize = 0;
  std::int64_t PoolUsed = 0;
  std::int64_t Mapped = 0;

  std::int64_t Allocated() const { return PoolUsed + Mapped; }
  std::int64_t Reserved() const { return PoolSize + Mapped; }
};

Usage Measure();

/// Every program that links the engine has its heap set up as it loads, before `main`: every large block goes back to
/// the system when it is freed, and all threads share one pool. Left to itself the allocator soon takes even a decoded
/// picture from a pool of the thread that asks, and each worker then keeps what it once decoded. It is done that
/// early because the allocator fixes its number of pools when the first other threads ask.

/// Gives the free memory of the pools back to the system.
void Trim();

}  // namespace pulselane::Heap
