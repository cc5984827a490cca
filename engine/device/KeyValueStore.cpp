#include "engine/device/KeyValueStore.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/Global.h"
#include "base/async/ThreadPool.h"
#include "base/files/Files.h"
#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "base/text/Utf8.h"
#include "engine/host/Application.h"
#include "engine/host/Clock.h"

namespace pulselane {
namespace {

constexpr double kRetrySeconds = 5;
/// The profile of a player who has every song of a large catalogue is some hundred kilobytes; more is none of ours.
constexpr std::uintmax_t kMaxStoreSize = std::uintmax_t{16} << 20;

bool IsUtf8(std::string_view text) { return EncodeUtf8(DecodeUtf8(text)) == text; }

}  // namespace

/// The store's file, a JSON object of strings, and its last good copy. The main thread and the pool both write through
/// this.
class KeyValueStore::File {
 public:
  explicit File(std::filesystem::path path) : path_(std::move(path)), copy_(path_.parent_path() / kCopyName) {}

  /// Set while a job on the pool is to write.
  std::atomic<bool> Busy = false;

  std::uint64_t WrittenRevision() const { return written_; }

  /// Whether what `Read` gave differs from the file, which must then be written anew.
  bool WasRecovered() const { return recovered_; }
  /// Whether the file or its copy was there but damaged, rather than missing.
  bool WasDamaged() const { return wasDamaged_; }
  void NoteDamage() { wasDamaged_ = true; }
  /// Whether a file was there that could not be read, so that nothing is written over it.
  bool IsUnreadable() const { return unreadable_; }
  /// For damage that is found once the files have been read: an unreadable copy may hold whole what was damaged, so
  /// from now on nothing is written over it.
  void StopIfTheCopyIsUnreadable(std::string_view key) {
    const std::scoped_lock lock(mutex_);
    if (!copyUnreadable_ || unreadable_) return;
    unreadable_ = true;
    unreadablePath_ = copy_;
    Debug::LogWarning(
        fmt::format("\"{}\" cannot be read and may hold the damaged value of \"{}\" whole, so nothing "
                    "is stored until the next start.",
                    copy_.string(), key));
  }
  /// The values that the copy held where they differ from those read.
  Entries TakeCopiedEntries() { return std::move(copied_); }

  Entries Read() {
    RemoveLeftoverTemporaries(path_);
    RemoveLeftoverTemporaries(copy_);
    Reading main = ReadEntries(path_);
    Reading copy = ReadEntries(copy_);
    if (copy.InTheWay) {
      // A folder, a FIFO or a link in the copy's place holds no store, so it stands for a missing copy; it is set aside
      // at the first write, as it would stop every write of the copy.
      copyInTheWay_ = true;
      copy = Reading{.Missing = true};
    }
    copyUnreadable_ = copy.Unreadable;
    if (main.Unreadable || (copy.Unreadable && !main.IsWhole())) {
      // Behind a fault of the disk or of the rights the file may well be whole, so it must not be written over.
      const Reading& odd = main.Unreadable ? main : copy;
      unreadable_ = true;
      unreadablePath_ = main.Unreadable ? path_ : copy_;
      Debug::LogWarning(fmt::format("\"{}\" cannot be read, so nothing is stored until the next start: {}{}",
                                    (main.Unreadable ? path_ : copy_).string(), odd.Damage,
                                    main.Unreadable && copy.IsUsable() ? ". Its last good copy is played." : ""));
      return main.Unreadable ? (copy.IsUsable() ? std::move(copy.Found) : Entries{}) : std::move(main.Found);
    }
    if (main.Missing) {
      if (copy.Missing) return {};  // nothing has been stored yet
      // A crash between the two writes of a first save, or a hand that removed the file, leaves the copy alone.
      Debug::LogWarning(fmt::format("\"{}\" is missing, so its last good copy is used.", path_.string()));
      recovered_ = true;
      if (!copy.IsWhole()) {
        damaged_ = copy_;
        ReportDamage(copy, copy_, copy.Found.size(), std::nullopt);
      }
      return std::move(copy.Found);
    }
    if (main.IsWhole()) {
      if (copy.IsUsable()) KeepDifferences(copy.Found, main.Found);
      return std::move(main.Found);
    }
    damaged_ = path_;
    // What the damage spared is newer than the copy, which fills in the rest and gives back what was damaged.
    Entries entries = std::move(main.Found);
    const std::size_t fromMain = entries.size() - main.DamagedKeys.size();
    for (auto& [key, value] : copy.Found) {
      if (!entries.contains(key) || main.DamagedKeys.contains(key)) entries.insert_or_assign(key, std::move(value));
    }
    ReportDamage(main, path_, fromMain, entries.size() - fromMain);
    return entries;
  }

  /// Does nothing when that revision or a later one is on the disk already.
  void Write(const Entries& entries, std::uint64_t revision) {
    const std::scoped_lock lock(mutex_);
    if (revision <= written_) return;
    if (unreadable_) {
      throw IoError(fmt::format("\"{}\" could not be read, so the store is not written.", unreadablePath_.string()));
    }
    Json::Object members;
    for (const auto& [key, value] : entries) members.emplace(key, value);
    const std::string text = Json(std::move(members)).Write(JsonStyle::Pretty);
    SetAsideIfDamaged();
    // The copy goes first, so that a crash between the two leaves at least one whole file of the latest content. A
    // copy that cannot be written costs the copy alone: the file is replaced atomically all the same.
    try {
      ClearTheCopysPlace();
      ReplaceFile(copy_, text);
      copyFailed_ = false;
    } catch (const IoError& error) {
      if (!std::exchange(copyFailed_, true)) {
        Debug::LogWarning(fmt::format("The last good copy is not updated, but the store is. {}", error.what()));
      }
    }
    ReplaceFile(path_, text);
    written_ = revision;
  }

  /// For the writes that nobody asked for, and so nobody would catch the failure of. What cannot be written is not
  /// tried, and was told at the start.
  void TryWrite(const Entries& entries, std::uint64_t revision) try {
    if (!unreadable_) Write(entries, revision);
  } catch (const std::exception& error) {
    Debug::LogError(fmt::format("The latest changes are not saved. {}", error.what()));
  }

 private:
  /// What one file yielded.
  struct Reading {
    KeyValueStore::Entries Found;
    bool Missing = false;
    bool Unreadable = false;
    /// What stands there is no regular file, nor a link to one: it cannot be a store.
    bool InTheWay = false;
    bool ParseFailed = false;
    std::size_t Dropped = 0;  ///< Entries whose value is no text.
    /// Keys given twice, whose value cannot be trusted.
    std::set<std::string, std::less<>> DamagedKeys;
    std::string Damage;

    bool IsWhole() const { return !Missing && !Unreadable && !ParseFailed && Dropped == 0 && DamagedKeys.empty(); }
    bool IsUsable() const { return !Missing && !Unreadable; }
  };

  /// Every entry that precedes the first fault of the text, without those of the wrong kind.
  static Reading ReadEntries(const std::filesystem::path& path) {
    Reading reading;
    std::string text;
    try {
      text = ReadFile(path, kMaxStoreSize);
    } catch (const FileNotFoundError&) {
      reading.Missing = !IsThere(path);  // a link that leads nowhere is no store either
      reading.Unreadable = reading.InTheWay = !reading.Missing;
      reading.Damage = "it is a broken link";
      return reading;
    } catch (const FormatError& error) {  // too large to be ours
      reading.ParseFailed = true;
      reading.Damage = error.what();
      return reading;
    } catch (const IoError& error) {
      reading.Missing = !IsThere(path);  // as when a file stands where the folder should be
      reading.Unreadable = !reading.Missing;
      reading.InTheWay = reading.Unreadable && !FileExists(path);
      reading.Damage = error.what();
      return reading;
    }
    try {
      if (Trim(text).starts_with('[')) throw FormatError("It is an array");
      Json::ParseEachMember(text, [&](std::string_view key, const Json& value) {
        if (reading.Found.contains(key)) {
          reading.DamagedKeys.emplace(key);
        } else if (value.IsString() && IsUtf8(key)) {
          reading.Found.emplace(std::string(key), value.AsString());
        } else {
          ++reading.Dropped;
        }
      });
      if (reading.Dropped > 0) reading.Damage = "some values are no text";
      if (!reading.DamagedKeys.empty()) reading.Damage = "some keys are given twice";
    } catch (const FormatError& error) {
      reading.ParseFailed = true;
      reading.Damage = error.what();
    }
    return reading;
  }

  /// Without `fromCopy` the damaged file is the copy itself, which has no copy of its own.
  void ReportDamage(const Reading& reading, const std::filesystem::path& path, std::size_t fromIt,
                    std::optional<std::size_t> fromCopy) {
    Debug::LogWarning(
        fromCopy
            ? fmt::format("\"{}\" is damaged ({}). {} entries were recovered from it and {} from its last good copy.",
                          path.string(), reading.Damage, fromIt, *fromCopy)
            : fmt::format("\"{}\" is damaged ({}). {} entries were recovered from it.", path.string(), reading.Damage,
                          fromIt));
    Debug::Guard([this] { SetAsideIfDamaged(); });
    recovered_ = wasDamaged_ = true;
  }

  /// A value that reads as text may still prove damaged to whoever decodes it; the copy may then hold it whole.
  void KeepDifferences(Entries& copied, const Entries& read) {
    for (auto& [key, value] : copied) {
      const auto found = read.find(key);
      if (found != read.end() && found->second != value) copied_.emplace(key, std::move(value));
    }
  }

  void ClearTheCopysPlace() {
    if (!std::exchange(copyInTheWay_, false) || !IsThere(copy_) || FileExists(copy_)) return;
    Debug::LogWarning(
        fmt::format("What stood in the place of the last good copy is kept as \"{}\".", SetFileAside(copy_).string()));
  }

  void SetAsideIfDamaged() {
    if (!damaged_) return;
    if (IsThere(*damaged_)) {
      Debug::LogWarning(fmt::format("The damaged store is kept as \"{}\".", SetFileAside(*damaged_).string()));
    }
    damaged_.reset();
  }

  std::filesystem::path path_;
  std::filesystem::path copy_;
  std::mutex mutex_;
  std::atomic<std::uint64_t> written_ = 0;
  std::optional<std::filesystem::path> damaged_;  ///< The file to set aside before the next write.
  Entries copied_;
  std::atomic<bool> unreadable_ = false;
  std::filesystem::path unreadablePath_;
  bool copyUnreadable_ = false;
  bool copyInTheWay_ = false;
  bool copyFailed_ = false;
  bool recovered_ = false;
  bool wasDamaged_ = false;
};

KeyValueStore::KeyValueStore()
    : file_(std::make_shared<File>(Application::Get().DataFolder() / kFileName)),
      entries_(file_->Read()),
      copied_(file_->TakeCopiedEntries()),
      revision_(file_->WasRecovered() ? 1 : 0),
      frame_(Application::Get().Subscribe(FramePhase::EndOfFrame, [this] { SaveInBackground(); })),
      pause_(Application::Get().PauseChanged.Add([this](bool paused) {
        if (paused) file_->TryWrite(entries_, revision_);
      })) {}

KeyValueStore::~KeyValueStore() { file_->TryWrite(entries_, revision_); }

KeyValueStore& KeyValueStore::Get() { return Global<KeyValueStore>::Get(); }

std::optional<std::string> KeyValueStore::GetString(std::string_view key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? std::nullopt : std::optional(found->second);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (!IsUtf8(key) || !IsUtf8(value)) throw ArgumentError("The store holds only UTF-8 text.");
  if (GetString(key) == value) return;
  entries_.insert_or_assign(std::string(key), value);
  ++revision_;
}

void KeyValueStore::DeleteKey(std::string_view key) { revision_ += entries_.erase(std::string(key)); }

bool KeyValueStore::WasDamaged() const { return file_->WasDamaged(); }

bool KeyValueStore::IsUnreadable() const { return file_->IsUnreadable(); }

std::optional<std::string> KeyValueStore::TakeFromCopy(std::string_view key,
                                                       const std::function<bool(std::string_view)>& isWhole) {
  file_->NoteDamage();
  const auto found = copied_.find(key);
  if (found == copied_.end()) {
    file_->StopIfTheCopyIsUnreadable(key);
    return std::nullopt;
  }
  std::string value = std::move(found->second);
  copied_.erase(found);
  if (!isWhole(value)) return std::nullopt;
  Debug::LogWarning(fmt::format("The damaged value of \"{}\" is taken from the last good copy.", key));
  entries_.insert_or_assign(std::string(key), value);
  ++revision_;
  return value;
}

void KeyValueStore::Save() { file_->Write(entries_, revision_); }

// One write at a time, so that a slow disk gathers changes instead of jobs. A failed one is logged, and
// tried again at the next change, or after a while.
void KeyValueStore::SaveInBackground() {
  if (file_->IsUnreadable() || file_->Busy || file_->WrittenRevision() == revision_) return;
  if (file_->WrittenRevision() < attempted_ && std::exchange(reported_, attempted_) != attempted_) SaveFailed.Invoke();
  if (attempted_ == revision_ && Clock::RealTime() < retryAt_) return;
  attempted_ = revision_;
  retryAt_ = Clock::RealTime() + kRetrySeconds;
  file_->Busy = true;
  ThreadPool::Get().Run([file = file_, entries = entries_, revision = revision_] {
    file->TryWrite(entries, revision);
    file->Busy = false;
  });
}

}  // namespace pulselane
