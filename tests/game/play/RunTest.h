#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "game/play/player/PlayerModel.h"
#include "game/play/run/GameCtrl.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {

class BaseNoteView;

/// One run of a made-up song on the real templates, without domains or windows. The numbers are round: frames of 10 ms,
/// a song clock that starts at 0, notes that fly 10 units in 1000 ms and may be met 100 ms early, and a drag of
/// 100 pixels for each unit.
class RunTest : public testing::Test {
 protected:
  RunTest();

  /// Puts `song_` into the catalogue with this chart, and begins to build a run of it in place of the present one.
  Task<> BeginBuild(std::string_view chart);
  /// The same, to the end. Throws what the build throws.
  void Build(std::string_view chart);
  /// Builds the run and starts the song, with the pointer down and the character not yet moved.
  void Start(std::string_view chart);
  /// Does what leaving the run's domain does, and lets the loads that are under way finish.
  void Leave();

  void Step(int frames = 1, double frameMs = 10) { app_.Step(frames, frameMs / 1000); }
  /// Steps until the song clock has reached `time`, or stands still.
  void PlayTo(float time);
  void AwaitIdle();

  void SetPointer(Vector2 position, bool down);
  /// Drags the character to a lane in the next frame.
  void MoveTo(int lane);

  PlayerModel& Player() const { return *run_->Player(); }
  Vector2 Position() const { return Player().PlayerView()->Transform()->Position(); }
  int Hp() const { return Player().CurrentHp.Value(); }
  int Combo() const { return run_->ContinuousHitCount.Value(); }
  float Now() const { return run_->CurrentSoundTime.Value(); }
  GameState State() const { return run_->GameState.Value(); }
  std::vector<Handle<BaseNoteView>> NoteViews(bool includeHidden = false) const;

  /// Replaces the character with one that has these members and an animator.
  void UseCharacter(std::string_view members);

  HeadlessApp app_;
  SongData song_{.ID = 1, .SongName = "Test"};
  int songSeconds_ = 5;
  std::shared_ptr<GameCtrl> run_;
  Vector2 pointer_{270, 480};
};

}  // namespace pulselane
