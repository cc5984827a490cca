#include "base/files/Files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "base/Error.h"

namespace pulselane {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;
constexpr std::size_t kPieceSize = 32768;

[[noreturn]] void ThrowFileError(std::string_view action, const fs::path& path, int code = errno) {
  const std::string message =
      fmt::format("Could not {} \"{}\": {}", action, path.native(), std::generic_category().message(code));
  if (code == ENOENT) throw FileNotFoundError(message);
  throw IoError(message);
}

/// A file that is open for the length of a scope.
class OpenFile {
 public:
  OpenFile(const fs::path& path, int flags) : descriptor_(::open(path.c_str(), flags | O_CLOEXEC, kNewFileMode)) {
    if (descriptor_ < 0) ThrowFileError("open", path);
  }
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  ~OpenFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int Descriptor() const { return descriptor_; }
  int Release() { return std::exchange(descriptor_, -1); }

 private:
  int descriptor_;
};

/// Fills as much of the buffer as one read gives; 0 at the end of the file.
std::size_t ReadSome(int descriptor, void* buffer, std::size_t size, const fs::path& path) {
  while (true) {
    const ssize_t count = ::read(descriptor, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) ThrowFileError("read", path);
  }
}

[[noreturn]] void ThrowTooLarge(const fs::path& path, std::uintmax_t maxSize) {
  throw FormatError(
      fmt::format("\"{}\" holds more than the {} bytes that such a file may have", path.native(), maxSize));
}

template <class Buffer>
Buffer ReadAll(const fs::path& path, std::uintmax_t maxSize) {
  const int descriptor = OpenRegularFile(path, maxSize);
  const OpenFile file(descriptor);
  struct stat status {};
  if (::fstat(file.Descriptor(), &status) != 0) ThrowFileError("read", path);

  // The size is only a hint: system files report none, and a file may grow while it is read. The spare byte lets the
  // read that finds the end fit.
  const std::uintmax_t hint = std::min<std::uintmax_t>(static_cast<std::uintmax_t>(status.st_size), maxSize);
  Buffer content(static_cast<std::size_t>(hint) + 1, 0);
  std::size_t filled = 0;
  while (const std::size_t count = ReadSome(file.Descriptor(), &content[filled], content.size() - filled, path)) {
    filled += count;
    if (filled > maxSize) ThrowTooLarge(path, maxSize);
    if (filled == content.size()) {
      content.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(std::max(filled * 2, kPieceSize), maxSize + 1)));
    }
  }
  content.resize(filled);
  return content;
}

void WriteAll(int descriptor, std::string_view content, const fs::path& path) {
  while (!content.empty()) {
    const ssize_t count = ::write(descriptor, content.data(), content.size());
    if (count >= 0) {
      content.remove_prefix(static_cast<std::size_t>(count));
    } else if (errno != EINTR) {
      ThrowFileError("write", path);
    }
  }
}

/// Makes a rename durable. The new content is in place by now, so a file system that refuses is no failure.
void FlushFolder(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

/// Opens and locks an empty temporary file, or gives -1 when the name is taken: by another writer, or by whatever
/// stands there and is no regular file that we may write (a folder, a link, a FIFO, a file of another user). The lock
/// ends with its process, so what a crash left behind is taken over.
int ClaimTemporary(const std::string& name, const fs::path& target) {
  // Without O_NONBLOCK, opening a FIFO for writing waits for a reader that may never come.
  const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kNewFileMode);
  if (descriptor < 0) {
    if (IsThere(name)) return -1;
    ThrowFileError("write", target);
  }
  const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  // The last holder may have moved or removed the file between our opening and our locking it.
  struct stat opened {};
  struct stat named {};
  if (!held && ::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && ::stat(name.c_str(), &named) == 0 &&
      opened.st_ino == named.st_ino && (named.st_size == 0 || ::ftruncate(descriptor, 0) == 0)) {
    // Writes to a regular file never block, but the flag would be inherited by whoever the descriptor is handed to.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
  }
  ::close(descriptor);
  return -1;
}

/// Whether a name is that of a temporary file of `FileReplacement`: "<target>.tmp" or "<target>.<number>.tmp".
bool IsTemporaryOf(std::string_view name, std::string_view target) {
  if (!name.starts_with(target) || !name.ends_with(".tmp")) return false;
  std::string_view middle = name.substr(target.size(), name.size() - target.size() - 4);
  if (middle.empty()) return true;
  if (!middle.starts_with('.') || middle.size() < 2) return false;
  return std::ranges::all_of(middle.substr(1), [](char c) { return c >= '0' && c <= '9'; });
}

/// Removes a temporary file unless a live writer holds its lock. What no writer of ours can hold goes too: a link, a
/// FIFO, a device, a file that this user may not open. A folder is set aside, as it may hold what someone put there.
void RemoveIfAbandoned(const fs::path& temporary) {
  struct stat named {};
  if (::lstat(temporary.c_str(), &named) != 0) return;
  if (S_ISDIR(named.st_mode)) {
    try {
      SetFileAside(temporary);
    } catch (const IoError&) {
      // Then the writers take the next name.
    }
    return;
  }
  // Any descriptor can take the lock, so a file of another user that we may read is tested as well as our own.
  const int descriptor =
      S_ISREG(named.st_mode) ? ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
  struct stat opened {};
  if (descriptor < 0 ||
      (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)) {
    ::unlink(temporary.c_str());
  }
  if (descriptor >= 0) ::close(descriptor);
}

}  // namespace

void RemoveLeftoverTemporaries(const fs::path& target) {
  std::error_code error;
  for (fs::directory_iterator entry(FolderOf(target), error); !error && entry != fs::directory_iterator();
       entry.increment(error)) {
    if (IsTemporaryOf(entry->path().filename().native(), target.filename().native())) RemoveIfAbandoned(*entry);
  }
}

void RemoveLeftoverTemporariesIn(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
       entry.increment(error)) {
    if (entry->path().extension() == ".tmp") RemoveIfAbandoned(*entry);
  }
}

std::string ReadFile(const fs::path& path, std::uintmax_t maxSize) { return ReadAll<std::string>(path, maxSize); }

Bytes ReadFileBytes(const fs::path& path, std::uintmax_t maxSize) { return ReadAll<Bytes>(path, maxSize); }

int OpenRegularFile(const fs::path& path, std::uintmax_t maxSize) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  OpenFile file(path, O_RDONLY | O_NONBLOCK);
  struct stat status {};
  if (::fstat(file.Descriptor(), &status) != 0) ThrowFileError("read", path);
  if (!S_ISREG(status.st_mode)) throw IoError(fmt::format("\"{}\" is not a regular file", path.native()));
  if (static_cast<std::uintmax_t>(status.st_size) > maxSize) ThrowTooLarge(path, maxSize);
  // Reads of a regular file never block, but the flag would be inherited by whoever the descriptor is handed to.
  ::fcntl(file.Descriptor(), F_SETFL, ::fcntl(file.Descriptor(), F_GETFL) & ~O_NONBLOCK);
  return file.Release();
}

void ReplaceFile(const fs::path& path, std::string_view content) {
  FileReplacement replacement(path);
  replacement.Write(content);
  replacement.Commit();
}

void ReplaceFile(const fs::path& path, ByteSpan content) { ReplaceFile(path, AsText(content)); }

void AppendToFile(const fs::path& path, std::string_view content) {
  // Without O_NONBLOCK, a FIFO in the file's place would hold the caller until a reader came.
  const OpenFile file(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK);
  struct stat status {};
  if (::fstat(file.Descriptor(), &status) != 0) ThrowFileError("write", path);
  if (!S_ISREG(status.st_mode)) throw IoError(fmt::format("\"{}\" is not a regular file", path.native()));
  WriteAll(file.Descriptor(), content, path);
}

void CopyFile(const fs::path& from, const fs::path& to) {
  const OpenFile source(OpenRegularFile(from));
  FileReplacement replacement(to);
  std::array<char, kPieceSize> piece{};
  while (const std::size_t count = ReadSome(source.Descriptor(), piece.data(), piece.size(), from)) {
    replacement.Write({piece.data(), count});
  }
  replacement.Commit();
}

FileReplacement::FileReplacement(fs::path target) : target_(std::move(target)) {
  CreateFolder(FolderOf(target_));

  // Each name that is passed over stands in the folder, so the walk ends; the bound is for a folder that is filled as
  // fast as it is walked.
  constexpr int kMostNames = 1000;
  for (int attempt = 1; descriptor_ < 0; ++attempt) {
    if (attempt > kMostNames) ThrowFileError("write", target_, EEXIST);
    temporary_ = attempt == 1 ? target_.native() + ".tmp" : fmt::format("{}.{}.tmp", target_.native(), attempt);
    descriptor_ = ClaimTemporary(temporary_, target_);
  }

  // A file that its owner made private stays private, but what we write we can read back: a file left without rights
  // would otherwise stay unreadable through every later replacement. What is no regular file, such as a link to a
  // device, lends none of its rights.
  if (struct stat old{}; ::lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(descriptor_, (old.st_mode & ACCESSPERMS) | S_IRUSR | S_IWUSR);
  }
}

FileReplacement::~FileReplacement() {
  // The name goes first, while the lock still says that it is ours.
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  ::close(descriptor_);
}

void FileReplacement::Write(std::string_view content) {
  if (temporary_.empty()) throw InvalidOperationError("The replacement has already been committed.");
  WriteAll(descriptor_, content, target_);
}

void FileReplacement::Commit() {
  if (::fsync(descriptor_) != 0) ThrowFileError("write", target_);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) ThrowFileError("replace", target_);
  temporary_.clear();
  FlushFolder(FolderOf(target_));
}

FolderContent ListFolder(const fs::path& folder) {
  FolderContent content;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
       entry.increment(error)) {
    std::error_code unreadable;
    if (!entry->is_directory(unreadable)) {
      content.Files.push_back(*entry);
    } else if (!entry->is_symlink(unreadable)) {
      content.Folders.push_back(*entry);
    }
  }
  if (error) ThrowFileError("list", folder, error.value());
  std::ranges::sort(content.Files);
  std::ranges::sort(content.Folders);
  return content;
}

bool FileExists(const fs::path& path) {
  std::error_code unreadable;
  return fs::is_regular_file(path, unreadable);
}

bool IsThere(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

bool FolderExists(const fs::path& path) {
  std::error_code unreadable;
  return fs::is_directory(path, unreadable);
}

void CreateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) ThrowFileError("create the folder", folder, error.value());
}

void RemovePath(const fs::path& path) {
  std::error_code error;
  fs::remove_all(path, error);
  if (error) ThrowFileError("remove", path, error.value());
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : "."; }

void RequireFolder(const fs::path& folder) {
  if (!FolderExists(folder)) ThrowFileError("open the folder", folder, ENOENT);
}

std::uintmax_t RoomIn(const fs::path& folder) {
  std::error_code error;
  if (!fs::exists(folder, error) && FolderOf(folder) != folder) return RoomIn(FolderOf(folder));
  if (!FolderExists(folder) || ::access(folder.c_str(), W_OK) != 0) return 0;
  struct statvfs disk {};
  if (::statvfs(folder.c_str(), &disk) != 0) return 0;
  // A file system that counts its names at all (some report none) is full once they are nearly gone.
  constexpr fsblkcnt_t kFewestNames = 16;
  if (disk.f_files > 0 && disk.f_favail < kFewestNames) return 0;
  std::uintmax_t room = std::uintmax_t{disk.f_bavail} * disk.f_frsize;
  // A limit of the size of each file ends every write beyond it, as a full disk does.
  if (rlimit limit{}; ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    room = std::min<std::uintmax_t>(room, limit.rlim_cur);
  }
  return room;
}

std::filesystem::path SetFileAside(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path aside = path.string() + ".damaged";
  for (int number = 2; IsThere(aside); ++number) {
    aside = fmt::format("{}.damaged-{}", path.string(), number);
  }
  std::filesystem::rename(path, aside, error);
  if (error) throw IoError(fmt::format("Could not set \"{}\" aside: {}", path.string(), error.message()));
  return aside;
}

bool StaysInsideFolder(std::string_view relativeName) {
  constexpr std::string_view kForbidden("\\\0", 2);
  if (relativeName.empty() || relativeName.find_first_of(kForbidden) != std::string_view::npos) return false;
  const fs::path path(relativeName);
  return path.is_relative() && std::find(path.begin(), path.end(), "..") == path.end();
}

fs::path PathInside(const fs::path& folder, std::string_view relativeName) {
  if (!StaysInsideFolder(relativeName)) {
    throw ArgumentError(fmt::format("\"{}\" is not a name inside \"{}\".", relativeName, folder.native()));
  }
  return folder / relativeName;
}

fs::path ExecutableFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

}  // namespace pulselane
