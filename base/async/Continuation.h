#pragma once

#include <coroutine>
#include <memory>

namespace pulselane {

/// Owns a suspended coroutine on behalf of whatever it waits for. Calling it resumes the coroutine, once. When the
/// last copy goes uncalled the wait can never end, and the coroutine is destroyed where it stands.
///
/// An `await_suspend` that has made one must neither throw nor touch its awaiter after handing it on: by then the
/// coroutine may have been resumed or destroyed.
class Continuation {
 public:
  explicit Continuation(std::coroutine_handle<> coroutine);

  void operator()() const;

  /// Destroys every coroutine that is still waiting, also those that own the very thing they wait for. For the end of
  /// the application, when no other thread runs.
  static void AbandonAll();

 private:
  class Suspension;
  std::shared_ptr<Suspension> suspension_;
};

}  // namespace pulselane
