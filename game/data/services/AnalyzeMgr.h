#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/reflection/Type.h"

namespace pulselane {

/// Starts the analytics service and its companions, and sends the game's events. Off the phone it does nothing.
class AnalyzeMgr {
 public:
  using Attributes = std::vector<std::pair<std::string, std::string>>;

  /// Whether the attribution and analytics services write debug output; false unless switched on before `Init`.
  static bool EnableDebug();
  static void SetEnableDebug(bool enableDebug);

  static void Describe(TypeBuilder<AnalyzeMgr>& type);
  static void Init();

  /// Of two attributes with one key the later stays. "player" is always set here: "1" during the first run, else "0".
  static void LogEvent(std::string_view key, const Attributes& keyValues = {});
};

}  // namespace pulselane
