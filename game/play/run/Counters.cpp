#include "game/play/run/Counters.h"

#include "framework/execution/Timer.h"

namespace pulselane {
namespace {

constexpr int kBaseGain = 10;
constexpr int kGainPerCombo = 5;

constexpr int kDropTimeEnergy = 100;
constexpr int kDrainPerSecond = 10;

int EnergyPerHit(SoundDifficulty difficulty) {
  switch (difficulty) {
    case SoundDifficulty::Easy: return 4;
    case SoundDifficulty::Hard:
    case SoundDifficulty::Extreme: return 2;
  }
  return 0;
}

}  // namespace

ScoreCounter::ScoreCounter(const ObservableProperty<int>& hitCount, std::function<void(int)> onScoreChanged,
                           const ObservableProperty<GameState>& gameState)
    : onScoreChanged_(std::move(onScoreChanged)),
      hitListener_(hitCount.AddListener([this](int count) { RefreshScore(count); })),
      stateListener_(gameState.AddListener([this](GameState state) { OnGameStateChanged(state); })) {}

void ScoreCounter::RefreshScore(int hitCount) {
  if (hitCount <= 0) return;
  score_ += multiplier_ * (kBaseGain + kGainPerCombo * hitCount);
  onScoreChanged_(score_);
}

void ScoreCounter::OnGameStateChanged(GameState state) {
  if (state == GameState::NormalTime) multiplier_ = 1;
  if (state == GameState::DropTime) multiplier_ = 2;
  if (state == GameState::End) multiplier_ = 0;
}

EnergyCounter::EnergyCounter(const ObservableProperty<int>& hitCount, SoundDifficulty difficulty,
                             std::function<void(int)> onEnergyChanged, ObservableProperty<GameState>& gameState)
    : addCount_(EnergyPerHit(difficulty)),
      onEnergyChanged_(std::move(onEnergyChanged)),
      gameState_(gameState),
      hitListener_(hitCount.AddListener([this](int count) { OnHitCountChanged(count); })),
      stateListener_(gameState.AddListener([this](GameState state) { OnGameStateChanged(state); })) {}

// Kept on purpose: the counters live as long as the run, yet neither their listeners nor the drain timer outlive them:
// a tick or a change after the run is gone would reach a destroyed counter.
EnergyCounter::~EnergyCounter() { Timer::Cancel(timer_); }

void EnergyCounter::OnHitCountChanged(int hitCount) {
  // Kept on purpose: energy comes in normal time only, not in every state but drop time: a hit can still land after the
  // run has stopped, while it is paused or before it has begun, and were it to fill the bar, drop time would undo the
  // pause.
  if (hitCount > 1 && gameState_.Value() == GameState::NormalTime) ChangeEnergy(addCount_);
}

void EnergyCounter::OnGameStateChanged(GameState state) {
  if (state == GameState::DropTime) DropTime();
  if (state == GameState::Pause) Timer::Pause(timer_);
  if (state == GameState::NormalTime || state == GameState::End) Timer::Cancel(timer_);
}

void EnergyCounter::ChangeEnergy(int amount) {
  energy_ += amount;
  onEnergyChanged_(energy_);
  if (energy_ >= kDropTimeEnergy) gameState_.SetValue(GameState::DropTime);
}

void EnergyCounter::DropTime() {
  if (timer_ && !timer_->IsCancelled()) return timer_->Resume();
  const auto drain = [this] { Drain(); };
  timer_ = Timer::Register(1, drain, nullptr, /*isLooped=*/true);
}

void EnergyCounter::Drain() {
  ChangeEnergy(-kDrainPerSecond);
  if (energy_ > 0) return;
  gameState_.SetValue(GameState::NormalTime);
  Timer::Cancel(timer_);
}

}  // namespace pulselane
