#include "base/StackTrace.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#define BACKWARD_HAS_DW 1
#include <backward.hpp>
#include <fmt/format.h>

namespace pulselane {
namespace {

/// The text of each code address that a trace has met. Symbolising one frame searches the debug information and
/// takes milliseconds, while a program logs from few places; so each address is resolved once, and a trace of known
/// frames costs only the walk up the stack.
class FrameTexts {
 public:
  std::string TextOf(const backward::StackTrace& trace) {
    std::vector<const std::string*> lines(trace.size());
    bool complete = true;
    {
      const std::shared_lock lock(mutex_);
      for (std::size_t i = 0; i < trace.size(); ++i) {
        const auto known = lines_.find(trace[i].addr);
        if (known == lines_.end()) {
          complete = false;
        } else {
          lines[i] = &known->second;
        }
      }
    }
    if (!complete) Resolve(trace, lines);

    std::string text;
    for (const std::string* line : lines) text += *line;
    return text;
  }

 private:
  // Only the missing frames are resolved; the lines already known stay where they are, as the map keeps its nodes.
  void Resolve(const backward::StackTrace& trace, std::vector<const std::string*>& lines) {
    const std::scoped_lock resolving(resolving_);
    resolver_.load_stacktrace(trace);
    for (std::size_t i = 0; i < trace.size(); ++i) {
      if (lines[i]) continue;
      std::string line = LineOf(resolver_.resolve(trace[i]));
      const std::unique_lock lock(mutex_);
      lines[i] = &lines_.try_emplace(trace[i].addr, std::move(line)).first->second;
    }
  }

  static std::string LineOf(const backward::ResolvedTrace& frame) {
    std::string line =
        fmt::format("  at {}", frame.object_function.empty() ? frame.object_filename : frame.object_function);
    if (!frame.source.filename.empty()) line += fmt::format(" ({}:{})", frame.source.filename, frame.source.line);
    return line + '\n';
  }

  std::shared_mutex mutex_;
  std::unordered_map<void*, std::string> lines_;
  std::mutex resolving_;  // The resolver keeps the symbols that it has loaded, and is not thread-safe.
  backward::TraceResolver resolver_;
};

}  // namespace

std::string StackTraceText() {
  constexpr std::size_t kMaxFrames = 48;
  backward::StackTrace trace;
  // A frame is known by its call instruction, which ends just before the return address.
  trace.load_from(static_cast<char*>(__builtin_return_address(0)) - 1, kMaxFrames);

  // Outlives the application, as the debug log does.
  static FrameTexts texts;
  return texts.TextOf(trace);
}

}  // namespace pulselane
