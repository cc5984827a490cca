#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Error.h"

namespace pulselane {

/// A fresh, empty folder that is removed with its content when this goes.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string name = std::filesystem::temp_directory_path() / "pulselane-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) throw IoError("Could not create a temporary folder.");
    path_ = name;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace pulselane
