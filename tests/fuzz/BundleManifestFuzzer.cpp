// A bundle manifest as it is read from the device or fetched from the download address.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "base/Error.h"
#include "base/bundles/BundleManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pulselane::BundleManifest;
  BundleManifest manifest;
  try {
    manifest = BundleManifest::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const pulselane::FormatError&) {
    return 0;
  }
  // A fetched manifest is stored as it was read, and must read back the same.
  if (BundleManifest::Parse(manifest.Write()) != manifest) throw std::logic_error("The manifest changes when stored.");
  for (const auto& bundle : manifest.Bundles) bundle.FileName();
  return 0;
}
