#include "game/play/chart/TrackModel.h"

#include "game/data/tables/Tables.h"
#include "game/play/lanes/ITrackContent.h"
#include "game/play/player/PlayerModel.h"
#include "game/play/run/GameCtrl.h"

namespace pulselane {
namespace {

constexpr NoteTriggerResult kArrivalMiss{.CanTrigger = true,
                                         .NeedTriggerSuccess = true,
                                         .ActualTriggerResult = false,
                                         .TriggerPlayerModel = true,
                                         .TriggerView = true};

}  // namespace

TrackModel::TrackModel(Handle<ITrackContent> content, std::shared_ptr<PlayerModel> playerModel,
                       SoundDifficulty difficulty)
    : trackContent_(std::move(content)),
      playerModel_(std::move(playerModel)),
      difficulty_(difficulty),
      run_(RunHandle::Current()),
      noteMaxShowTime_(OtherConfig::Int(OtherConfig::kShowAheadTime)) {
  // Kept on purpose: a chart cannot be played without the window's opening, so a missing record fails the build, not
  // the first note.
  OtherConfig::Float(OtherConfig::kEarlyWindow);
}

// Kept on purpose: the records are kept, and a note's model is made when it spawns: a chart of many thousand notes then
// loads without a model, a view binding and an allocation for each. A later record of a time already present replaces
// the earlier one, and the time is listed once.
void TrackModel::AddNote(const SoundNoteConfig& config) {
  const auto [entry, isNew] = indexOfTime_.try_emplace(config.Time, notes_.size());
  if (isNew) {
    notes_.push_back(config);
  } else {
    notes_[entry->second] = config;
  }
}

void TrackModel::GameUpdate(float deltaTime) {
  CheckGenNote();
  NoteUpdate(deltaTime);
  CheckPlayerTrack();
}

// One a frame, however many are due, so that a stall is not followed by another.
void TrackModel::CheckGenNote() {
  if (nextNote_ == notes_.size()) return;
  const SoundNoteConfig& config = notes_[nextNote_];
  if (run_->CurrentSoundTime.Value() + static_cast<float>(noteMaxShowTime_) < static_cast<float>(config.Time)) return;

  const std::shared_ptr<NoteModel> note =
      config.Endtime != 0 ? std::make_shared<LongNoteModel>(config) : std::make_shared<NoteModel>(config);
  currentNotes_.push_back({note, std::nullopt});
  if (trackContent_) trackContent_->GenNote(note);
  ++nextNote_;
}

void TrackModel::NoteUpdate(float deltaTime) {
  for (LiveNote& note : currentNotes_) {
    note.Model->GameUpdate(deltaTime);
    if (note.Judgement && !note.Judgement->IsDone()) continue;
    note.Judgement.reset();
    CheckNoteTrigger(note);
  }
  std::erase_if(currentNotes_, [](const LiveNote& note) { return note.Model->Arrived(); });
}

void TrackModel::CheckNoteTrigger(LiveNote& note) {
  NoteModel& model = *note.Model;
  if (model.TriggerFinish()) return;
  const NoteTriggerResult result = model.Arrived() ? kArrivalMiss : model.TryTrigger(playerModel_->CurrentTrack());
  if (result.CanTrigger && (result.NeedTriggerSuccess || result.ActualTriggerResult)) {
    note.Judgement = NoteTrigger(note.Model, result);
  }
}

void TrackModel::CheckPlayerTrack() {
  const int track = playerModel_->CurrentTrack();
  if (track == playerLastTrack_) return;
  if (trackContent_) trackContent_->PlayerChangeTrack(track);
  playerLastTrack_ = track;
}

Task<> TrackModel::NoteTrigger(std::shared_ptr<NoteModel> note, NoteTriggerResult result) {
  co_await playerModel_->Trigger(result);
  // Kept on purpose: a judgement that waited for the character's attack may end after the run: the view and the combo
  // are gone then.
  if (!run_ || run_->IsDisposed()) co_return;
  note->Trigger(result);
  if (result.TriggerView && trackContent_) trackContent_->NoteTrigger(*note, result.ActualTriggerResult);
  run_->ContinuousHitCount.SetValue(result.ActualTriggerResult ? run_->ContinuousHitCount.Value() + 1 : 0);
}

}  // namespace pulselane
