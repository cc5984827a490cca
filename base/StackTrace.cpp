#include "base/StackTrace.h"

#include <mutex>

#define BACKWARD_HAS_DW 1
#include <backward.hpp>
#include <fmt/format.h>

namespace pulselane {

std::string StackTraceText() {
  constexpr std::size_t kMaxFrames = 48;
  backward::StackTrace trace;
  // A frame is known by its call instruction, which ends just before the return address.
  trace.load_from(static_cast<char*>(__builtin_return_address(0)) - 1, kMaxFrames);

  // The resolver keeps the symbols that it has loaded, and is not thread-safe.
  static std::mutex mutex;
  static backward::TraceResolver resolver;
  const std::scoped_lock lock(mutex);
  resolver.load_stacktrace(trace);

  std::string text;
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const backward::ResolvedTrace frame = resolver.resolve(trace[i]);
    text += fmt::format("  at {}", frame.object_function.empty() ? frame.object_filename : frame.object_function);
    if (!frame.source.filename.empty()) text += fmt::format(" ({}:{})", frame.source.filename, frame.source.line);
    text += '\n';
  }
  return text;
}

}  // namespace pulselane
