#pragma once

#include <memory>
#include <string_view>

#include "base/Global.h"
#include "base/reflection/Type.h"

namespace pulselane {

/// What the framework asks of the hot-update bridge, which stands above it and installs itself here. Interpreted
/// classes are `Type`s like any other, so creating and filling their instances needs nothing of it.
class IHotfixHost {
 public:
  virtual ~IHotfixHost() = default;

  /// The interpreted class of this name, or null.
  virtual const Type* GetType(std::string_view name) = 0;

  /// Null until a bridge is installed.
  static std::shared_ptr<IHotfixHost>& Installed() { return Global<std::shared_ptr<IHotfixHost>>::Get(); }
};

}  // namespace pulselane
