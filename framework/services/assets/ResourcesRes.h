/*
 * Declares the loader for the resource folder, which fills in the operations that `Res` leaves to
 * a back end and answers the download calls without downloading.
 */
#pragma once

#include "base/async/Routine.h"
#include "framework/services/assets/Res.h"

namespace pulselane {

/// Loads from the built-in resource folder, so there is never anything to download.
class ResourcesRes final : public Res {
 public:
  using Res::LoadAsset;
  using Res::LoadScene;

  /// Only stored: nothing reads it.
  std::string DownloadURL() const override { return downloadUrl_; }
  void SetDownloadURL(std::string url) override { downloadUrl_ = std::move(url); }
  /// Kept until `Release`.
  std::shared_ptr<Asset> LoadAsset(const std::string& key, const Type& type) override;
  /// Throws `NotImplementedError`.
  void LoadScene(std::shared_ptr<IProgressPromise<float, Scene*>> promise, const std::string& path,
                 LoadSceneMode mode) override;
  // Gives an empty text whatever the key, which callers read as nothing to download.
  Task<std::string> CheckDownloadSize(std::string key) override;
  // Gives a result holding a default progress report, so callers can treat both back ends alike.
  Task<std::shared_ptr<IProgressResult<DownloadProgress>>> DownloadAssets(std::string key) override;
  void Release() override;

 protected:
  void loadAssetAsync(const std::string& key, const Type& type,
                      std::shared_ptr<IProgressPromise<float, std::shared_ptr<Asset>>> promise) override;

 private:
  using Promise = std::shared_ptr<IProgressPromise<float, std::shared_ptr<Asset>>>;

  AssetLibrary& Library() const override;
  // Sees one asynchronous load through: it reports progress each frame until the request is done,
  // then sets the asset or the exception on the promise.
  Routine Follow(std::shared_ptr<AssetRequest<>> request, Promise promise);

  std::string downloadUrl_;
};

}  // namespace pulselane
