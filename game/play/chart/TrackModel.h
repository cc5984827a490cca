#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/async/Task.h"
#include "game/data/songs/SongData.h"
#include "game/play/chart/NoteModel.h"

namespace pulselane {

class ITrackContent;
class PlayerModel;

/// The timeline of the current run. It spawns notes as their time draws near, judges them against the player's lane,
/// and keeps the combo. A frame looks at the live notes and the next record only, however long the chart is.
class TrackModel : public Object, public IGameLoop {
 public:
  /// Without `content` the notes are played but not shown.
  TrackModel(Handle<ITrackContent> content, std::shared_ptr<PlayerModel> playerModel, SoundDifficulty difficulty);

  SoundDifficulty Difficulty() const { return difficulty_; }
  /// In the order in which they are spawned. Kept on purpose: the playtest's bot reads them to know where to go.
  const std::vector<SoundNoteConfig>& Notes() const { return notes_; }

  /// A record takes the place of an earlier one with the same time.
  void AddNote(const SoundNoteConfig& config);

  void GameUpdate(float deltaTime) override;

 private:
  /// A note between its spawning and its arrival.
  struct LiveNote {
    std::shared_ptr<NoteModel> Model;
    /// The latest one. Kept on purpose: while it waits for the character's attack, the note is not judged again, and if
    /// it arrives meanwhile it takes no arrival miss: one note is never both a hit and a miss.
    std::optional<Task<>> Judgement;
  };

  void CheckGenNote();
  void NoteUpdate(float deltaTime);
  void CheckNoteTrigger(LiveNote& note);
  void CheckPlayerTrack();
  Task<> NoteTrigger(std::shared_ptr<NoteModel> note, NoteTriggerResult result);

  Handle<ITrackContent> trackContent_;
  std::shared_ptr<PlayerModel> playerModel_;
  SoundDifficulty difficulty_;
  RunHandle run_;
  int noteMaxShowTime_;

  std::vector<SoundNoteConfig> notes_;
  std::unordered_map<int, std::size_t> indexOfTime_;
  std::size_t nextNote_ = 0;
  std::vector<LiveNote> currentNotes_;
  int playerLastTrack_ = 0;
};

}  // namespace pulselane
