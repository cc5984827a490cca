#include "engine/device/Heap.h"

#include <malloc.h>

namespace pulselane::Heap {

Usage Measure() {
  const struct mallinfo2 figures = mallinfo2();
  return {.PoolSize = static_cast<std::int64_t>(figures.arena),
          .PoolUsed = static_cast<std::int64_t>(figures.uordblks),
          .Mapped = static_cast<std::int64_t>(figures.hblkhd)};
}

namespace {

void SetUp() {
  // Above what a graphics driver takes and gives back in every frame, which would otherwise be paged in anew each time.
  constexpr int kLargeBlock = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  mallopt(M_TRIM_THRESHOLD, 2 * kLargeBlock);
  // Each thread keeps a cache of small blocks of its own, and the main thread allocates nothing in a frame, so a lock
  // that all share costs nothing that shows; a pool for each thread kept a few megabytes free in each.
  mallopt(M_ARENA_MAX, 1);
}

[[maybe_unused]] const bool isSetUp = (SetUp(), true);

}  // namespace

void Trim() { malloc_trim(0); }

}  // namespace pulselane::Heap
