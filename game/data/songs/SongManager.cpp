#include "game/data/songs/SongManager.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/files/Files.h"
#include "base/text/Strings.h"
#include "engine/host/Application.h"
#include "engine/host/Clock.h"
#include "engine/net/WebRequest.h"
#include "framework/asynchronous/Await.h"
#include "framework/asynchronous/MulResult.h"
#include "framework/core/FApplication.h"
#include "framework/execution/Executors.h"
#include "framework/services/download/FileDownloader.h"
#include "framework/services/log/Log.h"
#include "game/data/FailureToast.h"
#include "game/data/GameConfig.h"
#include "game/data/UserManager.h"
#include "game/data/services/AnalyzeMgr.h"
#include "game/data/songs/SongList.h"
#include "game/startup/Launch.h"

namespace pulselane::SongManager {
namespace {

namespace fs = std::filesystem;

/// The time-out, in seconds, of the downloads that the player does not wait for.
constexpr float kBackgroundTimeOut = 50;
/// The cached song list, in the data folder and among the preinstalled files.
constexpr std::string_view kSongListName = "songlist.json";
/// A list of thousands of songs is a few megabytes.
constexpr std::uintmax_t kMaxSongListSize = 16 << 20;
/// For how many seconds a fresh song list may still change the catalogue of this run.
constexpr float kInitSongListTimeOut = 5;

using RunningDownloads = std::map<int, std::shared_ptr<IProgressResult<float>>>;

RunningDownloads& DownloadingSongs() { return Global<RunningDownloads>::Get(); }

/// Set when the preinstalled songs could not be copied, and are played from where they ship.
struct ShippedInPlace {
  bool IsSet = false;
};

bool SongsStayShipped() { return Global<ShippedInPlace>::Get().IsSet; }

/// The preinstalled files as plain paths.
std::filesystem::path ShippedFolder() {
  return Application::Get().StreamingFolder() / (Launch::IsNine() ? "CopyPersistentNine" : "CopyPersistent");
}

const fs::path& DataFolder() { return Application::Get().DataFolder(); }

FileDownload Download(const std::string& address, const fs::path& target, float timeOut = kBackgroundTimeOut) {
  return WebRequestFileDownloader().DownloadFileAsync(address, target, timeOut);
}

Task<> CopyPreinstalledFile(std::string entry) try {
  const fs::path target = PathInside(DataFolder(), entry);
  if (FileExists(target)) co_return;
  const FileDownload copy = Download(CopyToPersistentDir() + '/' + entry, target);
  co_await copy;
} catch (...) {
  Log::Error(std::current_exception());
}

/// Failures are logged, as the game can still download what it lacks.
Task<> CopyPreinstalledFiles() try {
  CreateFolder(SongSavePathWithoutPrefix());
  const auto copyList = WebRequest::Get(CopyPersistentList());
  co_await copyList;
  if (copyList->Failed()) throw IoError(copyList->ErrorMessage());
  auto entries = Split(Trim(copyList->Text()), '|', EmptyPieces::Drop);
  // The list goes last, so that its presence tells a later start that the copy is complete.
  std::ranges::stable_partition(entries, [](const std::string& entry) { return entry != kSongListName; });
  for (const std::string& entry : entries) {
    const Task<> copy = CopyPreinstalledFile(entry);
    co_await copy;
  }
} catch (...) {
  Log::Error(std::current_exception());
}

/// A first start on a full or read-only disk has nothing in the data folder, but the shipped songs can still be played.
void PlayShippedSongsInPlace() try {
  const fs::path shippedList = ShippedFolder() / kSongListName;
  SongData::Replace(
      SongList::Parse(ReadFile(shippedList, kMaxSongListSize), ListOrigin::Device, "The shipped song list").Songs);
  Global<ShippedInPlace>::Get().IsSet = true;
  Log::Warning("The preinstalled songs cannot be copied into", DataFolder().string(),
               "so they are played from where they ship.");
} catch (const std::exception& error) {
  Log::Error("The shipped song list cannot be used:", error);
}

bool TryLoadCachedList() try {
  SongData::Replace(
      SongList::Parse(ReadFile(SongListSavePath(), kMaxSongListSize), ListOrigin::Device, "The cached song list")
          .Songs);
  return true;
} catch (const std::exception& error) {
  Log::Error("The cached song list cannot be used:", error);
  return false;
}

/// Fetches the song list, and makes it the cached one if it parses. Gives nothing after a failure, which it logs.
Task<std::optional<SongList>> FetchSongList(std::string address) try {
  const fs::path candidate = SongListSavePath() + ".new";
  const FileDownload download = Download(address, candidate);
  co_await download;
  const std::string text = ReadFile(candidate, kMaxSongListSize);
  RemovePath(candidate);

  SongList list;
  try {
    list = SongList::Parse(text, IsWebAddress(address) ? ListOrigin::Web : ListOrigin::Device,
                           "The song list at " + address);
  } catch (const FormatError& error) {
    // Most likely an error page or an empty answer: the list that the player has stays.
    Log::Warning("The song list at", address,
                 "is of no use, so the catalogue and the cached list stay as they were:", error);
    co_return std::nullopt;
  }
  // Off the main thread, because a song may be playing by now and the write waits for the disk.
  const auto cached = Executors::RunAsync([path = SongListSavePath(), text = list.Text] { ReplaceFile(path, text); });
  cached->Callbackable().OnCallback([](auto& done) {
    if (done.Exception()) Log::Error("The song list cannot be cached:", done.Exception());
  });
  co_return list;
} catch (...) {
  Log::Error("The song list at", address, "cannot be used:", std::current_exception());
  co_return std::nullopt;
}

void FinishDownload(const SongData& song, const std::exception_ptr& failure) {
  DownloadingSongs().erase(song.ID);
  if (failure) {
    Log::Warning("Song", song.ID, "cannot be downloaded:", failure);
    FailureToast::Show("download_failed", 70);
  }
  AnalyzeMgr::LogEvent(failure ? "song_load_fail" : "song_load_success", {{"song_id", song.AnalyticsId()}});
}

}  // namespace

std::string SongSavePath() {
  return SongsStayShipped() ? CopyToPersistentDir() + "/songs" : FApplication::persistentDataPath() + "/songs";
}

std::string SongSavePathWithoutPrefix() { return (SongsStayShipped() ? ShippedFolder() : DataFolder()) / "songs"; }

std::string SongListSavePath() { return DataFolder() / kSongListName; }

std::string CopyPersistentList() { return FApplication::streamingAssetsPath() + "/CopyPersistentList"; }

std::string CopyToPersistentDir() {
  return FApplication::streamingAssetsPath() + (Launch::IsNine() ? "/CopyPersistentNine" : "/CopyPersistent");
}

Task<> InitSong() {
  // The list is the last file that the copy brings, so a start without it follows a first one that was cut short.
  if (UserManager::Ins()->FirstLogin.Value() || !FileExists(SongListSavePath())) co_await CopyPreinstalledFiles();
  // A list that is still missing was refused by the disk, which another copy would not change.
  if (FileExists(SongListSavePath()) && !TryLoadCachedList()) {
    Debug::Guard([] { RemovePath(SongListSavePath()); });  // the copy passes over files that exist
    co_await CopyPreinstalledFiles();
    TryLoadCachedList();
  }
  if (!FileExists(SongListSavePath())) PlayShippedSongsInPlace();
  Executors::RunOnCoroutineNoReturn(InitSongList());
}

Routine InitSongList() {
  const std::string address = GameConfig::Get().SongListUri();
  const auto fetch = FetchSongList(address);
  for (float waited = 0; !fetch.IsDone() && waited < kInitSongListTimeOut; waited += Clock::DeltaTime()) {
    co_yield NextFrame;
  }
  if (const auto list = fetch.IsDone() ? fetch.Result() : std::nullopt) {
    SongData::Replace(list->Songs);
    Debug::Log("下载完成" + address);
  }
  InitSongCover();
}

Task<> InitSongCover() {
  const SongData::Records songs = SongData::Data();
  std::set<std::string> requested;
  for (const auto& [id, song] : songs) {
    const std::string path = song->CoverLocalPath();
    if (FileExists(path) || !requested.insert(path).second) continue;
    const FileDownload download = Download(song->Cover, path);
    const WaitWhile running = download->WaitForDone();
    co_await running;
    if (const std::exception_ptr failure = download->Exception()) {
      Log::Warning("The cover of song", id, "is left out until the next start:", failure);
    } else {
      SongData::TriggerDataChanged(id);
    }
  }
}

std::shared_ptr<IProgressResult<float>> DownloadSong(int songId) try {
  switch (CheckSongDownloadState(songId)) {
    case DownloadState::Downloaded: return std::make_shared<ImmutableProgressResult<float>>(1.0f);
    case DownloadState::Downloading: return DownloadingSongs().at(songId);
    case DownloadState::NotDownloaded: break;
  }
  const auto song = SongData::Require(songId);
  const auto files = std::make_shared<MulProgressResult<ProgressInfo>>();
  files->AddAsyncResult(Download(song->MapPath, song->MapLocalPath(), ConstData::DownloadOvertimeTime));
  files->AddAsyncResult(Download(song->SongPath, song->SongLocalPath(), ConstData::DownloadOvertimeTime));
  DownloadingSongs()[songId] = files;
  files->Callbackable().OnCallback([song](auto& done) { FinishDownload(*song, done.Exception()); });
  return files;
} catch (const KeyNotFoundError&) {
  return std::make_shared<ImmutableProgressResult<float>>(std::current_exception(), 0.0f);
}

void DiscardDamagedFile(const std::string& path, std::string_view source) try {
  // What ships with the game is never moved.
  if (source.empty() || SongsStayShipped() || !FileExists(path)) return;
  RemovePath(path + ".damaged");  // a server may send the same garbage any number of times
  Log::Warning("A damaged file will be downloaded again. It is kept as", SetFileAside(path).string());
  for (const int id : std::vector(SongData::SongIds())) {
    const auto song = SongData::Require(id);
    if (path == song->SongLocalPath() || path == song->MapLocalPath()) SongData::TriggerDataChanged(id);
  }
} catch (const IoError& error) {
  Log::Error(error);
}

DownloadState CheckSongDownloadState(int songId) {
  if (DownloadingSongs().contains(songId)) return DownloadState::Downloading;
  const auto song = SongData::GetById(songId);
  const bool isHere = song && FileExists(song->MapLocalPath()) && FileExists(song->SongLocalPath());
  return isHere ? DownloadState::Downloaded : DownloadState::NotDownloaded;
}

std::vector<std::shared_ptr<const SongData>> GetDownloadedSongs() {
  std::vector<std::shared_ptr<const SongData>> songs;
  for (const auto& [id, song] : SongData::Data()) {
    if (CheckSongDownloadState(id) == DownloadState::Downloaded) songs.push_back(song);
  }
  return songs;
}

}  // namespace pulselane::SongManager
