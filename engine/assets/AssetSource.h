#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pulselane {

/// Where an asset library gets its bytes. Any thread may read.
class AssetSource {
 public:
  virtual ~AssetSource() = default;

  /// The file with this relative name, such as "Art/Star.svg"; nothing when there is none. Throws when there is one
  /// that cannot be read.
  virtual std::optional<std::string> Read(const std::string& name) const = 0;
};

/// The files below some folders, of which the first that has a file wins. No name leads out of them.
class FolderSource final : public AssetSource {
 public:
  explicit FolderSource(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

  std::optional<std::string> Read(const std::string& name) const override;

 private:
  std::vector<std::filesystem::path> folders_;
};

}  // namespace pulselane
