/*
 * Prints a line to the shared stream and then hands it to the listeners, all under one recursive
 * lock, while a thread-local carries the object that the line is about.
 */
#include "base/Debug.h"

#include <mutex>
#include <utility>

#include "base/Error.h"

namespace pulselane::Debug {
namespace {

struct Sink {
  std::recursive_mutex Mutex;  // a listener may log
  std::FILE* Output = stderr;
  Event<LogLevel, std::string_view> Written;
};

Sink& TheSink() {
  static Sink sink;
  return sink;
}

const char* PrefixOf(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}

thread_local const Object* currentContext = nullptr;

}  // namespace

void Write(LogLevel level, std::string_view text) { Write(level, text, nullptr); }

const Object* Context() { return currentContext; }

void Write(LogLevel level, std::string_view text, const Object* context) {
  Sink& sink = TheSink();
  const std::scoped_lock lock(sink.Mutex);
  if (sink.Output) {
    // The view may lack a terminating null, so its length bounds the read.
    std::fprintf(sink.Output, "%s%.*s\n", PrefixOf(level), static_cast<int>(text.size()), text.data());
    std::fflush(sink.Output);
  }
  // Restores the outer context even when a listener throws: after a write about B nested in one
  // about A, `Context()` gives A again.
  struct Naming {
    explicit Naming(const Object* context) : Outer(std::exchange(currentContext, context)) {}
    ~Naming() { currentContext = Outer; }
    const Object* Outer;
  } naming(context);
  // Runs with the lock held, so a listener must not wait for another thread that logs.
  sink.Written.Invoke(level, text);
}

void LogException(const std::exception_ptr& error) { LogError("Unhandled exception: " + ErrorText(error)); }

Subscription Listen(std::function<void(LogLevel, std::string_view)> listener) {
  return TheSink().Written.Add(std::move(listener));
}

void SetOutput(std::FILE* stream) {
  const std::scoped_lock lock(TheSink().Mutex);
  TheSink().Output = stream;
}

}  // namespace pulselane::Debug
