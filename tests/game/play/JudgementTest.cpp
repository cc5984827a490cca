/*
 * Checks how chart text becomes note records, how notes are judged against the lane the character
 * is on, and how misses, revives and death change health. The chart cases call the parser alone,
 * while the rest build runs through RunTest, step them in frames of mostly 10 ms and compare
 * combo, health and state. A note can be met from 100 ms before its time, so one at 1000 is open
 * from 900. After Start the character counts as standing on lane 3, so notes there are hit without
 * a drag and notes elsewhere are missed until MoveTo.
 */
#include "base/reflection/TypeBuilder.h"
#include "engine/device/Vibration.h"
#include "game/data/UserManager.h"
#include "game/data/services/ConfigCtrl.h"
#include "game/play/chart/Chart.h"
#include "game/play/chart/TrackModel.h"
#include "tests/game/play/RunTest.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

std::vector<SoundNoteConfig> ParseFiveLanes(std::string_view text) {
  return ParseChart(text, [](int lane) { return lane >= 1 && lane <= 5; });
}

TEST(Chart, IsAnArrayOrAnObjectInTheOrderOfItsText) {
  // Names match by exact case, so the second record's "endtime" is skipped like "Remark" and
  // Endtime keeps its default.
  const auto notes = ElementsAre(SoundNoteConfig{900, 950, 2, 1, 2}, SoundNoteConfig{.Time = 100, .TrackId = 5});
  const std::string first = R"({"Time": 900, "Endtime": 950, "TrackId": 2, "Obstacle": 1, "Change": 2})";
  const std::string second = R"({"Time": 100, "TrackId": 5, "endtime": 1, "Remark": "skipped"})";
  EXPECT_THAT(ParseFiveLanes("[" + first + "," + second + "]"), notes);
  // The keys run z, then a, so a reader that sorted them would swap the two records.
  EXPECT_THAT(ParseFiveLanes(R"({"z": )" + first + R"(, "a": )" + second + "}"), notes);
  EXPECT_THAT(ParseFiveLanes(R"([{"Time": 200, "Endtime": 199, "TrackId": 1}])"),
              ElementsAre(SoundNoteConfig{.Time = 200, .Endtime = 199, .TrackId = 1}))
      << "a hold that ends before it starts is kept";
}

// Records count from 1, so the bad one, placed after a valid one, is number 2. The value
// 4294967296 is 2^32, which must be refused and not wrap to 0 in 32 bits. A record without TrackId
// has lane 0, which ParseFiveLanes does not accept.
TEST(Chart, ARecordThatCouldNotBePlayedIsRefusedByItsNumber) {
  const struct {
    std::string record, reason;
  } cases[] = {{R"({"Time": "200", "TrackId": 1})", R"("Time" is not an integer)"},
               {R"({"Time": 200.5, "TrackId": 1})", R"("Time" is not an integer)"},
               {R"({"Time": 4294967296, "TrackId": 1})", R"("Time" is not an integer)"},
               {R"({"Time": 200, "TrackId": 1, "Change": null})", R"("Change" is not an integer)"},
               {R"({"Time": 200, "TrackId": 6})", "no lane 6"},
               {R"({"Time": 200})", "no lane 0"},
               {"[200, 1]", "not an object"}};
  for (const auto& [record, reason] : cases) {
    const std::string chart = R"([{"Time": 100, "TrackId": 1}, )" + record + "]";
    EXPECT_THAT([&] { ParseFiveLanes(chart); },
                ThrowsMessage<FormatError>(testing::AllOf(HasSubstr("Record 2"), HasSubstr(reason))));
  }
  for (const char* text : {"", "7", "[{"}) EXPECT_THROW(ParseFiveLanes(text), FormatError) << text;
}

using Judgement = RunTest;

TEST_F(Judgement, AShortNoteIsHitOnceInItsWindowAndMissedWhenItArrives) {
  // The window runs from 900 up to, but not including, 1000. Being on the lane until 890 is too
  // short, 900 is enough, 990 is still in time, and at 1000 the note has already arrived and costs
  // one of five health.
  const struct {
    float enters, leaves;
    bool hit;
  } cases[] = {{500, 890, false}, {500, 900, true}, {990, 2000, true}, {1000, 2000, false}, {500, 2000, true}};
  for (const auto& [enters, leaves, hit] : cases) {
    SCOPED_TRACE(testing::Message() << "on the lane from " << enters << " to " << leaves);
    Start(R"([{"Time": 1000, "TrackId": 2}])");
    // A drag takes effect in the frame after MoveTo, so stopping 10 ms sooner puts the character
    // on the lane at `enters`. Likewise it is still there in the frame at `leaves`.
    PlayTo(enters - 10);
    MoveTo(2);
    PlayTo(leaves);
    MoveTo(3);
    PlayTo(2100);
    EXPECT_EQ(Combo(), hit ? 1 : 0);
    EXPECT_EQ(Hp(), hit ? 5 : 4);
  }
}

TEST_F(Judgement, NothingIsHitBeforeTheCharacterFirstMoves) {
  // Build puts no pointer down, unlike Start, so the current lane stays 0 and even a note on lane
  // 3 is missed.
  Build(R"([{"Time": 500, "TrackId": 3}])");
  run_->RunGame();
  PlayTo(600);
  EXPECT_EQ(Player().CurrentTrack(), 0);
  EXPECT_EQ(Hp(), 4);
}

TEST_F(Judgement, AHoldTicksEveryTenthOfASecondAndCostsHealthOnlyOnce) {
  Start(R"([{"Time": 1000, "Endtime": 2000, "TrackId": 3}])");
  std::vector<std::pair<float, int>> combos;
  // The listener is called at once with the present value, which gives the first pair, {0, 0}.
  const Subscription listener =
      run_->ContinuousHitCount.AddListener([&](int combo) { combos.emplace_back(Now(), combo); });
  for (const auto& [time, lane] : {std::pair{1150.f, 1}, {1350.f, 3}, {1550.f, 5}, {1750.f, 3}}) {
    PlayTo(time);
    MoveTo(lane);
  }
  PlayTo(2500);
  // Ticks fall at 900, 1000 and so on up to 1900, with none at the end time itself. Those at 1200,
  // 1300, 1600 and 1700 are missed, but 1300 and 1700 leave the combo at 0 and so notify nobody.
  // The four misses together cost one health.
  const std::vector<std::pair<float, int>> expected{{0, 0},    {900, 1},  {1000, 2}, {1100, 3}, {1200, 0},
                                                    {1400, 1}, {1500, 2}, {1600, 0}, {1800, 1}, {1900, 2}};
  EXPECT_EQ(combos, expected);
  EXPECT_EQ(Hp(), 4);
}

TEST_F(Judgement, ObstaclesAndColourChangesAreJudgedLikeAnyNote) {
  Start(R"([{"Time": 500, "TrackId": 3, "Obstacle": 1}, {"Time": 700, "TrackId": 3, "Change": 1},
            {"Time": 900, "TrackId": 3, "Change": 2, "Obstacle": 2},
            {"Time": 1100, "TrackId": 1, "Obstacle": 1, "Change": 1}, {"Time": 1300, "TrackId": 1, "Change": 1}])");
  PlayTo(300);
  // The three views are the notes at 700, 900 and 1300: Obstacle 1 hides a note, Obstacle 2 does
  // not.
  EXPECT_EQ(NoteViews().size(), 3u) << "obstacles are not shown";
  PlayTo(1000);
  EXPECT_EQ(Combo(), 3);
  EXPECT_EQ(app_.Log.Count("碰到障碍物了"), 1);
  PlayTo(1400);
  EXPECT_EQ(Hp(), 3);
  // The missed notes at 1100 and 1300 would have set theme 1, so a colour change takes effect only
  // when it is hit.
  EXPECT_EQ(run_->CurrentColorThemeIndex.Value(), 2);
}

TEST_F(Judgement, NotesSpawnOneAFrameInFileOrderAndOncePerTime) {
  // Of the two records at 500 the later one counts: the one on lane 1 would have been missed, yet
  // health is still 5 at 2000. The record at 3000 may not spawn before 2000, and it holds back the
  // one at 800 behind it.
  Start(R"([{"Time": 500, "TrackId": 1}, {"Time": 600, "TrackId": 3}, {"Time": 500, "TrackId": 3},
            {"Time": 700, "TrackId": 3}, {"Time": 3000, "TrackId": 3}, {"Time": 800, "TrackId": 3}])");
  for (const std::size_t shown : {1, 2, 3, 3}) {
    EXPECT_EQ(NoteViews().size(), shown);
    Step();
  }
  PlayTo(2000);
  EXPECT_EQ(Combo(), 3);
  EXPECT_EQ(Hp(), 5);
  Step();
  EXPECT_EQ(Hp(), 4) << "the last record has waited behind a later one until its time had passed";
}

TEST_F(Judgement, WithoutLanesOrCharacterTheTimelineStillJudgesOnLaneOne) {
  Start("[]");
  const auto player = std::make_shared<PlayerModel>(Handle<IPlayerView>(), 1);
  // This timeline judges for its own player, whose health drops, but counts hits in the combo of
  // the present run and reads that run's clock.
  TrackModel timeline({}, player, SoundDifficulty::Easy);
  timeline.AddNote({.Time = 300, .TrackId = 1});
  timeline.AddNote({.Time = 600, .TrackId = 2});
  timeline.AddNote({.Time = 1000, .Endtime = 1350, .TrackId = 1});
  std::vector<int> combos;
  const Subscription listener = run_->ContinuousHitCount.AddListener([&](int combo) { combos.push_back(combo); });
  while (Now() < 1500) {
    Step();
    timeline.GameUpdate(10);
  }
  // The note at 300 is hit, the one on lane 2 resets the combo, and the hold ticks five times,
  // from 900 to 1300. The next tick, at 1400, would lie past its end at 1350.
  EXPECT_THAT(combos, ElementsAre(0, 1, 0, 1, 2, 3, 4, 5));
  EXPECT_EQ(player->CurrentHp.Value(), 4);
}

TEST_F(Judgement, AHitThatWaitsForTheAttackCountsOnceAndIsNoMiss) {
  UseCharacter(R"("HasAttackAnim": true)");
  Start(R"([{"Time": 1000, "TrackId": 3}, {"Time": 2000, "TrackId": 3}, {"Time": 2050, "TrackId": 3},
            {"Time": 3000, "TrackId": 3}])");
  // The note at 1000 is met from 900 on but counts only between 1080 and 1120, and the one at 2050
  // only after 2130. Passing their own time while the attack is pending must not cost health.
  const std::pair<float, int> combos[] = {{1080, 0}, {1120, 1}, {1940, 1}, {1970, 2}, {2130, 2}, {2170, 3}, {2950, 3}};
  for (const auto& [time, combo] : combos) {
    PlayTo(time);
    EXPECT_EQ(Combo(), combo) << time;
  }
  EXPECT_EQ(Hp(), 5);

  // The note at 3000 has been met but not counted at 2950, so an attack is pending here. The 30
  // frames after leaving give any late callback time to fail.
  Leave();
  Step(30);
  EXPECT_THAT(app_.Log.Errors(), IsEmpty()) << "the run was left in the middle of an attack";
}

TEST_F(Judgement, HitsVibrateOnlyWhileTheProfileAllows) {
  std::vector<int> felt;
  const Subscription listener = Vibration::Get().Requested.Add([&](auto length) { felt.push_back(length.count()); });
  Start(R"([{"Time": 300, "TrackId": 3}, {"Time": 500, "TrackId": 1}, {"Time": 900, "TrackId": 3}])");
  PlayTo(600);
  UserManager::Ins()->SetShake();
  PlayTo(1000);
  // Only the hit on the note at 300 is felt: the miss at 500 does not vibrate, and SetShake has
  // switched vibration off before the last hit.
  EXPECT_THAT(felt, ElementsAre(50));
}

class Health : public RunTest {
 protected:
  void Miss(int times = 1) {
    while (times-- > 0) Player().Trigger({.TriggerPlayerModel = true, .TriggerView = true});
  }
};

TEST_F(Health, EachReviveGivesMoreUpToTheMaximumAndAlwaysEnoughToGoOn) {
  // On song 1 the revives add 2, then 4, then 5, the gain being capped at the maximum before it is
  // added: from -1 the third gives 4. On song 2 they add 1, then 2, and from -3 the result is
  // raised to 1. Each Start begins the series again.
  const struct {
    int songId, maxHp, missesBeyondDeath;
    std::vector<int> revives;
  } cases[] = {{1, 5, 0, {2, 4, 5, 5}}, {1, 5, 1, {1, 3, 4}}, {2, 2, 0, {1, 2, 2}}, {2, 2, 3, {1, 1}}};
  // No run ends here: each is replaced as a restart replaces it.
  for (const auto& [songId, maxHp, missesBeyondDeath, revives] : cases) {
    song_.ID = songId;
    Start("[]");
    EXPECT_EQ(Hp(), maxHp);
    for (const int hp : revives) {
      Miss(Hp() + missesBeyondDeath);
      Player().Resurgence();
      EXPECT_EQ(Hp(), hp) << "song " << songId;
    }
  }
  run_->GameEnd(false);
  EXPECT_EQ(ConfigCtrl::Ins()->ResurgenceCount, 0);
}

// Counts the death messages. Registering the object subscribes Dead through the attribute given in
// Describe.
struct Deaths : Object {
  static void Describe(TypeBuilder<Deaths>& type) {
    type.Method(
        "Dead", [](Deaths& deaths) { ++deaths.Count; }, SubscriberAttribute(GameContext::kPlayerDead));
  }
  int Count = 0;
};

TEST_F(Health, EveryJudgementOfThePlayerAtNoHealthPostsTheDeathAgain) {
  song_.ID = 2;
  Start("[]");
  const auto deaths = std::make_shared<Deaths>();
  GameContext::Require()->Message().Register(*deaths);
  const struct {
    bool hit;
    int hp, deaths;
  } judgements[] = {{false, 1, 0}, {false, 0, 1}, {true, 0, 2}, {false, -1, 3}};
  // Health is not held at zero, and a hit at zero restores nothing but still posts the death.
  for (const auto& [hit, hp, count] : judgements) {
    Player().Trigger({.ActualTriggerResult = hit, .TriggerPlayerModel = true});
    EXPECT_EQ(Hp(), hp);
    EXPECT_EQ(deaths->Count, count) << "hit " << hit << " at " << hp;
  }
}

TEST_F(Health, InvincibilityRunsDownByWholeMillisecondsOfPlay) {
  Start("[]");
  Step(3);
  Player().SetInvincible(2000);
  // Each frame of 16.7 ms takes off 16, so 124 frames use 1984 of the 2000 and the miss is
  // ignored. The 125th reaches 2000 exactly. Counting fractions would end it after 120 frames.
  Step(124, 16.7);
  Miss();
  EXPECT_EQ(Hp(), 5);
  Step(1, 16.7);
  Miss();
  EXPECT_EQ(Hp(), 4);
}

TEST_F(Health, TwoDeathsInOneFramePauseTheRunOnceAndItGoesOn) {
  song_.ID = 2;
  // The frame at 510 passes three notes at once, taking health from 2 to -1 and posting a death at
  // 0 and another at -1. The clock then stands still, which is what ends PlayTo.
  Start(R"([{"Time": 501, "TrackId": 1}, {"Time": 502, "TrackId": 1}, {"Time": 503, "TrackId": 1},
            {"Time": 520, "TrackId": 1}])");
  PlayTo(1000);
  EXPECT_EQ(Now(), 510);
  EXPECT_EQ(Hp(), -1);
  EXPECT_EQ(State(), GameState::Pause);

  // The revive lifts health to 1, and the invincibility is needed for the note at 520, whose miss
  // would pause the run again.
  Player().Resurgence();
  Player().SetInvincible(2000);
  run_->UnPause();
  PlayTo(1000);
  EXPECT_EQ(State(), GameState::NormalTime);
  EXPECT_EQ(Hp(), 1);
}

TEST_F(Health, ThePracticePlayerCannotDie) {
  Start("[]");
  const auto player = std::make_shared<NotDeadPlayerModel>(nullptr, 2);
  // Five misses are far more than the health at hand, yet it stops at 1 and the run is not paused.
  for (int miss = 0; miss < 5; ++miss) player->Trigger({.TriggerPlayerModel = true});
  EXPECT_EQ(player->CurrentHp.Value(), 1);
  EXPECT_EQ(State(), GameState::NormalTime);
}

}  // namespace
}  // namespace pulselane
