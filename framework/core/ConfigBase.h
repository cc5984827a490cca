#pragma once

#include <concepts>
#include <memory>

#include "base/reflection/Type.h"
#include "engine/assets/Asset.h"

namespace pulselane {

/// Base of the settings assets. Each settings class has one, "Config/<class name>" in the resource folder.
class ConfigBase : public Asset {
 public:
  static void Describe(TypeBuilder<ConfigBase>& type);

  /// Every caller gets the same object, so a change made to it is seen by all. Null when the build has none.
  template <std::derived_from<ConfigBase> T>
  static std::shared_ptr<T> Load() {
    return std::static_pointer_cast<T>(Load(TypeOf<T>()));
  }

  /// The same for settings that the caller cannot do without. Throws `FileNotFoundError` when the build has none.
  /// Kept on purpose: where a caller of `Load` would go on with a null and crash, this names the missing asset.
  template <std::derived_from<ConfigBase> T>
  static T& Require() {
    return static_cast<T&>(Require(TypeOf<T>()));
  }

 private:
  static std::shared_ptr<Asset> Load(const Type& type);
  static Asset& Require(const Type& type);
};

}  // namespace pulselane
