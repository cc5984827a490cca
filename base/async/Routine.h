#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "base/object/Object.h"

namespace pulselane {

/// A wait object: a routine that yields one is stepped again once it stops asking to wait.
class YieldInstruction : public Object {
 public:
  /// Asked once a frame, from the frame after the yield.
  virtual bool KeepWaiting() = 0;
};

struct Yielded;

/// Work that proceeds in steps. Coroutines implement it through `Routine`; wrappers and scripts do so by hand.
class IEnumerator {
 public:
  virtual ~IEnumerator() = default;

  /// Runs one step. False when there was none left; a failure of the step is thrown.
  virtual bool MoveNext() = 0;

  /// What the last step yielded.
  virtual const Yielded& Current() const = 0;

  /// Throws `NotSupportedError`, unless an implementation can start over.
  virtual void Reset();
};

/// A frame-stepped coroutine. It does nothing until it is started, and then yields `NextFrame`, a wait object or a
/// nested routine. Copies refer to the same run.
class Routine {
 public:
  class promise_type;

  Routine() = default;
  template <std::derived_from<IEnumerator> Steps>
  Routine(std::shared_ptr<Steps> steps) : steps_(std::move(steps)) {}

  explicit operator bool() const { return steps_ != nullptr; }
  bool operator==(const Routine&) const = default;

  bool MoveNext() const { return steps_->MoveNext(); }
  const Yielded& Current() const { return steps_->Current(); }
  const std::shared_ptr<IEnumerator>& Enumerator() const { return steps_; }

 private:
  std::shared_ptr<IEnumerator> steps_;
};

/// The type of `NextFrame`.
struct NextFrameTag {};
inline constexpr NextFrameTag NextFrame;

/// What a routine waits for: `Wait`, `Nested`, or with neither the next frame.
struct Yielded {
  Yielded() = default;
  Yielded(NextFrameTag) {}
  Yielded(Routine nested) : Nested(std::move(nested)) {}
  template <std::derived_from<YieldInstruction> W>
  Yielded(std::shared_ptr<W> wait) : Wait(std::move(wait)) {}
  template <std::derived_from<YieldInstruction> W>
  Yielded(W wait) : Wait(std::make_shared<W>(std::move(wait))) {}

  std::shared_ptr<YieldInstruction> Wait;
  Routine Nested;
};

/// The coroutine's side of a routine. The first parameter of a member coroutine is its object, which it keeps alive.
class Routine::promise_type {
 public:
  promise_type() = default;
  template <class First, class... Rest>
  explicit promise_type(const First& first, const Rest&...) : self_(detail::KeepAlive(first)) {}

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error_ = std::current_exception(); }

  template <std::convertible_to<Yielded> What>
  std::suspend_always yield_value(What&& what) {
    current_ = std::forward<What>(what);
    return {};
  }

  /// Routines yield; only tasks await.
  void await_transform() = delete;

 private:
  class Steps;

  std::shared_ptr<const Object> self_;
  Yielded current_;
  std::exception_ptr error_;
};

}  // namespace pulselane
