#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Error.h"
#include "framework/asynchronous/AsyncResult.h"

namespace pulselane {

/// Whether `result` has failed with an `E`.
template <class E>
bool FailedWith(const IAsyncResult<>& result) {
  try {
    if (result.Exception()) std::rethrow_exception(result.Exception());
  } catch (const E&) {
    return true;
  } catch (...) {
  }
  return false;
}

/// Runs `work` to its end on a thread that is not the main thread.
inline void OnAnotherThread(const std::function<void()>& work) { std::thread(work).join(); }

/// Notes what happens, in order, from any thread. An entry made off the main thread ends in "@worker".
class Journal {
 public:
  void Note(std::string entry) {
    const std::scoped_lock lock(mutex_);
    entries_.push_back(std::this_thread::get_id() == mainThread_ ? entry : entry + "@worker");
  }

  /// A callback for any arguments that makes this entry.
  auto Noting(std::string entry) {
    return [this, entry](auto&&...) { Note(entry); };
  }

  std::vector<std::string> Entries() const {
    const std::scoped_lock lock(mutex_);
    return entries_;
  }

 private:
  std::thread::id mainThread_ = std::this_thread::get_id();
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

}  // namespace pulselane
