#pragma once

#include "base/async/Routine.h"
#include "framework/services/assets/Res.h"

namespace pulselane {

/// Loads from the built-in resource folder, so there is never anything to download.
class ResourcesRes final : public Res {
 public:
  using Res::LoadAssetAsync;
  Loading<std::shared_ptr<Asset>> LoadAssetAsync(const std::string& key, const Type& type) override;
  std::shared_ptr<IProgressResult<float>> LoadScene(const std::string& path, LoadSceneMode mode) override;

  std::string DownloadURL() const override { return downloadUrl_; }
  void SetDownloadURL(std::string url) override { downloadUrl_ = std::move(url); }
  Task<std::string> CheckDownloadSize(std::string key) override;
  Task<std::shared_ptr<IProgressResult<DownloadProgress>>> DownloadAssets(std::string key) override;

 private:
  AssetLibrary& Library() const override;
  Routine Follow(std::shared_ptr<AssetRequest<>> request, Loading<std::shared_ptr<Asset>> promise);

  std::string downloadUrl_;
};

}  // namespace pulselane
