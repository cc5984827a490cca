#pragma once

#include "base/object/Handle.h"
#include "game/play/chart/Chart.h"
#include "game/play/chart/NoteTriggerResult.h"
#include "game/play/run/GameContext.h"
#include "game/play/run/IGameLoop.h"

namespace pulselane {

class INoteView;

/// A short note in play. It is hit in the first frame of its window in which the player stands on its lane; the window
/// opens `triggerBufferTime` milliseconds early and closes when the note arrives.
class NoteModel : public IGameLoop {
 public:
  /// Takes the window's opening from `OtherConfig` and the run from the current context.
  explicit NoteModel(const SoundNoteConfig& config);

  int Time() const { return config_.Time; }
  int EndTime() const { return config_.Endtime != 0 ? config_.Endtime : config_.Time; }
  int TrackId() const { return config_.TrackId; }
  bool Obstacle() const { return config_.Obstacle == 1; }
  bool ChangeColor() const { return config_.Change == 1; }

  /// The song clock has reached `EndTime`.
  bool Arrived() const { return arrived_; }
  /// No further judgement is due.
  bool TriggerFinish() const { return triggerFinish_; }
  /// The window has opened.
  bool CanTrigger() const;

  void SetNoteView(Handle<INoteView> noteView) { noteView_ = std::move(noteView); }

  void GameUpdate(float deltaTime) override;
  /// The judgement that this frame calls for, if any.
  virtual NoteTriggerResult TryTrigger(int playerTrack);
  /// Takes a judgement that has been carried out.
  virtual void Trigger(NoteTriggerResult result);

 protected:
  // Kept on purpose: what both kinds of note share, for the hold note's own rules.
  bool IsOpen() const { return !triggerFinish_ && !arrived_ && CanTrigger(); }
  void Finish() { triggerFinish_ = true; }
  void ShowOnView(NoteTriggerResult result) const;

 private:
  SoundNoteConfig config_;
  float triggerBufferTime_;
  RunHandle run_;
  Handle<INoteView> noteView_;
  bool arrived_ = false;
  bool triggerFinish_ = false;
};

/// A hold note in play. It is judged in ticks from the opening of its window to its end. Every tick counts for the
/// combo, but only the first one off the lane costs health.
class LongNoteModel : public NoteModel {
 public:
  using NoteModel::NoteModel;

  void GameUpdate(float deltaTime) override;
  NoteTriggerResult TryTrigger(int playerTrack) override;
  void Trigger(NoteTriggerResult result) override { ShowOnView(result); }

 private:
  static constexpr float kTickTime = 100;

  bool TakeTick();

  float deltaTime_ = 0;
  float triggerTimer_ = kTickTime;
  bool hasCostHealth_ = false;
};

}  // namespace pulselane
