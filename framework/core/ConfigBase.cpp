#include "framework/core/ConfigBase.h"

#include <vector>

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
  if (config) configs.push_back(config);
  return config;
}

}  // namespace pulselane
