#pragma once

#include "base/async/Routine.h"
#include "framework/services/assets/Res.h"

namespace pulselane {

/// Loads from the built-in resource folder, so there is never anything to download.
class ResourcesRes final : public Res {
 public:
  using Res::LoadAsset;
  using Res::LoadAssetAsync;
  std::shared_ptr<Asset> LoadAsset(const std::string& key, const Type& type) override;
  Loading<std::shared_ptr<Asset>> LoadAssetAsync(const std::string& key, const Type& type) override;
  std::shared_ptr<IProgressResult<float>> LoadScene(const std::string& path, LoadSceneMode mode) override;

  std::string DownloadURL() const override { return downloadUrl_; }
  void SetDownloadURL(std::string url) override { downloadUrl_ = std::move(url); }
  Task<std::string> CheckDownloadSize(std::string key) override;
  Task<std::shared_ptr<IProgressResult<DownloadProgress>>> DownloadAssets(std::string key) override;

  void Release() override;

 private:
  std::string downloadUrl_;
};

}  // namespace pulselane
