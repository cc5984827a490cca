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

/// Makes every large block go back to the system when it is freed. Left to itself the allocator soon takes even a
/// decoded song from the pool of the thread that asks, and each worker then keeps one song's memory for good.
void MapLargeBlocks();

/// Gives the free memory of the pools back to the system.
void Trim();

}  // namespace pulselane::Heap
