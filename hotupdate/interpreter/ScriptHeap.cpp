#include "hotupdate/interpreter/ScriptHeap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace pulselane {

ScriptHeap::~ScriptHeap() {
  for (Spare* spare : spares_) {
    while (spare) ::operator delete(std::exchange(spare, spare->Next));
  }
}

void* ScriptHeap::Resize(void* block, std::size_t oldSize, std::size_t newSize) noexcept {
  if (block && Grains(oldSize) == Grains(newSize)) return block;
  void* const resized = newSize > 0 ? Take(Grains(newSize)) : nullptr;
  if (!block || (newSize > 0 && !resized)) return resized;
  if (resized) std::memcpy(resized, block, std::min(oldSize, newSize));
  Give(block, Grains(oldSize));
  return resized;
}

void* ScriptHeap::Take(std::size_t grains) noexcept {
  if (grains < spares_.size() && spares_[grains]) return std::exchange(spares_[grains], spares_[grains]->Next);
  ++systemAllocations_;
  return ::operator new(grains* kGrain, std::nothrow);
}

void ScriptHeap::Give(void* block, std::size_t grains) noexcept {
  if (grains >= spares_.size()) return ::operator delete(block);
  spares_[grains] = new (block) Spare{spares_[grains]};
}

}  // namespace pulselane
