/*
 * Describes the fields of the framework's settings to the reflection system, each under the name
 * given here.
 */
#include "framework/core/FrameworkRuntimeConfig.h"

namespace pulselane {

// No `Base<ConfigBase>` here: this is a plain struct held inside `FrameworkRuntimeConfig`, not a
// settings asset of its own.
void HotfixConfig::Describe(TypeBuilder<HotfixConfig>& type) {
  type.Field("UseHotFix", &HotfixConfig::UseHotFix)
      .Field("UsePbd", &HotfixConfig::UsePbd)
      .Field("DllName", &HotfixConfig::DllName)
      .Field("AutoCompile", &HotfixConfig::AutoCompile)
      .Field("AdaptorPath", &HotfixConfig::AdaptorPath)
      .Field("ReleaseBuild", &HotfixConfig::ReleaseBuild);
}

void FrameworkRuntimeConfig::Describe(TypeBuilder<FrameworkRuntimeConfig>& type) {
  type.Base<ConfigBase>()
      .Field("LoadType", &FrameworkRuntimeConfig::LoadType)
      .Field("HotfixConfig", &FrameworkRuntimeConfig::HotfixConfig)
      .Field("GameDllName", &FrameworkRuntimeConfig::GameDllName);
}

}  // namespace pulselane
