#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/Routine.h"
#include "base/async/Task.h"
#include "framework/asynchronous/ProgressResult.h"
#include "game/data/songs/SongData.h"

namespace pulselane {

/// A song is `Downloaded` when both its chart and its audio are on the device.
enum class DownloadState { NotDownloaded, Downloading, Downloaded };

namespace ConstData {

/// The seconds that each file of a song may take to download.
inline constexpr float DownloadOvertimeTime = 10;

}  // namespace ConstData

/// Brings the song list and the songs' files onto the device. Main thread only.
namespace SongManager {

/// The songs' folder as the address of web requests, and as a plain path.
std::string SongSavePath();
std::string SongSavePathWithoutPrefix();
/// The cached song list.
std::string SongListSavePath();
/// The list of the preinstalled files, and the folder that holds them.
std::string CopyPersistentList();
std::string CopyToPersistentDir();
/// The songs' folder among the preinstalled files, as a plain path.
std::string ShippedSongsFolder();

/// Sets `InitSongList` going, which fills the catalogue before this completes. The preinstalled files are copied first
/// on the first run, at a start that finds no cached list, and again when the cached list is of no use.
Task<> InitSong();

/// Fills the catalogue from the cached list (the shipped one when there is none), then fetches the song list, and then
/// the covers. A list that takes more than five seconds is kept for the next start.
Routine InitSongList();

/// Fetches the missing covers, one at a time, while they leave the room that the profile needs.
Task<> InitSongCover();

/// Downloads the chart and the audio; callers of a running download share one result. A failure shows a toast. For an
/// id that the catalogue lacks, the result has failed from the start.
std::shared_ptr<IProgressResult<float>> DownloadSong(int songId);

/// Sets aside a song's file that has proved unusable, since one that is on the device is never downloaded again. A file
/// without a `source` to download it from stays.
void DiscardDamagedFile(const std::string& path, std::string_view source);

DownloadState CheckSongDownloadState(int songId);

/// In the catalogue's order. The same list each time, filled anew by each call.
const std::vector<std::shared_ptr<const SongData>>& GetDownloadedSongs();

}  // namespace SongManager
}  // namespace pulselane
