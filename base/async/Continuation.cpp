/*
 * Links waiting coroutines into one list under a static mutex, so that a call, the release of the
 * last copy or `AbandonAll` may claim a handle, and only the first of them gets it.
 */
#include "base/async/Continuation.h"

#include <mutex>
#include <utility>

namespace pulselane {

/// A waiting coroutine, linked into the list of all that wait.
class Continuation::Suspension {
 public:
  explicit Suspension(std::coroutine_handle<> coroutine) : coroutine_(coroutine) {
    const std::scoped_lock lock(mutex_);
    older_ = std::exchange(newest_, this);
    if (older_) older_->newer_ = this;
  }

  // Destroys after `Take` has released the mutex, which is not recursive: the frame may own other
  // suspensions, whose destructors lock it too.
  ~Suspension() {
    if (const auto coroutine = Take()) coroutine.destroy();
  }

  std::coroutine_handle<> Take() {
    const std::scoped_lock lock(mutex_);
    return Unlink();
  }

  static std::coroutine_handle<> TakeNewest() {
    const std::scoped_lock lock(mutex_);
    return newest_ ? newest_->Unlink() : nullptr;
  }

 private:
  std::coroutine_handle<> Unlink() {
    // A null handle marks a node as already unlinked, whose neighbour pointers may be stale.
    if (coroutine_) {
      (newer_ ? newer_->older_ : newest_) = older_;
      if (older_) older_->newer_ = newer_;
    }
    return std::exchange(coroutine_, nullptr);
  }

  static inline std::mutex mutex_;
  static inline Suspension* newest_ = nullptr;

  std::coroutine_handle<> coroutine_;
  Suspension* older_ = nullptr;
  Suspension* newer_ = nullptr;
};

Continuation::Continuation(std::coroutine_handle<> coroutine) : suspension_(std::make_shared<Suspension>(coroutine)) {}

void Continuation::operator()() const {
  if (const auto coroutine = suspension_->Take()) coroutine.resume();
}

// Takes one at a time, as destroying a frame may unlink others.
void Continuation::AbandonAll() {
  while (const auto coroutine = Suspension::TakeNewest()) coroutine.destroy();
}

}  // namespace pulselane
