#pragma once

#include <memory>
#include <optional>

#include "base/async/Task.h"
#include "engine/host/Application.h"
#include "engine/host/RoutineRunner.h"
#include "framework/Runtime/UI/observables/ObservableProperty.h"
#include "game/play/run/Counters.h"
#include "game/play/run/EnterGameConfig.h"
#include "game/play/run/GameContext.h"
#include "game/play/run/GameState.h"
#include "game/play/run/IDisposable.h"
#include "game/play/run/SongClock.h"

namespace pulselane {

class AudioPlayer;
class IMap;
class IPlayerView;
class ITrackContent;
class PlayerModel;
class TrackModel;

/// Runs one song: builds the run, plays it frame by frame, pauses and ends it. Make it with `make_shared`, and store it
/// in the run's registered context before `Play`.
class GameCtrl : public Object, public IDisposable {
 public:
  static void Describe(TypeBuilder<GameCtrl>& type);

  /// Builds the run, once, and leaves it in `Prepare`. Throws whatever keeps it from being built. Kept on purpose:
  /// throws `OperationCanceledError` when it is disposed meanwhile, and disposes what arrives after that.
  Task<> Play(EnterGameConfig enterGameConfig);
  /// Starts the song. Kept on purpose: does nothing unless the run is built, and has neither started nor ended: a
  /// second tap on the start hint, or one after the end, would otherwise start the song and the loop again.
  void RunGame();
  /// Kept on purpose: ignored while paused, as a second pause would overwrite the state to return to with `Pause`
  /// itself, and the run could never go on.
  void Pause();
  /// Kept on purpose: does nothing unless the run is paused, and has neither ended nor been disposed, so that a stray
  /// resume cannot set a state that is not the run's or start a loop over a run that is gone.
  void UnPause();
  /// Stops the song for good and posts "GameEnd". `finish` says whether it was played to its end.
  void GameEnd(bool finish);
  /// Frees whatever has been built. It may come at any time, and more than once.
  void Dispose() override;

  /// The subscribers of "GameEnd" and "PlayerDead" on the run's bus: both pause the run.
  void OnGameEnd(bool finish);
  void PlayerDead();

  /// Plays the hit sound once, at once. The note views play `hitAudioPlayer` along the song's timeline instead.
  void PlayHitSound();

  // Kept on purpose: these readers are for the note views, the run's windows and domains, and the playtest and bench
  // tools, which must tell a built, paused, ended or disposed run apart and reach its song, lanes and player.
  /// The song, on whose timeline the hit sound is played. Null until the build has begun.
  const std::shared_ptr<AudioPlayer>& BgAudioPlayer() const { return bgAudioPlayer_; }

  bool IsBuilt() const { return built_; }
  bool IsPaused() const { return GameState.Value() == pulselane::GameState::Pause; }
  /// The state cannot tell: an ended run is in `Pause`.
  bool HasEnded() const { return ended_; }
  bool IsDisposed() const { return disposed_; }

  int SongId() const { return enterGameConfig_.SoundId; }
  const SongData& Song() const { return enterGameConfig_.Song(); }
  /// The record of the song, as it was when the run began.
  const std::shared_ptr<const SongData>& SongRecord() const { return enterGameConfig_.songData; }
  /// The song that is suggested to follow this one; 0 when there is none.
  int NextSongId() const { return nextSongId_; }
  /// Where the song's audio is, in milliseconds.
  int AudioTime() const;
  // These are empty until they are built.
  const Handle<ITrackContent>& Lanes() const { return trackContent_; }
  const std::shared_ptr<PlayerModel>& Player() const { return playerModel_; }

  ObservableProperty<int> Energy;
  ObservableProperty<int> Score;
  /// The combo.
  ObservableProperty<int> ContinuousHitCount;
  /// Raised by each colour-change note, and never wrapped: every list of colours cycles by its own length.
  ObservableProperty<int> CurrentColorThemeIndex;
  ObservableProperty<pulselane::GameState> GameState;
  /// The song clock and the song's length, in milliseconds.
  ObservableProperty<float> CurrentSoundTime;
  ObservableProperty<float> TotalSoundTime;

  /// The hit sound, played by the note views when a judged note arrives. Null until the build has begun.
  std::shared_ptr<AudioPlayer> hitAudioPlayer;

 private:
  Task<> CreateViews();
  void CreateModels();
  Task<> LoadSound(std::string path);
  /// Throws unless both sounds have loaded.
  void MeasureSong();
  void CreateCounters();
  /// Follows each wait of the build. If the run was disposed during it, so is what it brought, and the build ends.
  void RequireNotDisposed();

  void StartLoop();
  void StopLoop();
  Routine Loop();
  void Step();
  /// Ends the run of a song that has broken off.
  void BreakOff();

  EnterGameConfig enterGameConfig_;
  std::weak_ptr<GameContext> context_;

  Handle<IMap> map_;
  Handle<ITrackContent> trackContent_;
  Handle<IPlayerView> playerView_;
  std::shared_ptr<PlayerModel> playerModel_;
  std::shared_ptr<TrackModel> trackModel_;
  std::shared_ptr<AudioPlayer> bgAudioPlayer_;
  std::optional<ScoreCounter> scoreCounter_;
  std::optional<EnergyCounter> energyCounter_;

  std::optional<SongClock> clock_;  // From the start of the song on.
  // Held until the tap on the start hint and in pauses, and given back with the run, however it goes.
  std::optional<Application::UnwatchedFrames> unwatched_;
  RoutineHandle loop_;
  pulselane::GameState pausePreState_ = pulselane::GameState::Prepare;
  int nextSongId_ = 0;
  bool built_ = false;
  bool ended_ = false;
  bool disposed_ = false;
};

}  // namespace pulselane
