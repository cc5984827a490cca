#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/songs/SongData.h"

namespace pulselane {

/// Where a song list came from. One that does not ship with the game, from the web or from a file that the player
/// names, may name only web addresses, so that it cannot have the player's own files copied.
enum class ListOrigin { Device, Outside };

/// The usable songs of a song list's text: a JSON array of records, or an object whose member values are records.
/// Kept on purpose: public, as the command line checks a `--song-list` file by the same rules before the game starts.
struct SongList {
  /// Kept on purpose: records that the JSON mapping refuses, and unsafe ones (with a missing or empty name, one that
  /// leads out of the songs' folder, or one that makes a file name longer than a file system takes), are logged and
  /// left out, where one faulty record would otherwise lose the whole list; of two with one ID the later stays. Throws
  /// for a text that is no song list, which includes one that yields no usable record: that is what an error page in
  /// JSON, or an empty answer, looks like. `source` names the list in the messages.
  static SongList Parse(std::string_view text, ListOrigin origin, std::string_view source = "The song list");

  std::vector<SongData> Songs;
  /// What may be cached: the text without the records that were left out.
  std::string Text;
};

}  // namespace pulselane
