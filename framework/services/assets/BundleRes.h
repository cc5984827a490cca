#pragma once

#include "base/bundles/BundleManifest.h"
#include "framework/services/assets/Res.h"

namespace pulselane {

/// Loads through the `BundleManager`, whose download address all such loaders share.
class BundleRes final : public Res {
 public:
  using Res::LoadAsset;
  using Res::LoadScene;

  std::string DownloadURL() const override;
  void SetDownloadURL(std::string url) override;
  /// Kept on purpose: not held for `Release`, which lets go only of what was loaded asynchronously.
  std::shared_ptr<Asset> LoadAsset(const std::string& key, const Type& type) override;
  /// A scene that fails to load fails the result.
  void LoadScene(std::shared_ptr<IProgressPromise<float, Scene*>> promise, const std::string& path,
                 LoadSceneMode mode) override;
  Task<std::string> CheckDownloadSize(std::string key) override;
  Task<std::shared_ptr<IProgressResult<DownloadProgress>>> DownloadAssets(std::string key) override;
  void Release() override;

 protected:
  void loadAssetAsync(const std::string& key, const Type& type,
                      std::shared_ptr<IProgressPromise<float, std::shared_ptr<Asset>>> promise) override;

 private:
  AssetLibrary& Library() const override;

  std::optional<std::string> checkedKey_;
  std::vector<BundleInfo> neededBundles_;
};

}  // namespace pulselane
