/*
 * Builds runs from small charts and generated songs, steps them and checks clock, state, messages
 * and what remains after they are left. A run is built by a task that takes several frames, waits
 * in Prepare until it is started, and then keeps its clock in line with the audio through pauses
 * and stalls. Several tests interfere at awkward moments: during the build, between two frames, or
 * after the end. The last ones look at memory trimming and the choice of the next song.
 */
#include <atomic>

#include "base/async/ThreadPool.h"
#include "base/files/Files.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/host/HeadlessHost.h"
#include "engine/scene/Scene.h"
#include "game/data/UserManager.h"
#include "tests/game/play/RunTest.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

// Registering an instance subscribes its described method to "GameEnd". It keeps every message it
// gets, so an end that is sent twice shows up as a second entry.
class EndListener : public Object {
 public:
  static void Describe(TypeBuilder<EndListener>& type) {
    type.Method(
        "OnGameEnd", [](EndListener& self, bool finish) { self.Ends.push_back(finish); },
        SubscriberAttribute("GameEnd"));
  }

  std::vector<bool> Ends;
};

class GameCtrlTest : public RunTest {
 protected:
  /// Lets time pass between two frames.
  void Wait(double ms) { static_cast<HeadlessHost&>(app_->GetHost()).Advance(ms / 1000); }
};

TEST_F(GameCtrlTest, TheClockStartsAtTheCalibrationAndTheRunEndsAStepAfterTheSong) {
  UserManager::Ins()->SongAdjustTime.SetValue(-50);
  songSeconds_ = 1;
  Start("[]");
  const auto listener = std::make_shared<EndListener>();
  GameContext::Require()->Message().Register(*listener);
  EXPECT_EQ(Now(), -50);
  // A step is 10 ms, so 105 of them lead from -50 to exactly 1000, the length of the song. The run
  // is not over until the step after that.
  Step(105);
  EXPECT_EQ(Now(), 1000);
  EXPECT_FALSE(run_->HasEnded());
  Step();
  EXPECT_THAT(listener->Ends, ElementsAre(true));

  // Neither command may bring an ended run back or send a second end.
  run_->UnPause();
  run_->RunGame();
  Step(5);
  EXPECT_EQ(State(), GameState::Pause);
  EXPECT_THAT(listener->Ends, ElementsAre(true));
}

TEST_F(GameCtrlTest, APauseBeforeTheStartReturnsToWaiting) {
  Build("[]");
  // The run was built but never started, so lifting the pause must lead back to Prepare and not
  // into play.
  run_->Pause();
  run_->UnPause();
  Step(5);
  EXPECT_EQ(State(), GameState::Prepare);
  EXPECT_EQ(run_->AudioTime(), 0);
}

TEST_F(GameCtrlTest, RepeatedCommandsLeaveOnePlayLoopInTheFirstState) {
  Start("[]");
  Step(10);
  run_->GameState.SetValue(GameState::DropTime);
  run_->Pause();
  // The second pause must not remember Pause as the state to return to, or drop time would be
  // lost.
  run_->Pause();
  Step(10);
  EXPECT_EQ(Now(), 100);
  EXPECT_EQ(run_->AudioTime(), 100);

  run_->UnPause();
  run_->UnPause();
  run_->RunGame();
  EXPECT_EQ(State(), GameState::DropTime);
  // Ten steps add 100 ms and no more; a second play loop left by the repeated commands would show
  // here.
  Step(10);
  EXPECT_EQ(Now(), 200);
  run_->Pause();
  Step(10);
  EXPECT_EQ(Now(), 200);
}

TEST_F(GameCtrlTest, ADeathInTheFirstStepAfterAPauseStopsTheRunAgain) {
  song_.ID = 2;
  Start(R"([{"Time": 501, "TrackId": 1}, {"Time": 502, "TrackId": 1}])");
  PlayTo(500);
  // Time passes without a frame, so the clock reaches 510, beyond both notes, before the pause.
  // They take effect in the first step after it, and the death there has to pause the run again,
  // which keeps the clock at 510.
  Wait(10);
  run_->Pause();
  Step();
  run_->UnPause();
  Step(10);
  EXPECT_EQ(State(), GameState::Pause);
  EXPECT_EQ(Now(), 510);
}

TEST_F(GameCtrlTest, TheClockStaysWithTheAudioThroughStallsPausesAndMinutesOfPlay) {
  songSeconds_ = 240;
  Start("[]");
  // Each round plays about 22 s, so ten come to some 220 s, more than the 200 s checked at the end
  // and less than the 240 s of the song.
  for (int pause = 0; pause < 10; ++pause) {
    Step(1300, 1000.0 / 60);
    Step(1, 250);
    // The time before the pause and before the return alternates between short and long in
    // different rhythms, so the rounds cover different combinations.
    Wait(pause % 2 ? 250 : 7);
    run_->Pause();
    Step(20);
    Step(1, 250);
    Wait(pause % 3 ? 3 : 250);
    run_->UnPause();
    Step();
    // Checked after each round, since a small error in every pause would add up to a large one.
    EXPECT_NEAR(Now(), run_->AudioTime(), 2) << "after pause " << pause;
  }
  EXPECT_GT(Now(), 200'000);
}

TEST_F(GameCtrlTest, TheBuildFailsForABadChartOrSound) {
  EXPECT_THAT([&] { Build(R"([{"Time": 500, "TrackId": 7}])"); },
              ThrowsMessage<FormatError>(testing::AllOf(HasSubstr(song_.MapFileName()), HasSubstr("no lane 7"))));
  // After a failed build the command to start has no effect.
  run_->RunGame();
  EXPECT_EQ(State(), GameState::Prepare);

  song_.ID = 9;
  songSeconds_ = 0;
  EXPECT_THAT([&] { Build("[]"); }, ThrowsMessage<IoError>(HasSubstr(song_.SongFileName())));
  // The song is remembered as the last one even though its build failed.
  EXPECT_EQ(UserManager::Ins()->LastSongId.Value(), 9);
}

TEST_F(GameCtrlTest, ARefreshOfTheCatalogueDuringTheBuildDoesNotMixTwoSongs) {
  // The same id with another name and, below, an empty chart, put in place while the build is
  // under way.
  const SongData other{.ID = song_.ID, .SongName = "Other"};
  const Task<> build = BeginBuild(R"([{"Time": 200, "TrackId": 3}])");
  ReplaceFile(other.MapLocalPath(), "[]");
  SongData::Replace({other});
  AwaitIdle();
  build.Result();

  run_->RunGame();
  PlayTo(300);
  // A missed note costs one life, so the chart in use is the one the build began with; the empty
  // one would cost nothing.
  EXPECT_EQ(Hp(), 4) << "the note of the song that is heard was missed";
}

TEST_F(GameCtrlTest, ARunThatIsLeftAtAnyStageLeavesNothingBehind) {
  const char* chart = R"([{"Time": 200, "TrackId": 3}, {"Time": 250, "TrackId": 1}, {"Time": 900, "TrackId": 2}])";
  Start(chart);
  PlayTo(260);
  Leave();
  // Counted after a run was played and left, so that whatever stays loaded after the first run is
  // not taken for a leak.
  const std::size_t objects = Scene::Get().ObjectCount();

  bool built = false;
  // Leaves the build after 0 frames, then 1, then 2 and so on, until a build is finished before it
  // is left. Every point at which a frame can interrupt it is thus tried.
  for (int frames = 0; !built; ++frames) {
    const Task<> build = BeginBuild(chart);
    // The copy of the counter inside the lambda counts down, so the wait ends after `frames`
    // frames, at once for 0.
    EXPECT_TRUE(app_.StepUntil([&, left = frames]() mutable { return left-- == 0; }));
    built = build.IsDone();
    const std::weak_ptr<GameCtrl> run = run_;
    Leave();
    if (!built) {
      EXPECT_THROW(build.Result(), OperationCanceledError);
    }
    EXPECT_EQ(Scene::Get().ObjectCount(), objects) << "left after " << frames << " frames";
    EXPECT_TRUE(run.expired());
  }

  // With an explosion and the hurt flash playing, and a note in flight.
  Start(chart);
  PlayTo(260);
  const std::weak_ptr<PlayerModel> player = run_->Player();
  Leave();
  EXPECT_EQ(Scene::Get().ObjectCount(), objects);
  EXPECT_TRUE(player.expired());
  // Gives leftover callbacks time to run and log an error.
  Step(100);
  EXPECT_THAT(app_.Log.Errors(), IsEmpty());
}

TEST_F(GameCtrlTest, ARunDroppedWithoutDisposeLeavesTheFramesWatched) {
  Build(R"([{"Time": 200, "TrackId": 3}])");
  HeadlessHost& host = app_.Host();
  // Until the tap on the start hint no one watches the frames, so what the build loaded is trimmed.
  ASSERT_TRUE(app_.StepUntil([&] { return host.HeapTrims() > 0; }));
  const int trims = host.HeapTrims();

  const std::weak_ptr<GameCtrl> run = run_;
  // The run goes away by losing its last owners, here and in the context, and not by Dispose.
  run_.reset();
  Context::RemoveContext<GameContext>();
  ASSERT_TRUE(run.expired());
  std::atomic<bool> isOver = false;
  // Holds a job in the pool across one frame, like a load in progress, and ends it in the next. If
  // the flag is already set when the job starts, the wait returns at once.
  ThreadPool::Get().Run([&isOver] { isOver.wait(false); });
  Step();
  isOver = true;
  isOver.notify_one();
  // The job refers to a local flag, so it must have ended before the test returns.
  AwaitIdle();
  Step(300);
  EXPECT_EQ(host.HeapTrims(), trims) << "a load after the run is trimmed only in frames that no one watches";
}

TEST_F(GameCtrlTest, TheNextSongIsALockedOneOrElseOneWithStarsToWin) {
  const auto nextAmong = [&](int lockedId) {
    const Task<> build = BeginBuild("[]");
    std::vector<SongData> songs(6, song_);
    // Gives the six songs the ids 1 to 6 and locks the one that matches; 0 matches none.
    for (int id = 1; SongData & song : songs) song.Lock = (song.ID = id++) == lockedId;
    SongData::Replace(songs);
    AwaitIdle();
    return run_->NextSongId();
  };
  UserManager::Ins()->SetStar(2, 3);
  UserManager::Ins()->SetStar(4, 2);
  // Asked several times, since a choice that varies between calls could be right once by chance. A
  // locked song 5 wins; with none locked it is song 4 with two stars, not song 2 with three.
  for (int draw = 0; draw < 3; ++draw) {
    EXPECT_EQ(nextAmong(5), 5);
    EXPECT_EQ(nextAmong(0), 4);
  }
}

}  // namespace
}  // namespace pulselane
