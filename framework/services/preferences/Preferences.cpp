#include "framework/services/preferences/Preferences.h"

#include <map>

#include "base/Global.h"
#include "framework/services/preferences/KeyValueStorePreferences.h"

namespace pulselane {
namespace {

struct Stores {
  std::map<std::string, std::shared_ptr<Preferences>, std::less<>> Cache;
  std::shared_ptr<IFactory> Factory;
};

}  // namespace

std::shared_ptr<Preferences> Preferences::GetPreferences(std::string_view name) {
  // The constructor reads the empty name as the global one, so the cache must too, or two stores would share entries.
  if (name.empty()) name = GLOBAL_NAME;

  auto& [cache, factory] = Global<Stores>::Get();
  if (const auto cached = cache.find(name); cached != cache.end()) return cached->second;
  IFactory& maker = factory ? *factory : Global<KeyValueStorePreferencesFactory>::Get();
  return cache.emplace(name, maker.Create(name)).first->second;
}

void Preferences::SetFactory(std::shared_ptr<IFactory> factory) { Global<Stores>::Get().Factory = std::move(factory); }

void Preferences::SaveAll() {
  for (const auto& [name, store] : Global<Stores>::Get().Cache) store->Save();
}

void Preferences::DeleteAll() {
  auto& cache = Global<Stores>::Get().Cache;
  for (const auto& [name, store] : cache) store->Delete();
  cache.clear();
}

}  // namespace pulselane
