#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Event.h"

namespace pulselane {

/// Texts by key that survive a restart, in one file of the data folder. Main thread only.
///
/// The changes of a frame are written together, off the main thread, by replacing atomically a last good copy beside
/// the file and then the file; pausing and quitting wait for the write. Of a damaged file every entry that can still be
/// read is kept: one whose value is no text, or whose key is given twice, is taken from the copy, and one whose text
/// breaks off yields what precedes the damage, with the rest taken from the copy. A missing file is taken from the
/// copy. The damaged one of the two is set aside under another name, never to be read again, with a warning of what
/// was recovered, and what was recovered is written at once. A file that cannot be read at all, or is no regular file,
/// is left where it is and nothing is stored until the next start; the entries are then the copy's. So is a copy that
/// cannot be read while the file is missing or damaged, or holds a value that proves damaged. What stands in the
/// copy's place and is no file, such as a folder, is no copy: it is set aside, and a copy that cannot be written never
/// stops the write of the file.
class KeyValueStore {
 public:
  static constexpr std::string_view kFileName = "store.json";
  /// The last good copy, in the same folder.
  static constexpr std::string_view kCopyName = "store.json.last";

  KeyValueStore();
  ~KeyValueStore();
  static KeyValueStore& Get();

  bool HasKey(std::string_view key) const { return entries_.contains(key); }
  std::optional<std::string> GetString(std::string_view key) const;
  /// Throws ArgumentError unless both are UTF-8.
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);

  /// Whether the file was damaged when the store was made, so that some entries may have been lost.
  bool WasDamaged() const;

  /// Whether a file was in the way that could not be read, so that nothing is stored until the next start.
  bool IsUnreadable() const;

  /// For a value that proves damaged to whoever decodes it: the value that the last good copy held at the start, if it
  /// differed and `isWhole` accepts it, which then replaces the damaged one. Nothing otherwise, and nothing the second
  /// time. When the copy could not be read it may hold the value whole, so nothing is stored from then on.
  std::optional<std::string> TakeFromCopy(std::string_view key, const std::function<bool(std::string_view)>& isWhole);

  /// Returns once every change is on the disk. Throws IoError when it cannot be.
  void Save();

  /// Raised on the main thread when a change could not be written. The later tries of that change raise nothing.
  Event<> SaveFailed;

 private:
  using Entries = std::map<std::string, std::string, std::less<>>;
  class File;

  void SaveInBackground();

  std::shared_ptr<File> file_;
  Entries entries_;
  Entries copied_;              // The copy's values that differ from the file's, as they were at the start.
  std::uint64_t revision_ = 0;  // Counts the changes; a recovered file counts as one.
  std::uint64_t attempted_ = 0;
  std::uint64_t reported_ = 0;
  double retryAt_ = 0;

  Subscription frame_;
  Subscription pause_;
};

}  // namespace pulselane
