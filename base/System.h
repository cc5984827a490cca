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

/// Empty when it is not set.
inline std::string_view EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace pulselane
