#include "game/data/songs/SongData.h"

#include <unordered_set>

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Global.h"
#include "base/files/Files.h"
#include "game/data/songs/SongList.h"
#include "game/data/songs/SongManager.h"

namespace pulselane {
namespace {

struct Catalogue {
  static Catalogue& Get() { return Global<Catalogue>::Get(); }

  SongData::Records Songs;
  std::vector<int> Ids;
  Event<int> Changed;
};

std::string NameOf(SoundDifficulty difficulty) { return Any(difficulty).ToString(); }

/// The files that ship with the game, read once a run, as nothing writes them: the disk is then asked about a song's
/// files only where they are to be found, and a catalogue of many songs opens the sooner.
struct ShippedSongs {
  std::string Folder;
  std::unordered_set<std::string> Files;

  bool Holds(const std::string& fileName) {
    if (const std::string folder = SongManager::ShippedSongsFolder(); folder != Folder) {
      Folder = folder;
      Files.clear();
      std::error_code unreadable;
      for (std::filesystem::directory_iterator entry(folder, unreadable), end; !unreadable && entry != end;
           entry.increment(unreadable)) {
        if (entry->is_regular_file(unreadable)) Files.insert(entry->path().filename().string());
      }
    }
    return Files.contains(fileName);
  }
};

/// Whether the shipped file stands in for one that nothing in the data folder stands for. What is in its place there,
/// be it no file, is set aside or refused instead.
bool IsShippedInPlace(const std::string& fileName) {
  return Global<ShippedSongs>::Get().Holds(fileName) &&
         !IsThere(SongManager::SongSavePathWithoutPrefix() + '/' + fileName);
}

std::string LocalPath(const std::string& fileName) {
  return (IsShippedInPlace(fileName) ? SongManager::ShippedSongsFolder() : SongManager::SongSavePathWithoutPrefix()) +
         '/' + fileName;
}

std::string LocalAddress(const std::string& fileName) {
  return (IsShippedInPlace(fileName) ? SongManager::CopyToPersistentDir() + "/songs" : SongManager::SongSavePath()) +
         '/' + fileName;
}

}  // namespace

void SongData::Describe(TypeBuilder<SongData>& type) {
  type.Field("ID", &SongData::ID)
      .Field("SongName", &SongData::SongName)
      .Field("Artist", &SongData::Artist)
      .Field("Difficulty", &SongData::Difficulty)
      .Field("Property", &SongData::Property)
      .Field("Lock", &SongData::Lock)
      .Field("TrackCount", &SongData::TrackCount)
      .Field("SongPath", &SongData::SongPath)
      .Field("MapPath", &SongData::MapPath)
      .Field("Cover", &SongData::Cover);
}

const SongData::Records& SongData::Data() { return Catalogue::Get().Songs; }

const std::vector<int>& SongData::SongIds() { return Catalogue::Get().Ids; }

Event<int>& SongData::DataChangedById() { return Catalogue::Get().Changed; }

std::shared_ptr<const SongData> SongData::GetById(int id) { return Data().contains(id) ? Data().at(id) : nullptr; }

std::shared_ptr<const SongData> SongData::Require(int id) {
  if (auto song = GetById(id)) return song;
  throw KeyNotFoundError(fmt::format("The catalogue has no song {}.", id));
}

void SongData::Load(std::string_view content) { Replace(SongList::Parse(content, ListOrigin::Device).Songs); }

void SongData::Replace(const std::vector<SongData>& songs) {
  Catalogue& catalogue = Catalogue::Get();
  catalogue.Songs.clear();
  catalogue.Ids.clear();
  // A listener's failure is logged, and the catalogue is filled all the same.
  for (const SongData& song : songs) {
    catalogue.Songs.insert_or_assign(song.ID, std::make_shared<const SongData>(song));
    catalogue.Ids.push_back(song.ID);
    Debug::Guard([&] { TriggerDataChanged(song.ID); });
  }
}

std::string SongData::AnalyticsIdOf(int id) {
  const auto song = GetById(id);
  return song ? song->AnalyticsId() : std::to_string(id);
}

std::string SongData::AnalyticsId() const { return SongName + '_' + NameOf(Difficulty); }

std::string SongData::SongFileName() const { return SongName + ".mp3"; }
std::string SongData::CoverFileName() const { return SongName + ".png"; }
std::string SongData::MapFileName() const { return SongName + NameOf(Difficulty) + "Map.json"; }

std::string SongData::SongLocalPath() const { return LocalPath(SongFileName()); }
std::string SongData::CoverLocalPath() const { return LocalPath(CoverFileName()); }
std::string SongData::MapLocalPath() const { return LocalPath(MapFileName()); }

std::string SongData::SongLocalPathWithPrefix() const { return LocalAddress(SongFileName()); }
std::string SongData::CoverLocalPathWithPrefix() const { return LocalAddress(CoverFileName()); }
std::string SongData::MapLocalPathWithPrefix() const { return LocalAddress(MapFileName()); }

}  // namespace pulselane
