#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/Bytes.h"

namespace pulselane {

/// The whole content of a file. Throws `FileNotFoundError` when it is missing and `IoError` for other failures.
std::string ReadFile(const std::filesystem::path& path);
Bytes ReadFileBytes(const std::filesystem::path& path);

/// Creates or replaces a file, and its folder when that is missing. After a failure, a crash or a power cut the file
/// holds either all of the old content or all of the new. Throws `IoError`.
void ReplaceFile(const std::filesystem::path& path, std::string_view content);
void ReplaceFile(const std::filesystem::path& path, ByteSpan content);

/// Adds to the end of a file, creating it when it is missing. Throws `IoError`.
void AppendToFile(const std::filesystem::path& path, std::string_view content);

/// `ReplaceFile` for content that arrives in pieces. They go to the target's name plus ".tmp", or to a numbered name
/// while that is in use, so several replacements of one target may run at once. Without `Commit` the target is
/// untouched and nothing is left behind.
class FileReplacement {
 public:
  explicit FileReplacement(std::filesystem::path target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void Write(std::string_view content);
  /// Flushes the content to the disk and moves it onto the target in one step.
  void Commit();

 private:
  std::filesystem::path target_;
  std::string temporary_;  ///< Empty once committed.
  int descriptor_ = -1;
};

/// Whether a name from outside, appended to a folder, names something inside it: it is relative, is not empty, and
/// has no ".." part, backslash or zero byte.
bool StaysInsideFolder(std::string_view relativeName);

/// `folder / relativeName`. Throws `ArgumentError` unless the name stays inside the folder.
std::filesystem::path PathInside(const std::filesystem::path& folder, std::string_view relativeName);

/// The folder of the running program.
std::filesystem::path ExecutableFolder();

}  // namespace pulselane
