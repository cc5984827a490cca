#pragma once

#include <filesystem>
#include <string>

#include "base/bundles/BundleManifest.h"

namespace pulselane {

/// Packs a resource folder into `output`, ready to be shipped or served: one bundle for each folder directly in it, one
/// named after the manifest for the files beside them, and the manifest. Every file keeps its key.
BundleManifest PackBundles(const std::filesystem::path& resources, const std::filesystem::path& output,
                           const std::string& manifestName, const std::string& version);

}  // namespace pulselane
