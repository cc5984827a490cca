#include "engine/device/Heap.h"

#include <malloc.h>

namespace pulselane::Heap {

Usage Measure() {
  const struct mallinfo2 figures = mallinfo2();
  return {.PoolSize = static_cast<std::int64_t>(figures.arena),
          .PoolUsed = static_cast<std::int64_t>(figures.uordblks),
          .Mapped = static_cast<std::int64_t>(figures.hblkhd)};
}

void Trim() { malloc_trim(0); }

}  // namespace pulselane::Heap
