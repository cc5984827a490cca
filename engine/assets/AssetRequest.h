#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/host/AsyncOperation.h"

namespace pulselane {

/// An asset on its way. It fails, with a message that names the file, when the file is damaged.
class AssetRequestBase : public AsyncOperation {
 public:
  /// Null until the request is done, after a failure, and when the key has no file.
  const std::shared_ptr<Asset>& GetAsset() const { return asset_; }

 private:
  friend class AssetLibrary;

  std::shared_ptr<Asset> asset_;
};

/// The request for an asset of type `T`.
template <class T>
class AssetRequest final : public AssetRequestBase {
 public:
  std::shared_ptr<T> GetAsset() const { return std::static_pointer_cast<T>(AssetRequestBase::GetAsset()); }
};

}  // namespace pulselane
