/*
 * Reads a named file from the first listed folder that has it, after turning away names that lead
 * outside.
 */
#include "engine/assets/AssetSource.h"

#include "base/files/Files.h"

namespace pulselane {

std::optional<std::string> FolderSource::Read(const std::string& name) const {
  if (!StaysInsideFolder(name)) return std::nullopt;
  for (const auto& folder : folders_) {
    if (const auto file = folder / name; FileExists(file)) return ReadFile(file);
  }
  return std::nullopt;
}

}  // namespace pulselane
