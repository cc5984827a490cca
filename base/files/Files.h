#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Bytes.h"

namespace pulselane {

/// The most that a reader takes by default, so that a file without an end, or one put in the way, cannot use up the
/// memory: enough for a song of an hour. The layers above hold tighter limits for their own kinds of file.
inline constexpr std::uintmax_t kMaxReadSize = std::uintmax_t{256} << 20;

/// The whole content of a regular file. The file is opened without blocking, so a FIFO or a device in its place is
/// refused at once instead of holding the caller. Throws `FileNotFoundError` when it is missing, `FormatError` when it
/// holds more than `maxSize` bytes, and `IoError` for other failures, such as a path that is no regular file.
std::string ReadFile(const std::filesystem::path& path, std::uintmax_t maxSize = kMaxReadSize);
Bytes ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxSize = kMaxReadSize);

/// The descriptor of a regular file that `ReadFile` would read, opened for reading; the caller closes it. Throws as
/// `ReadFile` does.
int OpenRegularFile(const std::filesystem::path& path, std::uintmax_t maxSize = kMaxReadSize);

/// Creates or replaces a file, and its folder when that is missing. After a failure, a crash or a power cut the file
/// holds either all of the old content or all of the new. Throws `IoError`.
void ReplaceFile(const std::filesystem::path& path, std::string_view content);
void ReplaceFile(const std::filesystem::path& path, ByteSpan content);

/// Adds to the end of a file, creating it when it is missing. Throws `IoError`, also at once for a FIFO or a device.
void AppendToFile(const std::filesystem::path& path, std::string_view content);

/// `ReplaceFile` with the content of another file, which is never held in memory as a whole.
void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);

/// `ReplaceFile` for content that arrives in pieces. They go to the target's name plus ".tmp", or to a numbered name
/// while that is in use or taken by what this user cannot write (a folder, a link, a FIFO, a file of another user), so
/// several replacements of one target may run at once and nothing in the way holds them. The temporary file is opened
/// without blocking. Without `Commit` the target is untouched and nothing is left behind.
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

/// Removes what a `FileReplacement` of `target` left behind when its process ended before the end, and what another
/// process is still writing stays. Whatever else has such a name and cannot be opened goes too, and a folder is set
/// aside. Gives no error.
void RemoveLeftoverTemporaries(const std::filesystem::path& target);
/// The same for every target in a folder.
void RemoveLeftoverTemporariesIn(const std::filesystem::path& folder);

/// What a folder holds directly, sorted by name. Links to folders are left out, so a walk down the tree always ends.
struct FolderContent {
  std::vector<std::filesystem::path> Files;
  std::vector<std::filesystem::path> Folders;
};

/// Throws `FileNotFoundError` when the folder is missing and `IoError` for other failures.
FolderContent ListFolder(const std::filesystem::path& folder);

/// These are false too for a path that cannot be examined.
bool FileExists(const std::filesystem::path& path);
/// Whether anything at all has the name, even a link that leads nowhere.
bool IsThere(const std::filesystem::path& path);
bool FolderExists(const std::filesystem::path& path);

/// Creates a folder and its parents where they are missing. Throws `IoError`.
void CreateFolder(const std::filesystem::path& folder);
/// Removes a file, or a folder with all that it holds, if it is there. Throws `IoError`.
void RemovePath(const std::filesystem::path& path);

/// The folder that holds a file: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path);
/// Throws `FileNotFoundError` unless the folder exists.
void RequireFolder(const std::filesystem::path& folder);

/// How many bytes this user can still write into a folder, which need not exist yet. 0 when it is read-only or its file
/// system is nearly out of names; no more than the limit of a file's size, when the process has one.
std::uintmax_t RoomIn(const std::filesystem::path& folder);

/// Renames a damaged file to "<name>.damaged", with a number added when that is taken, so that it is out of the way
/// but not lost. Returns the new path. Throws `IoError`.
std::filesystem::path SetFileAside(const std::filesystem::path& path);

/// Whether a name from outside, appended to a folder, names something inside it: it is relative, is not empty, and
/// has no ".." part, backslash or zero byte.
bool StaysInsideFolder(std::string_view relativeName);

/// `folder / relativeName`. Throws `ArgumentError` unless the name stays inside the folder.
std::filesystem::path PathInside(const std::filesystem::path& folder, std::string_view relativeName);

/// The folder of the running program.
std::filesystem::path ExecutableFolder();

}  // namespace pulselane
