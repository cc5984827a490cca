#pragma once

#include <array>
#include <atomic>

namespace pulselane {

/// Hands the latest value from one writing thread to one reading thread. Neither ever waits, and the reader never
/// constructs or destroys a value.
template <class T>
class TripleBuffer {
 public:
  /// The writer's slot. It holds some earlier value.
  T& Draft() { return slots_[draft_]; }
  void Publish() { draft_ = spare_.exchange(draft_ | kFresh) & ~kFresh; }

  /// The last value published; it stays as it is until the reader asks again.
  const T& Latest() {
    if (spare_.load() & kFresh) latest_ = spare_.exchange(latest_) & ~kFresh;
    return slots_[latest_];
  }

 private:
  static constexpr unsigned kFresh = 4;

  std::array<T, 3> slots_;
  unsigned draft_ = 0;
  std::atomic<unsigned> spare_ = 1;
  unsigned latest_ = 2;
};

}  // namespace pulselane
