#pragma once

#include <functional>
#include <memory>

#include "framework/Runtime/UI/observables/ObservableProperty.h"
#include "game/data/songs/SongData.h"
#include "game/play/run/GameState.h"

namespace pulselane {

class Timer;

/// Turns the combo into score. Gains double during drop time and stop once the run has ended.
class ScoreCounter {
 public:
  ScoreCounter(const ObservableProperty<int>& hitCount, std::function<void(int)> onScoreChanged,
               const ObservableProperty<GameState>& gameState);
  ScoreCounter(const ScoreCounter&) = delete;
  ScoreCounter& operator=(const ScoreCounter&) = delete;

 private:
  void RefreshScore(int hitCount);
  void OnGameStateChanged(GameState state);

  std::function<void(int)> onScoreChanged_;
  int score_ = 0;
  int multiplier_ = 1;
  Subscription hitListener_;
  Subscription stateListener_;
};

/// Turns the combo into energy. A full bar puts the run into drop time, which lasts until the bar has drained.
class EnergyCounter {
 public:
  /// `gameState` must outlive the counter.
  EnergyCounter(const ObservableProperty<int>& hitCount, SoundDifficulty difficulty,
                std::function<void(int)> onEnergyChanged, ObservableProperty<GameState>& gameState);
  EnergyCounter(const EnergyCounter&) = delete;
  EnergyCounter& operator=(const EnergyCounter&) = delete;
  ~EnergyCounter();

 private:
  void OnHitCountChanged(int hitCount);
  void OnGameStateChanged(GameState state);
  void ChangeEnergy(int amount);
  void DropTime();
  void Drain();

  int addCount_;
  std::function<void(int)> onEnergyChanged_;
  ObservableProperty<GameState>& gameState_;
  int energy_ = 0;
  std::shared_ptr<Timer> timer_;
  Subscription hitListener_;
  Subscription stateListener_;
};

}  // namespace pulselane
