#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/Json.h"
#include "tools/content/score/Score.h"

namespace pulselane {

/// Writes all that the catalogue needs of a song into a folder of its own: audio, chart, cover and list record.
void BuildSong(const Score& score, const std::filesystem::path& folder);

/// The built songs in the order of their ids, to be laid out for a web server or for the game.
class Catalogue {
 public:
  /// Takes folders written by `BuildSong`. Throws ArgumentError when two songs share an id or a name.
  explicit Catalogue(const std::vector<std::filesystem::path>& songFolders);

  /// Writes "songlist.json" and every song's files into `folder`, which is to be served at `baseUrl`.
  void Publish(const std::filesystem::path& folder, std::string_view baseUrl) const;

  /// Writes the shipped catalogue, the preinstalled songs and their copy list into the streaming-asset folder.
  void Ship(const std::filesystem::path& streamingFolder) const;

 private:
  struct Song {
    std::filesystem::path Folder;
    Json Record;
    bool Preinstalled = false;
  };

  std::string SongList(std::string_view baseUrl) const;

  std::vector<Song> songs_;
};

}  // namespace pulselane
