#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>

#include "base/Event.h"

namespace pulselane {

class Object;

/// How serious a line of the debug log is.
enum class LogLevel { Message, Warning, Error };

/// The debug log. Any thread may write to it, and lines never interleave. It outlives applications, so that what
/// goes wrong while one ends is still seen.
namespace Debug {

void Write(LogLevel level, std::string_view text);
/// The same line, naming an object that it is about. The object is not part of the text: a listener that wants it
/// asks `Context()` while the line is handed to it.
void Write(LogLevel level, std::string_view text, const Object* context);
/// The object that the line being handed to listeners on this thread names; null for most lines.
const Object* Context();
inline void Log(std::string_view text) { Write(LogLevel::Message, text); }
inline void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Write(LogLevel::Error, text); }

/// Writes an error line for a failure that nobody was there to catch.
void LogException(const std::exception_ptr& error);

/// Hands every later line to `listener`, on the thread that wrote it, one line at a time.
Subscription Listen(std::function<void(LogLevel, std::string_view)> listener);

/// Where lines are printed: standard error at first, nowhere when null.
void SetOutput(std::FILE* stream);

/// Runs a callback whose failure must not stop the caller: the failure is logged instead.
template <class Callback>
void Guard(Callback&& callback) noexcept {
  try {
    std::forward<Callback>(callback)();
  } catch (...) {
    LogException(std::current_exception());
  }
}

/// Raises an event so that a listener's failure is logged, and costs the listeners after it nothing.
template <class... Args, class... Values>
void GuardEach(const Event<Args...>& event, const Values&... values) {
  event.ForEach([&](const auto& listener) { Guard([&] { listener(values...); }); });
}

}  // namespace Debug
}  // namespace pulselane
