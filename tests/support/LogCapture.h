/*
 * Stores each line of the debug log with its level, in order of arrival, and lets readers filter
 * that list by level or by text. The callback and the readers share one lock, and readers get
 * copies or counts, so a line may arrive from another thread during a read.
 */
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/Debug.h"

namespace pulselane {

/// Collects the debug log's lines for as long as it lives.
class LogCapture {
 public:
  std::vector<std::string> Messages() const { return Lines(LogLevel::Message); }
  std::vector<std::string> Warnings() const { return Lines(LogLevel::Warning); }
  std::vector<std::string> Errors() const { return Lines(LogLevel::Error); }

  /// How many lines of any level hold `text`.
  int Count(std::string_view text) const {
    const std::scoped_lock lock(mutex_);
    int count = 0;
    // A line counts once however often it holds the text.
    for (const auto& [level, line] : lines_) count += line.find(text) != std::string::npos;
    return count;
  }

 private:
  std::vector<std::string> Lines(LogLevel wanted) const {
    const std::scoped_lock lock(mutex_);
    std::vector<std::string> found;
    for (const auto& [level, line] : lines_) {
      if (level == wanted) found.push_back(line);
    }
    return found;
  }

  mutable std::mutex mutex_;
  std::vector<std::pair<LogLevel, std::string>> lines_;
  // Declared last, so the callback is registered after the lock and the list it uses exist, and
  // the subscription is destroyed before them.
  Subscription listening_ = Debug::Listen([this](LogLevel level, std::string_view line) {
    const std::scoped_lock lock(mutex_);
    lines_.emplace_back(level, line);
  });
};

}  // namespace pulselane
