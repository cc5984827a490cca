#include "engine/device/KeyValueStore.h"

#include <atomic>
#include <filesystem>
#include <mutex>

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
/// The profile of a player who has every song of a large catalogue is some hundred kilobytes.
constexpr std::uintmax_t kMaxStoreSize = 16 << 20;

bool IsUtf8(std::string_view text) { return EncodeUtf8(DecodeUtf8(text)) == text; }

/// Whether anything at all, even a broken link, has the name.
bool IsThere(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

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
  /// Whether the file was there but damaged, rather than missing.
  bool WasDamaged() const { return wasDamaged_; }

  Entries Read() {
    try {
      Reading main = IsThere(path_) || !FileExists(copy_) ? ReadEntries(path_) : FromCopyAlone();
      if (main.IsWhole()) return std::move(main.Found);
      damaged_ = true;
      // What the damage spared is newer than the copy, which fills in the rest.
      const Reading copy = main.ParseFailed ? TryReadEntries(copy_) : Reading{};
      Entries entries = std::move(main.Found);
      const std::size_t fromMain = entries.size();
      entries.insert(copy.Found.begin(), copy.Found.end());
      Debug::LogWarning(fmt::format(
          "\"{}\" is damaged ({}). {} entries were recovered from it and {} from its last good copy; {} dropped.",
          path_.string(), main.Damage, fromMain, entries.size() - fromMain,
          main.Dropped == 0 ? "none was" : fmt::format("{} of the wrong kind were", main.Dropped)));
      Debug::Guard([this] { SetAsideIfDamaged(); });
      recovered_ = wasDamaged_ = true;
      return entries;
    } catch (const FileNotFoundError&) {
      // Nothing has been stored yet.
    } catch (const IoError& error) {
      // Behind a fault of the disk or of the rights the file may well be whole, so it must not be written over.
      Debug::LogError(fmt::format("\"{}\" cannot be read, so nothing is stored until the next start: {}",
                                  path_.string(), error.what()));
      unreadable_ = true;
    }
    return {};
  }

  /// Does nothing when that revision or a later one is on the disk already.
  void Write(const Entries& entries, std::uint64_t revision) {
    const std::scoped_lock lock(mutex_);
    if (revision <= written_) return;
    if (unreadable_) throw IoError(fmt::format("\"{}\" could not be read, so it is not written over.", path_.string()));
    Json::Object members;
    for (const auto& [key, value] : entries) members.emplace(key, value);
    const std::string text = Json(std::move(members)).Write(JsonStyle::Pretty);
    SetAsideIfDamaged();
    // The copy goes first, so that a crash between the two leaves at least one whole file of the latest content.
    ReplaceFile(copy_, text);
    ReplaceFile(path_, text);
    written_ = revision;
  }

  /// For the writes that nobody asked for, and so nobody would catch the failure of.
  void TryWrite(const Entries& entries, std::uint64_t revision) try {
    Write(entries, revision);
  } catch (const std::exception& error) {
    Debug::LogError(fmt::format("The latest changes are not saved. {}", error.what()));
  }

 private:
  /// What one file yielded.
  struct Reading {
    KeyValueStore::Entries Found;
    bool ParseFailed = false;
    std::size_t Dropped = 0;  ///< Entries whose value is no text.
    std::string Damage;

    bool IsWhole() const { return !ParseFailed && Dropped == 0; }
  };

  /// Every entry that precedes the first fault of the text, without those of the wrong kind. Throws `IoError` and
  /// `FileNotFoundError` when the file cannot be read at all.
  static Reading ReadEntries(const std::filesystem::path& path) {
    Reading reading;
    std::string text;
    try {
      text = ReadFile(path, kMaxStoreSize);
    } catch (const FormatError& error) {  // too large to be ours
      reading.ParseFailed = true;
      reading.Damage = error.what();
      return reading;
    }
    try {
      if (Trim(text).starts_with('[')) throw FormatError("It is an array");
      Json::ParseEachMember(text, [&](std::string_view key, const Json& value) {
        if (value.IsString() && IsUtf8(key)) {
          reading.Found.insert_or_assign(std::string(key), value.AsString());
        } else {
          ++reading.Dropped;
        }
      });
      if (reading.Dropped > 0) reading.Damage = "some values are no text";
    } catch (const FormatError& error) {
      reading.ParseFailed = true;
      reading.Damage = error.what();
    }
    return reading;
  }

  /// A crash between the two writes of a first save, or a hand that removed the file, leaves the copy alone.
  Reading FromCopyAlone() {
    Reading copy = TryReadEntries(copy_);
    Debug::LogWarning(fmt::format("\"{}\" is missing, so its last good copy is used.", path_.string()));
    recovered_ = true;
    return copy;
  }

  static Reading TryReadEntries(const std::filesystem::path& path) try {
    return ReadEntries(path);
  } catch (const std::exception&) {
    return {};
  }

  void SetAsideIfDamaged() {
    if (!damaged_) return;
    Debug::LogWarning(fmt::format("The damaged store is kept as \"{}\".", SetFileAside(path_).string()));
    damaged_ = false;
  }

  std::filesystem::path path_;
  std::filesystem::path copy_;
  std::mutex mutex_;
  std::atomic<std::uint64_t> written_ = 0;
  bool damaged_ = false;
  bool unreadable_ = false;
  bool recovered_ = false;
  bool wasDamaged_ = false;
};

KeyValueStore::KeyValueStore()
    : file_(std::make_shared<File>(Application::Get().DataFolder() / kFileName)),
      entries_(file_->Read()),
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

void KeyValueStore::Save() { file_->Write(entries_, revision_); }

// One write at a time, so that a slow disk gathers changes instead of jobs. A failed one is logged, and
// tried again at the next change, or after a while.
void KeyValueStore::SaveInBackground() {
  if (file_->Busy || file_->WrittenRevision() == revision_) return;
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
