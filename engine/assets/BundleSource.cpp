/*
 * Maps each file name to the bundle that holds it, and opens a bundle at the first read from it. A
 * name in the map is never looked for in the fallback, so a missing or damaged bundle is an error
 * and not a silent switch to another file.
 */
#include "engine/assets/BundleSource.h"

#include <mutex>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/bundles/ZipArchive.h"

namespace pulselane {

namespace fs = std::filesystem;

class BundleSource::Bundle {
 public:
  Bundle(BundleInfo info, std::vector<fs::path> folders) : info_(std::move(info)), folders_(std::move(folders)) {}

  std::string Read(const std::string& file) {
    try {
      return Archive().Read(file);
    } catch (const Error& error) {
      throw IoError(fmt::format("Cannot read {} from the bundle {}: {}", file, info_.FileName(), error.what()));
    }
  }

 private:
  // The lock is held while the bundle is read, so threads that need it together open it once.
  // After a failure archive_ stays empty and the next call tries again. The reference outlives the
  // lock because archive_ is never replaced.
  const ZipArchive& Archive() {
    const std::scoped_lock lock(mutex_);
    if (archive_) return *archive_;
    std::optional<std::string> bytes = ReadIntactBundle(info_, folders_);
    if (!bytes) throw IoError("It is missing or damaged.");
    return archive_.emplace(std::move(*bytes));
  }

  const BundleInfo info_;
  const std::vector<fs::path> folders_;
  std::mutex mutex_;
  std::optional<ZipArchive> archive_;
};

BundleSource::BundleSource(const std::vector<BundleInfo>& bundles, const std::vector<fs::path>& folders,
                           const LoadPathFunction& loadPath, std::shared_ptr<const AssetSource> fallback)
    : fallback_(std::move(fallback)) {
  for (const BundleInfo& info : bundles) {
    const auto bundle = std::make_shared<Bundle>(info, folders);
    for (const std::string& file : info.Files) locations_[file] = {bundle, file};
  }
  if (!loadPath) return;
  // Files refer to each other by their full names, so an alias never hides one.
  for (const auto& [file, location] : std::map(locations_)) {
    // The loop runs over a copy, since this adds to the map. If the function turns "Art/Star.svg"
    // into "Star", the file can also be read as "Star.svg".
    locations_.try_emplace(loadPath(file) + fs::path(file).extension().native(), location);
  }
}

std::optional<std::string> BundleSource::Read(const std::string& name) const {
  const auto found = locations_.find(name);
  if (found == locations_.end()) return fallback_->Read(name);
  return found->second.Holder->Read(found->second.File);
}

std::optional<std::string> ReadIntactBundle(const BundleInfo& bundle, const std::vector<fs::path>& folders) {
  for (const fs::path& folder : folders) {
    std::optional<std::string> bytes = FolderSource({folder}).Read(bundle.FileName());
    // A damaged copy does not end the search; the next folder may hold a good one.
    if (bytes && bundle.Matches(*bytes)) return bytes;
  }
  return std::nullopt;
}

}  // namespace pulselane
