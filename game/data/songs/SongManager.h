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
/// The songs' folder among the preinstalled files, as a plain path. Kept on purpose: the song record reads it, to play
/// a shipped song where it ships while its copy is missing.
std::string ShippedSongsFolder();

/// Sets `InitSongList` going, which fills the catalogue before this completes. Kept on purpose: the preinstalled files
/// are copied first on the first run, and also at a start that finds no cached list, and again when the cached list
/// is of no use, where a catalogue left empty would stay so for good.
Task<> InitSong();

/// Fills the catalogue from the cached list (the shipped one when there is none), then fetches the song list, and then
/// the covers. A list that takes more than five seconds is kept for the next start. Kept on purpose: a cached list
/// that cannot be read is logged and the fetch goes on, which can still fill the catalogue of this run.
Routine InitSongList();

/// Fetches the missing covers, one at a time. Kept on purpose: it stops while the data folder has less than 1 MiB
/// left, which is the room that the profile needs for its every change.
Task<> InitSongCover();

/// Downloads the chart and the audio; callers of a running download share one result. A failure shows a toast. Kept on
/// purpose: the toast's text is the language table's "download_failed" (in English "Download fail...please check
/// network"), or says that the data folder is full when it is; for an id that the catalogue lacks, the result has
/// failed from the start, where the download would otherwise read a null record.
std::shared_ptr<IProgressResult<float>> DownloadSong(int songId);

/// Sets aside a song's file that has proved unusable, since one that is on the device is never downloaded again. A file
/// without a `source` to download it from stays. Kept on purpose: public for the run's build, the song list and the
/// menu, which are the ones that find a file damaged.
void DiscardDamagedFile(const std::string& path, std::string_view source);

DownloadState CheckSongDownloadState(int songId);

/// In the catalogue's order. The same list each time, filled anew by each call.
const std::vector<std::shared_ptr<const SongData>>& GetDownloadedSongs();

}  // namespace SongManager
}  // namespace pulselane
