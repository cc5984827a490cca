#pragma once

#include <array>
#include <cstddef>

namespace pulselane {

/// The interpreter's memory. Small blocks are kept for reuse, so a script that makes and drops small values stops
/// asking the system for memory once it has warmed up.
class ScriptHeap {
 public:
  ScriptHeap() = default;
  ScriptHeap(const ScriptHeap&) = delete;
  ScriptHeap& operator=(const ScriptHeap&) = delete;
  ~ScriptHeap();

  /// Makes a block from null, frees one for the size 0, and otherwise resizes it. Null when memory has run out.
  void* Resize(void* block, std::size_t oldSize, std::size_t newSize) noexcept;
  /// How often it has asked the system for memory.
  std::size_t SystemAllocations() const { return systemAllocations_; }

 private:
  static constexpr std::size_t kGrain = 16;
  struct Spare {
    Spare* Next;
  };

  static std::size_t Grains(std::size_t size) { return (size + kGrain - 1) / kGrain; }
  void* Take(std::size_t grains) noexcept;
  void Give(void* block, std::size_t grains) noexcept;

  std::array<Spare*, 17> spares_{};  // by size in grains
  std::size_t systemAllocations_ = 0;
};

}  // namespace pulselane
