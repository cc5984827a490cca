#include "game/data/songs/SongManager.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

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
#include "game/data/FileSizeLimits.h"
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
/// What the covers leave free in the data folder, so that a small disk still holds the profile's every change.
constexpr std::uintmax_t kRoomForTheProfile = std::uintmax_t{1} << 20;
/// For how many seconds a fresh song list may still change the catalogue of this run.
constexpr float kInitSongListTimeOut = 5;

using RunningDownloads = std::map<int, std::shared_ptr<IProgressResult<float>>>;

RunningDownloads& DownloadingSongs() { return Global<RunningDownloads>::Get(); }

/// The one list that `GetDownloadedSongs` fills.
struct DownloadedSongs {
  std::vector<std::shared_ptr<const SongData>> Songs;
};

/// The preinstalled files as plain paths.
std::filesystem::path ShippedFolder() {
  return Application::Get().StreamingFolder() / (Launch::IsNine() ? "CopyPersistentNine" : "CopyPersistent");
}

const fs::path& DataFolder() { return Application::Get().DataFolder(); }

FileDownload Download(const std::string& address, const fs::path& target, float timeOut = kBackgroundTimeOut) {
  return WebRequestFileDownloader().DownloadFileAsync(address, target, timeOut);
}

/// Kept on purpose: what stands where a file is to go and is no file, such as a folder, is set aside, so that the file
/// can go there.
void ClearTheWay(const fs::path& target) {
  if (!FileExists(target) && IsThere(target)) {
    Log::Warning("What stood in the place of a song's file is kept as", SetFileAside(target).string());
  }
}

/// Gives whether the file is in place, and whether this copy put it there. Kept on purpose: an entry that would lead
/// out of the data folder is refused, and so leaves the copy incomplete.
Task<std::pair<bool, bool>> CopyPreinstalledFile(std::string entry) {
  try {
    const fs::path target = PathInside(DataFolder(), entry);
    if (FileExists(target)) co_return std::pair(true, false);
    ClearTheWay(target);
    const FileDownload copy = Download(CopyToPersistentDir() + '/' + entry, target);
    co_await copy;
    co_return std::pair(true, true);
  } catch (...) {
    Log::Error(std::current_exception());
  }
  co_return std::pair(false, false);
}

/// Failures are logged, as the game can still download what it lacks. Kept on purpose: the song list comes only with
/// every other file, and a copy that cannot be completed takes back what it brought, so that it leaves the room for
/// the profile.
Task<> CopyPreinstalledFiles() try {
  CreateFolder(SongSavePathWithoutPrefix());
  const auto copyList = WebRequest::Get(CopyPersistentList());
  co_await copyList;
  if (copyList->Failed()) throw IoError(copyList->ErrorMessage());
  auto entries = Split(Trim(copyList->Text()), '|', EmptyPieces::Drop);
  // The list goes last, so that its presence tells a later start that the copy is complete.
  std::ranges::stable_partition(entries, [](const std::string& entry) { return entry != kSongListName; });
  std::vector<fs::path> copied;
  bool isComplete = true;
  for (const std::string& entry : entries) {
    if (entry == kSongListName && !isComplete) break;
    const Task<std::pair<bool, bool>> copy = CopyPreinstalledFile(entry);
    co_await copy;
    const auto [inPlace, isNew] = copy.Result();
    if (isNew) copied.push_back(PathInside(DataFolder(), entry));
    isComplete &= inPlace;
  }
  if (isComplete) co_return;
  Log::Warning("The preinstalled songs cannot all be copied into", DataFolder().string(),
               "so what was copied is taken back, and the shipped songs are played where they ship.");
  for (const fs::path& file : copied) Debug::Guard([&] { RemovePath(file); });
} catch (...) {
  Log::Error(std::current_exception());
}

/// Kept on purpose: a first start on a full or read-only disk has nothing in the data folder, but the shipped songs can
/// still be played.
void PlayShippedSongsInPlace() try {
  const fs::path shippedList = ShippedFolder() / kSongListName;
  SongData::Replace(
      SongList::Parse(ReadFile(shippedList, kMaxSongListSize), ListOrigin::Device, "The shipped song list").Songs);
  Log::Warning("The preinstalled songs cannot be copied into", DataFolder().string(),
               "so they are played from where they ship.");
} catch (const std::exception& error) {
  Log::Error("The shipped song list cannot be used:", error);
}

/// Nothing for a list that cannot be used, which is logged.
std::optional<SongList> ReadCachedList() try {
  return SongList::Parse(ReadFile(SongListSavePath(), kMaxSongListSize), ListOrigin::Device, "The cached song list");
} catch (const std::exception& error) {
  Log::Error("The cached song list cannot be used:", error);
  return std::nullopt;
}

/// The game's own list is named relative to the streaming assets; whatever else is named comes from outside.
bool IsShippedList(const std::string& address) {
  return !IsWebAddress(address) && !address.starts_with("file:") && std::filesystem::path(address).is_relative();
}

/// Fetches the song list, and makes it the cached one if it parses. Gives nothing after a failure, which it logs. Kept
/// on purpose: the list is downloaded beside the cache, so that an error page never replaces it; and a failure is
/// logged also after the five seconds, since it is what tells why the next start still has the old list.
Task<std::optional<SongList>> FetchSongList(std::string address) try {
  const fs::path candidate = SongListSavePath() + ".new";
  const FileDownload download = Download(address, candidate);
  co_await download;
  const std::string text = ReadFile(candidate, kMaxSongListSize);
  RemovePath(candidate);

  SongList list;
  try {
    list = SongList::Parse(text, IsShippedList(address) ? ListOrigin::Device : ListOrigin::Outside,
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

/// The files that one download of a song brings, which go again when it fails: a song's files arrive together or not
/// at all, so that a part of a song takes no room from the profile.
struct SongFiles {
  std::vector<std::string> Brought;
  bool Failed = false;

  /// Removes a file that the failed download brought, unless a later download of the song has taken over.
  void TakeBack(const std::string& path, int songId) const {
    if (!Failed || DownloadingSongs().contains(songId) || std::ranges::find(Brought, path) == Brought.end()) return;
    Debug::Guard([&] {
      if (FileExists(path)) RemovePath(path);
    });
  }
};

void FinishDownload(const SongData& song, const std::exception_ptr& failure) {
  // On a full disk the toast says so instead, as that is then the likely cause.
  if (failure) FailureToast::Show("download_failed", 70);
  AnalyzeMgr::LogEvent(failure ? "song_load_fail" : "song_load_success", {{"song_id", song.AnalyticsId()}});
  DownloadingSongs().erase(song.ID);
}

/// Where a song's file is downloaded to. Kept on purpose: the data folder, whatever ships under the same name, so that
/// the shipped files are never written.
std::string DownloadTarget(const std::string& fileName) { return SongSavePathWithoutPrefix() + '/' + fileName; }

}  // namespace

std::string SongSavePath() { return FApplication::persistentDataPath() + "/songs"; }

std::string SongSavePathWithoutPrefix() { return DataFolder() / "songs"; }

std::string ShippedSongsFolder() { return ShippedFolder() / "songs"; }

std::string SongListSavePath() { return DataFolder() / kSongListName; }

std::string CopyPersistentList() { return FApplication::streamingAssetsPath() + "/CopyPersistentList"; }

std::string CopyToPersistentDir() {
  return FApplication::streamingAssetsPath() + (Launch::IsNine() ? "/CopyPersistentNine" : "/CopyPersistent");
}

Task<> InitSong() {
  // Kept on purpose: removes what a download or a copy that was cut short by the end of the process left behind.
  RemoveLeftoverTemporariesIn(DataFolder());
  RemoveLeftoverTemporariesIn(SongSavePathWithoutPrefix());
  // The list is the last file that the copy brings, so a start without it follows a first one that was cut short.
  if (UserManager::Ins()->FirstLogin.Value() || !FileExists(SongListSavePath())) co_await CopyPreinstalledFiles();
  // A list that is still missing was refused by the disk, which another copy would not change. One that cannot be used
  // would leave the catalogue empty for good, so it is copied again.
  if (FileExists(SongListSavePath()) && !ReadCachedList()) {
    Debug::Guard([] { RemovePath(SongListSavePath()); });  // the copy passes over files that exist
    co_await CopyPreinstalledFiles();
  }
  Executors::RunOnCoroutineNoReturn(InitSongList());
}

Routine InitSongList() {
  // Its first step runs within the call that starts it, so the catalogue is filled before `InitSong` completes. Kept
  // on purpose: a cached list that cannot be used is logged, and the fetch below may still fill the catalogue.
  if (!FileExists(SongListSavePath())) {
    PlayShippedSongsInPlace();
  } else if (auto cached = ReadCachedList()) {
    SongData::Replace(cached->Songs);
  }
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
  WebRequestFileDownloader downloader;
  for (const auto& [id, song] : songs) {
    const std::string path = song->CoverLocalPath();
    if (FileExists(path) || !requested.insert(path).second) continue;
    // Kept on purpose: the covers leave the room that the profile needs for its every change.
    if (RoomIn(SongSavePathWithoutPrefix()) < kRoomForTheProfile) co_return;
    const FileDownload download = downloader.DownloadFileAsync(song->Cover, path, kBackgroundTimeOut);
    const WaitWhile running = download->WaitForDone();
    co_await running;
    // A failed cover is tried again at the next start.
    if (!download->Exception()) SongData::TriggerDataChanged(id);
  }
}

std::shared_ptr<IProgressResult<float>> DownloadSong(int songId) try {
  switch (CheckSongDownloadState(songId)) {
    case DownloadState::Downloaded: return std::make_shared<ImmutableProgressResult<float>>(1.0f);
    case DownloadState::Downloading: return DownloadingSongs().at(songId);
    case DownloadState::NotDownloaded: break;
  }
  const auto song = SongData::Require(songId);
  // Kept on purpose: no song is begun where it would take the profile's room, and a failed one takes back the files
  // that it brought, where the plain form keeps them; a part of a song can never be played, and filled a small disk.
  if (RoomIn(SongSavePathWithoutPrefix()) < kRoomForTheProfile) {
    const auto failure = std::make_exception_ptr(IoError(fmt::format(
        "Song {} is not downloaded: {} has too little room left beside the profile.", songId, DataFolder().string())));
    FinishDownload(*song, failure);
    return std::make_shared<ImmutableProgressResult<float>>(failure, 0.0f);
  }
  const auto taken = std::make_shared<SongFiles>();
  const auto files = std::make_shared<MulProgressResult<ProgressInfo>>();
  for (const auto& [address, name] :
       {std::pair(song->MapPath, song->MapFileName()), {song->SongPath, song->SongFileName()}}) {
    const std::string target = DownloadTarget(name);
    Debug::Guard([&] { ClearTheWay(target); });
    if (!FileExists(target)) taken->Brought.push_back(target);
    const FileDownload download = Download(address, target, ConstData::DownloadOvertimeTime);
    // A file that lands after the other has failed goes too.
    download->Callbackable().OnCallback([taken, target, songId](auto&) { taken->TakeBack(target, songId); });
    files->AddAsyncResult(download);
  }
  DownloadingSongs()[songId] = files;
  files->Callbackable().OnCallback([song, taken](auto& done) {
    FinishDownload(*song, done.Exception());
    if (!done.Exception()) return;
    taken->Failed = true;
    for (const std::string& path : taken->Brought) taken->TakeBack(path, song->ID);
  });
  return files;
} catch (const KeyNotFoundError&) {
  return std::make_shared<ImmutableProgressResult<float>>(std::current_exception(), 0.0f);
}

void DiscardDamagedFile(const std::string& path, std::string_view source) try {
  // What ships with the game is never moved.
  if (source.empty() || path.starts_with(ShippedSongsFolder() + '/') || !FileExists(path)) return;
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

const std::vector<std::shared_ptr<const SongData>>& GetDownloadedSongs() {
  auto& songs = Global<DownloadedSongs>::Get().Songs;
  songs.clear();
  for (const auto& [id, song] : SongData::Data()) {
    if (CheckSongDownloadState(id) == DownloadState::Downloaded) songs.push_back(song);
  }
  return songs;
}

}  // namespace pulselane::SongManager
