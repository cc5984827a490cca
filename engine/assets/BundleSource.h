#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/bundles/BundleManifest.h"
#include "engine/assets/AssetSource.h"

namespace pulselane {

/// Turns the path of a file in a bundle into a further key by which it can be loaded.
using LoadPathFunction = std::function<std::string(const std::string& path)>;

/// The files in a set of bundles. A bundle is opened when it is first needed, and only if its checksum is right.
class BundleSource final : public AssetSource {
 public:
  /// Of two bundles with the same file the later wins. What no bundle lists is read from `fallback`.
  BundleSource(const std::vector<BundleInfo>& bundles, const std::vector<std::filesystem::path>& folders,
               const LoadPathFunction& loadPath, std::shared_ptr<const AssetSource> fallback);

  std::optional<std::string> Read(const std::string& name) const override;

 private:
  class Bundle;
  struct Location {
    std::shared_ptr<Bundle> Holder;
    std::string File;
  };

  std::map<std::string, Location> locations_;
  std::shared_ptr<const AssetSource> fallback_;
};

/// The bytes of the bundle from the first of the folders that holds it intact.
std::optional<std::string> ReadIntactBundle(const BundleInfo& bundle,
                                            const std::vector<std::filesystem::path>& folders);

}  // namespace pulselane
