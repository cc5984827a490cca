#include "game/play/lanes/TrackContentFactory.h"

#include <fmt/format.h>

#include "base/files/Files.h"
#include "base/reflection/TypeBuilder.h"
#include "framework/services/scene/TransformExtension.h"
#include "game/data/FileSizeLimits.h"
#include "game/data/songs/SongManager.h"
#include "game/data/tables/Tables.h"
#include "game/play/chart/TrackModel.h"
#include "game/play/run/RunTemplates.h"

namespace pulselane::TrackContentFactory {

Task<Handle<ITrackContent>> CreateView(int id) {
  const Task<Handle<ITrackContent>> loading = InstantiateAs<ITrackContent>(TrackData::Require(id).Path);
  const Handle<ITrackContent> content = co_await loading;
  TransformExtension::PositionZ(content.As<Component>(), kStageDepth);
  co_return content;
}

// A lane that the layout lacks is refused with the chart, before the run starts: found only when its note spawns, it
// would end the run in the middle of the song.
std::shared_ptr<TrackModel> CreateModel(const SongData& song, std::shared_ptr<PlayerModel> playerModel,
                                        const Handle<ITrackContent>& view) {
  auto model = std::make_shared<TrackModel>(view, std::move(playerModel), song.Difficulty);
  const auto hasLane = [&](int lane) { return !view || view->FindTrack(lane); };
  // Taken once: a damaged chart is set aside, after which the path may lead to another file.
  const std::string chart = song.MapLocalPath();
  try {
    for (const SoundNoteConfig& note : ParseChart(ReadFile(chart, kMaxChartSize), hasLane)) model->AddNote(note);
  } catch (const FormatError& fault) {
    // Kept on purpose: a chart that cannot be played is set aside, so that the next start of the song fetches it anew.
    SongManager::DiscardDamagedFile(chart, song.MapPath);
    throw FormatError(fmt::format("The chart \"{}\" cannot be played. {}", chart, fault.what()));
  }
  return model;
}

}  // namespace pulselane::TrackContentFactory
