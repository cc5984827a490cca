#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

struct zip;

namespace pulselane {

/// A zip archive in memory. Its files are read by name and never unpacked to a disk. Any thread may read.
class ZipArchive {
 public:
  /// Throws `FormatError` when the bytes are no zip archive.
  explicit ZipArchive(std::string bytes);
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ~ZipArchive();

  /// The archive of these names and contents. The same files always give the same bytes.
  static std::string Pack(const std::map<std::string, std::string>& files);

  /// Throws `FormatError` when the file is missing, damaged or absurdly large.
  std::string Read(const std::string& name) const;

 private:
  const std::string bytes_;
  zip* archive_;
  mutable std::mutex mutex_;
};

}  // namespace pulselane
