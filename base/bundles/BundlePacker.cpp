#include "base/bundles/BundlePacker.h"

#include <map>

#include <fmt/format.h>

#include "base/bundles/ZipArchive.h"
#include "base/crypto/Crypto.h"
#include "base/files/Files.h"

namespace pulselane {
namespace {

namespace fs = std::filesystem;

using FileContents = std::map<std::string, std::string>;

std::map<std::string, FileContents> GroupByTopFolder(const fs::path& resources, const std::string& looseGroup) {
  RequireFolder(resources);
  std::map<std::string, FileContents> groups;
  for (const auto& entry : fs::recursive_directory_iterator(resources)) {
    if (!entry.is_regular_file()) continue;
    const fs::path name = entry.path().lexically_relative(resources);
    groups[name.has_parent_path() ? name.begin()->native() : looseGroup][name] = ReadFile(entry.path());
  }
  return groups;
}

}  // namespace

BundleManifest PackBundles(const fs::path& resources, const fs::path& output, const std::string& manifestName,
                           const std::string& version) {
  const fs::path manifestFile = output / BundleManifest::FileName(manifestName);
  BundleManifest manifest{version};
  for (const auto& [name, files] : GroupByTopFolder(resources, manifestName)) {
    const std::string bytes = ZipArchive::Pack(files);
    BundleInfo& bundle = manifest.Bundles.emplace_back(name, std::ssize(bytes), ToHex(Sha256(AsBytes(bytes))));
    for (const auto& file : files) bundle.Files.push_back(file.first);
    ReplaceFile(output / bundle.FileName(), bytes);
  }
  // Reading it back refuses the names that a player's game would refuse. It goes last, so that a server never lists a
  // bundle that is not there yet.
  ReplaceFile(manifestFile, BundleManifest::Parse(manifest.Write()).Write());
  return manifest;
}

}  // namespace pulselane
