#pragma once

#include <memory>
#include <string_view>

#include "base/Global.h"
#include "base/reflection/Type.h"

namespace pulselane {

/// What the framework asks of the hot-update bridge, which stands above it and installs itself here.
///
/// Kept on purpose: interpreted classes are `Type`s like any other, whose `Create` makes the interpreted instance and
/// gives the object that host code holds for it, so creating and filling their instances goes through the `Type` and
/// needs nothing of the bridge's domain.
class IHotfixHost {
 public:
  virtual ~IHotfixHost() = default;

  /// The interpreted class of this name, or null.
  virtual const Type* GetType(std::string_view name) = 0;

  /// Null until a bridge is installed.
  static std::shared_ptr<IHotfixHost>& Installed() { return Global<std::shared_ptr<IHotfixHost>>::Get(); }
};

}  // namespace pulselane
