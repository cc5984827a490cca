/*
 * Resolves a class name against the hot-update source first and the game module second, then
 * creates instances through the resulting type. The lookups by name share one set of places, built
 * from the settings on first use, while creation from a given type and the host-type query do not
 * touch it.
 */
#include "framework/core/ReflectionHelper.h"

#include "base/Error.h"
#include "framework/core/AssemblyManager.h"
#include "framework/core/FrameworkRuntimeConfig.h"
#include "framework/core/IHotfixHost.h"

namespace pulselane::ReflectionHelper {
namespace {

/// Where names are looked up; settled on first use.
struct SearchPlaces {
  const FrameworkRuntimeConfig& Settings = ConfigBase::Require<FrameworkRuntimeConfig>();
  bool UseHotfix = Settings.HotfixConfig.UseHotFix;
  const Module* Hotfix = AssemblyManager::GetAssembly(Settings.HotfixConfig.DllName);
  const Module* Game = AssemblyManager::GetAssembly(Settings.GameDllName);
};

// With hotfix on, the installed host alone answers and the named module is not searched; an absent
// source counts as not found.
const Type* FindHotfixType(const SearchPlaces& places, std::string_view name) {
  if (!places.UseHotfix) return places.Hotfix ? places.Hotfix->Find(name) : nullptr;
  const auto& host = IHotfixHost::Installed();
  return host ? host->GetType(name) : nullptr;
}

}  // namespace

const Type* GetType(std::string_view name) {
  const SearchPlaces& places = Global<SearchPlaces>::Get();
  if (const Type* type = FindHotfixType(places, name)) return type;
  return places.Game ? places.Game->Find(name) : nullptr;
}

Any CreateInstance(const Type& type, Arguments arguments) { return type.Create(arguments); }

Any CreateInstance(std::string_view name, Arguments arguments) {
  const Type* type = GetType(name);
  if (!type) throw ArgumentNullError("type");
  return CreateInstance(*type, arguments);
}

const Type& GetHostType(const Object& object) { return object.GetType(); }

}  // namespace pulselane::ReflectionHelper
