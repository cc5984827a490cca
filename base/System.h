#pragma once

#include <chrono>
#include <cstdlib>
#include <string_view>

// What the operating system tells every process.

namespace pulselane {

/// Seconds of the monotonic clock, from no particular moment. Game time is the engine's `Clock`.
inline double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The moment of the monotonic clock `timeout` from now. A timeout beyond the clock's range ends at its last instant,
/// which never comes, rather than overflowing into one that has passed.
inline std::chrono::steady_clock::time_point SteadyDeadlineAfter(std::chrono::nanoseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  if (timeout > Clock::time_point::max() - now) return Clock::time_point::max();
  return now + std::chrono::duration_cast<Clock::duration>(timeout);
}

/// Empty when it is not set.
inline std::string_view EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace pulselane
