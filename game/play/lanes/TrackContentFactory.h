#pragma once

#include <memory>

#include "base/async/Task.h"
#include "game/play/lanes/ITrackContent.h"

namespace pulselane {

class PlayerModel;
struct SongData;
class TrackModel;

/// Builds a run's lanes, and the timeline that plays on them.
namespace TrackContentFactory {

/// `id` is the layout's `TrackData` record.
Task<Handle<ITrackContent>> CreateView(int id);

/// Reads the song's chart. Throws, naming the file, when it is missing or cannot be played on the lanes of `view`.
/// Kept on purpose: it takes the run's own record rather than the song's id: the catalogue may be refreshed while the
/// run is built, and a record looked up again would pair the chart of one song with the sound of another.
std::shared_ptr<TrackModel> CreateModel(const SongData& song, std::shared_ptr<PlayerModel> playerModel,
                                        const Handle<ITrackContent>& view);

}  // namespace TrackContentFactory
}  // namespace pulselane
