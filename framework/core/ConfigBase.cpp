/*
 * Loads a settings asset the first time its type is asked for and keeps it in one global list that
 * serves later requests.
 */
#include "framework/core/ConfigBase.h"

#include <vector>

#include "base/Error.h"
#include "base/Global.h"
#include "engine/assets/Resources.h"

namespace pulselane {

void ConfigBase::Describe(TypeBuilder<ConfigBase>& type) { type.Base<Asset>(); }

std::shared_ptr<Asset> ConfigBase::Load(const Type& type) {
  auto& configs = Global<std::vector<std::shared_ptr<Asset>>, ConfigBase>::Get();
  for (const auto& config : configs) {
    if (type.IsInstance(config)) return config;
  }
  auto config = Resources::Library().Load("Config/" + type.Name(), type);
  // A miss is not stored, so the next request asks the library again.
  if (config) configs.push_back(config);
  return config;
}

Asset& ConfigBase::Require(const Type& type) {
  if (const auto config = Load(type)) return *config;
  throw FileNotFoundError("The settings asset \"Config/" + type.Name() + "\" is missing.");
}

}  // namespace pulselane
