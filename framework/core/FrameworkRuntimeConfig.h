#pragma once

#include <optional>
#include <string>

#include "framework/core/ConfigBase.h"

namespace pulselane {

/// The settings of the hot-update module.
struct HotfixConfig {
  static void Describe(TypeBuilder<HotfixConfig>& type);

  /// Whether the module runs in the interpreter.
  bool UseHotFix = false;
  /// Whether its debug symbols are loaded too, when it has any.
  bool UsePbd = true;
  std::string DllName = "Game@hotfix";
  /// These two are for development tools; the application does not read them.
  bool AutoCompile = false;
  std::optional<std::string> AdaptorPath;
  /// Whether the interpreter's generated bindings are registered at start.
  bool ReleaseBuild = false;
};

/// The framework's own settings. Every build must have them.
class FrameworkRuntimeConfig : public ConfigBase {
 public:
  enum class ResType { Resources, Bundles };

  static void Describe(TypeBuilder<FrameworkRuntimeConfig>& type);

  /// The back end of asset loaders that are made without naming one.
  ResType LoadType = ResType::Resources;
  pulselane::HotfixConfig HotfixConfig;
  /// The name of the compiled game module.
  std::string GameDllName = "GamePlay";
};

}  // namespace pulselane
