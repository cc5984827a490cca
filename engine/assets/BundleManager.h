#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/async/Routine.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/BundleSource.h"

namespace pulselane {

class WebRequest;

/// The search for the bundles that are missing or damaged.
class BundleCheck final : public LoadOperation {
 public:
  const std::vector<BundleInfo>& Missing() const { return missing_; }
  std::int64_t TotalBytes() const;

 private:
  friend class BundleManager;

  std::vector<BundleInfo> missing_;
};

/// The download of some bundles. The first that fails ends it; those before it are kept.
class BundleDownload final : public LoadOperation {
 public:
  std::int64_t DownloadedBytes() const;
  std::int64_t TotalBytes() const { return totalBytes_; }
  float Progress() const override;

 private:
  friend class BundleManager;

  std::int64_t totalBytes_ = 0;
  std::int64_t finishedBytes_ = 0;
  std::shared_ptr<WebRequest> current_;
};

/// Assets that are shipped or downloaded as zip bundles, listed with their sizes and checksums in named manifests.
/// Both lie in "bundles", in the streaming-asset folder or in the data folder. Main thread only.
///
/// A fetched manifest takes effect only when all its bundles are here, so a broken update leaves the old version whole.
class BundleManager {
 public:
  static BundleManager& Get();

  /// Whether it tells the debug log what it does. Errors are always logged.
  void SetLogging(bool logging) { logging_ = logging; }
  void SetLoadPathFunction(LoadPathFunction loadPath);

  /// Reads the manifests that are on this device. Having none is no error, and a damaged one is logged and passed over.
  std::shared_ptr<AsyncOperation> Initialize();

  /// The assets of the manifests in effect. What they do not list comes from the built-in resources.
  AssetLibrary& Assets();

  /// The web address or the folder at which newer manifests and their bundles are found. May be empty.
  const std::string& DownloadUrl() const { return downloadUrl_; }
  void SetDownloadUrl(std::string url) { downloadUrl_ = std::move(url); }

  /// Fetches a manifest, unless there is no download address. Throws when that fails.
  Routine UpdateManifest(std::string name);
  /// Looks at the bundles of every known manifest.
  std::shared_ptr<BundleCheck> CheckDownloadSize();
  std::shared_ptr<BundleDownload> Download(std::vector<BundleInfo> bundles);

  /// "512 B", "1.50 KB", "12.25 MB".
  static std::string FormatBytes(std::uint64_t bytes);

 private:
  using Manifests = std::map<std::string, BundleManifest>;

  static std::vector<BundleInfo> BundlesOf(const Manifests& manifests);
  void ReadManifests(const std::filesystem::path& folder);
  Routine RunDownload(std::vector<BundleInfo> bundles, std::shared_ptr<BundleDownload> download);
  void AdoptCompleteManifests();
  void Adopt(const std::string& name, const BundleManifest& manifest);
  std::string UrlOf(const std::string& fileName) const;

  bool logging_ = true;
  LoadPathFunction loadPath_;
  std::string downloadUrl_;
  Manifests inEffect_;
  Manifests fetched_;
  std::set<std::string> intactFiles_;
  std::shared_ptr<AssetLibrary> assets_;  // Made anew when the manifests in effect have changed.
};

}  // namespace pulselane
