#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pulselane {

/// One bundle as a manifest lists it: a zip archive of asset files.
struct BundleInfo {
  std::string Name;
  std::int64_t Size = 0;
  std::string Sha256;
  /// The names of the files in it, such as "Art/Star.svg".
  std::vector<std::string> Files;

  /// Holds the checksum, so that a new version never overwrites the one in use.
  std::string FileName() const;
  /// Whether these are the bundle's bytes.
  bool Matches(std::string_view bytes) const;

  bool operator==(const BundleInfo&) const = default;
};

/// One version of a set of bundles. It is stored as `<name>.json`, next to them.
struct BundleManifest {
  std::string Version;
  std::vector<BundleInfo> Bundles;

  /// Throws `FormatError` for a text that is no manifest, and for any name in it that could leave its folder.
  static BundleManifest Parse(std::string_view text);
  std::string Write() const;

  /// Throws `ArgumentError` for a name that could leave the manifest's folder.
  static std::string FileName(std::string_view name);

  bool operator==(const BundleManifest&) const = default;
};

}  // namespace pulselane
