#pragma once

#include "base/bundles/BundleManifest.h"
#include "framework/services/assets/Res.h"

namespace pulselane {

/// Loads through the `BundleManager`, whose download address all such loaders share.
class BundleRes final : public Res {
 public:
  using Res::LoadAssetAsync;
  Loading<std::shared_ptr<Asset>> LoadAssetAsync(const std::string& key, const Type& type) override;
  std::shared_ptr<IProgressResult<float>> LoadScene(const std::string& path, LoadSceneMode mode) override;

  std::string DownloadURL() const override;
  void SetDownloadURL(std::string url) override;
  Task<std::string> CheckDownloadSize(std::string key) override;
  Task<std::shared_ptr<IProgressResult<DownloadProgress>>> DownloadAssets(std::string key) override;

 private:
  AssetLibrary& Library() const override;

  std::optional<std::string> checkedKey_;
  std::vector<BundleInfo> neededBundles_;
};

}  // namespace pulselane
