/*
 * Feeds combo values and game states to the score and energy counters and checks what they report.
 * A hit is the combo going up by one and a miss is the combo set to 0; both counters react to the
 * shared combo and state, and the energy counter also changes the state when the bar fills or runs
 * empty. Stepping the app lets the bar drain.
 */
#include <gtest/gtest.h>

#include "game/play/run/Counters.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

/// Both counters, wired as a run wires them.
struct Counted {
  explicit Counted(SoundDifficulty difficulty)
      : Scorer(
            Combo, [this](int score) { Score = score; }, State),
        Charger(
            Combo, difficulty, [this](int energy) { Energy = energy; }, State) {}

  /// Gives what the hits have scored.
  int Hit(int times = 1) {
    const int before = Score;
    while (times-- > 0) Combo.SetValue(Combo.Value() + 1);
    return Score - before;
  }

  // These come before the counters because members are built in the order of declaration, and the
  // counters are given them at construction. They are also destroyed after the counters.
  ObservableProperty<int> Combo;
  ObservableProperty<GameState> State{GameState::NormalTime};
  int Score = 0;
  int Energy = 0;
  ScoreCounter Scorer;
  EnergyCounter Charger;
};

TEST(Counters, GainsGrowWithTheComboAndStartOverAfterAMiss) {
  HeadlessApp app;
  Counted run(SoundDifficulty::Easy);
  // A hit scores 10 + 5 * combo. The first hit of a combo brings no energy, so three hits give 8
  // and the hit after the miss adds none.
  EXPECT_EQ(run.Hit(3), 15 + 20 + 25);
  EXPECT_EQ(run.Energy, 8);
  run.Combo.SetValue(0);
  EXPECT_EQ(run.Hit(), 15);
  EXPECT_EQ(run.Energy, 8);
}

TEST(Counters, TheHitThatFillsTheBarStartsDropTimeAtThePlainRate) {
  const struct {
    SoundDifficulty difficulty;
    int combo;
  } cases[] = {{SoundDifficulty::Easy, 26}, {SoundDifficulty::Hard, 51}, {SoundDifficulty::Extreme, 51}};
  HeadlessApp app;
  for (const auto& [difficulty, combo] : cases) {
    Counted run(difficulty);
    run.Hit(combo - 1);
    EXPECT_EQ(run.State.Value(), GameState::NormalTime);
    EXPECT_EQ(run.Hit(), 10 + 5 * combo);
    EXPECT_EQ(run.State.Value(), GameState::DropTime);
    // The next hit has a combo one higher and counts double: on Easy 140 for the 26th hit, then 2
    // * 145 = 290.
    EXPECT_EQ(run.Hit(), 2 * (15 + 5 * combo));
    EXPECT_EQ(run.Energy, 100);
  }
}

TEST(Counters, AnUnknownDifficultyGainsNoEnergyAndNeverDropTime) {
  HeadlessApp app;
  Counted run(static_cast<SoundDifficulty>(3));
  EXPECT_EQ(run.Hit(60), 60 * 10 + 5 * 60 * 61 / 2);
  EXPECT_EQ(run.Energy, 0);
  EXPECT_EQ(run.State.Value(), GameState::NormalTime);
}

TEST(Counters, DropTimeDrainsInTenSecondsOfPlayAndCanComeAgain) {
  HeadlessApp app;
  Counted run(SoundDifficulty::Easy);
  run.Hit(26);
  // The bar loses 10 for each full second. After 1.6 s it holds 90 with 0.6 s of the next second
  // gone, so another 0.6 s after the pause brings 80.
  app.StepSeconds(1.6);
  run.State.SetValue(GameState::Pause);
  app.StepSeconds(5);
  EXPECT_EQ(run.Energy, 90);

  run.State.SetValue(GameState::DropTime);
  app.StepSeconds(0.6);
  EXPECT_EQ(run.Energy, 80) << "the second that the pause broke into goes on";
  // 9.8 s of play in all, just short of the ten that empty the bar.
  app.StepSeconds(7.6);
  EXPECT_EQ(run.State.Value(), GameState::DropTime);
  app.StepSeconds(3);
  EXPECT_EQ(run.State.Value(), GameState::NormalTime);
  EXPECT_EQ(run.Energy, 0);

  EXPECT_EQ(run.Hit(), 10 + 5 * 27);
  // The combo was never broken, so with the hit above these make 25 hits that bring energy, enough
  // to fill the bar again.
  run.Hit(24);
  app.StepSeconds(1.5);
  EXPECT_EQ(run.Energy, 90);
}

TEST(Counters, LateHitsNeitherUndoAPauseNorScoreAfterTheEnd) {
  HeadlessApp app;
  Counted run(SoundDifficulty::Easy);
  run.Hit(25);
  run.State.SetValue(GameState::Pause);
  // The 26th hit would start drop time in play; here it must not overwrite the pause.
  run.Hit();
  EXPECT_EQ(run.State.Value(), GameState::Pause);

  run.State.SetValue(GameState::NormalTime);
  run.Hit();
  run.State.SetValue(GameState::End);
  // A pause set after the end does not reopen the run: nothing drains and a further hit scores 0.
  run.State.SetValue(GameState::Pause);
  app.StepSeconds(2);
  EXPECT_EQ(run.Hit(), 0);
  EXPECT_EQ(run.Energy, 100);
}

}  // namespace
}  // namespace pulselane
