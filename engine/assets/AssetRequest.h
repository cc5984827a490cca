#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/host/AsyncOperation.h"
#include "engine/host/Clock.h"

namespace pulselane {

class AssetPreloader;

/// An engine operation that can fail. Awaiting it rethrows the failure; yielding it does not.
class LoadOperation : public AsyncOperation {
 public:
  const std::exception_ptr& Exception() const { return failure_; }
  /// Rethrows the failure, if there is one.
  void Result() const;

  float Progress() const override;

 private:
  friend class AssetLibrary;
  friend class BundleManager;

  /// Runs the last step of the work and completes, with what that throws as the failure.
  void Finish(const std::function<void()>& lastStep);

  std::weak_ptr<const AssetPreloader> preloader_;
  std::exception_ptr failure_;
};

template <class T = Asset>
class AssetRequest;

/// An asset on its way. It fails, with a message that names the file, when the file is damaged.
template <>
class AssetRequest<Asset> : public LoadOperation {
 public:
  /// Null until the request is done, after a failure, and when the key has no file.
  const std::shared_ptr<Asset>& GetAsset() const { return asset_; }
  /// The same, but a failure is rethrown.
  const std::shared_ptr<Asset>& Result() const {
    LoadOperation::Result();
    return asset_;
  }

 private:
  friend class AssetLibrary;

  const std::int64_t startFrame_ = Clock::FrameCount();
  std::shared_ptr<Asset> asset_;
};

/// The request for an asset that is known to be a `T`.
template <class T>
class AssetRequest final : public AssetRequest<> {
 public:
  std::shared_ptr<T> GetAsset() const { return std::static_pointer_cast<T>(AssetRequest<>::GetAsset()); }
  std::shared_ptr<T> Result() const { return std::static_pointer_cast<T>(AssetRequest<>::Result()); }
};

}  // namespace pulselane
