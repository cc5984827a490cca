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
#include "base/text/Utf8.h"
#include "engine/host/Application.h"
#include "engine/host/Clock.h"

namespace pulselane {
namespace {

constexpr double kRetrySeconds = 5;

bool IsUtf8(std::string_view text) { return EncodeUtf8(DecodeUtf8(text)) == text; }

}  // namespace

/// The store's file, a JSON object of strings. The main thread and the pool both write through this.
class KeyValueStore::File {
 public:
  explicit File(std::filesystem::path path) : path_(std::move(path)) {}

  /// Set while a job on the pool is to write.
  std::atomic<bool> Busy = false;

  std::uint64_t WrittenRevision() const { return written_; }

  Entries Read() {
    try {
      Entries entries;
      const Json stored = Json::Parse(ReadFile(path_));
      for (const auto& [key, value] : stored.AsObject()) entries.emplace(key, value.AsString());
      return entries;
    } catch (const FileNotFoundError&) {
      // Nothing has been stored yet.
    } catch (const IoError& error) {
      // Behind a fault of the disk or of the rights the file may well be whole, so it must not be written over.
      Debug::LogError(fmt::format("\"{}\" cannot be read, so nothing is stored until the next start: {}",
                                  path_.string(), error.what()));
      unreadable_ = true;
    } catch (const Error& error) {
      Debug::LogError(
          fmt::format("\"{}\" cannot be read, so the store starts empty: {}", path_.string(), error.what()));
      damaged_ = true;
      Debug::Guard([this] { SetAsideIfDamaged(); });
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
    SetAsideIfDamaged();
    ReplaceFile(path_, Json(std::move(members)).Write(JsonStyle::Pretty));
    written_ = revision;
  }

  /// For the writes that nobody asked for, and so nobody would catch the failure of.
  void TryWrite(const Entries& entries, std::uint64_t revision) try {
    Write(entries, revision);
  } catch (const std::exception& error) {
    Debug::LogError(fmt::format("The latest changes are not saved. {}", error.what()));
  }

 private:
  void SetAsideIfDamaged() {
    if (!damaged_) return;
    Debug::LogWarning(fmt::format("The unreadable store is kept as \"{}\".", SetFileAside(path_).string()));
    damaged_ = false;
  }

  std::filesystem::path path_;
  std::mutex mutex_;
  std::atomic<std::uint64_t> written_ = 0;
  bool damaged_ = false;
  bool unreadable_ = false;
};

KeyValueStore::KeyValueStore()
    : file_(std::make_shared<File>(Application::Get().DataFolder() / kFileName)),
      entries_(file_->Read()),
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
