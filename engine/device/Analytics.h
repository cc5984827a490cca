#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pulselane {

/// Records named events as lines of JSON in the data folder. Nothing leaves the machine. Main thread only.
class Analytics {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  static Analytics& Get();

  /// `channel` names the build in every record. Throws ArgumentError for an empty key.
  void Initialize(std::string_view appKey, std::string channel);
  /// Whether records are also written to the debug log.
  void SetLogEnabled(bool enabled) { logEnabled_ = enabled; }

  /// Appends {"time", "channel", "event", "attributes"}. A failure to write is logged, never thrown.
  void LogEvent(std::string_view name, const std::map<std::string, std::string>& attributes = {});

 private:
  std::string channel_;
  bool logEnabled_ = false;
};

}  // namespace pulselane
