/*
 * Decides from the song clock when a note opens and arrives, and which judgement it calls for in a
 * frame. The caller carries out what TryTrigger returns and then calls Trigger, which finishes a
 * short note but leaves a hold open for further ticks. GameUpdate comes first in a frame, since it
 * sets the arrival and the time step that TryTrigger uses.
 */
#include "game/play/chart/NoteModel.h"

#include <utility>

#include "game/data/tables/Tables.h"
#include "game/play/notes/INoteView.h"
#include "game/play/run/GameCtrl.h"

namespace pulselane {

NoteModel::NoteModel(const SoundNoteConfig& config)
    : config_(config), triggerBufferTime_(OtherConfig::Float(OtherConfig::kEarlyWindow)), run_(RunHandle::Current()) {}

bool NoteModel::CanTrigger() const {
  return run_->CurrentSoundTime.Value() >= static_cast<float>(Time()) - triggerBufferTime_;
}

void NoteModel::GameUpdate(float /*deltaTime*/) {
  if (arrived_ || run_->CurrentSoundTime.Value() < static_cast<float>(EndTime())) return;
  arrived_ = true;
  if (noteView_) noteView_->OnArrived();
}

// Off the lane NeedTriggerSuccess stays false, so TrackModel carries nothing out and asks again
// next frame.
NoteTriggerResult NoteModel::TryTrigger(int playerTrack) {
  return {.CanTrigger = IsOpen(),
          .ActualTriggerResult = playerTrack == TrackId(),
          .TriggerPlayerModel = true,
          .TriggerView = true};
}

void NoteModel::Trigger(NoteTriggerResult result) {
  Finish();
  ShowOnView(result);
}

void NoteModel::ShowOnView(NoteTriggerResult result) const {
  if (result.TriggerView && noteView_) noteView_->Trigger(result.ActualTriggerResult);
}

void LongNoteModel::GameUpdate(float deltaTime) {
  NoteModel::GameUpdate(deltaTime);
  // Its ticks were its judgement, so it takes no miss for arriving.
  if (Arrived()) Finish();
  deltaTime_ = deltaTime;
}

NoteTriggerResult LongNoteModel::TryTrigger(int playerTrack) {
  const bool onLane = playerTrack == TrackId();
  // The order matters: TakeTick advances the timer, which must not run before the window opens.
  if (!IsOpen() || !TakeTick()) return {.ActualTriggerResult = onLane};
  return {.CanTrigger = true,
          .NeedTriggerSuccess = true,
          .ActualTriggerResult = onLane,
          .TriggerPlayerModel = !onLane && !std::exchange(hasCostHealth_, true),
          .TriggerView = true};
}

// The timer starts full, so the first call ticks at once. With steps of 30 the next tick comes on
// the fourth call, at 120, and the 20 left over are dropped.
bool LongNoteModel::TakeTick() {
  triggerTimer_ += deltaTime_;
  if (triggerTimer_ < kTickTime) return false;
  triggerTimer_ = 0;
  return true;
}

}  // namespace pulselane
