#pragma once

#include <compare>
#include <string>

namespace pulselane {

class Type;

/// What tells one asset from another: one file may be both a texture and a sprite.
struct AssetId {
  std::string Key;
  /// Null for a scene.
  const Type* AssetType = nullptr;

  /// The key without its folders.
  std::string Name() const { return Key.substr(Key.rfind('/') + 1); }

  auto operator<=>(const AssetId&) const = default;
};

}  // namespace pulselane
